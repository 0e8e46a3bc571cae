// Building a floater record: the watch shows while its tiles are made, and a
// failed build gives the arrow back and leaves nothing behind.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/cursor.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "shell/framework/cursor_globals.h"
#include "tests/picture/pool_fixture.h"

namespace {

class FloaterRecordCursor : public PoolTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(320, 240));
    make_pool(10);
    saved_watch_ = watch_cursor;
    saved_arrow_ = arrow_cursor;
    watch_cursor = make_cursor(0xAAAA);
    arrow_cursor = make_cursor(0x5555);
    SetCursor(*make_cursor(0x0F0F));  // neither: whatever the caller showed
  }
  void TearDown() override {
    watch_cursor = saved_watch_;
    arrow_cursor = saved_arrow_;
    for (CursHandle h : made_) DisposeHandle(reinterpret_cast<Handle>(h));
    PoolTest::TearDown();
    vx_drive_stop();
  }
  CursHandle make_cursor(uint16_t rows) {
    CursHandle h = reinterpret_cast<CursHandle>(NewHandleClear(sizeof(Cursor)));
    for (auto& r : (**h).data) r = rows;
    for (auto& r : (**h).mask) r = 0xFFFF;
    made_.push_back(h);
    return h;
  }
  static uint16_t shown_row() { return vxhost::cursor_image().data[0]; }

  CursHandle saved_watch_ = nullptr, saved_arrow_ = nullptr;
  std::vector<CursHandle> made_;
};

TEST_F(FloaterRecordCursor, TheWatchShowsWhileTheTilesAreMade) {
  PictureRecord* f = new_floater_record(50, 60);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(shown_row(), 0xAAAA);
  EXPECT_EQ(f->zoom_level, -1000);
  dispose_floater_record(f);
}

TEST_F(FloaterRecordCursor, AFailedBuildGivesTheArrowBack) {
  const auto before = vx_heap_used();
  // More tiles than a grid can hold.
  EXPECT_EQ(new_floater_record(32000, 32000), nullptr);
  EXPECT_EQ(shown_row(), 0x5555);
  EXPECT_EQ(vx_heap_used(), before);
}

TEST_F(FloaterRecordCursor, AGroupHasNoTilesAndStillIsBuiltUnderTheWatch) {
  PictureRecord* g = new_floater_record(0, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->pixel_grid.entries, nullptr);
  EXPECT_EQ(shown_row(), 0xAAAA);
  dispose_floater_record(g);
}

}  // namespace
