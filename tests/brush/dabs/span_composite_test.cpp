#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/brush/dabs/dab_fixture.h"

namespace {

// One pixel through one span routine: the pixel (or wet pixel), the
// picture pixel under a wet pixel, coverage, grain and source.
struct In {
  UInt32 pixel;
  UInt8 c = 255;
  UInt8 g = 255;
  UInt32 source = 0;
  UInt32 picture = 0;
};
using Call = std::function<void(UInt32*, const In&)>;

Call plain(SpanPlain f) {
  return [f](UInt32* p, const In& in) { f(p, &in.c, 1, dab_span_context()); };
}
Call grain(SpanGrain f) {
  return [f](UInt32* p, const In& in) { f(p, &in.c, &in.g, 1, dab_span_context()); };
}
Call clone(SpanClone f) {
  return [f](UInt32* p, const In& in) { f(p, &in.c, &in.source, 1, dab_span_context()); };
}
Call wet(SpanWet f) {
  return [f](UInt32* p, const In& in) { f(p, &in.picture, &in.c, &in.g, 1, dab_span_context()); };
}

struct Case {
  const char* what;
  Call call;
  Fixed penetration, concentration;
  UInt32 colour;
  UInt8 mark;
  In in;
  UInt32 want;
};

TEST(SpanRoutines, HandComputedEdgeCases) {
  DensityTables tables;
  UInt32 ramp[256];
  for (int i = 0; i < 256; ++i) ramp[i] = 0x000000FF;
  ramp[255] = 0x00FF0000;
  UInt32* saved_ramp = colour_ramp;
  colour_ramp = ramp;

  const Fixed tenth = 6554;         // 0.1
  const Fixed four_fifths = 52429;  // 0.8
  const Case cases[] = {
      // Soft weight at full coverage and concentration: (255 x 16447 + 64) >> 7 = 32766 reaches 255.
      {"soft full", plain(span_cover_colour_dab), kOne, kOne, 0xFFFFFF, 0, {0x7F000000, 255}, 0x7FFFFFFF},
      {"soft half coverage", plain(span_cover_colour_dab), kOne, kOne, 0xFFFFFF, 0, {0, 128}, 0x00808080},
      // Hard weight 32767 whatever the coverage; half concentration gives 16384.
      {"hard coverage 1", plain(span_cover_colour), kOne, kOne, 0xFFFFFF, 0, {0, 1}, 0x00FFFFFF},
      {"hard half", plain(span_cover_colour), kOne, kOne / 2, 0xFFFFFF, 0, {0, 1}, 0x00808080},
      {"hard by mask m=255", plain(span_cover_colour_by_mask), kOne, kOne, 0xFFFFFF, 0, {0xFF000000, 3},
       0xFFFFFFFF},
      {"hard by mask m=0", plain(span_cover_colour_by_mask), kOne, kOne, 0xFFFFFF, 0, {0x00000000, 255}, 0},
      {"hard outside m=0", plain(span_cover_colour_by_inverse_mask), kOne, kOne, 0xFFFFFF, 0, {0, 255}, 0x00FFFFFF},
      // Method 4: zero grain paints nothing, grain 255 paints like full coverage, coverage ignored.
      {"grain 0", grain(span_cover_colour_grain), kOne, kOne, 0xFFFFFF, 0, {0, 255, 0}, 0},
      {"grain 255", grain(span_cover_colour_grain), kOne, kOne, 0xFFFFFF, 0, {0, 10, 255}, 0x00FFFFFF},
      // Grain threshold: the reach (penetration x coverage, rounded up) against the whole grain byte;
      // full paint up to the reach, nothing 32 levels above it. Full penetration and coverage reach 255.
      {"threshold full", grain(span_cover_colour_grain_threshold), kOne, kOne, 0xFFFFFF, 0, {0, 255, 255},
       0x00FFFFFF},
      // Penetration 0.8 reaches 205: the paper's high grain stays unpainted.
      {"threshold high grain", grain(span_cover_colour_grain_threshold), four_fifths, kOne, 0xFFFFFF, 0,
       {0, 255, 240}, 0},
      // Penetration 0.1: reach 26, 32 levels and more below grain 160, so nothing.
      {"threshold below", grain(span_cover_colour_grain_threshold), tenth, kOne, 0xFFFFFF, 0, {0, 255, 160}, 0},
      // Grain 53: d = 26 + 32 - 53 = 5, w = (257 x 40) >> 1 = 5140, 0 -> 40.
      {"threshold ramp", grain(span_cover_colour_grain_threshold), tenth, kOne, 0xFFFFFF, 0, {0, 255, 53},
       0x00282828},
      {"threshold no penetration", grain(span_cover_colour_grain_threshold), 0, kOne, 0xFFFFFF, 0, {0, 255, 0},
       0},
      {"set grain passes", grain(span_set_colour_grain), kOne, 0, 0x123456, 0, {0x55FFFFFF, 255, 255}, 0x55123456},
      {"set grain fails", grain(span_set_colour_grain), tenth, 0, 0x123456, 0, {0x55FFFFFF, 255, 255}, 0x55FFFFFF},
      // Penetration 0.5 reaches 128: grain 128 takes the colour, 129 keeps the paper.
      {"set grain at the reach", grain(span_set_colour_grain), kOne / 2, 0, 0x123456, 0, {0x55FFFFFF, 255, 128},
       0x55123456},
      {"set grain above the reach", grain(span_set_colour_grain), kOne / 2, 0, 0x123456, 0,
       {0x55FFFFFF, 255, 129}, 0x55FFFFFF},
      // Density: black on white at full strength gives black; half grey stays half grey.
      {"build black", plain(span_build_colour_dab), kOne, kOne, 0x000000, 0, {0x00FFFFFF}, 0},
      {"build grey", plain(span_build_colour_dab), kOne, kOne, 0x808080, 0, {0x00FFFFFF}, 0x00808080},
      // Half the density at most per threshold dab: L[128] 253 + 1023 -> 7.
      {"build threshold", plain(span_build_colour_threshold), kOne, kOne, 0x000000, 0, {0x00808080}, 0x00070707},
      {"lighten", plain(span_lighten_dab), kOne, kOne, 0, 0, {0x00808080}, 0x00FFFFFF},
      // Darken at full strength: (253 x 65535) >> 15 = 505 -> 64.
      {"darken", plain(span_darken_dab), kOne, kOne, 0, 0, {0x00808080}, 0x00404040},
      // The ramp: plain reads it at m, mask-outside at 255 - m, mask limit at m.
      {"ramp plain m=255", plain(span_cover_ramp_colour_dab), kOne, kOne, 0, 0, {0xFF000000}, 0xFFFF0000},
      {"ramp outside m=0", plain(span_cover_ramp_colour_dab_by_inverse_mask), kOne, kOne, 0, 0, {0x00000000},
       0x00FF0000},
      {"ramp by mask m=0", plain(span_cover_ramp_colour_dab_by_mask), kOne, kOne, 0, 0, {0x00000000}, 0},
      // Cloning toward the source keeps the target's top byte.
      {"source hard", clone(span_cover_source), kOne, kOne, 0, 0, {0xFF808080, 7, 255, 0x00ABCDEF}, 0xFFABCDEF},
      {"source soft", clone(span_cover_source_dab), kOne, kOne, 0, 0, {0xFF808080, 255, 255, 0x00123456},
       0xFF123456},
      // Mask limit: methods 7 and 19 leave m = 0 alone; 21 reaches 0 there, so adds only where g = 0.
      {"set by mask m=0", grain(span_set_colour_grain_by_mask), kOne, kOne, 0, 0, {0x00FFFFFF, 255, 0}, 0x00FFFFFF},
      {"lighten by mask m=0", plain(span_lighten_dab_by_mask), kOne, kOne, 0, 0, {0x00808080}, 0x00808080},
      {"grain set m=0 g=0", grain(span_build_colour_grain_set_by_mask), kOne, kOne, 0, 0, {0x00FFFFFF, 255, 0}, 0},
      {"grain set m=0 g=1", grain(span_build_colour_grain_set_by_mask), kOne, kOne, 0, 0, {0x00FFFFFF, 255, 1},
       0x00FFFFFF},
      // The mask channel: only the top byte moves, toward the colour's low byte.
      {"mask hard", plain(span_mask_channel), kOne, kOne, 0x0000FF, 0, {0x00123456, 9}, 0xFF123456},
      {"mask grain set", grain(span_mask_channel_grain_set), kOne, kOne, 0x000000, 0, {0xFF123456, 255, 255},
       0x00123456},
      {"mask threshold below", grain(span_mask_channel_grain_threshold), tenth, kOne, 0x000000, 0,
       {0xFF123456, 255, 255}, 0xFF123456},
      {"mask grain set above the reach", grain(span_mask_channel_grain_set), four_fifths, kOne, 0x000000, 0,
       {0xFF123456, 255, 240}, 0xFF123456},
      // Wet: 23 never paints an empty pixel; 22 and 24 start it white with n = c, then the mark.
      {"wet lighten empty", wet(span_wet_lighten_dab), kOne, kOne, 0, 2, {0, 255}, 0},
      {"wet lighten marks", wet(span_wet_lighten_dab), kOne, 0, 0, 2, {0x04FFFFFF, 255}, 0x06FFFFFF},
      {"wet lighten", wet(span_wet_lighten_dab), kOne, kOne, 0, 0, {0x12808080, 255}, 0x10FFFFFF},
      {"wet cover empty mark 0", wet(span_wet_cover_grain), kOne, 0, 0, 0, {0, 203}, 0xC9FFFFFF},
      {"wet cover empty mark 2", wet(span_wet_cover_grain), kOne, 0, 0, 2, {0, 200}, 0xCAFFFFFF},
      {"wet cover full", wet(span_wet_cover_grain), kOne, kOne, 0, 2, {0, 255, 255}, 0xFF000000},
      {"wet build empty", wet(span_wet_build_grain), kOne, 0, 0, 0, {0, 201}, 0xC9FFFFFF},
      {"wet build full", wet(span_wet_build_grain), kOne, kOne, 0, 0, {0, 255, 255}, 0xFD000000},
      // Parity: an even (edge) record gives way to odd coverage; an odd record only to smaller odd.
      {"parity even->odd", wet(span_wet_build_grain), kOne, 0, 0, 0, {0x40FFFFFF, 9}, 0x09FFFFFF},
      {"parity even keeps", wet(span_wet_build_grain), kOne, 0, 0, 0, {0x40FFFFFF, 16}, 0x40FFFFFF},
      {"parity odd keeps", wet(span_wet_build_grain), kOne, 0, 0, 0, {0x09FFFFFF, 64}, 0x09FFFFFF},
      {"parity odd smaller", wet(span_wet_build_grain), kOne, 0, 0, 0, {0x09FFFFFF, 5}, 0x05FFFFFF},
      // Wet, mask limit under m = 0: 22 and 24 skip, 23 still marks.
      {"wet cover by mask m=0", wet(span_wet_cover_grain_by_mask), kOne, kOne, 0, 2, {0, 255, 255, 0, 0}, 0},
      {"wet build by mask m=0", wet(span_wet_build_grain_by_mask), kOne, kOne, 0, 2, {0, 255, 255, 0, 0}, 0},
      {"wet lighten by mask m=0", wet(span_wet_lighten_dab_by_mask), kOne, kOne, 0, 2,
       {0x04808080, 255, 255, 0, 0}, 0x06808080},
  };
  for (const Case& k : cases) {
    set_dab_span_params(k.penetration, k.concentration);
    primary_color = k.colour;
    wet_mark = k.mark;
    UInt32 p = k.in.pixel;
    k.call(&p, k.in);
    EXPECT_EQ(p, k.want) << k.what << ": got 0x" << std::hex << p;
  }
  colour_ramp = saved_ramp;
  primary_color = 0;
  wet_mark = 0;
}

// The span forms of penetration and concentration.
TEST(SpanRoutines, FormsOfTheDabValues) {
  set_dab_span_params(kOne, kOne / 2);
  const DabSpanForms& p = dab_span_params.penetration;
  EXPECT_EQ(p.x16447, 16447u);
  EXPECT_EQ(p.x516, 516u);
  EXPECT_EQ(p.raw, 65535u);
  EXPECT_EQ(p.x258, 258u);
  EXPECT_EQ(p.x257, 257u);
  const DabSpanForms& c = dab_span_params.concentration;
  EXPECT_EQ(c.x16447, 8224u);  // 8223.5 rounds up
  EXPECT_EQ(c.raw, 32768u);
  EXPECT_EQ(c.x257, 129u);     // 128.5 rounds up
  // Out-of-range values are limited to 0 .. 1.0.
  set_dab_span_params(3 * kOne, -5);
  EXPECT_EQ(dab_span_params.penetration.raw, 65535u);
  EXPECT_EQ(dab_span_params.concentration.value, 0);
}

// Every pixel of a long run is processed with the run's own inputs.
TEST(SpanRoutines, RunsProcessEveryPixel) {
  DensityTables tables;
  set_dab_span_params(kOne, kOne);
  primary_color = 0x00FFFFFF;
  std::vector<UInt32> px(37, 0);
  std::vector<UInt8> cov(37), gr(37);
  for (int i = 0; i < 37; ++i) {
    cov[i] = UInt8(255 - i);
    gr[i] = UInt8(i * 7);
  }
  span_cover_colour_dab_grain(px.data(), cov.data(), gr.data(), 37, dab_span_context());
  for (int i = 0; i < 37; ++i) {
    const UInt32 w = (UInt32(cov[i]) * gr[i] * 516 + 0x200) >> 10;
    const UInt32 v = (255 * w + 0x4000) >> 15;
    EXPECT_EQ(px[i], v * 0x010101u) << i;
  }
  primary_color = 0;
}

}  // namespace

namespace {

// Long runs of random pixels toward random sources: every channel follows
// v + (((t - v) x w + 0x4000) >> 15) with an arithmetic shift, top byte kept.
TEST(SpanRoutines, CoverStepExactOverRandomRuns) {
  uint32_t s = 7;
  auto next = [&] { return s = s * 1664525u + 1013904223u; };
  for (Fixed conc : {Fixed(0x10000), Fixed(0x4321), Fixed(0x0100)}) {
    set_dab_span_params(0x10000, conc);
    const SInt32 n = 203;
    std::vector<UInt32> px(n), before(n), src(n);
    std::vector<UInt8> cov(n), gr(n);
    for (SInt32 i = 0; i < n; ++i) {
      px[i] = before[i] = next();
      src[i] = next();
      cov[i] = UInt8(1 + next() % 255);
      gr[i] = UInt8(next() >> 24);
    }
    span_cover_source_dab_grain_by_inverse_mask(px.data(), cov.data(), src.data(), gr.data(), n, dab_span_context());
    const auto& C = dab_span_params.concentration;
    for (SInt32 i = 0; i < n; ++i) {
      const UInt32 f = 255 - (before[i] >> 24);
      const SInt32 w = SInt32(((UInt32(cov[i]) * gr[i] * (C.x257 * f)) >> 16) >> 1);
      UInt32 want = before[i] & 0xFF000000u;
      for (int sh = 0; sh < 24; sh += 8) {
        const SInt32 v = SInt32((before[i] >> sh) & 0xFF), t = SInt32((src[i] >> sh) & 0xFF);
        want |= UInt32(v + (((t - v) * w + 0x4000) >> 15)) << sh;
      }
      ASSERT_EQ(px[i], want) << i << " at concentration " << conc;
    }
  }
}

}  // namespace
