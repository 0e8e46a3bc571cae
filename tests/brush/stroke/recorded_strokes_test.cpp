// Recorded strokes and multiple strokes: the buffer, its centring and dirty
// rectangle, playback centred and from its start, and the copies of a
// multiple stroke with their jitter and colours.
#include "brush/recorded_strokes.h"

#include <set>

#include "brush/brush_controls_palette.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "picture/undo_level.h"
#include "shell/framework/random.h"
#include "tests/brush/stroke/stroke_fixture.h"

namespace {

// Drives the stroke engine with hand-written points and checks what it leaves in the stroke buffer
// and which dabs it asks for. The fixture's dab routine paints nothing but appends each call to
// dab_calls, so positions, colours and counts can be compared directly. A recording is made by
// setting stroke_mode_pending before a stroke; playback then goes through paint_buffered_stroke
// with stroke_source_mode set. Each test that paints keeps a HandTable alive throughout, because
// its destructor takes the dab table away from the engine.
class RecordedStroke : public StrokeTest {
 protected:
  PictureRecord* pic = nullptr;
  void SetUp() override {
    StrokeTest::SetUp();
    ASSERT_TRUE(alloc_stroke_points());
    pic = open_picture(200, 300);
    ASSERT_NE(pic, nullptr);
    // A fixed seed, so that the tests with jitter and varied colours start from the same random
    // state on each run.
    random_seed = 12345;
    random_seeded = true;
  }
  void TearDown() override {
    // The buffer and these flags are globals that outlive the test; a pending flag left set would
    // turn the next test's first stroke into a recording.
    clear_stroke_buffer();
    stroke_mode_pending = false;
    stroke_source_mode = false;
    current_stroke_block.multiple_bristles = 0;
    StrokeTest::TearDown();
  }
  // Needs at least one point, since the first is read unchecked. The list's elements are const, so
  // each is copied into p before its address is passed. A single point gives a begin and an end
  // with no continue.
  void stroke(std::initializer_list<StrokePoint> points) {
    auto it = points.begin();
    StrokePoint p = *it;
    begin_stroke(&p);
    for (++it; it != points.end(); ++it) {
      p = *it;
      continue_stroke(&p);
    }
    end_stroke();
  }
  // A horizontal stroke from x = 10 to 30 at y = 5, recorded.
  void record_line() {
    stroke_mode_pending = true;
    stroke({fpoint(10, 5, 1), fpoint(20, 5, 2), fpoint(30, 5, 3)});
    // Recording paints too, so its dabs are dropped and a test sees just those of the playback.
    dab_calls.clear();
  }
};

TEST_F(RecordedStroke, TheBufferKeepsTheFirst400Points) {
  clear_stroke_buffer();
  // Offers 50 points too many; each x equals its index, so 399 in the last place shows that the
  // later ones were dropped and did not overwrite older ones.
  for (int i = 0; i < 450; ++i) append_stroke_buffer(fpoint(i, 1, i));
  ASSERT_EQ(stroke_buffer_point_count(), kStrokeBufferPoints);
  EXPECT_EQ(stroke_buffer_points()[399].x, 399 * kOne);
}

TEST_F(RecordedStroke, CentringTruncatesTowardZero) {
  clear_stroke_buffer();
  // Raw fixed-point units, not pixels, so the rounding of the halved sum shows. In y, (-5 + 0) / 2
  // truncates to -2, and -5 + 2 gives the -3 expected below.
  append_stroke_buffer(StrokePoint{-3, -5, 0, kOne, 0, 0});
  append_stroke_buffer(StrokePoint{0, 0, 1, kOne, 0, 0});
  buffered_stroke_centre();
  // (-3 + 0) / 2 is -1 (not -2): the first point becomes -2.
  EXPECT_EQ(stroke_buffer_points()[0].x, -2);
  EXPECT_EQ(stroke_buffer_points()[0].y, -3);
  EXPECT_EQ(stroke_buffer_extent.left, -2);
  EXPECT_EQ(stroke_buffer_extent.right, 1);
  // The offset that brings the first point, now at -2, back to 0.
  EXPECT_EQ(stroke_buffer_start.x, 2);
}

TEST_F(RecordedStroke, RecordingBuffersPaintsAndCentresTheStroke) {
  HandTable table(1, 1, 1, kOne);
  stroke_mode_pending = true;
  stroke({fpoint(10, 5, 1), fpoint(20, 5, 2), fpoint(30, 5, 3)});
  EXPECT_FALSE(stroke_mode_pending);
  EXPECT_FALSE(dab_calls.empty());  // the recorded stroke is painted as well
  ASSERT_EQ(stroke_buffer_point_count(), 3);
  Rect r;
  stroke_dirty_rect(&r);
  // In top, left, bottom, right order: x runs from 10 to 30 about the centre 20, so -10 to 10, and
  // y is 0 throughout; one pixel is added on each side.
  EXPECT_EQ(r, (Rect{-1, -11, 1, 11}));
  EXPECT_EQ(stroke_buffer_points()[0].x, -10 * kOne);
}

TEST_F(RecordedStroke, PlaybackCentredOrFromTheStart) {
  HandTable table(1, 1, 1, kOne);
  record_line();
  stroke_source_mode = true;
  // Centred, the 20-pixel line spans 100 - 10 to 100 + 10; with false its first point lands on 100
  // and it ends at 120.
  paint_buffered_stroke(FixedPoint{100 * kOne, 50 * kOne}, true);
  ASSERT_FALSE(dab_calls.empty());
  EXPECT_EQ(dab_calls.front().h, 90);
  EXPECT_EQ(dab_calls.back().h, 110);
  for (const DabCall& c : dab_calls) EXPECT_EQ(c.v, 50);
  dab_calls.clear();
  paint_buffered_stroke(FixedPoint{100 * kOne, 50 * kOne}, false);
  ASSERT_FALSE(dab_calls.empty());
  EXPECT_EQ(dab_calls.front().h, 100);
  EXPECT_EQ(dab_calls.back().h, 120);
  // The buffer is centred again afterwards.
  EXPECT_EQ(stroke_buffer_points()[0].x, -10 * kOne);
  EXPECT_TRUE(undo_available);
}

TEST_F(RecordedStroke, AOnePointRecordingPlaysBackOneDab) {
  HandTable table(1, 1, 1, kOne);
  stroke_mode_pending = true;
  stroke({fpoint(40, 40, 1)});
  dab_calls.clear();
  stroke_source_mode = true;
  // A lone point is its own centre, so it lands exactly on the given position.
  paint_buffered_stroke(FixedPoint{70 * kOne, 20 * kOne}, true);
  ASSERT_EQ(dab_calls.size(), 1u);
  EXPECT_EQ(dab_calls[0].h, 70);
  EXPECT_EQ(dab_calls[0].v, 20);
}

TEST_F(RecordedStroke, PlaybackOrMultipleStrokesWithAnEmptyBufferPaintNothing) {
  HandTable table(1, 1, 1, kOne);
  clear_stroke_buffer();
  stroke_source_mode = true;
  paint_buffered_stroke(FixedPoint{70 * kOne, 20 * kOne}, true);
  current_stroke_block.multiple_bristles = 1;
  current_stroke_block.multi_stroke_count = 5;
  paint_buffered_stroke(FixedPoint{70 * kOne, 20 * kOne}, false);
  // Called directly here, without a stroke to set the target, so the test supplies one and clears
  // it again.
  stroke_target = pic;
  paint_multiple_strokes(0, 0);
  stroke_target = nullptr;
  EXPECT_TRUE(dab_calls.empty());
}

TEST_F(RecordedStroke, MultipleStrokesPaintEveryCopyOnTheStrokeWithoutJitter) {
  HandTable table(1, 1, 1, kOne);
  current_stroke_block.multiple_bristles = 1;
  current_stroke_block.multi_stroke_count = 5;
  current_stroke_block.jitter = 0;
  stroke({fpoint(10, 5, 1), fpoint(30, 5, 2)});
  ASSERT_EQ(dab_calls.size() % 5, 0u);
  const size_t per_copy = dab_calls.size() / 5;
  ASSERT_GT(per_copy, 1u);
  for (size_t i = 0; i < dab_calls.size(); ++i) {
    // Copies are painted one after another, so i % per_copy picks the same dab of the first copy:
    // with 3 dabs a copy, call 7 is compared with call 1.
    EXPECT_EQ(dab_calls[i].h, dab_calls[i % per_copy].h);
    EXPECT_EQ(dab_calls[i].colour, dab_calls[0].colour);  // no variability: one colour
  }
  // The stroke stays available to playback.
  EXPECT_EQ(stroke_buffer_point_count(), 2);
}

TEST_F(RecordedStroke, CopiesAreJitteredWithinTheJitterAndVaryInColour) {
  // The dab is 2 pixels, so a jitter of 3 reaches 6 pixels; the limit of 7 below leaves one more
  // for rounding.
  HandTable table(1, 1, 1, 2 * kOne);
  current_stroke_block.multiple_bristles = 1;
  current_stroke_block.multi_stroke_count = 8;
  current_stroke_block.jitter = 3 * kOne;
  current_stroke_block.hue_variability = kOne / 2;
  primary_color = 0x00C03020;
  sync_painting_colour_forms();
  stroke({fpoint(100, 100, 1)});  // one point: one dab per copy
  ASSERT_EQ(dab_calls.size(), 8u);
  std::set<UInt32> colours;
  std::set<std::pair<SInt32, SInt32>> places;
  for (const DabCall& c : dab_calls) {
    colours.insert(c.colour);
    places.insert({c.h, c.v});
    // The jitter moves a copy by at most jitter x dab size (6 pixels).
    EXPECT_LE(std::abs(c.h - 100), 7);
    EXPECT_LE(std::abs(c.v - 100), 7);
  }
  // Random draws may coincide, so eight different colours or places are not demanded.
  EXPECT_GT(colours.size(), 3u);
  EXPECT_GT(places.size(), 1u);
}

TEST_F(RecordedStroke, TheCopyCountIsHeldWithin2And30) {
  HandTable table(1, 1, 1, kOne);
  current_stroke_block.multiple_bristles = 1;
  const struct {
    SInt16 stored;
    size_t copies;
  } cases[] = {{0, 2}, {-4, 2}, {1, 2}, {7, 7}, {30, 30}, {99, 30}};
  for (const auto& c : cases) {
    dab_calls.clear();
    // Written straight into the settings, past the setter, so the limits must also hold when
    // painting. One point gives one dab per copy, which makes the dab count the copy count.
    current_stroke_block.multi_stroke_count = c.stored;
    stroke({fpoint(50, 50, 1)});
    EXPECT_EQ(dab_calls.size(), c.copies) << c.stored;
  }
  for (const auto& c : cases) {
    set_multi_stroke_count(c.stored);
    EXPECT_EQ(size_t(current_stroke_block.multi_stroke_count), c.copies);
  }
}

TEST_F(RecordedStroke, ClonedMultipleStrokesWithoutASourcePaintNothing) {
  HandTable table(1, 1, 1, kOne);
  // Recorded before the multiple and clone settings go on, so the buffer is filled and cannot be
  // the reason that nothing is painted.
  record_line();
  current_stroke_block.multiple_bristles = 1;
  current_stroke_block.use_clone_color = 1;
  stroke_source_mode = true;
  paint_buffered_stroke(FixedPoint{100 * kOne, 50 * kOne}, true);
  EXPECT_TRUE(dab_calls.empty());
  // Put back here because this class's TearDown resets multiple_bristles but not this setting.
  current_stroke_block.use_clone_color = 0;
}

}  // namespace
