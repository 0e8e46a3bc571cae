// Glass distortion: the strength, a flat field (the bilinear sample at each
// pixel's own place with one sample, nothing moved with several), slopes
// moving the first row only sideways and the last column only up and down,
// the normalisation recorded so a replay gives the same strength, undo,
// and the dialog's Cancel.
#include "color/glass_distortion.h"

#include <gtest/gtest.h>

#include <vector>

#include "brush/dab_state.h"
#include "color/effect_commands.h"
#include "picture/picture_globals.h"
#include "picture/pixel_sampling.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "tests/support/document_fixture.h"
#include "tests/support/recording_session.h"

namespace {

TEST(GlassStrengthTest, ScaleSquaredOverTheNormalisationRoundedAndSaturated) {
  EXPECT_EQ(glass_strength(2.0f, 0.0f), 4 << 16);
  EXPECT_EQ(glass_strength(2.0f, 8.0f), 0x8000);
  EXPECT_EQ(glass_strength(1.0f, 3.0f), Fixed(65536.0 / 3.0 + 0.5));
  EXPECT_EQ(glass_strength(16.0f, 1e-6f), Fixed(0x7FFFFFFF));
  EXPECT_EQ(glass_strength(0.0f, 1.0f), 0);
}

class GlassCommand : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void SetUp() override {
    DocumentTest::SetUp();
    glass_scale = 1.0f, glass_using = 4, glass_normalize = 0, glass_samples = 1;
  }
  void TearDown() override {
    clear_undo();
    glass_scale = 1.0f, glass_using = 1, glass_normalize = 0, glass_samples = 1;
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> pixels(PictureRecord* p) {
    std::vector<UInt32> v(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, p->width, &v[size_t(y) * p->width]);
    return v;
  }
  static void fill(PictureRecord* p, UInt32 (*f)(SInt32 x, SInt32 y)) {
    std::vector<UInt32> r(size_t(p->width));
    for (SInt32 y = 0; y < p->height; ++y) {
      for (SInt32 x = 0; x < p->width; ++x) r[size_t(x)] = f(x, y);
      tile_grid_write_row(&p->pixel_grid, y, 0, p->width, r.data());
    }
  }
};

// A uniform mask is a flat field: one sample gives each pixel the bilinear
// sample at its own place, more samples leave every pixel as it was.
TEST_F(GlassCommand, AFlatFieldMovesNothing) {
  PictureRecord* p = open_doc(20, 30);
  ASSERT_NE(p, nullptr);
  fill(p, [](SInt32 x, SInt32 y) { return 0x40000000u | UInt32((x * 37 + y * 11) & 0xFF) << 8 | UInt32(y * 9); });
  const auto before = pixels(p);
  std::vector<UInt32> expected(before.size());
  for (SInt32 y = 0; y < p->height; ++y)
    for (SInt32 x = 0; x < p->width; ++x)
      expected[size_t(y) * p->width + x] =
          (before[size_t(y) * p->width + x] & 0xFF000000u) | (sample_bilinear(p, x << 16, y << 16) & 0x00FFFFFF);
  p->mask_made_otherwise = true;
  glass_using = kHeightMask;
  for (SInt16 samples : {1, 7}) {
    fill(p, [](SInt32 x, SInt32 y) { return 0x40000000u | UInt32((x * 37 + y * 11) & 0xFF) << 8 | UInt32(y * 9); });
    glass_samples = samples;
    glass_normalize = 0;
    run_glass_distortion(1);
    EXPECT_EQ(pixels(p), samples == 1 ? expected : before) << samples << " samples";
  }
}

// Luminance rising to the right: the heights fall from one pixel to the
// next, so pixels take from the left; the last column moves only
// vertically and a flat column direction moves nothing up or down.
TEST_F(GlassCommand, SlopesMoveSidewaysButNeverTheLastColumnAndUndoPutsAllBack) {
  PictureRecord* p = open_doc(12, 40);
  ASSERT_NE(p, nullptr);
  fill(p, [](SInt32 x, SInt32) { return 0x20000000u | UInt32(x * 6) * 0x010101u; });
  const auto before = pixels(p);
  glass_using = kHeightImageLuminance;
  glass_samples = 2;
  glass_scale = 1.0f;
  run_glass_distortion(1);
  const auto after = pixels(p);
  int moved = 0;
  for (SInt32 y = 0; y < p->height; ++y) {
    const size_t last = size_t(y) * p->width + p->width - 1;
    EXPECT_EQ(after[last], before[last]) << "row " << y;
    for (SInt32 x = 0; x < p->width - 1; ++x) {
      const size_t i = size_t(y) * p->width + x;
      EXPECT_EQ(after[i] >> 24, 0x20u);
      EXPECT_LE(after[i] & 0xFF, before[i] & 0xFF) << "taken from the left";
      if (after[i] != before[i]) ++moved;
    }
  }
  EXPECT_GT(moved, 0);
  EXPECT_TRUE(p->changed);
  undo_swap();
  EXPECT_EQ(pixels(p), before);
}

// The recorded normalisation gives a replay the same strength, whatever
// the field measures now.
TEST_F(GlassCommand, AStoredNormalisationIsUsedAndZeroMeansMeasure) {
  PictureRecord* p = open_doc(16, 16);
  ASSERT_NE(p, nullptr);
  auto pattern = [](SInt32 x, SInt32 y) { return UInt32(((x ^ y) & 3) * 60) * 0x010101u; };
  fill(p, pattern);
  EffectTarget t;
  ASSERT_TRUE(find_effect_target(&t));
  ASSERT_TRUE(save_rect_for_undo(p, &t.rect));
  const float measured = apply_glass_distortion(t, 1.0f, kHeightImageLuminance, 1, false, nullptr);
  EXPECT_GT(measured, 0.0f);
  const auto once = pixels(p);
  fill(p, pattern);
  ASSERT_TRUE(save_rect_for_undo(p, &t.rect));
  const float zero = 0;
  EXPECT_EQ(apply_glass_distortion(t, 1.0f, kHeightImageLuminance, 1, false, &zero), measured);
  EXPECT_EQ(pixels(p), once);
  fill(p, pattern);
  ASSERT_TRUE(save_rect_for_undo(p, &t.rect));
  const float stored = measured * 4;
  EXPECT_EQ(apply_glass_distortion(t, 1.0f, kHeightImageLuminance, 1, false, &stored), stored);
  EXPECT_NE(pixels(p), once) << "a weaker displacement";
}

TEST_F(GlassCommand, CancelInTheDialogChangesNothingAndKeepsTheSettings) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  const auto before = pixels(p);
  glass_scale = 3.0f, glass_samples = 5;
  ASSERT_TRUE(vx_drive_key_named("escape"));
  run_glass_distortion(0);
  EXPECT_EQ(pixels(p), before);
  EXPECT_EQ(glass_scale, 3.0f);
  EXPECT_EQ(glass_samples, 5);
  EXPECT_FALSE(p->changed);
}

// Twenty samples displace along the last stroke's direction by the height
// itself: a uniform mask moves every pixel by the same step, to the right
// for a stroke direction of 0.
TEST_F(GlassCommand, TwentySamplesFollowTheStrokeDirectionByTheHeight) {
  PictureRecord* p = open_doc(10, 40);
  ASSERT_NE(p, nullptr);
  auto ramp = [](SInt32 x, SInt32) { return 0x10000000u | UInt32(x * 6) << 8; };
  fill(p, ramp);
  const Fixed saved = stroke_direction;
  stroke_direction = 0;
  EffectTarget t;
  ASSERT_TRUE(find_effect_target(&t));
  ASSERT_TRUE(save_rect_for_undo(p, &t.rect));
  const float norm = apply_glass_distortion(t, 1.0f, kHeightMask, 20, false, nullptr);
  stroke_direction = saved;
  // The mean height: 16 for all but the first row and the last column.
  EXPECT_NEAR(norm, 16.0f * 9 * 39 / (10 * 40), 1e-4f);
  const SInt32 dx = SInt32(SInt64(glass_strength(1.0f, norm)) * 16);
  const auto moved = pixels(p);
  for (UInt32 px : moved) ASSERT_EQ(px >> 24, 0x10u) << "the mask kept";
  // Against the unchanged picture: filled again to be sampled.
  fill(p, ramp);
  ASSERT_GT(dx, 0x10000) << "more than a pixel";
  for (SInt32 x = 0; x < 40; ++x)
    EXPECT_EQ(moved[size_t(5) * 40 + x] & 0x00FFFFFF, sample_bilinear(p, (x << 16) + dx, 5 << 16) & 0x00FFFFFF)
        << "column " << x;
}

// Without memory for the engine's rows the command says so and records,
// saves and changes nothing.
TEST_F(GlassCommand, WithoutMemoryForItsRowsNothingIsRecordedOrChanged) {
  PictureRecord* p = open_doc(40, 2000);
  ASSERT_NE(p, nullptr);
  const auto before = pixels(p);
  RecordingSession session;
  ASSERT_TRUE(session.start());
  const SInt32 from = session.mark();
  const uint64_t budget = vx_heap_budget();
  vx_heap_set_budget(vx_heap_used() + 2000);
  ASSERT_TRUE(vx_drive_answer("1"));
  run_glass_distortion(1);
  vx_heap_set_budget(budget);
  EXPECT_TRUE(RecordingSession::records_since(from).empty());
  session.stop();
  EXPECT_EQ(pixels(p), before);
  EXPECT_FALSE(p->changed);
}

}  // namespace
