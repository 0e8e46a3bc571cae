// The tone tables: brightness/contrast's curve and its three branches,
// equalize's levels, tails and midtone, and the row mapping.
#include <gtest/gtest.h>

#include <cmath>

#include "color/equalize.h"
#include "color/tone_curves.h"
#include "color/tone_table.h"

namespace {

TEST(BrightnessContrast, ZeroIsTheIdentityAndEndsStayFixed) {
  UInt8 t[256];
  EXPECT_TRUE(fill_brightness_contrast_table(0, 0, t));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i);
  const Fixed settings[][2] = {{30000, 0}, {-30000, 0}, {0, 50000}, {0, -50000}, {90832, 90832}, {-90832, -90832}};
  for (const auto& s : settings) {
    EXPECT_FALSE(fill_brightness_contrast_table(s[0], s[1], t));
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
  }
}

TEST(BrightnessContrast, WithoutContrastEveryBranchIsXToTheG) {
  // With k = 1 the S-curve's halves and the small-y branch all give x^g.
  UInt8 t[256];
  for (Fixed b : {Fixed(-90832), Fixed(-40000), Fixed(40000), Fixed(90832)}) {
    fill_brightness_contrast_table(b, 0, t);
    const double g = std::exp(-b / 65536.0);
    for (int i = 1; i < 255; ++i) EXPECT_NEAR(t[i], 255.0 * std::pow(i / 255.0, g), 1.01) << b << " " << i;
  }
}

TEST(BrightnessContrast, ContrastAloneIsSymmetric) {
  UInt8 t[256];
  fill_brightness_contrast_table(0, 60000, t);
  for (int i = 1; i < 255; ++i) EXPECT_NEAR(t[255 - i], 255 - t[i], 1) << i;
  EXPECT_LT(t[64], 64);  // more contrast: the darks darker
  EXPECT_GT(t[192], 192);
}

TEST(BrightnessContrast, ValuesBeyondTheRangeAreClamped) {
  UInt8 a[256], b[256];
  fill_brightness_contrast_table(90832, -90832, a);
  fill_brightness_contrast_table(2000000, -2000000, b);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(a[i], b[i]);
}

TEST(Equalize, TheMidtoneLevelMapsTo128) {
  EqualizeLevels v;  // 0, 255, centre of a 178 track
  v.midtone = 88;
  EXPECT_EQ(equalize_midtone_level(v), 126);
  UInt8 t[256];
  fill_equalize_table(v, t);
  EXPECT_EQ(t[equalize_midtone_level(v)], 128);
  v = EqualizeLevels{40, 200, 30, 178};
  fill_equalize_table(v, t);
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(t[i], 0);
  for (int i = 200; i < 256; ++i) EXPECT_EQ(t[i], 255);
  EXPECT_EQ(t[equalize_midtone_level(v)], 128);
  for (int i = 41; i < 200; ++i) EXPECT_LE(t[i - 1], t[i]);
}

TEST(Equalize, OutOfRangeLevelsAreBroughtIntoRange) {
  const EqualizeLevels bad[] = {{300, -5, -9, 0}, {255, 255, 500, 178}, {10, 10, 0, 1}, {-4, 3, 2, 2}};
  for (EqualizeLevels v : bad) {
    const EqualizeLevels c = clamp_equalize_levels(v);
    EXPECT_GE(c.black, 0);
    EXPECT_LT(c.black, c.white);
    EXPECT_LE(c.white, 255);
    EXPECT_GE(c.track_length, 2);
    EXPECT_GE(c.midtone, 0);
    EXPECT_LE(c.midtone, c.track_length - 1);
    const SInt16 m = equalize_midtone_level(c);
    if (c.white - c.black > 1) {
      EXPECT_GT(m, c.black);
      EXPECT_LT(m, c.white);
    }
    UInt8 t[256];
    fill_equalize_table(v, t);  // no division by zero, no ln of 0
    EXPECT_EQ(t[255], 255);
  }
}

TEST(Equalize, TailsOfOnePercent) {
  UInt32 h[256] = {};
  // 1,000 pixels: 10 at level 5 (the 1 % tail), the rest between 50 and 150.
  h[5] = 10;
  for (int i = 50; i <= 150; ++i) h[i] += 9;
  h[100] += 1000 - 10 - 9 * 101;
  SInt16 b, w;
  measure_equalize_levels(h, &b, &w);
  EXPECT_EQ(b, 50);  // the running sum first exceeds 10 there
  EXPECT_EQ(w, 149);  // 9 + 9 first exceeds 10 there
  // All one level: one apart; at level 0 the white point rises.
  UInt32 one[256] = {};
  one[77] = 500;
  measure_equalize_levels(one, &b, &w);
  EXPECT_EQ(b, 76);
  EXPECT_EQ(w, 77);
  UInt32 zero[256] = {};
  zero[0] = 500;
  measure_equalize_levels(zero, &b, &w);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(w, 1);
  UInt32 none[256] = {};
  measure_equalize_levels(none, &b, &w);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(w, 255);
}

TEST(Equalize, MarkerTiesGoToTheWhitePointAndPercentTexts) {
  EXPECT_TRUE(equalize_drags_white(50, 40, 60));
  EXPECT_FALSE(equalize_drags_white(49, 40, 60));
  EXPECT_TRUE(equalize_drags_white(51, 40, 60));
  Str255 s;
  equalize_percent_text(1000, s);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), "100.0%");
  equalize_percent_text(57, s);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), "  5.7%");
  equalize_percent_text(0, s);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), "  0.0%");
}

TEST(ToneTable, RowsMapTheColourBytesAndKeepTheDestinationsTop) {
  reset_tone_table();
  EXPECT_TRUE(tone_table_identity);
  for (int i = 0; i < 256; ++i) tone_table[i] = UInt8(255 - i);
  tone_table_changed(false);
  const UInt32 src[2] = {0x11203040u, 0x22FF0080u};
  UInt32 dst[3] = {0xAA000000u, 0xBB000000u, 0xCC123456u};
  map_row_through_tone_table(src, dst, 2);
  EXPECT_EQ(dst[0], 0xAADFCFBFu);
  EXPECT_EQ(dst[1], 0xBB00FF7Fu);
  EXPECT_EQ(dst[2], 0xCC123456u);
  map_row_through_tone_table(src, dst, 0);
  map_row_through_tone_table(src, dst, -3);
  EXPECT_EQ(dst[0], 0xAADFCFBFu);
  reset_tone_table();
}

}  // namespace
