// Tracing the mask into outlines: contours along pixel edges with vertices
// only at turns, small ones dropped, corner-touching regions apart, holes
// and islands nested; tracing then rebuilding gives back every region,
// hole and island of four pixels or more, byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "selection/colour_range_trace.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "tests/selection/mask/picture_fixture.h"

namespace {

class MaskTrace : public PictureTest {
 protected:
  // Rows of '#' (selected, mask 0) and '.' (255) into the picture's mask.
  void draw(const std::vector<std::string>& rows) {
    const SInt16 h = SInt16(rows.size()), w = SInt16(rows[0].size());
    make_picture(w, h, 0xFF808080u);
    for (SInt16 y = 0; y < h; ++y) {
      std::vector<UInt32> row(static_cast<size_t>(w));
      for (SInt16 x = 0; x < w; ++x) row[size_t(x)] = (rows[size_t(y)][size_t(x)] == '#' ? 0x00u : 0xFFu) << 24 | 0x808080u;
      tile_grid_write_row(&pic_->pixel_grid, y, 0, w, row.data());
    }
    list_init(&traced_);
  }
  void TearDown() override {
    if (traced_.next) free_outline_list(&traced_);
    PictureTest::TearDown();
  }
  void trace() {
    ASSERT_TRUE(trace_mask_into_list(pic_, Rect{0, 0, pic_->height, pic_->width}, &traced_));
  }
  std::vector<UInt8> mask_bytes() {
    std::vector<UInt8> m;
    for (SInt16 y = 0; y < pic_->height; ++y)
      for (SInt16 x = 0; x < pic_->width; ++x) m.push_back(UInt8(mask_at(x, y)));
    return m;
  }
  // The mask made again from the traced outlines alone.
  std::vector<UInt8> rebuilt() {
    if (pic_->outlines.next && !list_is_empty(&pic_->outlines)) free_outline_list(&pic_->outlines);
    list_init(&pic_->outlines);
    copy_outline_list(&pic_->outlines, &traced_);
    rebuild_mask_from_outlines(pic_);
    return mask_bytes();
  }
  static std::string points(OutlineRecord* o) {
    std::string s;
    const OutlinePoint* p = outline_points(o);
    for (SInt32 i = 0; i < o->point_count; ++i)
      s += "(" + std::to_string(p[i].x >> 16) + "," + std::to_string(p[i].y >> 16) + ")";
    return s;
  }
  static int count(ListHead* l) { return l->next ? list_count(l) : 0; }
  ListHead traced_{};
};

TEST_F(MaskTrace, ARectangleHasItsFourCornersOnly) {
  draw({"......", ".####.", ".####.", "......"});
  trace();
  ASSERT_EQ(count(&traced_), 1);
  OutlineRecord* o = outline_of(traced_.next);
  EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(o->flags & kOutlineSelected, kOutlineSelected);
  EXPECT_EQ(o->left >> 16, 1);
  EXPECT_EQ(o->right >> 16, 5);
  EXPECT_EQ(o->top >> 16, 1);
  EXPECT_EQ(o->bottom >> 16, 3);
  const std::string p = points(o);
  for (const char* corner : {"(1,1)", "(5,1)", "(5,3)", "(1,3)"}) EXPECT_NE(p.find(corner), std::string::npos) << p;
}

TEST_F(MaskTrace, ContoursUnderFourSquarePixelsAreDropped) {
  struct Case {
    std::vector<std::string> rows;
    int kept;
  } cases[] = {
      {{".....", ".###.", "....."}, 0},          // 1 x 3: area 3
      {{"....", ".##.", ".##.", "...."}, 1},     // 2 x 2: area 4
      {{"#...", "....", "...#"}, 0},             // single pixels
      {{"####", "#..#", "####"}, 1},             // a hole of 2 is dropped, its ring kept
  };
  for (const Case& c : cases) {
    draw(c.rows);
    trace();
    EXPECT_EQ(count(&traced_), c.kept) << c.rows[0];
    if (count(&traced_)) EXPECT_EQ(count(&outline_of(traced_.next)->holes), 0);
    free_outline_list(&traced_);
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
}

TEST_F(MaskTrace, ARingIsTwoOutlinesTheHoleNestedAndAnIslandInsideItStays) {
  draw({"..........", ".########.", ".#......#.", ".#.####.#.", ".#.####.#.", ".#......#.", ".########.",
        ".........."});
  const std::vector<UInt8> before = mask_bytes();
  trace();
  ASSERT_EQ(count(&traced_), 1) << "one tree";
  OutlineRecord* ring = outline_of(traced_.next);
  ASSERT_EQ(count(&ring->holes), 1);
  OutlineRecord* hole = outline_of(ring->holes.next);
  ASSERT_EQ(count(&hole->holes), 1) << "the island nests in the hole";
  EXPECT_NE(outline_is_clockwise(ring), outline_is_clockwise(hole));
  EXPECT_EQ(rebuilt(), before);
}

TEST_F(MaskTrace, RegionsTouchingAtACornerAreTracedApart) {
  draw({"......", ".##...", ".##...", "...##.", "...##.", "......"});
  const std::vector<UInt8> before = mask_bytes();
  trace();
  ASSERT_EQ(count(&traced_), 2);
  for (OutlineRecord* o : OutlineRange{&traced_}) EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(rebuilt(), before);
}

// The comb's gaps are holes of 1 x 4: kept.
TEST_F(MaskTrace, StairsAndCombsComeBackByteForByte) {
  draw({"#########.", "#.#.#.#.#.", "#.#.#.#.#.", "#.#.#.#.#.", "#.#.#.#.##", "########..", "...#####..", "..........",
        "##..##..##", "##..##..##"});
  const std::vector<UInt8> before = mask_bytes();
  trace();
  EXPECT_EQ(rebuilt(), before);
}

// Random masks of 2 x 2 blocks: every region, hole and island has four
// pixels or more (blocks meeting at corners included), so the round trip is
// exact.
TEST_F(MaskTrace, RandomBlockMasksComeBackByteForByte) {
  std::mt19937 rng(7);
  for (int round = 0; round < 8; ++round) {
    const int bw = 30, bh = 24;
    std::vector<std::string> rows(size_t(bh * 2), std::string(size_t(bw * 2), '.'));
    const unsigned density = 2 + unsigned(round % 3);  // one in 2, 3 or 4 blocks selected
    for (int by = 0; by < bh; ++by)
      for (int bx = 0; bx < bw; ++bx)
        if (rng() % density == 0)
          for (int k = 0; k < 4; ++k) rows[size_t(by * 2 + k / 2)][size_t(bx * 2 + k % 2)] = '#';
    draw(rows);
    const std::vector<UInt8> before = mask_bytes();
    trace();
    EXPECT_EQ(rebuilt(), before) << "round " << round;
    free_outline_list(&traced_);
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
}

// Free random masks: what survives a round trip survives a second one.
TEST_F(MaskTrace, ARebuiltMaskTracesIntoTheSameMask) {
  std::mt19937 rng(11);
  for (int round = 0; round < 4; ++round) {
    const int w = 48, h = 40;
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    for (auto& r : rows)
      for (char& c : r) c = rng() % 2 ? '#' : '.';
    draw(rows);
    trace();
    const std::vector<UInt8> once = rebuilt();
    free_outline_list(&traced_);
    list_init(&traced_);
    trace();
    EXPECT_EQ(rebuilt(), once) << "round " << round;
    free_outline_list(&traced_);
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
}

}  // namespace
