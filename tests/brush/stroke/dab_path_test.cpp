// The dab path: where dabs fall along the points, the step and its carry,
// target choice, undo and the live redraw.
#include "brush/stroke_engine.h"

#include <algorithm>

#include "picture/undo_level.h"
#include "tests/brush/stroke/stroke_fixture.h"
#include "tests/session/session_fixture.h"

namespace {

class DabPath : public StrokeTest {
 protected:
  PictureRecord* pic = nullptr;
  void SetUp() override {
    StrokeTest::SetUp();
    pic = open_picture(200, 300);
    ASSERT_NE(pic, nullptr);
  }
  void stroke(std::initializer_list<StrokePoint> points, bool end = true) {
    auto it = points.begin();
    StrokePoint p = *it;
    begin_stroke(&p);
    for (++it; it != points.end(); ++it) {
      p = *it;
      continue_stroke(&p);
    }
    if (end) end_stroke();
  }
  // A floater of 120 by 80 placed at (100, 50), current in the picture.
  PictureRecord* add_current_floater() {
    PictureRecord* f = new_floater_record(80, 120);
    if (!f) return nullptr;
    list_insert_after(pic->floaters.prev, &f->link);
    pic->current_floater = f;
    pic->selection_rect = {50, 100, 130, 220};
    return f;
  }
};

TEST_F(DabPath, DabsFallEveryStepAndTheRestCarriesIntoTheNextSegment) {
  HandTable table(1, 1, 1, 3 * kOne);  // step = spacing 1.0 x size 3
  stroke({fpoint(20, 20, 1), fpoint(30, 20, 2)}, false);
  EXPECT_EQ(dab_xs(), (std::vector<SInt32>{20, 23, 26, 29}));
  StrokePoint p = fpoint(31, 20, 3);
  continue_stroke(&p);  // residual 2 -> 1: no dab
  EXPECT_EQ(dab_calls.size(), 4u);
  p = fpoint(31, 20, 4);
  continue_stroke(&p);  // the same place again: nothing, residual kept
  EXPECT_EQ(dab_calls.size(), 4u);
  p = fpoint(32, 20, 5);
  continue_stroke(&p);
  end_stroke();
  EXPECT_EQ(dab_xs(), (std::vector<SInt32>{20, 23, 26, 29, 32}));
  for (const DabCall& c : dab_calls) EXPECT_EQ(c.v, 20);
}

TEST_F(DabPath, AStrokeOfOnePointPlacesOneDab) {
  HandTable table(1, 1, 1, 3 * kOne);
  stroke({fpoint(40.4, 50.6, 1)});
  ASSERT_EQ(dab_calls.size(), 1u);
  EXPECT_EQ(dab_calls[0].h, 40);
  EXPECT_EQ(dab_calls[0].v, 51);
}

TEST_F(DabPath, TheStepIsNeverBelowTheMinimumSpacing) {
  HandTable table(1, 1, 1, 3 * kOne);
  current_stroke_block.spacing = 0x28F;  // 0.01: 0.03 pixels
  current_stroke_block.min_spacing = 2 * kOne;
  stroke({fpoint(10, 10, 1), fpoint(20, 10, 9)});
  EXPECT_EQ(dab_xs(), (std::vector<SInt32>{10, 12, 14, 16, 18, 20}));
}

TEST_F(DabPath, AZeroStepIsRaisedSoThePathStillAdvances) {
  // A damaged record: no spacing, no minimum. The path must not stall.
  for (Fixed size : {Fixed(0), 3 * kOne}) {
    HandTable table(1, 1, 1, size);
    current_stroke_block.spacing = 0;
    current_stroke_block.min_spacing = 0;
    dab_calls.clear();
    stroke({fpoint(10, 10, 1), fpoint(20, 10, 9)});
    const double expected = 10.0 * 65536 / kMinimumDabStep + 1;
    EXPECT_NEAR(double(dab_calls.size()), expected, 2) << size;
    EXPECT_EQ(dab_calls.back().h, 20);
  }
}

TEST_F(DabPath, PointsWithTheSameTimeGiveTheLargestSpeed) {
  HandTable table(1, 1, 1, 3 * kOne);
  stroke({fpoint(10, 10, 5), fpoint(20, 10, 5)}, false);
  EXPECT_EQ(dab_path_speed, 0x7FFFFFFF);
  end_stroke();
}

TEST_F(DabPath, SpeedRisingToTheLargestAlongALongSegmentStaysInRange) {
  // A slow segment, then a long one whose samples share a tick: the speed
  // between them climbs towards the saturated speed dab by dab.
  HandTable table(1, 1, 1, 3 * kOne);
  stroke({fpoint(0, 10, 1), fpoint(10, 10, 40), fpoint(400, 10, 40)}, false);
  EXPECT_GT(dab_calls.size(), 100u);
  EXPECT_EQ(dab_path_speed, 0x7FFFFFFF);
  end_stroke();
  // Short fast segments of every length up to a few steps: the last step's
  // rounding must not carry the speed past the largest.
  for (int quarter = 1; quarter <= 80; ++quarter) {
    SCOPED_TRACE(quarter);
    stroke({fpoint(0, 10, 1), fpoint(3, 10, 30), fpoint(3 + quarter / 4.0, 10, 30)}, false);
    EXPECT_GE(dab_path_speed, 0);
    end_stroke();
  }
}

TEST_F(DabPath, PressureIsInterpolatedAlongTheSegmentAndPicksTheSize) {
  HandTable table(11, 1, 1);  // sizes 1 .. 11
  current_stroke_block.expression_size = kExpressionPressure;
  current_stroke_block.spacing = 0x28F;
  current_stroke_block.min_spacing = kOne;
  stroke({fpoint(0, 10, 1, 0.0), fpoint(10, 10, 20, 1.0)});
  ASSERT_EQ(dab_calls.size(), 11u);
  for (size_t i = 0; i < dab_calls.size(); ++i) EXPECT_EQ(dab_calls[i].size, Fixed((i + 1) * kOne)) << i;
}

TEST_F(DabPath, BearingTakesTheShortWayRoundTheTurn) {
  HandTable table(11, 1, 1);
  current_stroke_block.expression_size = kExpressionBearing;
  current_stroke_block.spacing = 0x28F;
  current_stroke_block.min_spacing = kOne;
  StrokePoint a = fpoint(0, 10, 1), b = fpoint(10, 10, 20);
  a.bearing = Fixed(0.95 * 65536);
  b.bearing = Fixed(0.05 * 65536);
  stroke({a, b});
  ASSERT_EQ(dab_calls.size(), 11u);
  // Through 1.0: sizes near the top, then near the bottom; never the middle.
  for (const DabCall& c : dab_calls) {
    const int index = int(c.size >> 16) - 1;
    EXPECT_TRUE(index <= 1 || index >= 9) << index;
  }
}

TEST_F(DabPath, AStrokeOnAFloaterPaintsTheFloaterAtItsOwnCoordinates) {
  HandTable table(1, 1, 1, 3 * kOne);
  PictureRecord* f = add_current_floater();
  ASSERT_NE(f, nullptr);
  stroke({fpoint(120, 60, 1)});
  ASSERT_EQ(dab_calls.size(), 1u);
  EXPECT_EQ(dab_calls[0].target, f);
  EXPECT_EQ(dab_calls[0].h, 20);
  EXPECT_EQ(dab_calls[0].v, 10);
  EXPECT_TRUE(undo_of_floater);
  EXPECT_TRUE(undo_floater_painted);
  EXPECT_EQ(undo_target, f);

  // Wet paint never goes into a floater.
  dab_calls.clear();
  current_stroke_block.wet_paint = 1;
  stroke({fpoint(120, 60, 1)});
  ASSERT_EQ(dab_calls.size(), 1u);
  EXPECT_EQ(dab_calls[0].target, pic);
  EXPECT_EQ(dab_calls[0].h, 120);
  EXPECT_EQ(dab_calls[0].v, 60);
  EXPECT_FALSE(undo_of_floater);
  EXPECT_EQ(undo_target, pic);
  EXPECT_TRUE(pic->wet_layer_painted);
  EXPECT_EQ(pic->wet_rect, (Rect{57, 117, 64, 124}));
  current_stroke_block.wet_paint = 0;
  pic->current_floater = nullptr;
}

// A session library to record into, beside the stroke fixture.
struct SessionLibrary : SessionFileTest {
  void TestBody() override {}
  using SessionFileTest::begin_stream;
  using SessionFileTest::end_stream;
  using SessionFileTest::SetUp;
  using SessionFileTest::stream_bytes;
  using SessionFileTest::TearDown;
};

bool contains(const std::vector<UInt8>& bytes, const std::vector<UInt8>& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST_F(DabPath, TheSessionRecordsFloaterPointsInTheFloatersCoordinates) {
  HandTable table(1, 1, 1, 3 * kOne);
  PictureRecord* f = add_current_floater();
  ASSERT_NE(f, nullptr);
  SessionLibrary library;
  library.SetUp();
  library.begin_stream();
  const SInt16 first = SInt16(session_recorder.next_id);
  stroke({fpoint(120, 60, 1)});  // one point: stored whole, not packed
  library.end_stream();
  const std::vector<UInt8> bytes = library.stream_bytes(first);
  library.TearDown();
  pic->current_floater = nullptr;
  // (20, 10) as 16.16 big-endian, not the picture's (120, 60).
  EXPECT_TRUE(contains(bytes, {0x00, 0x14, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00}));
  EXPECT_FALSE(contains(bytes, {0x00, 0x78, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00}));
  EXPECT_EQ(bytes.size() > 4 ? bytes[0] : 0, 1);  // the stroke start comes first
}

TEST_F(DabPath, TheCanvasIsRedrawnAfterEightDabsOrFiveTicks) {
  HandTable table(1, 1, 1, kOne);
  StrokePoint p = fpoint(10, 10, 1);
  begin_stroke(&p);  // dab 1
  EXPECT_FALSE(stroke_redraw_rect.empty);
  p = fpoint(16, 10, 2);
  continue_stroke(&p);  // dabs 2..7
  EXPECT_EQ(dab_calls.size(), 7u);
  EXPECT_FALSE(stroke_redraw_rect.empty);
  EXPECT_TRUE(stroke_painted_rect.empty);
  p = fpoint(17, 10, 3);
  continue_stroke(&p);  // the eighth dab redraws
  EXPECT_TRUE(stroke_redraw_rect.empty);
  EXPECT_EQ(stroke_painted_rect.r, (Rect{9, 9, 12, 19}));
  p = fpoint(18, 10, 4);
  continue_stroke(&p);
  EXPECT_FALSE(stroke_redraw_rect.empty);
  vx_clock_advance(6);
  p = fpoint(19, 10, 5);
  continue_stroke(&p);  // more than 5 ticks since the last redraw
  EXPECT_TRUE(stroke_redraw_rect.empty);
  EXPECT_EQ(stroke_painted_rect.r, (Rect{9, 9, 12, 21}));
  EXPECT_EQ(stroke_rect.r, (Rect{9, 9, 12, 21}));
  end_stroke();
  EXPECT_TRUE(stroke_painted_rect.empty);
  EXPECT_EQ(stroke_target, nullptr);
}

TEST_F(DabPath, TheStrokeBeginsTheUndoLevelOnThePicture) {
  HandTable table(1, 1, 1, kOne);
  clear_undo();
  stroke({fpoint(10, 10, 1), fpoint(20, 10, 2)});
  EXPECT_TRUE(undo_available);
  EXPECT_EQ(undo_target, pic);
  EXPECT_FALSE(undo_mask_only);
  current_stroke_block.method = 29;  // a mask method changes only the mask
  stroke({fpoint(10, 10, 1)});
  EXPECT_TRUE(undo_mask_only);
  EXPECT_TRUE(pic->outlines_changed);
}

TEST_F(DabPath, NoCurrentPictureMeansNoStroke) {
  HandTable table(1, 1, 1, kOne);
  current_picture = nullptr;
  stroke({fpoint(10, 10, 1), fpoint(20, 10, 2)});
  EXPECT_TRUE(dab_calls.empty());
  current_picture = pic;
}

}  // namespace
