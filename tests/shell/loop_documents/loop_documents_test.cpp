// The main loop with documents open: updates held back while a tool
// interaction runs, and the background writing of dirty tiles.
#include <gtest/gtest.h>

#include <vector>

#include "brush/stroke_input.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/preferences.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"

namespace {

class LoopWithDocuments : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources(); }
  static void TearDownTestSuite() { close_program_resources(); }
  void SetUp() override {
    DocumentTest::SetUp();
    quit_done = false;
    app_active = true;
    preference_flags = 0;
  }
  void TearDown() override {
    brush_stroke_active = false;
    app_active = true;
    DocumentTest::TearDown();
  }
  static PictureRecord* open_doc(SInt16 height, SInt16 width) { return open_blank(height, width); }
  // Passes until the window's update and activate events are through.
  static void settle() {
    for (int i = 0; i < 10; ++i) event_loop_pass();
  }
};

int g_updates = 0;
int g_idles = 0;
void (*g_real_update)(WindowObject*, EventRecord*) = nullptr;
void counting_update(WindowObject* self, EventRecord* event) {
  ++g_updates;
  g_real_update(self, event);
}
// Stands for the stroke's idle step: documents answer 0 to be called on every pass.
SInt16 stroke_step(WindowObject*, EventRecord*) {
  ++g_idles;
  return 0;
}

TEST_F(LoopWithDocuments, AnUpdateWaitsWhileAToolInteractionRunsAndIsNotLost) {
  ASSERT_NE(open_doc(200, 300), nullptr);
  settle();
  WindowPtr w = current_picture_window;
  WindowObject* object = window_object_of(w);
  ASSERT_NE(object, nullptr);
  g_real_update = object->update;
  auto real_idle = object->idle;
  object->update = counting_update;
  object->idle = stroke_step;
  g_updates = g_idles = 0;

  brush_stroke_active = true;  // a stroke is being drawn
  object->wants_idle = true;
  SetPort(w);
  InvalRect(&w->portRect);
  for (int i = 0; i < 3; ++i) event_loop_pass();
  EXPECT_EQ(g_updates, 0);
  EXPECT_FALSE(EmptyRgn(vx_peek(w)->updateRgn)) << "the window stays in need of an update";
  EXPECT_GE(g_idles, 3) << "the stroke went on meanwhile";

  brush_stroke_active = false;
  object->wants_idle = false;
  for (int i = 0; i < 3; ++i) event_loop_pass();
  EXPECT_EQ(g_updates, 1);
  EXPECT_TRUE(EmptyRgn(vx_peek(w)->updateRgn));
  object->update = g_real_update;
  object->idle = real_idle;
}

// Tiles of the picture that are dirty (in memory and not yet written).
int dirty_tiles(PictureRecord* p, int columns) {
  int n = 0;
  for (int c = 0; c < columns; ++c) {
    TileEntry* e = grid_entry(&p->pixel_grid, c, 0);
    if (e && e->tile && (tile_header(e->tile)->flags & kTileDirty)) ++n;
  }
  return n;
}

TEST_F(LoopWithDocuments, DirtyTilesAreWrittenOnlyAfter150TicksWithoutUserEvents) {
  ASSERT_TRUE(open_swap_file());  // the picture's tiles get their slots when it is made
  PictureRecord* p = open_doc(120, 600);
  ASSERT_NE(p, nullptr);
  settle();
  std::vector<UInt32> row(600, 0x00336699);
  ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, 3, 0, 600, row.data()));
  ASSERT_EQ(dirty_tiles(p, 5), 5);

  UInt32 start = TickCount();
  last_user_event_ticks = start;
  user_event_seen = false;
  background_work_allowed = false;
  // The idle pass after the wait looks at the time: one tile once it is past 150 ticks.
  for (;;) {
    event_loop_pass();
    if (TickCount() - start <= 150) {
      ASSERT_EQ(dirty_tiles(p, 5), 5) << "written " << TickCount() - start << " ticks after the last user event";
      continue;
    }
    EXPECT_EQ(dirty_tiles(p, 5), 4);
    break;
  }
  // The rest go out back to back: no sleep between them.
  EXPECT_EQ(event_sleep_ticks, 0);
  for (int i = 0; i < 4; ++i) event_loop_pass();
  EXPECT_EQ(dirty_tiles(p, 5), 0);
  event_loop_pass();
  EXPECT_GT(event_sleep_ticks, 0) << "nothing left to write: the loop sleeps again";

  // In the background one tile per idle pass, with the loop's usual sleep.
  ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, 4, 0, 600, row.data()));
  app_active = false;
  event_loop_pass();
  EXPECT_EQ(dirty_tiles(p, 5), 4);
  EXPECT_GT(event_sleep_ticks, 0);

  // The preference that turns idle writing off.
  preference_flags = kPrefNoIdleTileWriting;
  for (int i = 0; i < 3; ++i) event_loop_pass();
  EXPECT_EQ(dirty_tiles(p, 5), 4);
}

}  // namespace
