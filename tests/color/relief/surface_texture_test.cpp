// Surface texture: the light vectors and the weights that keep a flat
// surface's brightness (carried from run to run), the row shading (slopes
// toward and away from the light, black faces, the untouched last column),
// and the command over a picture.
#include "color/surface_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/effect_commands.h"
#include "picture/picture_globals.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "tests/support/document_fixture.h"

namespace {

// Checks the shading in three stages: the vectors and weights that prepare_surface_lighting
// derives, single rows passed through shade_surface_row, and the full command on a document. The
// row tests prepare the lighting first and then set the relief themselves, since the shading takes
// both from the same struct. Expected highlights use the 32nd power of the second light's z,
// reached here by squaring five times. The command test compares rows read before the run, after
// it and after undo.
float z32(float z) {
  for (int i = 0; i < 5; ++i) z *= z;
  return z;
}

TEST(SurfaceLightingTest, WeightsKeepAFlatSurfaceBrightAcrossShinyPlainShiny) {
  // One struct serves all three passes, so weights left by a shiny run are still there when the
  // plain one is prepared, and the reverse.
  SurfaceLighting l;
  for (Boolean shiny : {true, false, true}) {
    prepare_surface_lighting(&l, 1, shiny);
    // On a flat surface the normal points straight up, so each light counts only by its z part.
    // The diffuse and highlight shares must add up to 1, or plain areas would change brightness.
    const float flat = l.diffuse_weight * l.l1z + (shiny ? l.specular_weight * z32(l.l2z) : 0);
    EXPECT_NEAR(flat, 1.0f, 1e-5f) << "shiny " << int(shiny);
  }
}

// Directions go in steps of 45 degrees with y pointing up, so 0 is the top, 2 the right and 7 the
// upper left. The first light has a horizontal length of sqrt(0.5), the second 0.5; with z at
// sqrt(0.75) the second has length 1, as 0.25 + 0.75 = 1.
TEST(SurfaceLightingTest, DirectionsAreUnitVectorsFromTheTopClockwise) {
  struct Case { SInt16 direction; float lx, ly; };
  const float r = std::sqrt(0.5f);
  for (const Case& c : {Case{0, 0, 1}, Case{1, r, r}, Case{2, 1, 0}, Case{4, 0, -1}, Case{7, -r, r}}) {
    SurfaceLighting l;
    prepare_surface_lighting(&l, c.direction, false);
    EXPECT_NEAR(l.l1x, c.lx * std::sqrt(0.5f), 1e-6f) << c.direction;
    EXPECT_NEAR(l.l1y, c.ly * std::sqrt(0.5f), 1e-6f) << c.direction;
    EXPECT_NEAR(l.l2x, c.lx * 0.5f, 1e-6f) << c.direction;
    EXPECT_NEAR(l.l2z, std::sqrt(0.75f), 1e-6f);
  }
}

constexpr UInt32 kGrey = 0x40808080u;  // mask byte 0x40

TEST(SurfaceShadeTest, FlatPlainKeepsBrightnessAndShinyMovesTowardWhiteByTheHighlight) {
  std::vector<float> h(8, 100.0f);
  for (Boolean shiny : {false, true}) {
    SurfaceLighting l;
    prepare_surface_lighting(&l, 3, shiny);
    l.relief = 0.3f;
    std::vector<UInt32> px(8, kGrey);
    // The same heights are passed for both rows, so there is no slope down the picture either.
    shade_surface_row(l, h.data(), h.data(), px.data(), 8, shiny);
    const float f = l.diffuse_weight * l.l1z;
    // The highlight is added on the 0 to 255 scale, with a half for rounding that the plain case
    // does not get.
    const float hl = shiny ? l.specular_weight * 255.0f * z32(l.l2z) + 0.5f : 0.0f;
    const UInt32 c = UInt32(128.0f * f + hl);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(px[size_t(i)] >> 24, 0x40u);
      EXPECT_EQ((px[size_t(i)] >> 8) & 0xFF, c) << "shiny " << int(shiny);
    }
    if (shiny) {
      EXPECT_GT(c, 128u);
    } else {
      // The plain product is cut to a whole number, so a weight a hair below 1 gives 127 instead
      // of 128; hence the tolerance of one.
      EXPECT_NEAR(double(c), 128.0, 1.0);
    }
  }
}

TEST(SurfaceShadeTest, LightFromTheRightDarkensRisingSlopesAndBrightensFallingOnes) {
  SurfaceLighting l;
  prepare_surface_lighting(&l, 2, false);
  l.relief = 0.05f;
  // With the light on the right, heights that rise to the right face away from it and heights that
  // fall face toward it.
  std::vector<float> rising{0, 10, 20, 30, 40}, falling{40, 30, 20, 10, 0};
  std::vector<UInt32> a(5, kGrey), b(5, kGrey);
  shade_surface_row(l, rising.data(), rising.data(), a.data(), 5, false);
  shade_surface_row(l, falling.data(), falling.data(), b.data(), 5, false);
  EXPECT_LT(a[1] & 0xFF, 0x80u);
  EXPECT_GT(b[1] & 0xFF, 0x80u);
  // The last column is never changed.
  EXPECT_EQ(a[4], kGrey);
  EXPECT_EQ(b[4], kGrey);
}

TEST(SurfaceShadeTest, FacesTurnedAwayGoBlackWithTheirMaskKept) {
  for (Boolean shiny : {false, true}) {
    SurfaceLighting l;
    prepare_surface_lighting(&l, 2, shiny);
    l.relief = 10.0f;
    std::vector<float> steep{0, 100, 200};
    std::vector<UInt32> px(3, 0x7FFFFFFFu);
    shade_surface_row(l, steep.data(), steep.data(), px.data(), 3, shiny);
    // Black must hold for shiny surfaces too, so no highlight may show on a face turned away; only
    // the mask byte 0x7F remains.
    EXPECT_EQ(px[0], 0x7F000000u) << "shiny " << int(shiny);
    EXPECT_EQ(px[2], 0x7FFFFFFFu);
  }
}

class SurfaceCommand : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    // The normalisation is a global, so it is cleared to keep one test's value out of the next.
    surface_normalize = 0;
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> row(PictureRecord* p, SInt32 y) {
    std::vector<UInt32> r(size_t(p->width));
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, r.data());
    return r;
  }
};

TEST_F(SurfaceCommand, ImageLuminanceReliefChangesAllButTheLastColumnAndUndoesWhole) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  std::vector<std::vector<UInt32>> before;
  for (SInt32 y = 0; y < p->height; ++y) before.push_back(row(p, y));
  surface_amount = 100;
  surface_light_direction = 2;
  surface_using = 4;
  surface_shiny = false;
  run_surface_texture(1);
  int changed = 0;
  for (SInt32 y = 0; y < p->height; ++y) {
    const auto r = row(p, y);
    EXPECT_EQ(r.back(), before[size_t(y)].back()) << "row " << y;
    for (SInt32 x = 0; x < p->width; ++x) {
      if (r[size_t(x)] != before[size_t(y)][size_t(x)]) ++changed;
      EXPECT_EQ(r[size_t(x)] >> 24, before[size_t(y)][size_t(x)] >> 24);
    }
  }
  // At least 300 of the 1,200 pixels are not enough: the count must exceed a quarter, which shows
  // that the relief reached much of the picture while leaving room for the last column and for
  // level spots.
  EXPECT_GT(changed, p->width * p->height / 4);
  EXPECT_TRUE(p->changed);
  undo_swap();
  for (SInt32 y = 0; y < p->height; ++y) EXPECT_EQ(row(p, y), before[size_t(y)]) << "row " << y;
}

}  // namespace
