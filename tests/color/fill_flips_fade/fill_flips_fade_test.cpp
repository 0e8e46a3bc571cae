// Fill with the primary colour, the flips (rectangles, floaters and their
// outlines, an outline selection floated first) and the fade of the last
// change.
#include "color/fill_and_flips.h"

#include <gtest/gtest.h>

#include <vector>

#include "color/effect_commands.h"
#include "color/fade.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "selection/model/outline.h"
#include "tests/support/document_fixture.h"

namespace {

// Each test opens a document, writes known mask bytes or selections into its pixel grid, runs a
// command and compares whole-picture snapshots taken before and after. A pixel is one 32-bit value
// with the mask in the top byte and the colour in the low 24 bits, so both parts can be checked
// separately. The helpers copy the tile grid into a flat row-by-row vector, change it there and
// write it back. The commands act on shared state (the primary colour, the selection and the undo
// level), so a test sets these up before the call. The parameterised class runs the same flip
// tests once for each direction.
class FillFlipsFade : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    // The undo level is dropped before the base fixture's teardown, so that none is carried over
    // into the next test.
    clear_undo();
    DocumentTest::TearDown();
  }
  // Gives a flat copy, row after row without padding, so the pixel at x, y stands at y * width +
  // x. Because it is a copy, a snapshot stays as it was when a later command changes the picture.
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
  }
  static UInt32 at(const std::vector<UInt32>& v, PictureRecord* p, SInt32 x, SInt32 y) {
    return v[size_t(y) * size_t(p->width) + size_t(x)];
  }
  // A selected outline with a mask: columns 10-19 inside (0), 20-29 half
  // (128), 30-39 outside (255), rows 10-29; everything else outside.
  static void select_with_outline(PictureRecord* p) {
    OutlineRecord* o = new_outline(4);
    // Outline coordinates are fixed point with 16 fraction bits, hence the shifts. The four points
    // enclose columns 10 to 39 and rows 10 to 29, the same area as mask_bounds below, whose order
    // is top, left, bottom, right.
    OutlinePoint pts[4] = {{10 << 16, 10 << 16}, {40 << 16, 10 << 16}, {40 << 16, 30 << 16}, {10 << 16, 30 << 16}};
    ASSERT_TRUE(set_outline_points(o, pts, 4));
    o->flags |= kOutlineSelected;
    // The bounds are derived from the points, so they are refreshed after the points are set and
    // before the outline joins the picture's list.
    update_outline_bounds(o);
    append_outline(&p->outlines, o);
    p->frisket_display_on = true;
    p->mask_tint_on = false;
    p->mask_bounds = Rect{10, 10, 30, 40};
    auto v = all(p);
    for (SInt32 y = 0; y < p->height; ++y)
      for (SInt32 x = 0; x < p->width; ++x) {
        UInt32 m = 255;
        // Three bands give a fill its three cases: 0 takes the full colour, 128 mixes and 255
        // keeps the old pixel. The right band lies inside the outline but still counts as outside,
        // so the mask byte and not the outline decides.
        if (y >= 10 && y < 30 && x >= 10 && x < 40) m = x < 20 ? 0 : x < 30 ? 128 : 255;
        UInt32& px = v[size_t(y) * size_t(p->width) + size_t(x)];
        px = (px & 0x00FFFFFFu) | (m << 24);
      }
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_write_row(&p->pixel_grid, y, 0, p->width, v.data() + size_t(y) * size_t(p->width));
  }
  // Every pixel's mask byte from its position, so that a move shows.
  static void mask_by_position(PictureRecord* p) {
    auto v = all(p);
    for (SInt32 y = 0; y < p->height; ++y)
      for (SInt32 x = 0; x < p->width; ++x) {
        UInt32& px = v[size_t(y) * size_t(p->width) + size_t(x)];
        // For example x = 10, y = 4 gives 70 + 12 = 82, mask 0x52. Neighbours differ by 7 across
        // and 3 down, so a mask byte moved by one pixel no longer matches its place.
        px = (px & 0x00FFFFFFu) | (UInt32((x * 7 + y * 3) & 0xFF) << 24);
      }
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_write_row(&p->pixel_grid, y, 0, p->width, v.data() + size_t(y) * size_t(p->width));
  }
};

TEST_F(FillFlipsFade, FillThroughOutlinesKeepsTheOutsideAndMixesTheEdge) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  select_with_outline(p);
  primary_color = 0x00FF0000;
  const auto before = all(p);
  fill_with_current_color(0);
  const auto after = all(p);
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 50; ++x) {
      const UInt32 old = at(before, p, x, y), now = at(after, p, x, y);
      const UInt32 m = old >> 24;
      // The mask byte must survive the fill in each of the three bands, since it still describes
      // the selection afterwards.
      EXPECT_EQ(now >> 24, m);
      if (m == 255) EXPECT_EQ(now, old) << x << "," << y;
      else if (m == 0) EXPECT_EQ(now & 0x00FFFFFFu, 0x00FF0000u) << x << "," << y;
      else EXPECT_NE(now & 0x00FFFFFFu, old & 0x00FFFFFFu) << x << "," << y;
    }
  EXPECT_TRUE(p->changed);
  // One swap has to bring back the exact pixels, mask bytes included.
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(FillFlipsFade, FillOfTheWholePictureKeepsEveryMaskByte) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  // With no selection set up by the test, the position-dependent masks must not limit the fill:
  // each pixel takes the new colour and keeps its own top byte.
  mask_by_position(p);
  primary_color = 0x00123456;
  const auto before = all(p);
  fill_with_current_color(0);
  const auto after = all(p);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], (before[i] & 0xFF000000u) | 0x00123456u);
}

struct FlipCase {
  const char* name;
  Boolean horizontal;
};
class Flips : public FillFlipsFade, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(Flips, ARectangleMovesOnlyColoursAndTwiceGivesItBack) {
  const Boolean h = GetParam().horizontal;
  PictureRecord* p = open_doc(130, 250);  // across tiles, odd sizes inside
  ASSERT_NE(p, nullptr);
  mask_by_position(p);
  const auto before = all(p);
  // In the order top, left, bottom, right this is 123 rows by 243 columns. Both are odd, so there
  // is a middle row and a middle column that must stay in place.
  const Rect r{5, 3, 128, 246};
  p->selection_rect = r;
  mark_selection_active();
  if (h) run_flip_horizontal(0);
  else run_flip_vertical(0);
  const auto once = all(p);
  for (SInt32 y = 0; y < p->height; ++y)
    for (SInt32 x = 0; x < p->width; ++x) {
      const UInt32 now = at(once, p, x, y);
      EXPECT_EQ(now >> 24, at(before, p, x, y) >> 24);
      const bool inside = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
      // The mirror partner of a column is left + right - 1 - x, because right is one past the last
      // column. Here that is 248 - x: column 3 takes its colour from 245, and 124 keeps its own.
      // Rows use 132 - y in the same way.
      const SInt32 sx = inside && h ? r.left + r.right - 1 - x : x;
      const SInt32 sy = inside && !h ? r.top + r.bottom - 1 - y : y;
      ASSERT_EQ(now & 0x00FFFFFFu, at(before, p, sx, sy) & 0x00FFFFFFu) << x << "," << y;
    }
  EXPECT_TRUE(p->changed);
  if (h) run_flip_horizontal(0);
  else run_flip_vertical(0);
  // Mirroring is its own inverse, so a second flip must match the first snapshot bit for bit.
  EXPECT_EQ(all(p), before);
}

TEST_P(Flips, AFloaterMirrorsWholePixelsAndItsOutlines) {
  const Boolean h = GetParam().horizontal;
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  // The size is given as height, then width: 9 rows and 13 columns.
  PictureRecord* f = new_floater_record(9, 13);
  ASSERT_NE(f, nullptr);
  paint(&f->pixel_grid, 13, 9, 5);
  list_init(&f->outlines);
  OutlineRecord* o = new_outline(3);
  OutlinePoint pts[3] = {{1 << 16, 2 << 16}, {4 << 16, 2 << 16}, {4 << 16, 7 << 16}};
  ASSERT_TRUE(set_outline_points(o, pts, 3));
  update_outline_bounds(o);
  append_outline(&f->outlines, o);
  p->marked = true;
  p->current_floater = f;
  // Cleared here so that the check further down shows whether flipping the floater marks the
  // picture below it as changed.
  p->changed = false;
  const auto before = all(f);
  if (h) run_flip_horizontal(0);
  else run_flip_vertical(0);
  const auto after = all(f);
  for (SInt32 y = 0; y < 9; ++y)
    for (SInt32 x = 0; x < 13; ++x)
      EXPECT_EQ(at(after, f, x, y), at(before, f, h ? 12 - x : x, h ? y : 8 - y));
  // Outline points lie on pixel edges, so they mirror as size - v, not size - 1 - v as pixels do.
  // Across, x = 1 becomes 13 - 1 = 12; down, y = 2 becomes 9 - 2 = 7.
  const OutlinePoint* q = outline_points(o);
  EXPECT_EQ(q[0].x, h ? 12 << 16 : 1 << 16);
  EXPECT_EQ(q[0].y, h ? 2 << 16 : 7 << 16);
  // The bounds stay ordered.
  EXPECT_EQ(o->left, h ? 9 << 16 : 1 << 16);
  // A mirror swaps the roles of the two sides: the old right edge 4 gives the new left 13 - 4 = 9,
  // and the old left edge 1 gives the new right 12. Down, 2 and 7 add up to the height 9, so top
  // and bottom come out as they were.
  EXPECT_EQ(o->right, h ? 12 << 16 : 4 << 16);
  EXPECT_EQ(o->top, h ? 2 << 16 : 2 << 16);
  EXPECT_EQ(o->bottom, h ? 7 << 16 : 7 << 16);
  EXPECT_FALSE(p->changed);
  // The test owns this floater, so it is detached from the picture and the undo level is cleared
  // before the record is disposed of.
  p->current_floater = nullptr;
  p->marked = false;
  clear_undo();
  dispose_floater_record(f);
}

TEST_P(Flips, AnOutlineSelectionIsFloatedFirst) {
  const Boolean h = GetParam().horizontal;
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  select_with_outline(p);
  ASSERT_EQ(p->current_floater, nullptr);
  if (h) run_flip_horizontal(0);
  else run_flip_vertical(0);
  ASSERT_NE(p->current_floater, nullptr);
  EXPECT_TRUE(p->floater_selected);
  PictureRecord* f = p->current_floater;
  ASSERT_NE(f->outlines.next, nullptr);
  // The list is circular with its head inside the record. A next pointer leading back to the head
  // would mean an empty list, so this shows that the outline went along with the floater.
  EXPECT_NE(f->outlines.next, &f->outlines);
}

INSTANTIATE_TEST_SUITE_P(Both, Flips, ::testing::Values(FlipCase{"Horizontal", true}, FlipCase{"Vertical", false}),
                         [](const ::testing::TestParamInfo<FlipCase>& i) { return std::string(i.param.name); });

TEST_F(FillFlipsFade, FadeEndsAndTwoHalvesLeaveAQuarter) {
  PictureRecord* p = open_doc(130, 140);
  ASSERT_NE(p, nullptr);
  primary_color = 0x00000000;
  const auto before = all(p);
  p->selection_rect = Rect{0, 0, 130, 140};
  fill_with_current_color(0);
  const auto filled = all(p);
  // The amount is the share of the change taken back, so 0 leaves the filled picture as it is.
  apply_fade(0.0);
  EXPECT_EQ(all(p), filled);
  apply_fade(0.5);
  apply_fade(0.5);
  const auto quarter = all(p);
  // A step of 97 samples pixels spread over rows and tiles without checking every one. The fill is
  // black, so a saved value of 200 goes from 0 to 100 and then to 150, three quarters of the saved
  // value, give or take one for rounding.
  for (size_t i = 0; i < quarter.size(); i += 97) {
    const int saved = int(before[i] & 0xFF), now = int(quarter[i] & 0xFF);
    EXPECT_NEAR(now, saved * 3 / 4, 1) << i;  // a quarter of the change is left
    EXPECT_EQ(quarter[i] >> 24, before[i] >> 24);
  }
  // A full fade must land exactly on the saved pixels, whatever rounding the two halves left
  // behind.
  apply_fade(1.0);
  EXPECT_EQ(all(p), before);
}

TEST_F(FillFlipsFade, FadeInvertsTheUndoneFlagAndFindsTheSavedTiles) {
  PictureRecord* p = open_doc(300, 400);
  ASSERT_NE(p, nullptr);
  p->selection_rect = Rect{130, 250, 140, 260};
  mark_selection_active();
  fill_with_current_color(0);
  const Rect b = changed_tiles_bounds();
  // The bounds cover whole tiles, not the filled rectangle. With tiles 120 pixels wide and high,
  // rows 130 to 139 lie in the tile from 120 to 240, and columns 250 to 259 in the one from 240 to
  // 360.
  EXPECT_EQ(b.top, 120);
  EXPECT_EQ(b.left, 240);
  EXPECT_EQ(b.bottom, 240);
  EXPECT_EQ(b.right, 360);
  const Boolean was = undo_is_redo;
  apply_fade(0.5);
  EXPECT_NE(undo_is_redo, was);
}

TEST_F(FillFlipsFade, WithoutAnUndoLevelFadeDoesNothing) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  clear_undo();
  const auto before = all(p);
  run_fade(1);
  apply_fade(1.0);
  EXPECT_EQ(all(p), before);
  EXPECT_EQ(changed_tiles_bounds().bottom, 0);
}

}  // namespace
