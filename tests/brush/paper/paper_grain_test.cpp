/*
 * Builds small papers cell by cell, stores them in a scratch resource library, loads them by name
 * and checks the grain that results. Loading leaves its result in globals (the row table, width,
 * height and row length), which the run readers and the inversion then work on, so a test has to
 * load before it reads. Scale, inversion flag and library kind are globals too and influence the
 * next load; the fixture resets them before each test. Rescaling is also checked directly on
 * handles, and capturing a paper from a picture runs outside the fixture with a tile pool of its
 * own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brush/paper_capture.h"
#include "brush/paper_grain.h"
#include "brush/paper_record.h"
#include "brush/paper_rescale.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/scratch.h"

namespace {

constexpr Fixed kOne = 0x10000;

// Returns a copy, so the result outlives the handle. The header check is an EXPECT because an
// ASSERT can't be used in a function that returns a value.
std::vector<uint8_t> cells_of(Handle h) {
  PaperHeader head;
  EXPECT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*h), GetHandleSize(h), false, &head));
  const uint8_t* c = reinterpret_cast<uint8_t*>(*h) + head.grain_offset;
  return std::vector<uint8_t>(c, c + head.width * head.height);
}

// The cells must number exactly w * h: the copy goes by the vector's size, not by the size of the
// record.
Handle grey_paper(SInt16 w, SInt16 h, const std::vector<uint8_t>& cells) {
  Handle p = new_grey_paper(w, h);
  std::memcpy(*p + kPaperHeaderSize, cells.data(), cells.size());
  return p;
}

class PaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook converts records between file and machine byte order, so it has to be in place
    // before anything is written to or read from the library.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    const std::string path = vx_scratch_dir() + "/PAPERS.PAP";
    ASSERT_EQ(vx_create_res_path(path), noErr);
    paper_library_file = vx_open_res_path(path, 3);
    ASSERT_GT(paper_library_file, 0);
    paper_library_is_color = false;
    paper_scale = kOne;
    paper_inverted = 0;
    // Drops the grain of an earlier test, so a load that fails can't pass by finding old cells.
    vx_free_paper_grain();
    vx_log_clear();
  }
  void TearDown() override {
    vx_free_paper_grain();
    CloseResFile(paper_library_file);
    // The hook goes last, so that a record written while the file closes is still converted.
    vx_res_set_swap_hook(nullptr, nullptr);
  }
  void add(OSType type, SInt16 id, const char* name, Handle h) {
    Str255 n;
    n[0] = uint8_t(std::strlen(name));
    std::memcpy(n + 1, name, n[0]);
    // AddResource puts the record into the current resource file, so the library is made current
    // first. From then on the handle belongs to the resource file and the tests must not dispose
    // it.
    UseResFile(paper_library_file);
    AddResource(h, type, id, n);
    ASSERT_EQ(ResError(), noErr);
    WriteResource(h);
  }
  void add_grey(SInt16 id, const char* name, SInt16 w, SInt16 h, const std::vector<uint8_t>& cells) {
    add(kGreyPaperType, id, name, grey_paper(w, h, cells));
  }
  // Gives no result of its own: a test sees a failure from the message in the log and the grain
  // left as it was.
  static void load(const char* name) {
    Str255 n;
    n[0] = uint8_t(std::strlen(name));
    std::memcpy(n + 1, name, n[0]);
    load_paper(n);
  }
};

// Values wrap at 256: in ramp(500) element 256 is 0 again.
std::vector<uint8_t> ramp(int n, int from = 0, int step = 1) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(from + i * step);
  return v;
}

TEST_F(PaperTest, RowsRepeatTheirStartPastTheEnd) {
  add_grey(128, "Narrow", 10, 3, ramp(30));
  add_grey(129, "Wide", 250, 2, ramp(500));
  load("Narrow");
  ASSERT_NE(grain_data, nullptr);
  EXPECT_EQ(grain_width, 10);
  EXPECT_EQ(grain_height, 3);
  EXPECT_EQ(grain_row_length, 300);
  EXPECT_EQ(grain_row_table[1][10], grain_row_table[1][0]);
  // Column 299 of a 10-wide row is cell 299 % 10 = 9, and row 2 of the ramp starts at 20.
  EXPECT_EQ(grain_row_table[2][299], 20 + 9);
  load("Wide");
  EXPECT_EQ(grain_row_length, 350);
  EXPECT_EQ(grain_row_table[1][250], grain_row_table[1][0]);
}

TEST_F(PaperTest, RunsWrapAroundTheGrain) {
  add_grey(128, "Ramp", 10, 3, ramp(30));
  load("Ramp");
  uint8_t run[25];
  read_paper_run(0, -1, 3, run);  // column -1 is the last cell
  EXPECT_EQ((std::vector<uint8_t>(run, run + 3)), (std::vector<uint8_t>{9, 0, 1}));
  // Row -2 of 3 is row 1, whose cells are 10 to 19; starting at column 7 the run reads 17, 18, 19,
  // 10 and so on.
  read_paper_run(-2, 7, 25, run);  // row -2 is row 1; the run wraps twice
  for (int i = 0; i < 25; ++i) EXPECT_EQ(run[i], 10 + (7 + i) % 10) << i;
  grain_origin_h = 3;
  grain_origin_v = 1;
  // The origin is subtracted before wrapping: row 1 - 1 = 0 and column 3 - 3 = 0, the first cell.
  read_paper_run(1, 3, 1, run);
  EXPECT_EQ(run[0], 0);
  UInt32 px[2];
  read_paper_run_pixels(1, 4, 2, px);
  // The grey is repeated in all four bytes, the top one included.
  EXPECT_EQ(px[0], 0x01010101u);
  EXPECT_EQ(px[1], 0x02020202u);
}

TEST_F(PaperTest, InvertMapsTheRangeOntoItself) {
  std::vector<uint8_t> cells = {30, 100, 200, 150, 30, 77};
  add_grey(128, "Span", 3, 2, cells);
  load("Span");
  // The cells span 30 to 200, so each value v becomes 230 - v: 30 and 200 change places and 77
  // becomes 153.
  invert_paper();
  EXPECT_EQ(grain_row_table[0][0], 200);
  EXPECT_EQ(grain_row_table[0][2], 30);
  EXPECT_EQ(grain_row_table[1][2], 230 - 77);
  EXPECT_EQ(grain_row_table[1][3], 230 - 150);  // the repeated part too
  set_grain_inverted(true);                      // flag was clear: inverts back
  EXPECT_EQ(grain_row_table[0][0], 30);
  set_grain_inverted(true);  // already set: unchanged
  EXPECT_EQ(grain_row_table[0][0], 30);
  // Loading with the flag set inverts the fresh grain.
  load("Span");
  EXPECT_EQ(grain_row_table[0][0], 200);
}

TEST_F(PaperTest, BadPapersKeepThePreviousOne) {
  add_grey(128, "Good", 4, 1, {1, 2, 3, 4});
  load("Good");
  const uint8_t* before = grain_data;

  load("Missing");
  EXPECT_TRUE(vx_log_contains("message", "15"));

  // A header whose grain does not fit in the record.
  Handle bad = grey_paper(4, 1, {9, 9, 9, 9});
  // Claims 500 rows of 4 cells, 2000 in all, where the record holds 4.
  put_le16(*bad + 4, 500);
  add(kGreyPaperType, 129, "Lying", bad);
  // The missing name has already logged message 15; without clearing, the next check would pass on
  // that old entry.
  vx_log_clear();
  load("Lying");
  EXPECT_TRUE(vx_log_contains("message", "15"));

  add(kGreyPaperType, 130, "Empty", new_grey_paper(0, 5));
  vx_log_clear();
  load("Empty");
  EXPECT_TRUE(vx_log_contains("message", "91"));

  // The same pointer, not just equal cells: a failed load must leave the current grain in place.
  EXPECT_EQ(grain_data, before);
  EXPECT_EQ(grain_width, 4);
  EXPECT_EQ(grain_row_table[0][1], 2);
}

TEST_F(PaperTest, ColourPapersAreReadAsStoredAndNeverRescaled) {
  // 'QVFP': big-endian header as stored, 0x00RRGGBB cells.
  Handle c = NewHandleClear(kPaperHeaderSize + 2 * 4);
  uint8_t* p = reinterpret_cast<uint8_t*>(*c);
  // The header is written big-endian by hand, unlike the grey papers, which are built in machine
  // order and converted by the hook.
  put_be16(p + 0, 2);
  put_be16(p + 2, 2);
  put_be16(p + 4, 1);
  put_be16(p + 8, 1);
  put_be32(p + 10, 0x00480000);
  put_be32(p + 18, 22);
  const uint8_t px[8] = {0, 10, 20, 30, 0, 255, 255, 254};
  std::memcpy(p + 22, px, 8);
  add(kColourPaperType, 128, "Tint", c);
  paper_library_is_color = true;
  paper_scale = 2 * kOne;
  load("Tint");
  ASSERT_NE(grain_data, nullptr);
  EXPECT_EQ(grain_width, 2);
  // The grey is the mean of the three colours, rounded by the added 1: 61 / 3 = 20. In the next
  // cell 765 / 3 = 255, where plain 764 / 3 would give 254.
  EXPECT_EQ(grain_row_table[0][0], (10 + 20 + 30 + 1) / 3);
  EXPECT_EQ(grain_row_table[0][1], (255 + 255 + 254 + 1) / 3);

  // Converting adds the grey paper under the same id and name.
  convert_colour_papers();
  EXPECT_FALSE(paper_library_is_color);
  // Grey papers do follow the scale, so it returns to 1 before the converted paper's cells are
  // compared.
  paper_scale = kOne;
  load("Tint");
  EXPECT_EQ(grain_row_table[0][1], 255);
}

TEST_F(PaperTest, RescaleIsPeriodicBicubic) {
  // 3 x 3 by one half: 1.5 rounds up to 2.
  Handle small = grey_paper(3, 3, ramp(9, 0, 20));
  Handle half = rescale_texture(small, kOne / 2);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(cells_of(half).size(), 4u);
  EXPECT_EQ(rescale_texture(small, kOne), nullptr);  // same size: none
  // 3 / 65536 rounds to a size of 0, which gives no texture.
  EXPECT_EQ(rescale_texture(small, 1), nullptr);     // zero size: none

  // Doubling: even cells fall on source cells (weights 0, 8192, 0, 0); odd
  // cells are half-way, weights -512, 4608, 4608, -512 over the periodic
  // neighbours. Rows are equal, so the vertical pass keeps each column.
  const std::vector<uint8_t> row = {0, 100, 200, 100};
  std::vector<uint8_t> src;
  for (int r = 0; r < 2; ++r) src.insert(src.end(), row.begin(), row.end());
  Handle twice = rescale_texture(grey_paper(4, 2, src), 2 * kOne);
  ASSERT_NE(twice, nullptr);
  const auto out = cells_of(twice);
  ASSERT_EQ(out.size(), 8u * 4u);
  // Between 0 and 100: (-512 x 100 + 4608 x 0 + 4608 x 100 - 512 x 200) >> 8 = 1200,
  // then (8192 x 1200 + 0x20000) >> 18 = 38. Between 100 and 200 the cubic
  // overshoots: (-512 x 0 + 4608 x 100 + 4608 x 200 - 512 x 100) >> 8 = 5200 -> 163;
  // between 100 and 0 (wrapping): (-512 x 200 + 4608 x 100 - 512 x 100) >> 8 = 1200 -> 38.
  const std::vector<uint8_t> want_row = {0, 38, 100, 163, 200, 163, 100, 38};
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + r * 8, out.begin() + r * 8 + 8), want_row) << r;
  DisposeHandle(small);
  DisposeHandle(half);
  DisposeHandle(twice);
}

TEST_F(PaperTest, LoadingAtAScaleRescales) {
  add_grey(128, "Flat", 8, 8, std::vector<uint8_t>(64, 90));
  // 0x18000 is 1.5, so 8 cells become 12. The cubic weights add up to 8192 (-512 + 4608 + 4608 -
  // 512), which is why a flat paper keeps its 90 exactly.
  paper_scale = 0x18000;
  load("Flat");
  EXPECT_EQ(grain_width, 12);
  EXPECT_EQ(grain_height, 12);
  for (int r = 0; r < 12; ++r)
    for (int j = 0; j < 12; ++j) ASSERT_EQ(grain_row_table[r][j], 90);
}

TEST(PaperCapture, BlendsTheEdgesIntoATile) {
  vx_heap_set_budget(64u << 20);
  // The picture's tiles come from this pool, so it is set up before the picture is made and shut
  // down after the picture is disposed.
  ASSERT_TRUE(init_tile_pool(false));
  PictureRecord* pic = new_picture_record(60, 100, nullptr);
  ASSERT_NE(pic, nullptr);
  std::vector<UInt32> row(100);
  for (int y = 0; y < 60; ++y) {
    // Each pixel is the grey 2x, at most 198. The row number in the top byte must not reach the
    // paper's cells.
    for (int x = 0; x < 100; ++x) row[size_t(x)] = UInt32((2 * x) << 16 | (2 * x) << 8 | (2 * x)) | UInt32(y) << 24;
    ASSERT_TRUE(tile_grid_write_row(&pic->pixel_grid, y, 0, 100, row.data()));
  }
  Rect r;
  r.top = 0;
  r.left = 0;
  r.bottom = 60;
  r.right = 100;
  Handle paper = capture_paper(pic, r, 40);  // k = 40, then cut to 60 / 2 = 30
  ASSERT_NE(paper, nullptr);
  PaperHeader head;
  ASSERT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*paper), GetHandleSize(paper), false, &head));
  // The overlap of 30 is taken off both sides: 100 - 30 = 70 and 60 - 30 = 30.
  EXPECT_EQ(head.width, 70);
  EXPECT_EQ(head.height, 30);
  EXPECT_EQ(head.resolution, 0x00480000);
  const auto cells = cells_of(paper);
  // Column 0 takes the value of column W - k = 70 (grey 140), so the tile
  // continues across its own edge; far from the seam the picture shows through.
  EXPECT_EQ(cells[0], 140);
  // The last column keeps the picture's 2 x 69 = 138, so the step over the seam to column 0 is 2,
  // the same as between neighbours in the picture.
  EXPECT_EQ(cells[69], 138);
  // The blend ends at column 30; the levels may not drop by 5 or more there, which would show as a
  // line in the paper.
  EXPECT_LT(cells[29], cells[30] + 5);
  DisposeHandle(paper);
  dispose_picture_record(pic);
  vx_tile_pool_shutdown();
}

}  // namespace
