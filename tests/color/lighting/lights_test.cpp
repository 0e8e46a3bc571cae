// The lighting engine: ambient only, exposure, the full light at the aim
// point whatever the light's direction, nothing outside the cone, lights
// that cannot light skipped, the mask kept and the selection honoured, the
// preview lit exactly as the picture, and the cancel keys.
#include "color/lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/effect_commands.h"
#include "picture/picture_globals.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "tests/support/document_fixture.h"
#include "tests/support/recording_session.h"

namespace {

constexpr float kPi = 3.14159265f;

class LightsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_lights(); }
  void TearDown() override { reset_lights(); }
  // One row of the 100 x 100 rectangle lit in place.
  static std::vector<UInt32> lit_row(UInt32 colour, SInt32 y) {
    std::vector<UInt32> src(100 * 100, colour), dst(src.size());
    light_preview_rows(src.data(), dst.data(), 100, 100, false);
    return std::vector<UInt32>(dst.begin() + y * 100, dst.begin() + (y + 1) * 100);
  }
};

TEST_F(LightsTest, WithoutLightsTheAmbientDarkensToThirtyPercentAndKeepsTheMask) {
  const auto row = lit_row(0x7FC86432u, 10);
  for (UInt32 p : row) EXPECT_EQ(p, 0x7F3C1E0Fu);  // 200, 100, 50 x 0.3 rounded
}

TEST_F(LightsTest, ExposureTwoWithAmbientHalfChangesNothingAndBrighterClips) {
  lighting_exposure = 2.0f;
  lighting_ambient_red = lighting_ambient_green = lighting_ambient_blue = 0.5f;
  EXPECT_EQ(lit_row(0x00C86432u, 3)[7], 0x00C86432u);
  lighting_ambient_red = 1.0f;
  EXPECT_EQ(lit_row(0x00C86432u, 3)[7], 0x00FF6432u);
}

// At the aim point the light adds its colour x brightness / 255 in full,
// for lights tilted every way (the dot product steps against the
// pixel's distance along the row).
TEST_F(LightsTest, TheAimPointGetsTheWholeLightWhateverItsDirection) {
  struct Dir { float vx, vy, vz; };
  for (const Dir& d : {Dir{0, 0, 1}, Dir{0.6f, 0, 0.8f}, Dir{-0.6f, 0, 0.8f}, Dir{0.3f, -0.4f, 0.866f}}) {
    reset_lights();
    add_light(0.5f, 0.25f, 0.8f, d.vx, d.vy, d.vz, 0.6f, 1.0f, 0x00FF8000);
    const UInt32 p = lit_row(0x00646464u, 25)[50];
    EXPECT_EQ((p >> 16) & 0xFF, 130u) << d.vx << " " << d.vy;  // 100 x (0.3 + 1)
    EXPECT_EQ((p >> 8) & 0xFF, 80u) << d.vx << " " << d.vy;    // 100 x (0.3 + 128 / 255)
    EXPECT_EQ(p & 0xFF, 30u);
  }
}

TEST_F(LightsTest, PixelsOutsideTheConeGetOnlyTheAmbient) {
  add_light(0.5f, 0.5f, 0.5f, 0, 0, 1, 0.2f, 2.0f, 0x00FFFFFF);
  const auto row = lit_row(0x00646464u, 50);
  EXPECT_GT(row[50] & 0xFF, 30u);
  // 40 pixels off at a height of 50: 38.7 degrees from the axis, past 11.5.
  EXPECT_EQ(row[10], 0x001E1E1Eu);
  EXPECT_EQ(row[90], 0x001E1E1Eu);
  // Toward the rim the light falls off.
  EXPECT_LT(row[55] & 0xFF, row[50] & 0xFF);
}

// Lights below the picture, without a cone, or of values no dialog gives
// add nothing; a NaN never reaches a channel.
TEST_F(LightsTest, LightsThatCannotLightAreSkipped) {
  append_light(0.5f, 0.5f, 1.0f, 0, 0, 0, 1.0f, 1.0f, 0x00FFFFFF);
  append_light(0.5f, 0.5f, 1.0f, 0, 0, -1, 1.0f, 1.0f, 0x00FFFFFF);
  append_light(0.5f, 0.5f, 1.0f, 0, 0, 1, 0.0f, 1.0f, 0x00FFFFFF);
  append_light(0.5f, 0.5f, NAN, 0, 0, 1, 1.0f, 1.0f, 0x00FFFFFF);
  for (UInt32 p : lit_row(0x00646464u, 50)) EXPECT_EQ(p, 0x001E1E1Eu);
  reset_lights();
  lighting_exposure = NAN;
  for (UInt32 p : lit_row(0x00646464u, 50)) EXPECT_EQ(p, 0u);
}

TEST_F(LightsTest, AddLightPutsNewLightsFirstWithAUnitDirection) {
  add_light(0.1f, 0.2f, 1, 3, 0, 4, 1, 1, 0x00FF0000);
  LightRecord* b = add_light(0.3f, 0.4f, 1, 0, 0, 0, 1, 1, 0x0000FF00);
  ASSERT_EQ(first_light(), b);
  EXPECT_EQ(b->vz, 0.0f) << "a zero vector stays";
  LightRecord* a = next_light(b);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->vx, 0.6f);
  EXPECT_FLOAT_EQ(a->vz, 0.8f);
  EXPECT_EQ(light_count(), 2);
  free_light_list();
  EXPECT_EQ(light_count(), 0);
}

class LightingCommand : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    reset_lights();
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> pixels(PictureRecord* p) {
    std::vector<UInt32> v(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, &v[size_t(y) * p->width]);
    return v;
  }
};

// The picture is lit exactly as the preview lights the same pixels.
TEST_F(LightingCommand, ThePictureIsLitAsThePreviewAndUndoes) {
  PictureRecord* p = open_doc(40, 60);
  ASSERT_NE(p, nullptr);
  const auto before = pixels(p);
  add_light(0.3f, 0.6f, 1.2f, 0.5f, -0.2f, 0.84f, 0.9f, 1.4f, 0x00FFC080);
  add_light(0.8f, 0.2f, 0.7f, -0.4f, 0.1f, 0.9f, 0.5f, 0.9f, 0x004080FF);
  std::vector<UInt32> expected(before.size());
  light_preview_rows(before.data(), expected.data(), p->height, p->width, false);
  run_lighting(1);
  EXPECT_EQ(pixels(p), expected);
  EXPECT_EQ(light_count(), 0) << "the list is emptied after the run";
  EXPECT_TRUE(p->changed);
  undo_swap();
  EXPECT_EQ(pixels(p), before);
}

// With a selection through the mask, pixels outside keep their colour.
TEST_F(LightingCommand, TheMaskLimitsTheLighting) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  std::vector<UInt32> row(20);
  for (SInt32 y = 0; y < 20; ++y) {
    for (SInt32 x = 0; x < 20; ++x) row[size_t(x)] = (x < 10 ? 0x00000000u : 0xFF000000u) | 0x00808080u;
    tile_grid_write_row(&p->pixel_grid, y, 0, 20, row.data());
  }
  apply_lights(p, Rect{0, 0, 20, 20}, true);
  const auto after = pixels(p);
  EXPECT_EQ(after[5], 0x00262626u);      // 128 x 0.3, inside
  EXPECT_EQ(after[15], 0xFF808080u);     // outside: unchanged
}

// The cancel keys stop the engine after a row; the rows done stay lit.
TEST_F(LightingCommand, TheCancelKeysKeepTheRowsDone) {
  PictureRecord* p = open_doc(400, 50);
  ASSERT_NE(p, nullptr);
  const auto before = pixels(p);
  ASSERT_TRUE(vx_drive_key_named(".", cmdKey));
  apply_lights(p, Rect{0, 0, 400, 50}, false);
  const auto after = pixels(p);
  EXPECT_NE(after[0], before[0]) << "the first row is lit";
  EXPECT_EQ(after.back(), before.back()) << "the last row is not";
}

TEST_F(LightingCommand, CancelInTheDialogChangesNothingAndEmptiesTheList) {
  PictureRecord* p = open_doc(30, 30);
  ASSERT_NE(p, nullptr);
  const auto before = pixels(p);
  add_light(0.5f, 0.5f, 1, 0, 0, 1, 1, 1, 0x00FFFFFF);
  ASSERT_TRUE(vx_drive_answer("cancel"));
  run_lighting(0);
  EXPECT_EQ(pixels(p), before);
  EXPECT_EQ(light_count(), 0);
  EXPECT_FALSE(p->changed);
}

// Without memory for the engine's rows the command says so and records,
// saves and changes nothing; the list is emptied all the same.
TEST_F(LightingCommand, WithoutMemoryForItsRowsNothingIsRecordedOrChanged) {
  PictureRecord* p = open_doc(40, 2000);
  ASSERT_NE(p, nullptr);
  const auto before = pixels(p);
  RecordingSession session;
  ASSERT_TRUE(session.start());
  const SInt32 from = session.mark();
  add_light(0.5f, 0.5f, 1, 0, 0, 1, 1, 1, 0x00FFFFFF);
  const uint64_t budget = vx_heap_budget();
  vx_heap_set_budget(vx_heap_used() + 2000);
  ASSERT_TRUE(vx_drive_answer("1"));
  run_lighting(1);
  vx_heap_set_budget(budget);
  EXPECT_TRUE(RecordingSession::records_since(from).empty());
  session.stop();
  EXPECT_EQ(pixels(p), before);
  EXPECT_EQ(light_count(), 0);
  EXPECT_FALSE(p->changed);
}

}  // namespace
