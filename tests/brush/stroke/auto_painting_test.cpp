// Auto-painting: auto playback's copies of the recorded stroke, auto clone's
// dabs in one go or cell by cell, the counts that paint nothing, the clone
// offset check and the interrupt test.
#include "brush/auto_painting.h"

#include "brush/clone_state.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "picture/tile_pool.h"
#include "picture/undo_level.h"
#include "platform/events/events.h"
#include "shell/framework/random.h"
#include "tests/brush/stroke/stroke_fixture.h"

namespace {

class AutoPainting : public StrokeTest {
 protected:
  PictureRecord* pic = nullptr;
  void SetUp() override {
    StrokeTest::SetUp();
    ASSERT_TRUE(alloc_stroke_points());
    pic = open_picture(200, 300);
    ASSERT_NE(pic, nullptr);
    random_seed = 777;
    random_seeded = true;
    FlushEvents(everyEvent, 0);
  }
  void TearDown() override {
    clear_stroke_buffer();
    clone_source_picture = nullptr;
    clone_source_set = clone_offset_pending = false;
    FlushEvents(everyEvent, 0);
    StrokeTest::TearDown();
  }
  void record(std::initializer_list<StrokePoint> points) {
    stroke_mode_pending = true;
    auto it = points.begin();
    StrokePoint p = *it;
    begin_stroke(&p);
    for (++it; it != points.end(); ++it) {
      p = *it;
      continue_stroke(&p);
    }
    end_stroke();
    dab_calls.clear();
  }
};

TEST_F(AutoPainting, PlaybackPaintsTheRecordedStrokeTheCountedNumberOfTimes) {
  HandTable table(1, 1, 1, kOne);
  record({fpoint(40, 40, 1)});  // one point: one dab per copy
  const Rect area{50, 60, 150, 260};
  Rect dirty;
  EXPECT_EQ(paint_random_dabs(area, &dirty, 1, 3), 3);
  ASSERT_EQ(dab_calls.size(), 3u);
  for (const DabCall& c : dab_calls) {
    EXPECT_GE(c.h, area.left);
    EXPECT_LE(c.h, area.right);
    EXPECT_GE(c.v, area.top);
    EXPECT_LE(c.v, area.bottom);
  }
  // The stroke's dirty rectangle (its extent and a pixel) and one more around
  // the area; one undo level for all.
  EXPECT_EQ(dirty, (Rect{48, 58, 152, 262}));
  EXPECT_TRUE(undo_available);
  EXPECT_EQ(undo_target, pic);
  EXPECT_FALSE(stroke_source_mode);
}

TEST_F(AutoPainting, ACountOfZeroOrLessPaintsNothing) {
  HandTable table(1, 1, 1, kOne);
  record({fpoint(40, 40, 1)});
  const Rect area{50, 60, 150, 260};
  Rect dirty;
  for (SInt32 n : {0, -1, -100000}) {
    EXPECT_EQ(paint_random_dabs(area, &dirty, 1, n), 0);
    EXPECT_EQ(auto_paint(area, &dirty, 1, n), 0);
  }
  EXPECT_TRUE(dab_calls.empty());
}

TEST_F(AutoPainting, AutoCloneInOneGoLaysTheCountedDabsInsideTheArea) {
  HandTable table(1, 1, 1, 2 * kOne);
  const Rect area{20, 30, 80, 130};
  Rect dirty;
  EXPECT_EQ(auto_paint(area, &dirty, 1, 500), 500);
  ASSERT_EQ(dab_calls.size(), 500u);
  for (const DabCall& c : dab_calls) {
    EXPECT_GE(c.h, area.left);
    EXPECT_LE(c.h, area.right);
    EXPECT_GE(c.v, area.top);
    EXPECT_LE(c.v, area.bottom);
  }
  Rect bounds;
  dab_mask_bounds(&bounds);
  EXPECT_EQ(dirty, (Rect{SInt16(20 + bounds.top - 1), SInt16(30 + bounds.left - 1), SInt16(80 + bounds.bottom + 1),
                         SInt16(130 + bounds.right + 1)}));
}

TEST_F(AutoPainting, ARectangleTooBigForMemoryIsPaintedCellByCell) {
  HandTable table(1, 1, 1, 2 * kOne);
  close_picture(pic);
  pic = open_picture(1200, 1200);  // 100 tiles over a pool of 40
  ASSERT_NE(pic, nullptr);
  const Rect area{0, 0, 1200, 1200};
  Rect grown;
  stroke_target = pic;
  ASSERT_FALSE(auto_paint_bounds(area, &grown));
  stroke_target = nullptr;
  Rect dirty;
  const SInt32 n = auto_paint(area, &dirty, 1, 1000);
  // Every cell takes the same share of the count (N / cells, rounded down).
  EXPECT_LE(n, 1000);
  EXPECT_GT(n, 500);
  EXPECT_EQ(SInt32(dab_calls.size()), n);
  // The cells come one after the other from the top left: the first dabs all
  // lie in the first cell, never more than half the area across.
  for (size_t i = 0; i < 50; ++i) {
    EXPECT_LT(dab_calls[i].h, 600) << i;
    EXPECT_LT(dab_calls[i].v, 600) << i;
  }
}

TEST_F(AutoPainting, CellsAreCutAtTheAreasEdges) {
  const Rect area{0, 0, 100, 100};
  EXPECT_EQ(auto_paint_cell(area, 1, 3, 0, 0), (Rect{0, 0, 33, 100}));
  EXPECT_EQ(auto_paint_cell(area, 1, 3, 1, 0), (Rect{33, 0, 66, 100}));
  EXPECT_EQ(auto_paint_cell(area, 1, 3, 2, 0), (Rect{66, 0, 99, 100}));
  EXPECT_EQ(auto_paint_cell(Rect{10, 20, 50, 27}, 2, 1, 0, 1), (Rect{10, 23, 50, 26}));
}

TEST_F(AutoPainting, AClonePickedButNotFixedBeepsAndPaintsNothing) {
  HandTable table(1, 1, 1, kOne);
  current_stroke_block.method = 11;  // a cloning method
  clone_source_picture = pic;
  clone_source_set = true;
  clone_offset_pending = false;
  Rect dirty;
  EXPECT_EQ(auto_paint(Rect{20, 30, 80, 130}, &dirty, 1, 10), 0);
  EXPECT_TRUE(dab_calls.empty());
  // A freshly picked source: the offsets become 0 and the dabs are painted.
  clone_offset_pending = true;
  clone_offset = clone_base_offset = {5, 7};
  EXPECT_EQ(auto_paint(Rect{20, 30, 80, 130}, &dirty, 1, 10), 10);
  EXPECT_EQ(clone_offset.h, 0);
  EXPECT_EQ(clone_base_offset.v, 0);
  EXPECT_FALSE(clone_source_set);
}

TEST_F(AutoPainting, OnlyAWaitingMouseDownInterruptsAndItsEventsAreTaken) {
  ASSERT_EQ(PostEvent(keyDown, 'a'), noErr);
  EXPECT_FALSE(user_interrupt_pending());
  EventRecord e;
  EXPECT_FALSE(EventAvail(keyDownMask, &e));  // a key alone is dropped and painting goes on
  ASSERT_EQ(PostEvent(mouseDown, 0), noErr);
  ASSERT_EQ(PostEvent(mouseUp, 0), noErr);
  EXPECT_TRUE(user_interrupt_pending());
  EXPECT_FALSE(EventAvail(mDownMask | mUpMask | keyDownMask, &e));
}

TEST_F(AutoPainting, AWaitingClickStopsPlaybackBeforeTheNextStroke) {
  HandTable table(1, 1, 1, kOne);
  record({fpoint(40, 40, 1)});
  ASSERT_EQ(PostEvent(mouseDown, 0), noErr);
  Rect dirty;
  EXPECT_EQ(paint_random_dabs(Rect{50, 60, 150, 260}, &dirty, 0, 0), 0);
  EXPECT_TRUE(dab_calls.empty());
  EventRecord e;
  EXPECT_FALSE(EventAvail(mDownMask, &e));  // the click is taken: it never reaches the document
}

}  // namespace
