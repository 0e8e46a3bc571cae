// Marbling and blobs recorded as they run and played back on a fresh
// picture with the same strokes: the settings travel in the record (they
// are changed in between), and blobs lay the same drops when the generator
// starts from the same state.
#include <vector>

#include "color/blobs.h"
#include "color/effect_commands.h"
#include "color/marbling.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/undo_level.h"
#include "shell/framework/program_env.h"
#include "shell/framework/random.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

// Records marbling and blobs on one picture and replays each on a second one with the same
// strokes, comparing full snapshots. The strokes are drawn before recording starts, so the session
// holds the effect alone and the test has to paint the second picture by hand. Between run and
// replay the global settings are changed, and afterwards they must hold the recorded values again.
// A last test replays blobs with the floating point unit switched off and expects neither pixels
// nor settings to move.
class CombAndDropRecordPlay : public PlaybackTest {
 protected:
  void TearDown() override {
    clear_undo();
    PlaybackTest::TearDown();
  }
  static std::vector<UInt32> snapshot(PictureRecord* p) {
    std::vector<UInt32> v;
    for (SInt16 y = 0; y < p->height; ++y)
      for (SInt16 x = 0; x < p->width; ++x) v.push_back(pixel(p, x, y));
    return v;
  }
  void paint(PictureRecord* p) {
    mouse_stroke(p, 20, 180, 40);
    mouse_stroke(p, 30, 150, 80);
  }
};

TEST_F(CombAndDropRecordPlay, MarblingPlaysBackWithItsRecordedComb) {
  primary_color = 0x00204080;
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  paint(first);
  marbling_spacing = 0x3000;
  marbling_offset = 0x2000;
  marbling_direction = 0;
  marbling_pull = -0x14000;
  marbling_waviness = 0x6000;
  marbling_wavelength = 0x5000;
  marbling_phase = 0x1000;
  marbling_quality = 4;
  const auto before = snapshot(first);
  start_recording();
  run_marbling(1);
  const SInt16 id = finish_recording("Marbling");
  ASSERT_NE(snapshot(first), before);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  paint(second);
  // The replay can match the first picture just when both start from the same pixels, so a
  // difference in the strokes is caught here and not blamed on marbling.
  ASSERT_EQ(snapshot(second), before);
  marbling_spacing = 0x8000;
  marbling_direction = 1;
  marbling_pull = 0x8000;
  marbling_quality = 1;
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(snapshot(second), snapshot(first));
  // Playback writes the recorded settings into the globals, so they read 0, -0x14000 and 4 again,
  // not the values set just before.
  EXPECT_EQ(marbling_direction, 0);
  EXPECT_EQ(marbling_pull, -0x14000);
  EXPECT_EQ(marbling_quality, 4);
}

TEST_F(CombAndDropRecordPlay, BlobsPlayBackWithTheirRecordedSizesFromTheSameGeneratorState) {
  primary_color = 0x00804020;
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  paint(first);
  PictureRecord* saved_clip = clipboard_floater;
  clipboard_floater = nullptr;
  const Boolean saved_fpu = has_fpu;
  has_fpu = true;  // without one the record is skipped
  blob_count = 12;
  blob_min_size = 15;
  blob_max_size = 35;
  blob_subsample = 3;
  // The generator is marked as seeded and given a fixed state, so the drops depend on known
  // numbers.
  random_seeded = true;
  random_seed = 4242;
  const auto before = snapshot(first);
  start_recording();
  run_blobs(1);
  const SInt16 id = finish_recording("Blobs");
  ASSERT_NE(snapshot(first), before);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  paint(second);
  blob_count = 3;
  blob_min_size = 80;
  blob_max_size = 90;
  blob_subsample = 1;
  // The state is set to 4242 a second time because the drops follow from where the generator
  // starts; the sizes and the count, in contrast, must come from the record.
  random_seed = 4242;
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  clipboard_floater = saved_clip;
  has_fpu = saved_fpu;
  EXPECT_EQ(snapshot(second), snapshot(first));
  EXPECT_EQ(blob_count, 12);
  EXPECT_FLOAT_EQ(blob_max_size, 35);
  EXPECT_EQ(blob_subsample, 3);
}

}  // namespace

namespace {

TEST_F(CombAndDropRecordPlay, WithoutAFloatingPointUnitBlobsAreSkippedUnread) {
  PictureRecord* first = open_white(60, 80);
  ASSERT_TRUE(first);
  paint(first);
  const Boolean saved_fpu = has_fpu;
  // The unit is on while recording, so there is a blobs record for the replay to meet.
  has_fpu = true;
  start_recording();
  run_blobs(1);
  const SInt16 id = finish_recording("Blobs");
  has_fpu = false;
  PictureRecord* second = open_white(60, 80);
  ASSERT_TRUE(second);
  paint(second);
  const auto before = snapshot(second);
  // A marker value: had playback read the record's settings before skipping it, the count would no
  // longer be 7.
  blob_count = 7;
  // Skipping the record is not a failure, so playback still reports success.
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  has_fpu = saved_fpu;
  EXPECT_EQ(snapshot(second), before);
  EXPECT_EQ(blob_count, 7);
}

}  // namespace
