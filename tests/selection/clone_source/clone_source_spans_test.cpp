/*
 * Checks three readers that copy part of a clone source row into the caller's buffer. The fixture
 * hands them a picture through the globals clone_source_picture, clone_offset and
 * clone_source_wraps, and each test adjusts those, reads a span by row, column and count, then
 * compares pixels. Source pixels encode their own coordinates, so a read from the wrong place
 * shows up as a wrong value. The globals outlive a test, so teardown resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "brush/clone_state.h"
#include "picture/floater_walk.h"
#include "brush/clone_source_spans.h"
#include "tests/picture/pool_fixture.h"

namespace {

// The source pixel that names its place.
UInt32 source_px(SInt32 x, SInt32 y) { return 0xFF000000u | UInt32(y) << 8 | UInt32(x); }

class CloneSpans : public PoolTest {
 protected:
  void SetUp() override {
    make_pool(16);
    src_ = open_picture(50, 100);
    ASSERT_NE(src_, nullptr);
    std::vector<UInt32> row(100);
    for (SInt32 y = 0; y < 50; ++y) {
      // Both coordinates stay below 256, so x fills the low byte and y the next without overlap: x
      // 20, y 10 gives 0xFF000A14.
      for (SInt32 x = 0; x < 100; ++x) row[x] = source_px(x, y);
      tile_grid_write_row(&src_->pixel_grid, y, 0, 100, row.data());
    }
    // The zero top byte keeps the paper colour distinct from the source pixels, which all have
    // 0xFF there.
    src_->picture_paper_color = 0x00ABCDEF;
    clone_source_picture = src_;
    clone_offset = {0, 0};
    clone_source_wraps = false;
  }
  void TearDown() override {
    clone_source_picture = nullptr;
    clone_source_wraps = false;
    clone_offset = {0, 0};
    PoolTest::TearDown();
  }
  PictureRecord* src_ = nullptr;
};

TEST_F(CloneSpans, WrappingSourceTilesThePlane) {
  clone_source_wraps = true;
  std::vector<UInt32> out(210);
  // Columns 95 to 304 cross the right edge three times, so a single wrap would not be enough:
  // out[5] is column 0 and out[209] is column 4.
  read_clone_source_span_composited(3, 95, 210, out.data());
  for (int i = 0; i < 210; ++i) ASSERT_EQ(out[i], source_px((95 + i) % 100, 3)) << i;
  read_clone_source_span(-1, 0, 4, out.data());
  EXPECT_EQ(out[0], source_px(0, 49));  // row -1 is the last row
  read_clone_source_span_filled(0, -3, 5, out.data());
  EXPECT_EQ(out[0], source_px(97, 0));
  EXPECT_EQ(out[3], source_px(0, 0));
}

TEST_F(CloneSpans, NonWrappingSourceFillsOutside) {
  std::vector<UInt32> out(10);
  read_clone_source_span(0, -5, 10, out.data());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], 0u);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(out[i], source_px(i - 5, 0));
  // Columns 97 to 102: the first three are inside, and out[3] is column 100, the first one past
  // the edge.
  read_clone_source_span_filled(2, 97, 6, out.data());
  EXPECT_EQ(out[2], source_px(99, 2));
  EXPECT_EQ(out[3], 0x00ABCDEFu);
  EXPECT_EQ(out[5], 0x00ABCDEFu);
  read_clone_source_span_composited(50, 0, 3, out.data());  // a row below the source
  EXPECT_EQ(out[0], 0x00ABCDEFu);
  EXPECT_EQ(out[2], 0x00ABCDEFu);
  read_clone_source_span_composited(0, -10, 10, out.data());  // ends at column 0
  EXPECT_EQ(out[9], 0x00ABCDEFu);
}

TEST_F(CloneSpans, OffsetAppliesToTheFirstTwoReaders) {
  clone_offset = {10, 20};
  UInt32 a = 0, b = 0, c = 0;
  read_clone_source_span(0, 0, 1, &a);
  read_clone_source_span_filled(0, 0, 1, &b);
  read_clone_source_span_composited(0, 0, 1, &c);
  // The offset is row first, then column, so (0, 0) reads row 10, column 20.
  EXPECT_EQ(a, source_px(20, 10));
  EXPECT_EQ(b, source_px(20, 10));
  EXPECT_EQ(c, source_px(0, 0));
}

}  // namespace

namespace {

// The composited reader lays the source's floaters over its row.
TEST_F(CloneSpans, CompositedReaderIncludesFloaters) {
  PictureRecord* f = new_floater_record(10, 10);
  ASSERT_NE(f, nullptr);
  std::vector<UInt32> green(10, 0xFF00FF00u);
  for (SInt32 y = 0; y < 10; ++y) tile_grid_write_row(&f->pixel_grid, y, 0, 10, green.data());
  // The order is top, left, bottom, right, so the floater covers rows 5 to 14 and columns 20 to
  // 29. The span read from column 18 therefore meets it at out[2].
  f->selection_rect = {5, 20, 15, 30};
  f->floater_opacity = 0xFFFF;
  list_insert_after(src_->floaters.prev, &f->link);
  std::vector<UInt32> lent(64);
  set_floater_row_buffer(lent.data(), 64);
  std::vector<UInt32> out(6);
  read_clone_source_span_composited(7, 18, 6, out.data());
  // The lent buffer is a local vector, so the global must let go of it before the test returns.
  set_floater_row_buffer(nullptr, 0);
  EXPECT_EQ(out[0], source_px(18, 7));
  EXPECT_EQ(out[1], source_px(19, 7));
  for (int i = 2; i < 6; ++i) EXPECT_EQ(out[i] & 0x00FFFFFFu, 0x0000FF00u) << i;
  // The plain readers see the picture alone.
  UInt32 plain = 0;
  read_clone_source_span(7, 21, 1, &plain);
  EXPECT_EQ(plain, source_px(21, 7));
}

}  // namespace
