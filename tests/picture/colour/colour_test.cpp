/*
 * Checks the pixel arithmetic, from single conversions up to whole composite rows. Expected values
 * are either worked out by hand, taken from the density tables, or produced by a plain per-pixel
 * model that runs beside the kernel for each mix of method, opacity and mask choice. The fixture
 * fills the global density tables before a test starts, because the gel method and the table
 * checks read them directly. One test damages those globals and reloads them from a resource file,
 * so it has to end with the generated values back in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "color/model/colour_maths.h"
#include "picture/composite_kernels.h"
#include "color/model/density_tables.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "tests/support/scratch.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

class Colour : public ::testing::Test {
 protected:
  void SetUp() override { ensure_density_tables(); }
};

// Packs hue in the top byte and the mask in the bottom one, whereas a pixel carries its mask on
// top. Arguments are not masked, so a value over 255 would spill into the next field; the negative
// hue below is cut to a byte first for that reason.
UInt32 hls(UInt32 h, UInt32 s, UInt32 l, UInt32 m = 0) { return (h << 24) | (s << 16) | (l << 8) | m; }

TEST_F(Colour, RgbToHlsCases) {
  struct Case {
    UInt32 rgb, hls;
  } cases[] = {
      {0x00FF0000, hls(85, 255, 128)},  {0x00808080, hls(0, 0, 128)},  {0x000000FF, hls(0, 255, 128)},
      {0x0000FF00, hls(171, 255, 128)}, {0x7F000000, hls(0, 0, 0, 0x7F)}, {0x00FFFFFF, hls(0, 0, 255)},
      // Magenta: R is the maximum, (-255 x 256) / 1,530 + 85 = 43 (truncated toward zero).
      {0x00FF00FF, hls(43, 255, 128)},
      // Negative hue wraps: blue-ish with red above green, (R - G) < 0 ... B = max.
      {0x000010FF, hls(UInt32((-16 * 256) / 1530) & 0xFF, 255, 128)},
  };
  // Blue with some green, 0x000010FF, shows the wrap: (-16 x 256) / 1,530 truncates to -2, which
  // is stored as hue 254.
  for (auto& k : cases) {
    UInt32 got = rgb_to_hls(k.rgb);
    EXPECT_EQ(got, k.hls) << std::hex << k.rgb;
  }
}

TEST_F(Colour, HlsToRgbSextantEdges) {
  for (UInt32 s : {0u, 77u, 255u})
    for (UInt32 l : {30u, 128u, 200u}) {
      // Hues 170 and 171 lie on either side of a sextant border where the ramp is zero, so both
      // must give the same colour.
      EXPECT_EQ(hls_to_rgb(hls(170, s, l)), hls_to_rgb(hls(171, s, l)));
      UInt32 c0 = hls_to_rgb(hls(0, s, l)), c255 = hls_to_rgb(hls(255, s, l));
      EXPECT_EQ((c0 >> 16) & 0xFF, (c0 >> 8) & 0xFF);  // R = G = M1
      EXPECT_EQ((c255 >> 16) & 0xFF, (c255 >> 8) & 0xFF);
      EXPECT_EQ(c0 & 0xFF, c255 & 0xFF);  // B = M2
    }
  // With saturation 0 the hue drops out and all channels equal the lightness; the mask 0x5A
  // returns from the low byte to the top.
  EXPECT_EQ(hls_to_rgb(hls(0, 0, 128, 0x5A)), 0x5A808080u);
}

// Byte hue truncates toward zero both ways, so a channel may move by up to
// about 1 / 40 of the range; a wrong sextant would move it much further.
TEST_F(Colour, HlsRoundTripStaysClose) {
  std::mt19937 rng(5);
  for (int i = 0; i < 20000; ++i) {
    UInt32 p = rng() & 0x00FFFFFF;
    UInt32 q = hls_to_rgb(rgb_to_hls(p));
    // One hue step moves a ramp by 6 / 256 of the spread between channels, just under 6 levels at
    // most, so 12 leaves room for two steps.
    for (int sh = 0; sh < 24; sh += 8)
      ASSERT_NEAR(SInt32((p >> sh) & 0xFF), SInt32((q >> sh) & 0xFF), 12) << std::hex << p << " " << q;
  }
}

TEST_F(Colour, BlendPixels) {
  // The top byte comes back as zero whatever the inputs hold there; only the form with the mask
  // blends all four bytes.
  EXPECT_EQ(blend_pixels(0xFF123456, 0x00ABCDEF, 0), 0x00123456u);
  EXPECT_EQ(blend_pixels(0xFF123456, 0x77ABCDEF, 0xFFFF), 0x00ABCDEFu);
  // The weight is halved to 16,384, and (16,384 x 255 + 16,384) >> 15 = 128, so the half rounds
  // up.
  EXPECT_EQ(blend_pixels(0x00000000, 0x00FFFFFF, 0x8000), 0x00808080u);
  EXPECT_EQ(blend_pixels_with_mask(0x00000000, 0xFFFFFFFF, 0xFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(blend_pixels_with_mask(0x10000000, 0x30000000, 0x8000), 0x20000000u);
  // Against the formula for every byte pair at a few weights.
  for (UInt16 w : {1, 0x3FFF, 0x8001, 0xFFFE})
    for (SInt32 a = 0; a < 256; a += 5)
      for (SInt32 b = 0; b < 256; b += 7) {
        // When b is below a the product is negative and the shift rounds down, not toward zero.
        // Weight 1 halves to 0 and so moves nothing.
        SInt32 want = a + (((w >> 1) * (b - a) + 0x4000) >> 15);
        ASSERT_EQ(SInt32(blend_pixels(UInt32(a), UInt32(b), w)), want);
      }
}

TEST_F(Colour, DensityTables) {
  EXPECT_EQ(density_log_table[255], 0);
  EXPECT_EQ(density_log_table[0], kDensityMax);
  for (int c = 0; c < 256; ++c) {
    // Turning a byte into a density and back must be exact, which is possible only if no two bytes
    // share a density; hence the strict order checked next.
    ASSERT_EQ(density_exp_table[density_log_table[c]], c) << c;
    if (c) {
      ASSERT_LT(density_log_table[c], density_log_table[c - 1]);
    }
  }
  EXPECT_EQ(density_exp_table[0], 255);
  // Neighbouring densities may share a byte, so this direction only has to avoid rising.
  for (int d = 1; d < kDensityExpEntries; ++d) ASSERT_LE(density_exp_table[d], density_exp_table[d - 1]);
  // The largest sums the brushes (2.5 densities) and the wet display
  // (one plus 963 / 256) form stay inside the table.
  EXPECT_LT(kDensityMax * 5 / 2, kDensityExpEntries);
  EXPECT_LT(kDensityMax + ((kDensityMax * 963) >> 8), kDensityExpEntries);
  // Dyes multiply: white leaves a colour alone, a full layer lays it down.
  EXPECT_EQ(table_blend_pixel(0x00FFFFFF, 0x00804020, 0xFFFF) & 0x00FFFFFF, 0x00804020u);
  // White has density 0, so adding it changes no channel at any weight.
  EXPECT_EQ(table_blend_pixel(0x00804020, 0x00FFFFFF, 0xFFFF), 0x00804020u);
  EXPECT_EQ(table_blend_pixel(0xFF804020, 0x00000000, 0), 0x00804020u);
  // Adding densities multiplies the colours: 128 x 128 / 255 is about 64, and the tolerance covers
  // rounding in both tables.
  UInt32 half = table_blend_pixel(0x00808080, 0x00808080, 0xFFFF) & 0xFF;
  EXPECT_NEAR(double(half), 128.0 * 128.0 / 255.0, 1.5);
  // Eight stacked layers run past the table's end and clamp to black.
  EXPECT_EQ(table_blend_pixel_fine(0x00000000, 0x00000000, 0xFFFF), 0u);
  // In the fine form 8,192 is one whole layer, so 0xFFFF above is just short of eight.
  EXPECT_EQ(table_blend_pixel_fine(0x00FFFFFF, 0x00404040, 8192), 0x00404040u);
  // The resource images carry the same values.
  auto log_bytes = density_log_resource_data();
  auto exp_bytes = density_exp_resource_data();
  ASSERT_EQ(log_bytes.size(), 512u);
  ASSERT_EQ(exp_bytes.size(), size_t(kDensityExpEntries));
  // The words are put together high byte first, so the check does not depend on the byte order of
  // the machine.
  for (int c = 0; c < 256; ++c) ASSERT_EQ(SInt16((log_bytes[2 * c] << 8) | log_bytes[2 * c + 1]), density_log_table[c]);
  for (int d = 0; d < kDensityExpEntries; ++d) ASSERT_EQ(exp_bytes[d], density_exp_table[d]);
}

// The resource source of the program carries the same tables.
TEST_F(Colour, ResourceSourceHoldsTheGeneratedTables) {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/resources/velmorix/density_tables.r");
  ASSERT_TRUE(in.good());
  std::vector<long> words, bytes;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    // The first word of a line selects the list; lines starting with anything else are skipped.
    ls >> kind;
    long v;
    if (kind == "words")
      while (ls >> v) words.push_back(v);
    else if (kind == "bytes_wordswapped")
      while (ls >> v) bytes.push_back(v);
  }
  ASSERT_EQ(words.size(), 256u);
  ASSERT_EQ(bytes.size(), size_t(kDensityExpEntries));
  for (int c = 0; c < 256; ++c) ASSERT_EQ(words[c], density_log_table[c]) << c;
  // These bytes are compared index for index with no swapping, so the source file must list them
  // in plain table order.
  for (int d = 0; d < kDensityExpEntries; ++d) ASSERT_EQ(bytes[d], density_exp_table[d]) << d;
}

// Tables read without the byte-swap routine (stored big-endian words, and
// bytes word-swapped) are put right; a missing table is message 11.
TEST_F(Colour, LoadBlendTablesFromAResourceFile) {
  std::string path = vx_scratch_dir() + "/tables.rsrc";
  ASSERT_EQ(vx_create_res_path(path), noErr);
  SInt16 ref = vx_open_res_path(path, 3);
  ASSERT_GT(ref, 0);
  // Clearing the log first ensures that message 11 comes from the load below, which finds no
  // tables in the new file.
  vx_log_clear();
  EXPECT_FALSE(load_blend_tables());
  EXPECT_TRUE(vx_log_contains("message", "11"));
  auto log_bytes = density_log_resource_data();
  auto exp_bytes = density_exp_resource_data();
  // Exchanges the bytes of each pair to imitate a raw word-swapped read; the bound leaves an odd
  // last byte where it is.
  for (size_t i = 0; i + 1 < exp_bytes.size(); i += 2) std::swap(exp_bytes[i], exp_bytes[i + 1]);
  Handle h1 = nullptr, h2 = nullptr;
  ASSERT_EQ(PtrToHand(log_bytes.data(), &h1, Size(log_bytes.size())), noErr);
  ASSERT_EQ(PtrToHand(exp_bytes.data(), &h2, Size(exp_bytes.size())), noErr);
  // The names are Pascal strings, with \003 as the length byte. After AddResource the handles
  // belong to the resource file, so the test does not dispose of them.
  AddResource(h1, FOURCC("DTAB"), 1, reinterpret_cast<ConstStringPtr>("\003log"));
  AddResource(h2, FOURCC("DTAB"), 2, reinterpret_cast<ConstStringPtr>("\003exp"));
  UpdateResFile(ref);
  // Scramble the tables so the load has to fill them.
  density_log_table[0] = 5;
  density_exp_table[0] = 0;
  ASSERT_TRUE(load_blend_tables());
  SInt16 want_log[256];
  std::vector<UInt8> want_exp(kDensityExpEntries);
  // The expected values go into local buffers, so the comparison does not lean on the globals
  // being tested.
  generate_density_tables(want_log, want_exp.data());
  for (int c = 0; c < 256; ++c) ASSERT_EQ(density_log_table[c], want_log[c]) << c;
  for (int d = 0; d < kDensityExpEntries; ++d) ASSERT_EQ(density_exp_table[d], want_exp[d]) << d;
  CloseResFile(ref);
}

// The slow per-pixel reference of every composite kernel.
UInt32 reference(SInt16 method, UInt16 op, int own, int back, UInt32 d, UInt32 s) {
  if (op == 0) return d;
  UInt32 ms = s >> 24, md = d >> 24;
  bool has_a = own != kOwnNone, has_b = back != kBackNone;
  UInt32 a = own == kOwnMask ? 255 - ms : ms;
  UInt32 b = back == kBackInside ? md : 255 - md;
  // Methods outside 0 to 5 composite as normal, which the loop over kernels tries with 6, -3 and
  // 200.
  if (method < 0 || method > 5) method = 0;
  UInt32 w;
  bool full = method == 0 && op == 0xFFFF;
  if (full) {
    // Both ends bypass the weight. Two full masks multiply to only 255 x 255 = 65,025, which would
    // turn black under white into 253 instead of 255.
    if ((has_a && a == 0) || (has_b && b == 0)) return d;
    if ((!has_a || a == 255) && (!has_b || b == 255)) return (d & 0xFF000000) | (s & 0xFFFFFF);
    w = has_a && has_b ? a * b : (has_a ? a : b) * 257;
  } else {
    // The products need unsigned arithmetic: 65,535 x 65,535 still fits in 32 bits, but not in a
    // signed integer.
    if (!has_a && !has_b)
      w = op;
    else if (has_a && has_b)
      w = (a * b * op) >> 16;
    else
      w = ((has_a ? a : b) * 257 * op) >> 16;
  }
  UInt32 rgb;
  switch (method) {
    case 0: {
      SInt32 w15 = SInt32(w >> 1);
      rgb = 0;
      for (int sh = 0; sh < 24; sh += 8) {
        SInt32 dc = (d >> sh) & 0xFF, sc = (s >> sh) & 0xFF;
        // Subtracting the rounded difference settles exact halves downward: 0 toward 1 at weight
        // 16,384 stays 0, while blend_pixels gives 1.
        rgb |= UInt32(dc - ((((dc - sc) * w15) + 0x4000) >> 15)) << sh;
      }
      break;
    }
    case 1:
      rgb = 0;
      for (int sh = 0; sh < 24; sh += 8) {
        SInt32 i = density_log_table[(d >> sh) & 0xFF] + ((density_log_table[(s >> sh) & 0xFF] * SInt32(w)) >> 16);
        rgb |= UInt32(density_exp_table[std::min(i, kDensityExpEntries - 1)]) << sh;
      }
      break;
    case 2: {
      // Hue and saturation come from the source, lightness from the destination.
      UInt32 t = hls_to_rgb((rgb_to_hls(s) & 0xFFFF0000) | (rgb_to_hls(d) & 0xFFFF));
      rgb = blend_pixels(d, t, UInt16(w));
      break;
    }
    case 3: rgb = blend_pixels(d, ~d, UInt16(w)); break;
    case 4: {
      UInt32 t = 0;
      // The shift by 8 makes white times white 254, not 255.
      for (int sh = 0; sh < 24; sh += 8) t |= ((((d >> sh) & 0xFF) * ((s >> sh) & 0xFF)) >> 8) << sh;
      rgb = blend_pixels(d, t, UInt16(w));
      break;
    }
    default: {
      auto lum = [](UInt32 p) { return 30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF); };
      // On equal luminance the destination stays. The comparison uses the unblended colours, so
      // opacity has no part in the choice.
      rgb = lum(s) > lum(d) ? blend_pixels(d, s, UInt16(w)) : d;
    }
  }
  return (d & 0xFF000000) | (rgb & 0xFFFFFF);
}

TEST_F(Colour, EveryCompositeKernelMatchesTheReference) {
  std::mt19937 rng(11);
  const SInt32 n = 512;
  std::vector<UInt32> s(n), d(n), out(n);
  for (SInt32 i = 0; i < n; ++i) {
    s[i] = rng();
    d[i] = rng();
  }
  // Mask bytes at their special values too.
  const UInt32 special[] = {0, 255, 128, 1, 254};
  // The two indices run through all 25 pairs of special masks in the first 25 pixels, then once
  // more.
  for (SInt32 i = 0; i < 50; ++i) {
    s[i] = (s[i] & 0xFFFFFF) | (special[i % 5] << 24);
    d[i] = (d[i] & 0xFFFFFF) | (special[(i / 5) % 5] << 24);
  }
  const SInt16 methods[] = {0, 1, 2, 3, 4, 5, 6, -3, 200};
  const UInt16 opacities[] = {0xFFFF, 0x8000, 1, 0};
  int kernels = 0;
  for (SInt16 m : methods)
    for (UInt16 op : opacities)
      for (int own = 0; own < 3; ++own)
        for (int back = 0; back < 3; ++back) {
          CompositeRowKernel k = composite_kernel_for(m, op, CompositeOwnMask(own), CompositeBackground(back));
          ASSERT_NE(k, nullptr);
          // A kernel writes over its destination, so each run starts from a fresh copy while d
          // stays intact for the reference.
          out = d;
          k(out.data(), s.data(), n);
          for (SInt32 i = 0; i < n; ++i)
            ASSERT_EQ(out[i], reference(m, op, own, back, d[i], s[i]))
                << "method " << m << " opacity " << op << " own " << own << " back " << back << " pixel " << i;
          ++kernels;
        }
  EXPECT_EQ(kernels, 9 * 4 * 9);
}

TEST_F(Colour, KernelChoiceFollowsTheFloater) {
  PictureRecord f{};
  f.floater_opacity = 0xFFFF;
  f.is_masked = true;
  f.composite_method = 42;  // damaged file: composites as normal
  // The choice is stored in the global composite_row_kernel, so it must be made again after each
  // change to the record.
  select_composite_kernel(&f);
  ASSERT_NE(composite_row_kernel, nullptr);
  UInt32 d[3] = {0x11000000, 0x22FFFFFF, 0x33123456};
  UInt32 s[3] = {0x00ABCDEF, 0xFF000000, 0x80000000};
  composite_row_kernel(d, s, 3);
  EXPECT_EQ(d[0], 0x11ABCDEFu);  // m_s = 0 replaces the colour exactly
  EXPECT_EQ(d[1], 0x22FFFFFFu);  // m_s = 255 leaves the picture
  // m_s = 128: weight (127 x 257) >> 1 = 16,319.
  EXPECT_EQ(d[2] & 0xFF, UInt32(0x56 - (((0x56 * 16319) + 0x4000) >> 15)));
  // Reverse-out, opaque: the negative, masks kept.
  f.is_masked = false;
  // The source colour plays no part here: the zeros in t give the same result as any other colour.
  f.composite_method = kCompositeReverseOut;
  select_composite_kernel(&f);
  UInt32 e[2] = {0x40123456, 0x00FFFFFF};
  UInt32 t[2] = {0, 0};
  composite_row_kernel(e, t, 2);
  EXPECT_EQ(e[0], 0x40EDCBA9u);
  EXPECT_EQ(e[1], 0x00000000u);
  // Opacity 0 changes nothing whatever the method.
  f.floater_opacity = 0;
  for (SInt16 m = 0; m < 6; ++m) {
    f.composite_method = m;
    select_composite_kernel(&f);
    UInt32 g[1] = {0x12345678};
    composite_row_kernel(g, t, 1);
    EXPECT_EQ(g[0], 0x12345678u);
  }
}

}  // namespace
