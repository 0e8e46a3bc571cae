// One dab: the expression sources, the table entry, the sub-pixel phase,
// jitter, the colour decisions and the prescaled penetration and concentration.
#include "brush/dab_placement.h"

#include <cmath>
#include <set>

#include "brush/colour_samplers.h"
#include "color/model/colour_maths.h"
#include "shell/framework/random.h"
#include "tests/brush/stroke/stroke_fixture.h"

namespace {

// Lays single dabs with place_dab, or calls the expression and colour samplers directly, and
// checks the numbers that come out. Each test changes a few global settings, makes a HandTable
// that serves as the dab table while it is in scope, and reads position, mask, colour and
// strengths from dab_calls. No stroke is begun, so the fixture itself sets stroke_target and the
// carried stroke_colour. Some tests paint or read real canvas pixels instead.
class DabPlacement : public StrokeTest {
 protected:
  PictureRecord* pic = nullptr;
  void SetUp() override {
    StrokeTest::SetUp();
    pic = open_picture(100, 100);
    ASSERT_NE(pic, nullptr);
    stroke_target = pic;
    stroke_colour = 0;
  }
  void fill(UInt32 colour) {
    const Rect all = {0, 0, 100, 100};
    ASSERT_TRUE(fill_image_rect(pic, &all, colour, true, false));
  }
  // The grid call takes row before column, the reverse of this helper. The whole 32-bit value is
  // stored, so the top byte sets the mask as well.
  void set_pixel(SInt32 x, SInt32 y, UInt32 c) { ASSERT_TRUE(tile_grid_write_row(&pic->pixel_grid, y, x, 1, &c)); }
};

TEST_F(DabPlacement, ExpressionSourcesGiveTheirValues) {
  StrokePoint p = fpoint(5, 5, 0, 0.25);
  p.tilt = 0x4000;
  p.bearing = 0xC000;
  // A source that cannot be evaluated gives 1.0, which leaves the setting it scales unchanged.
  struct Case {
    ExpressionSource source;
    Fixed expected;
  } cases[] = {
      {kExpressionNone, kOne}, {0, kOne}, {9, kOne}, {-3, kOne},  // unknown sources act as none
      {kExpressionPressure, 0x4000}, {kExpressionTilt, 0x4000}, {kExpressionBearing, 0xC000},
      {kExpressionCloneLuminance, kOne},  // no clone source
  };
  for (const Case& c : cases) EXPECT_EQ(expression_value(c.source, 0, 0, 0, p), c.expected) << c.source;
  // Random values cover 0 up to but not including 1.0.
  for (int i = 0; i < 50; ++i) {
    const Fixed r = expression_value(kExpressionRandom, 0, 0, 0, p);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, kOne);
  }
  // Bearing for the angle: half a turn per 1.0.
  EXPECT_EQ(angle_expression_value(kExpressionBearing, 0, 0, 0, p), 0x8000);
}

TEST_F(DabPlacement, VelocityMovesAtMostOneTwentiethPerEvaluation) {
  const StrokePoint p = fpoint(0, 0);
  // The velocity value is remembered in a global between evaluations, so each part of the test
  // starts it from 0.
  velocity_expression_memory = 0;
  Fixed last = 0;
  for (int i = 1; i <= 20; ++i) {
    last = expression_value(kExpressionVelocity, 0, 0, 0, p);  // standing still: toward 1.0
    // 3277 is 65536 / 20 rounded up. Nineteen steps reach 62263, and the twentieth would give
    // 65540 and is held at 1.0.
    EXPECT_EQ(last, std::min<Fixed>(i * 3277, kOne)) << i;
  }
  EXPECT_EQ(last, kOne);
  velocity_expression_memory = 0;
  // Fast strokes stay at 0 (within the power function's last units).
  for (int i = 0; i < 5; ++i) EXPECT_LE(expression_value(kExpressionVelocity, 40 * kOne, 0, 0, p), 2);
}

TEST_F(DabPlacement, DirectionFollowsTheBrushAngleAndTheDabAngleRepeatsEveryHalfTurn) {
  current_stroke_block.angle_cos = kOne;  // base angle 0: along x
  current_stroke_block.angle_sin = 0;
  const StrokePoint p = fpoint(0, 0);
  // The value behaves like the size of the cosine between movement and brush angle: 1.0 along the
  // brush either way, 0 across it.
  EXPECT_EQ(expression_value(kExpressionDirection, 0, kOne, 0, p), kOne);
  EXPECT_EQ(expression_value(kExpressionDirection, 0, 0, kOne, p), 0);
  EXPECT_EQ(expression_value(kExpressionDirection, 0, -kOne, 0, p), kOne);
  const Fixed up = angle_expression_value(kExpressionDirection, 0, 0, -kOne, p);
  const Fixed down = angle_expression_value(kExpressionDirection, 0, 0, kOne, p);
  // Up and down are half a turn apart and so share one dab angle, a quarter turn, which is 0.5 on
  // this scale.
  EXPECT_NEAR(up, down, 2);
  EXPECT_NEAR(up, 0x8000, 2);
  EXPECT_LE(angle_expression_value(kExpressionDirection, 0, kOne, 0, p), 1);
}

TEST_F(DabPlacement, CloneLuminanceOfWhiteIsJustBelowOne) {
  fill(0x00FFFFFF);
  clone_source_picture = pic;
  EXPECT_EQ(clone_luminance_value(fpoint(10, 10)), 0xFFFF);
  fill(0x00000000);
  EXPECT_EQ(clone_luminance_value(fpoint(10, 10)), 0);
  // The clone source is a global, so it is cleared before the picture goes away.
  clone_source_picture = nullptr;
}

TEST_F(DabPlacement, SingleStepsEvaluateNoSizeOrAngleSource) {
  // With one size and one angle there is nothing to choose, so the random sources are not
  // consulted. A draw would have moved the seed.
  HandTable table(1, 1, 1, 2 * kOne);
  current_stroke_block.expression_size = kExpressionRandom;
  current_stroke_block.expression_angle = kExpressionRandom;
  random_seed = 4242;
  random_seeded = true;
  place_dab(fpoint(10, 10), 0, 0, 0);
  EXPECT_EQ(random_seed, 4242);  // nothing drawn
  ASSERT_EQ(dab_calls.size(), 1u);
}

TEST_F(DabPlacement, TheSubPixelPhasePicksTheMaskAndTheWholePixelIsTheFloor) {
  HandTable table(1, 1, 4, 2 * kOne);
  // One size and one angle give a single record, which holds 4 x 4 masks, indexed by the y phase
  // times 4 plus the x phase.
  const DabRecord* r = table.records[0];
  struct Case {
    double x, y;
    // Positions are rounded to quarter pixels before the floor is taken. 3.9 becomes 4.0, so pixel
    // 4 with phase 0, and -0.6 becomes -0.5, so pixel -1 with phase 2.
    SInt32 h, v;
    int phase;
  } cases[] = {
      {-0.25, 0, -1, 0, 3}, {10.0, 10.0, 10, 10, 0}, {10.5, 10.25, 10, 10, 1 * 4 + 2}, {3.9, -0.6, 4, -1, 2 * 4 + 0},
  };
  for (const Case& c : cases) {
    // Only the log is cleared. stroke_rect keeps growing over all the cases: the dabs at -1 reach
    // back to -3 and the one at 10 reaches 13, the right and bottom sides being exclusive.
    dab_calls.clear();
    place_dab(fpoint(c.x, c.y), 0, 0, 0);
    ASSERT_EQ(dab_calls.size(), 1u);
    EXPECT_EQ(dab_calls[0].h, c.h) << c.x;
    EXPECT_EQ(dab_calls[0].v, c.v) << c.y;
    EXPECT_EQ(dab_calls[0].mask, r->masks[c.phase]) << c.x << "," << c.y;
  }
  // The rectangle of the dab (a 5 x 5 mask, origin at its centre) reaches the stroke rectangles.
  EXPECT_EQ(stroke_rect.r, (Rect{-3, -3, 13, 13}));
}

TEST_F(DabPlacement, JitterStaysWithinTheDabSizeAndMovesDabs) {
  HandTable table(1, 1, 1, 4 * kOne);
  current_stroke_block.jitter = kOne;
  std::set<std::pair<SInt32, SInt32>> seen;
  for (int i = 0; i < 200; ++i) place_dab(fpoint(50, 50), 0, 0, 0);
  for (const DabCall& c : dab_calls) {
    // Jitter of 1.0 moves a dab by up to its size, 4. The extra 1.5 covers going to whole pixels
    // on both axes, at most about 1.41.
    EXPECT_LE(std::hypot(c.h - 50.0, c.v - 50.0), 4.0 + 1.5);
    seen.insert({c.h, c.v});
  }
  EXPECT_GT(seen.size(), 10u);
  // A jitter expression of 0 keeps every dab in place.
  dab_calls.clear();
  current_stroke_block.expression_jitter = kExpressionPressure;
  // Pressure 0 makes the jitter source 0, although the jitter setting is still 1.0.
  for (int i = 0; i < 20; ++i) place_dab(fpoint(50, 50, 0, 0.0), 0, 0, 0);
  for (const DabCall& c : dab_calls) EXPECT_EQ(std::make_pair(c.h, c.v), std::make_pair(50, 50));
}

TEST_F(DabPlacement, ColourVariabilityChangesOnlyWhatItIsGiven) {
  HandTable table(1, 1, 1, 2 * kOne);
  primary_color = 0x00C04020;
  sync_painting_colour_forms();
  current_stroke_block.value_variability = 0x2000;  // 1/8
  for (int i = 0; i < 100; ++i) place_dab(fpoint(50, 50), 0, 0, 0);
  const UInt32 hls0 = rgb_to_hls(0x00C04020);
  std::set<UInt32> colours;
  for (const DabCall& c : dab_calls) {
    const UInt32 hls = rgb_to_hls(c.colour);
    // The middle byte may move by an eighth of its range, about 32 either way. The 2 allows for
    // rounding through the colour conversion.
    EXPECT_NEAR(double((hls >> 8) & 0xFF), double((hls0 >> 8) & 0xFF), 255.0 / 8 + 2);
    colours.insert(c.colour);
  }
  EXPECT_GT(colours.size(), 5u);
  // place_dab changes the primary colour for the length of a dab. If it were not put back, the
  // variation would build up from dab to dab.
  EXPECT_EQ(primary_color, 0x00C04020u);  // restored after each dab
}

TEST_F(DabPlacement, TwoColourMixFollowsItsSource) {
  HandTable table(1, 1, 1, 2 * kOne);
  primary_color = 0x00000000;
  secondary_color = 0x00FFFFFF;
  sync_painting_colour_forms();
  current_stroke_block.expression_color = kExpressionPressure;
  struct Case {
    double pressure;
    UInt32 colour;
  } cases[] = {{1.0, 0x000000}, {0.0, 0xFFFFFF}, {0.5, 0x808080}};
  // The source is the share of the primary colour: 1.0 gives black, 0 gives the white secondary,
  // and a half gives 127.5, rounded up to 0x80.
  for (const Case& c : cases) {
    dab_calls.clear();
    place_dab(fpoint(50, 50, 0, c.pressure), 0, 0, 0);
    ASSERT_EQ(dab_calls.size(), 1u);
    EXPECT_EQ(dab_calls[0].colour, c.colour) << c.pressure;
  }
  // Source 0 (older records) mixes nothing.
  dab_calls.clear();
  current_stroke_block.expression_color = 0;
  place_dab(fpoint(50, 50, 0, 0.5), 0, 0, 0);
  EXPECT_EQ(dab_calls[0].colour, 0u);
}

TEST_F(DabPlacement, PenetrationAndConcentrationAreScaledByTheirSources) {
  HandTable table(1, 1, 1, 2 * kOne);
  current_stroke_block.penetration = 0x8000;
  current_stroke_block.concentration = 0xC000;
  current_stroke_block.expression_penetration = kExpressionPressure;
  current_stroke_block.expression_concentration = 0;  // acts as none
  place_dab(fpoint(50, 50, 0, 0.5), 0, 0, 0);
  ASSERT_EQ(dab_calls.size(), 1u);
  // 0.5 x pressure 0.5 = 0.25, while the concentration's source counts as 1.0 and leaves 0.75 as
  // it is.
  EXPECT_EQ(dab_calls[0].penetration, 0x4000);
  EXPECT_EQ(dab_calls[0].concentration, 0xC000);
  // The span routines' prescaled factor comes from the scaled penetration, not from the setting.
  EXPECT_EQ(dab_span_params.penetration.x16447, 4112u);  // round(0.25 x 16447)
}

TEST_F(DabPlacement, ResaturationPullsTowardTheCarriedColour) {
  HandTable table(1, 1, 1, 2 * kOne);
  primary_color = 0x000000FF;
  stroke_colour = 0x00FF0000;
  current_stroke_block.resaturation = 0;  // 100 %: the primary colour
  place_dab(fpoint(50, 50), 0, 0, 0);
  EXPECT_EQ(dab_calls.back().colour, 0x000000FFu);
  // Each dab writes its result back to stroke_colour, so red has to be set again before the next
  // case.
  stroke_colour = 0x00FF0000;
  current_stroke_block.resaturation = 0xFFFF;  // none: the carried colour
  place_dab(fpoint(50, 50), 0, 0, 0);
  EXPECT_EQ(dab_calls.back().colour, 0x00FF0000u);
  stroke_colour = 0x00FF0000;
  current_stroke_block.resaturation = 0x8000;  // half
  place_dab(fpoint(50, 50), 0, 0, 0);
  const UInt32 c = dab_calls.back().colour;
  // Red and blue each contribute 127.5, and rounding sends one up and the other down.
  EXPECT_NEAR(double(c >> 16), 128, 1);
  EXPECT_NEAR(double(c & 0xFF), 127, 1);
  EXPECT_EQ(stroke_colour, c);  // carried on to the next dab
}

TEST_F(DabPlacement, BleedPicksUpTheCanvasBeforeTheDabPaintsIt) {
  fill(0x00FF0000);
  current_picture = pic;
  current_stroke_block.method = 2;  // cover
  // The choice depends on the method, so this follows setting it. A real method is needed because
  // the test reads the painted canvas.
  select_dab_method();
  HandTable table(1, 1, 1, 2 * kOne);
  primary_color = 0x000000FF;
  sync_painting_colour_forms();
  // Full resaturation makes the dab pure primary blue, so the red that ends up in stroke_colour
  // can only have come from the canvas through the bleed.
  current_stroke_block.resaturation = 0;
  current_stroke_block.bleed = 0xFFFF;
  place_dab(fpoint(50, 50), 0, 0, 0);
  // The dab painted blue; the colour carried on is the red that was under it.
  EXPECT_EQ(get_canvas_pixel(pic, 50, 50) & 0x00FFFFFF, 0x000000FFu);
  EXPECT_EQ(stroke_colour, 0x00FF0000u);
  EXPECT_EQ(primary_color, 0x000000FFu);
}

TEST_F(DabPlacement, SamplersReadOnePixelBelowOneAndAHalfAndFivePointsFromThere) {
  fill(0x00000000);
  // Only the four direct neighbours are white and the centre stays black, so a one-pixel sample
  // and a five-point average cannot give the same answer.
  for (auto [x, y] : {std::pair{19, 20}, {21, 20}, {20, 19}, {20, 21}}) set_pixel(x, y, 0x00FFFFFF);
  EXPECT_EQ(sample_layer_colour(pic, 20, 20, 0x16666), 0u);  // 1.4
  EXPECT_EQ(sample_layer_colour(pic, 20, 20, 0x18000), 0x00CCCCCCu);  // (4 x 255 + 3) / 5
  EXPECT_EQ(sample_source_colour(pic, 20, 20, 0x18000), 0x00CCCCCCu);
  // In density white counts for nothing: the average is much darker.
  const UInt32 dense = density_exp_table[(density_log_table[0] + 4 * density_log_table[255] + 3) / 5];
  // All three channels are equal here, so the multiplication repeats one averaged byte in each of
  // them.
  EXPECT_EQ(sample_layer_colour_masked(pic, 20, 20, 0x18000), dense * 0x010101u);
  EXPECT_LT(dense, 0xCCu);
}

TEST_F(DabPlacement, AMaskedAverageCountsOnlyPointsThePaintCanReach) {
  fill(0x00000000);
  set_pixel(19, 20, 0xFFFFFFFF);  // mask 255: protected with mask_limit_outside
  pic->mask_limit_on = true;
  pic->mask_limit_outside = true;
  // Four points count (all black), the white one is left out.
  EXPECT_EQ(sample_layer_colour(pic, 20, 20, 0x18000), 0u);
  pic->mask_limit_on = false;
  // With the limit off the white point counts again: (255 + 3) / 5 = 51, or 0x33.
  EXPECT_EQ(sample_layer_colour(pic, 20, 20, 0x18000), 0x00333333u);
}

TEST_F(DabPlacement, TheFlaggedSamplerReportsAnEmptyWetLayer) {
  // All ones means there is no wet paint to sample. It comes back for the five-point size and for
  // the one-pixel size alike.
  EXPECT_EQ(sample_layer_colour_flagged(pic, 20, 20, 3 * kOne), 0xFFFFFFFFu);
  EXPECT_EQ(sample_layer_colour_flagged(pic, 20, 20, kOne), 0xFFFFFFFFu);
  // The flag decides whether canvas reads go to the wet layer, so it must be off again afterwards.
  EXPECT_FALSE(stroke_reads_wet);
}

TEST_F(DabPlacement, MaskBoundsCoverEveryMaskOfTheTable) {
  HandTable table(3, 1, 2);  // sides 3, 5 and 7, origin at the centre
  Rect r;
  dab_mask_bounds(&r);
  // The largest mask decides: side 7 with its origin at 3 runs from -3 up to but not including 4.
  EXPECT_EQ(r, (Rect{-3, -3, 4, 4}));
}

TEST_F(DabPlacement, NoTableOrNoRoutineLaysNothing) {
  place_dab(fpoint(50, 50), 0, 0, 0);  // no table
  EXPECT_TRUE(dab_calls.empty());
  // Made only after the first call, which needs to find no table.
  HandTable table(1, 1, 1);
  current_stroke_block.use_clone_color = 1;  // cloning without a source
  place_dab(fpoint(50, 50), 0, 0, 0);
  EXPECT_TRUE(dab_calls.empty());
}

}  // namespace
