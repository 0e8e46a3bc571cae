// Colour overlay, dye concentration and the three-colour screen: their
// working values, the per-pixel rules with and without coverage, and the
// commands on a document (sources that are not there fall back to paper
// grain, replayed values held to the dialogs' ranges, undo).
#include "color/overlay_dye_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "brush/clone_source_spans.h"
#include "color/effect_commands.h"
#include "color/model/colour_maths.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "tests/support/document_fixture.h"
#include "tests/support/picture_pixels.h"

namespace {

// The density tables as the resource file holds them, for tests without it.
class DensityTables : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_log_ = density_log_table;
    saved_exp_ = density_exp_table;
    generate_density_tables(log_.data(), exp_.data());
    density_log_table = log_.data();
    density_exp_table = exp_.data();
  }
  void TearDown() override {
    density_log_table = saved_log_;
    density_exp_table = saved_exp_;
  }

 private:
  std::vector<SInt16> log_ = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp_ = std::vector<UInt8>(kDensityExpEntries);
  SInt16* saved_log_ = nullptr;
  UInt8* saved_exp_ = nullptr;
};

TEST(OverlayDyeScreen, WorkingValues) {
  EXPECT_EQ(overlay_weight(1.0), 65535);  // 65536 is capped
  EXPECT_EQ(overlay_weight(0.5), 32768);
  EXPECT_EQ(overlay_weight(0.0), 0);
  EXPECT_EQ(dye_factor(1.0), 8192);
  EXPECT_EQ(dye_factor(0.5), 4096);
  EXPECT_EQ(dye_factor(8.0), 65535);
  EXPECT_EQ(screen_threshold(1.1), 281);
  EXPECT_EQ(screen_threshold(0.8), 204);
  EXPECT_EQ(screen_threshold(2.0), 510);
  EXPECT_EQ(overlay_coverage(1), Coverage::uniform);
  EXPECT_EQ(overlay_coverage(5), Coverage::clone_luminance);
  EXPECT_EQ(screen_coverage(1), Coverage::paper_grain);
  EXPECT_EQ(screen_coverage(4), Coverage::clone_luminance);
}

TEST_F(DensityTables, OverlayRowFollowsItsCoverage) {
  const UInt32 in[4] = {0x12345678u, 0xFF808080u, 0x00FFFFFFu, 0x7F102030u};
  UInt32 px[4];
  // Hiding at full weight, uniform: the colour itself, masks kept.
  std::copy(in, in + 4, px);
  OverlayWork hiding{0x00206080u, overlay_weight(1.0), 1};
  overlay_row(px, nullptr, 4, &hiding);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(px[i], (in[i] & 0xFF000000u) | 0x00206080u) << i;
  // Coverage 0 leaves a pixel as it was; 255 gives the full weight; 128 about half.
  const UInt8 cov[4] = {0, 255, 128, 0};
  std::copy(in, in + 4, px);
  OverlayWork dye{0x00206080u, overlay_weight(1.0), 0};
  overlay_row(px, cov, 4, &dye);
  EXPECT_EQ(px[0], in[0]);
  EXPECT_EQ(px[1], 0xFF000000u | table_blend_pixel(in[1], 0x00206080u, 65535));
  EXPECT_EQ(px[2], table_blend_pixel(in[2], 0x00206080u, UInt16((128 * 65535 + 127) / 255)));
  EXPECT_EQ(px[3], in[3]);
}

TEST_F(DensityTables, DyeFactorsScaleDensities) {
  // Factor 8192 keeps each channel's density: EXP[LOG[255] + LOG[c]].
  std::vector<UInt32> px;
  for (UInt32 c = 0; c < 256; ++c) px.push_back(0xA5000000u | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF));
  std::vector<UInt32> out = px;
  DyeWork same{8192, 8192};
  dye_row(out.data(), nullptr, SInt32(out.size()), &same);
  for (size_t i = 0; i < px.size(); ++i) {
    EXPECT_EQ(out[i] >> 24, 0xA5u);
    for (int s : {0, 8, 16}) {
      const int c = int((px[i] >> s) & 0xFF), got = int((out[i] >> s) & 0xFF);
      EXPECT_EQ(got, c) << "channel value " << c;
    }
  }
  // Coverage 0 takes the minimum factor, 255 the maximum.
  UInt32 two[2] = {0x00804020u, 0x00804020u};
  const UInt8 cov[2] = {0, 255};
  DyeWork spread{dye_factor(2.0), dye_factor(0.0)};
  dye_row(two, cov, 2, &spread);
  EXPECT_EQ(two[0], 0x00FFFFFFu);  // no density at all: white
  EXPECT_EQ(two[1], table_blend_pixel_fine(0x00FFFFFFu, 0x00804020u, UInt16(dye_factor(2.0))));
  EXPECT_LT(two[1] & 0xFF, 0x20u) << "twice the density is darker";
}

TEST(OverlayDyeScreen, ScreenPicksByLuminancePlusCoverage) {
  ScreenWork w{{0x00FFFFFFu, 0x00008000u, 0x00000000u}, 281, 204};
  // Grey 200 (L = 200): coverage 81 gives 281, not above T1; 82 gives colour 1.
  UInt32 px[4] = {0x55C8C8C8u, 0x55C8C8C8u, 0x55C8C8C8u, 0x55C8C8C8u};
  const UInt8 cov[4] = {81, 82, 4, 5};
  screen_row(px, cov, 4, &w);
  EXPECT_EQ(px[0], 0x55008000u);
  EXPECT_EQ(px[1], 0x55FFFFFFu);
  EXPECT_EQ(px[2], 0x55000000u);  // 204 is not above T2
  EXPECT_EQ(px[3], 0x55008000u);
  // A threshold of 2.0 (510) is never passed, even by white with full coverage.
  ScreenWork top{{0x00FF0000u, 0x0000FF00u, 0x000000FFu}, 510, 204};
  UInt32 white = 0x00FFFFFFu;
  const UInt8 full = 255;
  screen_row(&white, &full, 1, &top);
  EXPECT_EQ(white, 0x0000FF00u);
}

class ColourCommands : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    overlay_opacity = 1.0;
    overlay_using = 2;
    overlay_model = 0;
    dye_maximum = 1.0;
    dye_minimum = 0.5;
    dye_using = 1;
    screen_threshold1 = 1.1;
    screen_threshold2 = 0.8;
    screen_using = 1;
    primary_color = 0;
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> all(PictureRecord* p) { return all_pixels(p); }
};

TEST_F(ColourCommands, UniformHidingOverlayPaintsThePrimaryColourAndUndoes) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  primary_color = 0x00336699u;
  overlay_opacity = 1.0;
  overlay_using = 1;
  overlay_model = 1;
  run_color_overlay(1);
  const auto after = all(p);
  for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], (before[i] & 0xFF000000u) | 0x00336699u) << i;
  EXPECT_TRUE(p->changed);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(ColourCommands, UnavailableSourcesBecomePaperGrainAndWildValuesAreHeld) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(clone_source_picture, nullptr);
  overlay_using = 5;  // clone-source luminance without a clone source
  overlay_opacity = 7.5;
  run_color_overlay(1);
  EXPECT_EQ(overlay_using, 2);
  EXPECT_EQ(overlay_opacity, 1.0);
  dye_using = 3;  // mask, with no outline and no mask made otherwise
  dye_maximum = 20;
  dye_minimum = -1;
  run_dye_concentration(1);
  EXPECT_EQ(dye_using, 2);
  EXPECT_EQ(dye_maximum, 8.0);
  EXPECT_EQ(dye_minimum, 0.0);
  screen_using = 4;
  screen_threshold1 = 3;
  run_color_screen(1);
  EXPECT_EQ(screen_using, 1);
  EXPECT_EQ(screen_threshold1, 2.0);
  screen_using = 9;  // off the menu: the default
  run_color_screen(1);
  EXPECT_EQ(screen_using, 1);
}

TEST_F(ColourCommands, ScreenOfTheDocumentByImageLuminance) {
  PictureRecord* p = open_doc(25, 30);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  screen_using = 3;  // image luminance: L doubles
  screen_threshold1 = 1.0;
  screen_threshold2 = 0.5;
  run_color_screen(1);
  const auto after = all(p);
  for (size_t i = 0; i < after.size(); ++i) {
    const SInt32 lum = pixel_luminance_sum(before[i]);
    const SInt32 l = (lum + 50) / 100 + lum / 100;
    const UInt32 want = l > 255 ? screen_colors[0] : l > 128 ? screen_colors[1] : screen_colors[2];
    ASSERT_EQ(after[i], (before[i] & 0xFF000000u) | want) << i;
  }
}

}  // namespace
