// The effect preview pane: the visible part and its clamped offsets, the
// raw fill with white beyond the source, the row protocol of an effect
// engine, no-source previews and the filter's keys.
#include "shell/framework/preview_pane.h"

#include <gtest/gtest.h>

#include <vector>

#include "picture/preview_source_rows.h"
#include "tests/picture/pool_fixture.h"

namespace {

// Opens a preview from a picture, its bounds and a pane rectangle, then checks the clamped offset,
// the pixels left in the pixmap and the key filter's answers. The calls share global state:
// begin_preview comes first, tests set or read preview_offset, preview_pixmap and
// preview_row_state between calls, and end_preview closes it. TearDown ends the preview before the
// pool is torn down, even after the filter test, which opens none.
class PreviewPane : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    register_preview_source_rows();
  }
  void TearDown() override {
    end_preview();
    PoolTest::TearDown();
  }
  // Uses bounds.right as the row length in pixels, so it relies on bounds starting at 0 and rows
  // of 32-bit pixels without padding. With a pane 40 wide, (0, 20) is element 800. Needs a pixmap,
  // so not usable after a preview without a source.
  static UInt32 at(SInt32 x, SInt32 y) {
    return reinterpret_cast<UInt32*>((**preview_pixmap).baseAddr)[y * (**preview_pixmap).bounds.right + x];
  }
};

TEST_F(PreviewPane, TheVisiblePartStaysInsideTheBounds) {
  PictureRecord fake{};
  Rect bounds{0, 0, 100, 120}, pane{10, 10, 50, 60};  // pane 40 high, 50 wide
  ASSERT_TRUE(begin_preview(nullptr, &fake, &bounds, &pane));
  // The offset can run from 0 to bounds minus pane: 120 - 50 = 70 across and 100 - 40 = 60 down.
  // So 1000, 1000 stops at 60, 70 and the part ends exactly at 100, 120.
  struct Row {
    SInt16 v, h;
    Rect want;
  } rows[] = {
      {0, 0, {0, 0, 40, 50}},       {10, 20, {10, 20, 50, 70}}, {1000, 1000, {60, 70, 100, 120}},
      {-5, -5, {0, 0, 40, 50}},
  };
  for (const Row& r : rows) {
    preview_offset = Point{r.v, r.h};
    PictureRecord* src = nullptr;
    Rect got;
    preview_source_rect(&src, &got);
    EXPECT_EQ(src, &fake);
    EXPECT_EQ(got.top, r.want.top);
    EXPECT_EQ(got.left, r.want.left);
    EXPECT_EQ(got.bottom, r.want.bottom);
    EXPECT_EQ(got.right, r.want.right);
  }
  // A source exactly the pane's size cannot scroll.
  Rect same{0, 0, 40, 50};
  end_preview();
  ASSERT_TRUE(begin_preview(nullptr, &fake, &same, &pane));
  // Both ranges are 0 here, and the clamped values are written back to the global, not just used
  // for the rectangle.
  preview_offset = Point{7, -3};
  PictureRecord* src = nullptr;
  Rect got;
  preview_source_rect(&src, &got);
  EXPECT_EQ(preview_offset.v, 0);
  EXPECT_EQ(preview_offset.h, 0);
}

TEST_F(PreviewPane, ASmallSourceShowsTopLeftWithWhiteAround) {
  make_pool(16);
  PictureRecord* p = open_picture(20, 30);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 30, 20, 7);
  Rect bounds{0, 0, 20, 30}, pane{0, 0, 25, 40};
  ASSERT_TRUE(begin_preview(nullptr, p, &bounds, &pane));
  preview_fill();
  EXPECT_EQ(at(0, 0), test_pixel(0, 0, 7));
  EXPECT_EQ(at(29, 19), test_pixel(29, 19, 7));
  EXPECT_EQ(at(30, 0), 0x00FFFFFFu);
  EXPECT_EQ(at(0, 20), 0x00FFFFFFu);
  EXPECT_EQ(at(39, 24), 0x00FFFFFFu);
}

TEST_F(PreviewPane, EngineRowsArePaddedAndTheRestIsWhite) {
  make_pool(16);
  PictureRecord* p = open_picture(20, 30);
  ASSERT_NE(p, nullptr);
  Rect bounds{0, 0, 20, 30}, pane{0, 0, 10, 12};
  ASSERT_TRUE(begin_preview(nullptr, p, &bounds, &pane));
  UInt32* row = preview_begin_rows();
  ASSERT_NE(row, nullptr);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 12; ++x) row[x] = 0x00123456;
    // The result is the step to the next row in pixels, since row is a UInt32 pointer. Twelve
    // pixels were written but only 8 are declared valid, so columns 8 to 11 must turn white.
    row += preview_get_row(row, 8);
  }
  preview_put_row(row, 3);
  EXPECT_EQ(at(7, 2), 0x00123456u);
  EXPECT_EQ(at(8, 2), 0x00FFFFFFu);  // beyond the count
  EXPECT_EQ(at(0, 3), 0x00FFFFFFu);  // below the rows written
  EXPECT_EQ(preview_row_state.row, 3);
}

TEST_F(PreviewPane, NoSourceMeansNoPixmapAndNoRows) {
  Rect bounds{0, 0, 0, 0}, pane{0, 0, 10, 10};
  ASSERT_TRUE(begin_preview(nullptr, nullptr, &bounds, &pane));
  EXPECT_EQ(preview_pixmap, nullptr);
  EXPECT_EQ(preview_begin_rows(), nullptr);
  preview_fill();  // nothing to do, nothing touched
  EventRecord down{};
  down.what = mouseDown;
  preview_drag(&down);
  EXPECT_EQ(preview_offset.h, 0);
}

TEST_F(PreviewPane, TheFilterAnswersReturnEnterAndEscape) {
  struct Row {
    char key;
    bool handled;
    SInt16 item;
  } rows[] = {{13, true, 1}, {3, true, 1}, {27, true, 2}, {'a', false, 0}};
  // Item starts at 0, so the 'a' row also shows that an unhandled key chooses no item.
  for (const Row& r : rows) {
    EventRecord e{};
    e.what = keyDown;
    e.message = UInt8(r.key);
    SInt16 item = 0;
    EXPECT_EQ(bool(PREVIEW_FILTER(nullptr, &e, &item)), r.handled);
    EXPECT_EQ(item, r.item);
  }
}

}  // namespace
