/*
 * Checks what turns stored tiles into screen pixels: tinting by the mask, tone mapping, tracing,
 * reduction by whole steps and wet paint. The display kernels run on two tiles of random cells and
 * are compared with small per-pixel rules kept here, while the other tests use values worked out
 * by hand. The kernels take the tone table and the mask colour from globals, and the wet span
 * depends on a global exponent, so tests set these before a call and put back those that could
 * mislead a later one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "color/model/colour_maths.h"
#include "picture/display_kernels.h"
#include "picture/wet_display.h"
#include "tests/picture/pool_fixture.h"

namespace {

class Display : public PoolTest {
 protected:
  void SetUp() override { ensure_density_tables(); }
};

// Moves each channel from c toward k by t / 32,768. The top byte is left at zero for the caller to
// fill.
UInt32 ref_toward(UInt32 c, UInt32 k, SInt32 t) {
  UInt32 out = 0;
  for (int sh = 0; sh < 24; sh += 8) {
    SInt32 cc = (c >> sh) & 0xFF, kc = (k >> sh) & 0xFF;
    out |= UInt32((cc - ((((cc - kc) * t) + 0x4000) >> 15)) & 0xFF) << sh;
  }
  return out;
}

UInt32 ref_tint(UInt32 src, UInt32 m, bool inverse, bool half, UInt32 k) {
  UInt32 x = inverse ? 255 - m : m;
  UInt32 rgb;
  // The ends are exact and need no weight. In the half form at 255, clearing the low bits stops
  // them from shifting into the next channel, and since each colour is halved separately, white
  // with white gives 254.
  if (x == 0)
    rgb = src & 0xFFFFFF;
  else if (x == 255)
    rgb = half ? ((src & 0xFEFEFE) >> 1) + ((k & 0xFEFEFE) >> 1) : k & 0xFFFFFF;
  else
    rgb = ref_toward(src, k, SInt32(half ? (x * 257) >> 2 : (x * 257) >> 1));
  // The original mask is stored, even when the tint used its inverse.
  return (m << 24) | rgb;
}

TEST_F(Display, KernelsMatchTheirPerPixelRules) {
  make_pool(8);
  PictureRecord* p = open_picture(240, 120);
  ASSERT_NE(p, nullptr);
  Handle a = load_tile(&p->pixel_grid, 0, 0);
  ASSERT_NE(a, nullptr);
  // Both tiles are used together for the whole test, so the first is marked before the second is
  // loaded; the flag is cleared at the end.
  tile_header(a)->flags |= kTileLocked;
  Handle b = load_tile(&p->pixel_grid, 0, 1);
  ASSERT_NE(b, nullptr);
  std::mt19937 rng(3);
  for (SInt32 i = 0; i < kTileCells; ++i) {
    tile_cells(a)[i] = rng();
    tile_cells(b)[i] = rng();
  }
  for (SInt32 i = 0; i < 40; ++i) tile_cells(a)[i] = (tile_cells(a)[i] & 0xFFFFFF) | ((i % 2 ? 255u : 0u) << 24);
  UInt8 tone[256];
  // The ramp runs from 255 down to 128, so a toned pixel is easily told from a plain one.
  for (int i = 0; i < 256; ++i) tone[i] = UInt8(255 - i / 2);
  display_tone_table = tone;
  mask_display_color = 0x00FF2080;
  auto toned = [&](UInt32 q) {
    return (q & 0xFF000000) | (UInt32(tone[(q >> 16) & 0xFF]) << 16) | (UInt32(tone[(q >> 8) & 0xFF]) << 8) | tone[q & 0xFF];
  };
  struct Case {
    DisplayKernel k;
    int source;  // 0 plain, 1 tone, 2 tracing
    int form;    // 0..3 tints, 4 none, 5 tone limited by the mask
  } cases[] = {
      {tint_by_mask_kernel, 0, 0},          {tint_by_mask_half_kernel, 0, 1},
      {tint_by_inverse_mask_kernel, 0, 2},  {tint_by_inverse_mask_half_kernel, 0, 3},
      {tone_tint_by_mask_kernel, 1, 0},     {tone_tint_by_mask_half_kernel, 1, 1},
      {tone_tint_by_inverse_mask_kernel, 1, 2}, {tone_tint_by_inverse_mask_half_kernel, 1, 3},
      {tracing_tint_by_mask_kernel, 2, 0},  {tracing_tint_by_mask_half_kernel, 2, 1},
      {tracing_tint_by_inverse_mask_kernel, 2, 2}, {tracing_tint_by_inverse_mask_half_kernel, 2, 3},
      {tone_kernel, 1, 4},                  {tone_limited_by_mask_kernel, 1, 5},
      {tracing_kernel, 2, 4},
  };
  for (SInt32 f : {1, 2, 3}) {
    // Top and left divide by 1, 2 and 3, so the part starts on a whole destination pixel at every
    // step. The sides need not: 105 columns at step 2 give 52.
    Rect part{6, 12, 90, 117};
    SInt32 dst_row = kTileSide / f;
    std::vector<UInt32> out(dst_row * dst_row, 0xCAFEBABE);
    for (auto& c : cases) {
      // The fill value marks pixels that no kernel has written.
      std::fill(out.begin(), out.end(), 0xCAFEBABE);
      c.k(a, b, out.data(), kTileSide * f, dst_row, f, &part);
      SInt32 rows = (part.bottom - part.top) / f, cols = (part.right - part.left) / f;
      for (SInt32 y = 0; y < rows; ++y)
        for (SInt32 x = 0; x < cols; ++x) {
          // Each destination pixel takes the first cell of its block; the cells are not averaged.
          SInt32 at = (part.top + y * f) * kTileSide + part.left + x * f;
          UInt32 px = tile_cells(a)[at], q = tile_cells(b)[at];
          UInt32 src = c.source == 1 ? toned(px) : c.source == 2 ? tracing_average(px, q) : px;
          // The mask is that of the first tile, also when tracing mixes in the second.
          UInt32 m = px >> 24, want;
          if (c.form == 4)
            want = src;
          else if (c.form == 5)
            want = m == 0 ? src : m == 255 ? px : (m << 24) | ref_toward(src, px, SInt32((m * 257) >> 1));
          else
            want = ref_tint(src, m, c.form >= 2, c.form % 2 == 1, mask_display_color);
          ASSERT_EQ(out[(part.top / f + y) * dst_row + part.left / f + x], want)
              << "kernel " << (&c - cases) << " step " << f << " at " << x << "," << y;
        }
      // Nothing outside the part's destination is written.
      EXPECT_EQ(out[0], 0xCAFEBABEu);
    }
  }
  // The table is a local array, so the global pointer must not outlive this test.
  display_tone_table = nullptr;
  tile_header(a)->flags &= ~kTileLocked;
}

TEST_F(Display, TintAndTracingCases) {
  const UInt32 k = 0x00FF0000;
  EXPECT_EQ(tint_pixel(0xFF123456, 0xFF, true, false, k), 0xFF123456u);  // inverse: 255 unchanged
  EXPECT_EQ(tint_pixel(0x00123456, 0x00, true, false, k), 0x00FF0000u);  // 0 shows the colour
  EXPECT_EQ(tint_pixel(0x00123456, 0x00, true, true, k), UInt32(((0x123456 & 0xFEFEFE) >> 1) + ((k & 0xFEFEFE) >> 1)));
  // All four bytes are averaged, the mask included, and the half is dropped: 255 / 2 gives 127.
  EXPECT_EQ(tracing_average(0x00000000, 0xFFFFFFFF), 0x7F7F7F7Fu);
}

TEST_F(Display, DownsampleAndAverage) {
  std::vector<UInt32> cells(kTileCells);
  // Each cell holds its own index, so an output value tells which cell was picked.
  for (SInt32 i = 0; i < kTileCells; ++i) cells[i] = UInt32(i);
  std::vector<UInt32> out(30 * 30 + 1, 0xEEEEEEEE);
  downsample_tile(cells.data(), out.data(), 4);
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[1], 4u);
  // The second output row starts at source row 4, and the last pixel comes from row and column 29
  // x 4 = 116.
  EXPECT_EQ(out[30], UInt32(4 * 120));
  EXPECT_EQ(out[899], UInt32(116 * 120 + 116));
  EXPECT_EQ(out[900], 0xEEEEEEEEu);
  UInt32 d[2] = {0xFF00FF00, 0x10203040}, s[2] = {0x00FF00FF, 0x30405060};
  average_spans(d, s, 2, 0x8000);
  EXPECT_EQ(d[0], 0x7F7F7F7Fu);
  EXPECT_EQ(d[1], 0x20304050u);
  UInt32 e[1] = {0x00000000}, t[1] = {0xFFFFFFFF};
  // At the highest weight the colour is taken over whole while the mask stays 0, unlike the half
  // weight above, which mixes the masks as well.
  average_spans(e, t, 1, 0xFFFF);
  EXPECT_EQ(e[0], 0x00FFFFFFu);
}

TEST_F(Display, WetCurveAndComposite) {
  wet_display_exponent = FIXED_ONE;
  build_wet_paint_curve();
  // Low values share a floor of 15, and 64 is one full layer at 256.
  EXPECT_EQ(wet_curve[0], 15);
  EXPECT_EQ(wet_curve[3], 15);
  EXPECT_EQ(wet_curve[0x41], 256);
  EXPECT_EQ(wet_curve[64], 256);
  EXPECT_EQ(wet_curve[255], 963);
  wet_display_exponent = 0xFFFF;  // taken as 1.0
  build_wet_paint_curve();
  EXPECT_EQ(wet_curve[2], 15);
  // A steep exponent saturates at 16 bits instead of wrapping.
  wet_display_exponent = 12 << 16;
  build_wet_paint_curve();
  EXPECT_EQ(wet_curve[255], 65535);
  for (int i = 1; i < 256; ++i) ASSERT_GE(wet_curve[i], wet_curve[i - 1]);
  // Returns to 1.0, so that the span below and later tests do not inherit the steep exponent.
  wet_display_exponent = FIXED_ONE;
  // Every few pixels with step 2; 0 leaves the pixel, 0xFFFFFFFF composites.
  UInt32 dest[6] = {0x80FFFFFF, 0x11111111, 0x80808080, 0x22222222, 0x40FFFFFF, 0x33333333};
  // The odd entries hold paint that step 2 must pass over; three pixels reach indices 0, 2 and 4.
  const UInt32 wet[6] = {0x41804020, 0x99999999, 0x00000000, 0x99999999, 0xFFFFFFFF, 0x99999999};
  composite_wet_span(dest, wet, 3, 2);
  // Mask 0x41 has weight 256 and white has density 0, so the sum is just the paint's own density
  // and its colour appears unchanged.
  EXPECT_EQ(dest[0], 0x80804020u);  // a full layer of paint over white
  EXPECT_EQ(dest[1], 0x11111111u);
  EXPECT_EQ(dest[2], 0x80808080u);
  EXPECT_EQ(dest[3], 0x22222222u);
  // White paint has density 0, so even weight 963 adds nothing: the index is 0 and the pixel stays
  // white.
  SInt32 i = density_log_table[255] + ((density_log_table[255] * 963) >> 8);
  EXPECT_EQ(dest[4], 0x40000000u | (UInt32(density_exp_table[i]) * 0x010101u));
}

}  // namespace
