// Rotating, scaling and distorting floaters: the shift of one line, the
// sizes and pixels each transform gives, the placement of the result, undo,
// and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "picture/distort.h"
#include "picture/rotate_pixels.h"
#include "picture/scale_pixels.h"
#include "picture/scale_preview.h"
#include "picture/transform_commands.h"
#include "picture/transform_preview.h"
#include "tests/picture/pool_fixture.h"

namespace {

constexpr UInt32 kA = 0x00102030, kB = 0x00FFFFFF;

std::vector<UInt32> shear(std::vector<UInt32> src, SInt32 m, double offset, bool transparent) {
  std::vector<UInt32> dst(size_t(m), 0xDEADBEEF);
  shear_row(src.data(), SInt32(src.size()), m, offset, dst.data(), transparent);
  return dst;
}

TEST(ShearRow, WholeShiftsCopyAndFillWithTheEdgeRule) {
  // Mask 0 (opaque) pixels; the edges take the nearest pixel's colour with
  // mask 255 when transparent, else 0.
  const std::vector<UInt32> src{kA, kB};
  EXPECT_EQ(shear(src, 5, 2.0, true), (std::vector<UInt32>{kA | 0xFF000000, kA | 0xFF000000, kA, kB, kB | 0xFF000000}));
  EXPECT_EQ(shear(src, 4, 0.0, false), (std::vector<UInt32>{kA, kB, kB, kB}));
  // A negative shift skips source pixels.
  EXPECT_EQ(shear(src, 3, -1.0, false), (std::vector<UInt32>{kB, kB, kB}));
}

TEST(ShearRow, FractionalEdgesInterpolateTheMaskTowardTheEdge) {
  // offset 0.5: w = 32768. Position 0: first colour, mask halfway from the
  // edge's 255 to 0; position 1: the blend of both; position 2: the last
  // colour, mask halfway toward 255.
  const auto out = shear({kA, kA}, 4, 0.5, true);
  EXPECT_EQ(out[0], kA | 0x80000000);
  EXPECT_EQ(out[1], kA);
  EXPECT_EQ(out[2], kA | 0x80000000);
  EXPECT_EQ(out[3], kA | 0xFF000000);
}

TEST(ShearRow, ShiftsPastEitherEndStayInsideTheTarget) {
  // k beyond m and n + k below 0 are clamped: the target is filled by the edge rule.
  for (double offset : {10.0, 1e9, -10.0, -1e9, std::nan("")}) {
    const auto out = shear({kA, kB}, 3, offset, true);
    for (UInt32 p : out) EXPECT_EQ(p >> 24, 0xFFu) << "offset " << offset;
  }
}

TEST(TransformAngles, TypedAnglesComeIntoTheHalfTurnRange) {
  EXPECT_DOUBLE_EQ(normalised_angle(270), -90);
  EXPECT_DOUBLE_EQ(normalised_angle(-270), 90);
  EXPECT_DOUBLE_EQ(normalised_angle(180), 180);
  EXPECT_DOUBLE_EQ(normalised_angle(1e6), normalised_angle(std::fmod(1e6, 360.0)));
  EXPECT_EQ(normalised_angle(std::nan("")), 0.0);
}

TEST(TransformAngles, FixedPointAnglesFollowTheToolboxRoutines) {
  EXPECT_NEAR(fixed_atan2(1, 1), std::numbers::pi / 4, 1e-4);
  EXPECT_NEAR(fixed_atan2(-1, 0), -std::numbers::pi / 2, 1e-4);
  EXPECT_NEAR(fixed_sin(std::numbers::pi / 6), 0.5, 1e-4);
  EXPECT_NEAR(fixed_cos(std::numbers::pi / 3), 0.5, 1e-4);
}

class FloaterTransforms : public ProgramPoolTest<> {
 protected:
  void SetUp() override {
    make_pool(60);
    doc = open_picture(200, 200);
    ASSERT_NE(doc, nullptr);
  }
  // A current floater of the picture at `at`, masked as an opaque rectangle.
  PictureRecord* floater_at(Rect at) {
    PictureRecord* f = add_floater(doc, at, 5);
    f->is_masked = true;  // masked without outlines: its pixel mask is kept
    doc->current_floater = f;
    doc->marked = true;
    doc->floater_selected = true;
    doc->selection_rect = at;
    return f;
  }
  PictureRecord* doc = nullptr;
};

TEST_F(FloaterTransforms, AQuarterTurnTakesTheRowsIntoColumns) {
  PictureRecord* f = floater_at(Rect{10, 10, 14, 16});  // 4 high, 6 wide
  PictureRecord* r = rotate_floater_pixels(f, std::numbers::pi / 2, true);
  ASSERT_NE(r, nullptr);
  // W1 = 6 + 4 tan(45) + 1 = 11, H2 = 6 + 0 + 1 = 7 (sin 90 = 1, cos ~ 0), W3 = 4 + 0 + 1 = 5.
  EXPECT_EQ(r->height, 7);
  EXPECT_EQ(r->width, 5);
  // Counter-clockwise: the source's top-right pixel ends at the top-left.
  EXPECT_EQ(px(r, 0, 0) & 0xFFFFFF, test_pixel(5, 0, 5) & 0xFFFFFF);
  EXPECT_EQ(px(r, 3, 5) & 0xFFFFFF, test_pixel(0, 3, 5) & 0xFFFFFF);
  dispose_floater_record(r);
}

TEST_F(FloaterTransforms, ZeroAndHalfTurnsKeepEveryPixelAndAddOneRowAndColumn) {
  PictureRecord* f = floater_at(Rect{0, 0, 5, 7});
  for (double angle : {0.0, std::numbers::pi}) {
    PictureRecord* r = rotate_floater_pixels(f, angle, true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->height, 6);
    EXPECT_EQ(r->width, 8);
    for (SInt32 y = 0; y < 5; ++y)
      for (SInt32 x = 0; x < 7; ++x) {
        const SInt32 sx = angle == 0 ? x : 6 - x, sy = angle == 0 ? y : 4 - y;
        ASSERT_EQ(px(r, x, y) & 0xFFFFFF, test_pixel(sx, sy, 5) & 0xFFFFFF) << x << "," << y << " at " << angle;
      }
    // The added column takes its row's edge colour, transparent: the floater is masked, not inverted.
    EXPECT_EQ(px(r, 7, 2), (px(r, 6, 2) & 0xFFFFFF) | 0xFF000000);
    dispose_floater_record(r);
  }
}

TEST_F(FloaterTransforms, ScaledSizesRoundHalvesUpAndAHundredPercentStillResamples) {
  EXPECT_EQ(scaled_size(0.5, 3), 2);
  EXPECT_EQ(scaled_size(2.5, 1000), 2500);
  EXPECT_EQ(scaled_size(0.001, 100), 0);
  PictureRecord* f = floater_at(Rect{0, 0, 3, 3});
  PictureRecord* half = scale_floater_pixels(f, 0.5, 0.5, true);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->height, 2);
  EXPECT_EQ(half->width, 2);
  dispose_floater_record(half);
  PictureRecord* same = scale_floater_pixels(f, 1.0, 1.0, true);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(snapshot(same), snapshot(f));
  dispose_floater_record(same);
}

TEST_F(FloaterTransforms, TheResultIsCentredOnTheOldBoundsAndUndoBringsTheOldFloaterBack) {
  PictureRecord* f = floater_at(Rect{20, 30, 23, 33});  // 3 x 3
  const auto before = snapshot(f);
  scale_x_percent = 50;
  scale_y_percent = 50;
  scale_selection();
  PictureRecord* r = doc->current_floater;
  ASSERT_NE(r, f);
  // 3 -> 2: the difference -1 halves to 0 on the top and left.
  EXPECT_EQ(r->selection_rect.top, 20);
  EXPECT_EQ(r->selection_rect.left, 30);
  EXPECT_EQ(r->selection_rect.bottom, 22);
  EXPECT_EQ(doc->selection_rect.right, 32);
  // 150 % of 3 is 5 (4.5 + 0.5): the difference 3 halves to 1 above and 2 below.
  scale_x_percent = 250;
  scale_y_percent = 250;
  scale_selection();
  r = doc->current_floater;
  EXPECT_EQ(r->height, 5);
  EXPECT_EQ(r->selection_rect.top, 20 - 1);
  undo_swap();
  EXPECT_EQ(doc->current_floater->height, 2);
  EXPECT_EQ(doc->selection_rect.top, 20);
  EXPECT_EQ(doc->current_floater->selection_rect.left, 30);
  (void)before;
}

TEST_F(FloaterTransforms, RotatedFloaterReplacesTheOldOneInItsPlace) {
  PictureRecord* below = add_floater(doc, Rect{0, 0, 5, 5}, 9);
  PictureRecord* f = floater_at(Rect{50, 50, 60, 70});
  PictureRecord* above = add_floater(doc, Rect{0, 0, 5, 5}, 11);
  f->floater_opacity = 0x8000;
  f->composite_method = 3;
  rotate_angle = 30;
  rotate_selection();
  PictureRecord* r = doc->current_floater;
  ASSERT_NE(r, f);
  EXPECT_EQ(picture_of_link(r->link.prev), below);
  EXPECT_EQ(picture_of_link(r->link.next), above);
  EXPECT_EQ(r->floater_opacity, 0x8000);
  EXPECT_EQ(r->composite_method, 3);
  EXPECT_TRUE(r->is_masked && r->marked);
  EXPECT_EQ(r->selection_rect.bottom - r->selection_rect.top, r->height);
  EXPECT_EQ(r->selection_rect.top, 50 - (r->height - 10) / 2);
}

TEST(ProjectiveMapping, UntouchedCornersMapTheUnitSquareOntoThemAndBack) {
  PictureRecord fake{};
  fake.width = 10;
  fake.height = 6;
  for (bool parallelogram : {true, false}) {
    ProjectiveMapping m;
    m.source = &fake;
    const double square[8] = {5, 5, 14, 5, 14, 10, 5, 10};
    const double quad[8] = {5, 5, 14, 7, 12, 12, 4, 10};
    std::copy_n(parallelogram ? square : quad, 8, m.corners);
    compute_projective_mapping(&m);
    if (parallelogram) {
      EXPECT_EQ(m.forward[2], 0.0);  // g = h = 0
      EXPECT_EQ(m.forward[5], 0.0);
    }
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      double x, y;
      map_forward(m, uv[i][0], uv[i][1], &x, &y);
      EXPECT_NEAR(x, m.corners[2 * i], 1e-9);
      EXPECT_NEAR(y, m.corners[2 * i + 1], 1e-9);
      // The inverse gives the source pixel position, scaled by W and H.
      const double* p = m.inverse;
      const double X = p[0] * x + p[3] * y + p[6], Y = p[1] * x + p[4] * y + p[7], Z = p[2] * x + p[5] * y + p[8];
      EXPECT_NEAR(X / Z, uv[i][0] * 10, 1e-9);
      EXPECT_NEAR(Y / Z, uv[i][1] * 6, 1e-9);
    }
  }
}

TEST(ProjectiveMapping, FoldedOrDegenerateQuadrilateralsAreRefused) {
  const double good[8] = {0, 0, 10, 0, 10, 10, 0, 10};
  EXPECT_TRUE(mapping_is_convex(good));
  // Corner 2 on the line through its neighbours 1 and 3: refused (>=, not >).
  const double on_line[8] = {0, 0, 10, 0, 5, 5, 0, 10};
  EXPECT_FALSE(mapping_is_convex(on_line));
  const double folded[8] = {0, 0, 10, 0, 2, 2, 0, 10};
  EXPECT_FALSE(mapping_is_convex(folded));
  const double crossed[8] = {0, 0, 10, 10, 10, 0, 0, 10};
  EXPECT_FALSE(mapping_is_convex(crossed));
  const double flat[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(mapping_is_convex(flat));
  const double bad[8] = {0, 0, 10, 0, 10, std::nan(""), 0, 10};
  EXPECT_FALSE(mapping_is_convex(bad));
}

TEST_F(FloaterTransforms, DistortWithoutMovingGivesOnePixelOfMarginOutsideTheCorners) {
  PictureRecord* f = floater_at(Rect{40, 30, 50, 45});
  const Rect& r = f->selection_rect;
  ProjectiveMapping m;
  const double c[8] = {double(r.left),      double(r.top),        double(r.right - 1), double(r.top),
                       double(r.right - 1), double(r.bottom - 1), double(r.left),      double(r.bottom - 1)};
  std::copy_n(c, 8, m.corners);
  replay_distort(&m, false);
  PictureRecord* n = doc->current_floater;
  ASSERT_NE(n, f);
  EXPECT_EQ(n->selection_rect.top, 39);
  EXPECT_EQ(n->selection_rect.left, 29);
  EXPECT_EQ(n->selection_rect.bottom, 50);
  EXPECT_EQ(n->selection_rect.right, 45);
  // The margin lies outside the source: transparent (mask 255, not inverted).
  EXPECT_EQ(px(n, 0, 0) >> 24, 0xFFu);
  EXPECT_EQ(px(n, 0, 5) >> 24, 0xFFu);
}

TEST_F(FloaterTransforms, OversampledDistortAveragesNineSamplesOfAFlatColour) {
  PictureRecord* f = floater_at(Rect{0, 0, 8, 8});
  std::vector<UInt32> row(8, 0x00406080);
  for (SInt32 y = 0; y < 8; ++y) tile_grid_write_row(&f->pixel_grid, y, 0, 8, row.data());
  ProjectiveMapping m;
  const double c[8] = {0, 0, 14, 0, 14, 14, 0, 14};
  std::copy_n(c, 8, m.corners);
  replay_distort(&m, true);
  PictureRecord* n = doc->current_floater;
  ASSERT_EQ(n->width, 16);
  // Well inside: all nine samples are the colour, so is their rounded mean.
  EXPECT_EQ(px(n, 7, 7), 0x00406080u);
}

TEST_F(FloaterTransforms, DistortRefusesAFoldedQuadrilateralAndChangesNothing) {
  PictureRecord* f = floater_at(Rect{0, 0, 8, 8});
  ProjectiveMapping m;
  const double folded[8] = {0, 0, 7, 0, 2, 2, 0, 7};
  std::copy_n(folded, 8, m.corners);
  replay_distort(&m, false);
  EXPECT_EQ(doc->current_floater, f);
  const double huge[8] = {0, 0, 40000, 0, 40000, 40000, 0, 40000};
  std::copy_n(huge, 8, m.corners);
  replay_distort(&m, false);
  EXPECT_EQ(doc->current_floater, f);
}

}  // namespace

namespace {

TEST(ScalePreviewDrag, CornersAndEdgesFollowTheProportionAndCentreRules) {
  // 200 wide, 100 high: ratio 2, wider than tall, so horizontal movements decide.
  const ScalePreview start{0, 0, 200, 100, false};
  struct Case {
    const char* what;
    int handle;
    double dx, dy;
    bool proportional, centre;
    ScalePreview want;
  } cases[] = {
      {"bottom-right free", 2, 20, 5, false, false, {0, 0, 220, 105, false}},
      {"bottom-right proportional", 2, 20, 5, true, false, {0, 0, 220, 110, false}},
      {"top-right proportional: signs of its diagonal", 1, 20, 0, true, false, {0, -10, 220, 100, false}},
      {"top-left about the centre", 0, -10, -10, false, true, {-10, -10, 210, 110, false}},
      {"right edge", 6, 20, 99, false, false, {0, 0, 220, 100, false}},
      {"right edge proportional: the height follows, split", 6, 20, 0, true, false, {0, -5, 220, 105, false}},
      {"top edge about the centre, proportional", 4, 0, -10, true, true, {-20, -10, 220, 110, false}},
  };
  for (const Case& c : cases) {
    const ScalePreview got = scale_preview_dragged(start, c.handle, c.dx, c.dy, c.proportional, c.centre, 2.0);
    EXPECT_DOUBLE_EQ(got.left, c.want.left) << c.what;
    EXPECT_DOUBLE_EQ(got.top, c.want.top) << c.what;
    EXPECT_DOUBLE_EQ(got.right, c.want.right) << c.what;
    EXPECT_DOUBLE_EQ(got.bottom, c.want.bottom) << c.what;
  }
}

}  // namespace
