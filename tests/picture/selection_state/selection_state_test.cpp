/*
 * Selects parts of a picture, floats, moves, drops, copies and deletes them, and checks the
 * pixels, outlines, undo state and session bytes left behind. SetUp opens a picture 150 high and
 * 200 wide, painted with seed 7. A selection is either selection_rect with marked set, or a set of
 * selected outlines; float_selection lifts it into a new record that becomes current_floater, and
 * the drop functions composite it back. Snapshots taken before a step give the expected pixels
 * after it. The undo state, the name counter and the recording flag are globals shared between
 * tests.
 */
#include "picture/selection_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "color/model/colour_maths.h"
#include "picture/floater_walk.h"
#include "picture/selection_float_helpers.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "selection/model/outline.h"
#include "picture/picture_recording.h"
#include "session/recording/session_recorder.h"
#include "shell/framework/preferences.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

// The top byte is 0, so an expected hole pixel is made by OR-ing in the mask byte that stayed
// there.
constexpr UInt32 kPaper = 0x00C0B0A0;

class SelectionState : public PoolTest {
 protected:
  // The resource file is opened once for the whole suite and closed after its last test, so its
  // reference number has to be static.
  static void SetUpTestSuite() {
    res_file = open_program_file();
    ASSERT_GT(res_file, 0);
  }
  static void TearDownTestSuite() { CloseResFile(res_file); }
  void SetUp() override {
    make_pool(40);
    doc = open_picture(150, 200);
    ASSERT_NE(doc, nullptr);
    doc->picture_paper_color = kPaper;
    paint(&doc->pixel_grid, 200, 150, 7);
    // The margin is 16.16 fixed point: 16 pixels. The expected rectangles of the outline floats
    // below depend on it.
    preferences.selection_margin = 16 << 16;
  }
  void TearDown() override {
    // Clearing the flag here keeps a recording from running on into the base class's clean-up or
    // the next test.
    session_recording = false;
    PoolTest::TearDown();
  }

  // Writes all 32 bits, the mask in the top byte included. The grid call takes the row before the
  // column.
  void set_px(PictureRecord* r, SInt32 x, SInt32 y, UInt32 v) { tile_grid_write_row(&r->pixel_grid, y, x, 1, &v); }
  void select_rect(Rect r) {
    doc->selection_rect = r;
    doc->marked = true;
  }
  // A selected rectangular outline in picture pixels (16.16 corners).
  OutlineRecord* add_outline(ListHead* list, Fixed l, Fixed t, Fixed r, Fixed b) {
    OutlineRecord* o = new_outline(4);
    OutlinePoint pts[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    EXPECT_TRUE(set_outline_points(o, pts, 4));
    // Outlines without this flag do not count as selected. The bounds are worked out from the
    // points, so they are updated after the points are set.
    o->flags |= kOutlineSelected;
    update_outline_bounds(o);
    append_outline(list, o);
    return o;
  }
  // list->prev is the last link of the circular list, so the group goes in at the end, which is
  // the top of the stack.
  PictureRecord* group(ListHead* list) {
    PictureRecord* g = new_floater_record(0, 0);
    g->is_group = true;
    list_insert_after(list->prev, &g->link);
    return g;
  }
  // The name is a Pascal string: its first byte is the length and the characters follow.
  static std::string name(const PictureRecord* r) {
    return std::string(reinterpret_cast<const char*>(r->picture_name + 1), r->picture_name[0]);
  }

  PictureRecord* doc = nullptr;
  static SInt16 res_file;
};
SInt16 SelectionState::res_file = 0;

TEST_F(SelectionState, KindsFollowTheTable) {
  PictureRecord* f = add_floater(&doc->floaters, Rect{10, 10, 20, 20}, 3);
  add_outline(&doc->outlines, 5 << 16, 5 << 16, 9 << 16, 9 << 16);
  // The picture's own outline stays in place for all rows. It makes a selection only in the
  // fourth, where nothing is marked and the frisket shows without the tint. A marked floater stops
  // being rectangular once it has outlines, and an unmarked one is no selection.
  struct Case {
    bool marked, floater, floater_outlines, display_on, tint;
    bool result, rectangular, is_floater;
  } cases[] = {
      {true, true, false, false, false, true, true, true},
      {true, true, true, false, false, true, false, true},
      {true, false, false, false, false, true, true, false},
      {false, false, false, true, false, true, false, false},
      {false, false, false, true, true, false, false, false},  // mask tint on: not display mode 2
      {false, true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    doc->marked = c.marked;
    doc->current_floater = c.floater ? f : nullptr;
    // Rows run one after another on the same floater, so its outlines are added or freed only
    // where the row needs a change.
    if (c.floater_outlines && list_is_empty(&f->outlines)) add_outline(&f->outlines, 0, 0, 1 << 16, 1 << 16);
    if (!c.floater_outlines && !list_is_empty(&f->outlines)) free_outline_list(&f->outlines);
    doc->frisket_display_on = c.display_on;
    doc->mask_tint_on = c.tint;
    // 9 reads as true, so a flag that the call failed to write would break the rows that expect
    // false.
    Boolean r = 9, fl = 9;
    EXPECT_EQ(bool(get_selection_kind(doc, &r, &fl)), c.result);
    EXPECT_EQ(bool(r), c.rectangular);
    EXPECT_EQ(bool(fl), c.is_floater);
  }
  doc->current_floater = nullptr;
  doc->marked = false;
  doc->frisket_display_on = false;
  // With nothing selected, asking for the bounds selects the whole picture: this leftover
  // rectangle is replaced by 0, 0, 150, 200, and the result counts as rectangular.
  doc->selection_rect = Rect{1, 2, 3, 4};
  Boolean r = 0, fl = 1;
  EXPECT_TRUE(get_selection_bounds(doc, &r, &fl));
  EXPECT_EQ(doc->selection_rect, (Rect{0, 0, 150, 200}));
  EXPECT_TRUE(r);
  EXPECT_FALSE(fl);
}

TEST_F(SelectionState, PointsAreInTheSelectionByItsKind) {
  // The window is the picture at 1:1 here (no content offset, no scroll).
  select_rect(Rect{10, 20, 30, 60});
  map_selection_to_window(doc);
  Boolean r = 0, f = 1;
  // A Point is vertical first, so this is row 10, column 20: the top left corner, which belongs to
  // the selection.
  EXPECT_TRUE(point_in_selection(doc, Point{10, 20}, &r, &f));
  EXPECT_TRUE(r);
  EXPECT_FALSE(f);
  EXPECT_FALSE(point_in_selection(doc, Point{30, 20}, &r, &f));  // the bottom edge is outside
  // A floater with outlines: its selected outline, in its own coordinates.
  PictureRecord* fl = add_floater(&doc->floaters, Rect{50, 50, 100, 100}, 3);
  add_outline(&fl->outlines, 10 << 16, 10 << 16, 20 << 16, 20 << 16);
  doc->current_floater = fl;
  doc->selection_rect = fl->selection_rect;
  // The window rectangle is derived from selection_rect, so it is mapped again after that changes.
  map_selection_to_window(doc);
  // The floater starts at 50, 50, so picture point 65, 65 is 15, 15 in its own coordinates, inside
  // the outline from 10 to 20. Point 55, 55 becomes 5, 5 and misses it.
  EXPECT_TRUE(point_in_selection(doc, Point{65, 65}, &r, &f));
  EXPECT_FALSE(r);
  EXPECT_TRUE(f);
  EXPECT_FALSE(point_in_selection(doc, Point{55, 55}, &r, &f));  // in the bounds, outside the outline
  outline_of(fl->outlines.next)->flags &= ~kOutlineSelected;
  EXPECT_FALSE(point_in_selection(doc, Point{65, 65}, &r, &f));
  // Outlines of the picture count only in frisket display mode 2.
  doc->current_floater = nullptr;
  doc->marked = false;
  add_outline(&doc->outlines, 100 << 16, 100 << 16, 120 << 16, 110 << 16);
  EXPECT_FALSE(point_in_selection(doc, Point{105, 110}, &r, &f));
  doc->frisket_display_on = true;
  // The outline covers columns 100 to 119 and rows 100 to 109, so row 105 is in and row 115, tried
  // last, is below it.
  EXPECT_TRUE(point_in_selection(doc, Point{105, 110}, &r, &f));
  EXPECT_FALSE(r);
  EXPECT_FALSE(f);
  EXPECT_FALSE(point_in_selection(doc, Point{115, 110}, &r, &f));
}

TEST_F(SelectionState, FloatingARectangleLiftsWholePixelsAndFillsTheHoleWithPaper) {
  // Mask bytes in the rectangle travel with the floater and stay in the hole.
  set_px(doc, 30, 20, 0x80123456);
  const auto before = snapshot(doc);
  // The counter is global; from 0 the next floater is named "Floater 1".
  floater_name_counter = 0;
  select_rect(Rect{20, 30, 60, 90});
  // The second argument picks the rectangle rather than the outlines; the third, when true, leaves
  // the picture uncut.
  ASSERT_TRUE(float_selection(doc, true, false));
  PictureRecord* f = doc->current_floater;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->selection_rect, (Rect{20, 30, 60, 90}));
  EXPECT_EQ(f->width, 60);
  EXPECT_EQ(f->height, 40);
  EXPECT_FALSE(f->is_masked);
  EXPECT_EQ(f->floater_opacity, 0xFFFF);
  EXPECT_TRUE(f->marked);
  EXPECT_EQ(picture_of_link(doc->floaters.prev), f);
  EXPECT_EQ(name(f), "Floater 1");
  EXPECT_TRUE(doc->changed);
  for (SInt32 y = 0; y < 150; ++y)
    for (SInt32 x = 0; x < 200; ++x) {
      const UInt32 was = before[size_t(y) * 200 + x];
      const bool inside = x >= 30 && x < 90 && y >= 20 && y < 60;
      // The hole keeps its mask byte and takes the paper's colour, while the floater gets the full
      // 32 bits. Pixel (30, 20) tests this with mask 0x80: the hole becomes 0x80C0B0A0 and the
      // floater's first pixel 0x80123456.
      ASSERT_EQ(px(doc, x, y), inside ? ((was & 0xFF000000u) | kPaper) : was) << x << "," << y;
      if (inside) {
        ASSERT_EQ(px(f, x - 30, y - 20), was) << x << "," << y;
      }
    }
  // Undo gives the pixels back exactly; redo takes them again.
  ASSERT_TRUE(undo_available);
  // undo_swap exchanges the saved state with the current one, so a first call undoes and a second
  // redoes.
  undo_swap();
  EXPECT_EQ(snapshot(doc), before);
  undo_swap();
  EXPECT_EQ(px(doc, 40, 30), (before[30 * 200 + 40] & 0xFF000000u) | kPaper);
}

TEST_F(SelectionState, FloatingWithOptionLeavesThePictureAndUndoAlone) {
  const auto before = snapshot(doc);
  select_rect(Rect{0, 0, 10, 10});
  ASSERT_TRUE(float_selection(doc, true, true));
  EXPECT_EQ(snapshot(doc), before);
  EXPECT_FALSE(undo_available);
  EXPECT_FALSE(doc->changed);
}

TEST_F(SelectionState, AFloatWithNothingInsideThePictureIsRefusedAndChangesNothing) {
  const auto before = snapshot(doc);
  floater_name_counter = 5;
  // The three rectangles lie below the picture's 150 rows, left of column 0, and at zero height.
  for (Rect r : {Rect{200, 10, 220, 40}, Rect{10, -50, 40, -1}, Rect{30, 30, 30, 60}}) {
    select_rect(r);
    EXPECT_FALSE(float_selection(doc, true, false)) << r.top << "," << r.left;
    EXPECT_EQ(doc->current_floater, nullptr);
    EXPECT_TRUE(list_is_empty(&doc->floaters));
    // A refused float leaves the selection as the user had it, not clipped to the picture.
    EXPECT_EQ(doc->selection_rect, r);
  }
  // An outline wholly outside the picture floats nothing either.
  doc->marked = false;
  // Even widened by the 16-pixel margin, this outline starts at 384, beyond both edges.
  add_outline(&doc->outlines, 400 << 16, 400 << 16, 420 << 16, 420 << 16);
  EXPECT_FALSE(float_selection(doc, false, false));
  EXPECT_EQ(snapshot(doc), before);
  EXPECT_FALSE(undo_available);
  EXPECT_EQ(floater_name_counter, 5);
}

TEST_F(SelectionState, OutlineFloatTakesTheMarginAndItsFeatherLimit) {
  add_outline(&doc->outlines, 50 << 16, 40 << 16, 80 << 16, 70 << 16);
  ASSERT_TRUE(float_selection(doc, false, false));
  PictureRecord* f = doc->current_floater;
  ASSERT_NE(f, nullptr);
  // The outline's left 50, top 40, right 80 and bottom 70 each move out by 16, to 34, 24, 96 and
  // 86; nothing needs clipping, so the feather limit is the full margin.
  EXPECT_EQ(f->selection_rect, (Rect{24, 34, 86, 96}));
  EXPECT_EQ(f->feather_limit, 16 << 16);
  EXPECT_TRUE(f->is_masked);
  EXPECT_TRUE(doc->is_masked);
  // The outline copy lives in the floater's own coordinates.
  ASSERT_FALSE(list_is_empty(&f->outlines));
  OutlineRecord* o = outline_of(f->outlines.next);
  update_outline_bounds(o);
  // The floater starts at column 34 and row 24, so the copied outline's corner at 50, 40 becomes
  // 16, 16.
  EXPECT_EQ(o->left, 16 << 16);
  EXPECT_EQ(o->top, 16 << 16);
  EXPECT_FALSE(list_is_empty(&doc->outlines));  // the picture keeps its own
}

TEST_F(SelectionState, OutlineAtTheEdgeIsClippedAndTheLimitRaisedToTheFeather) {
  doc->feather_radius_fixed = 3 << 16;
  add_outline(&doc->outlines, 0, 100 << 16, 40 << 16, 150 << 16);
  ASSERT_TRUE(float_selection(doc, false, false));
  // The margin gives left -16 and bottom 166, which are clipped to 0 and 150. No room is left
  // between outline and edge there, so the limit would be 0, but it does not go below the feather
  // radius of 3.
  EXPECT_EQ(doc->current_floater->selection_rect, (Rect{84, 0, 150, 56}));
  EXPECT_EQ(doc->current_floater->feather_limit, 3 << 16);
}

TEST_F(SelectionState, MarginArithmeticDoesNotOverflowNearTheCoordinateLimit) {
  // 32,767.5 pixels plus the margin passes 2^31 in 16.16.
  add_outline(&doc->outlines, 120 << 16, 100 << 16, Fixed(0x7FFF8000), Fixed(0x7FFF8000));
  ASSERT_TRUE(float_selection(doc, false, false));
  // A right or bottom edge that wrapped round would turn negative and leave an empty rectangle.
  // Clipped correctly they are 200 and 150, while left 120 and top 100 just lose the margin,
  // giving 104 and 84.
  EXPECT_EQ(doc->current_floater->selection_rect, (Rect{84, 104, 150, 200}));
}

TEST_F(SelectionState, OutlineFloatFillsTheHoleOnlyThroughTheMask) {
  // Mask 0 inside (selected), 255 outside, 128 on one pixel.
  for (SInt32 y = 0; y < 150; ++y)
    for (SInt32 x = 0; x < 200; ++x) set_px(doc, x, y, (x >= 40 && x < 60 ? 0x00000000u : 0xFF000000u) | 0x00204060u);
  set_px(doc, 45, 45, 0x80204060u);
  add_outline(&doc->outlines, 40 << 16, 40 << 16, 60 << 16, 60 << 16);
  ASSERT_TRUE(float_selection(doc, false, false));
  EXPECT_EQ(px(doc, 50, 50), 0x00000000u | kPaper);
  EXPECT_EQ(px(doc, 30, 50), 0xFF204060u);  // in the floated rectangle, outside the mask
  // Multiplying by 257 widens a mask byte to 16 bits, so 255 becomes 65535. Mask 128 gives 32896
  // and leaves the paper a weight of 32639, slightly under half.
  EXPECT_EQ(px(doc, 45, 45), 0x80000000u | blend_pixels(0x204060, kPaper, UInt16(65535 - 128 * 257)));
}

TEST_F(SelectionState, FloatMoveDropIsPixelExactAndUndoesExactly) {
  select_rect(Rect{10, 10, 30, 40});
  ASSERT_TRUE(float_selection(doc, true, false));
  PictureRecord* f = doc->current_floater;
  const auto floated = snapshot(f);
  // OffsetRect takes the horizontal distance first: the floater moves from column 10, row 10 to
  // column 110, row 60.
  OffsetRect(&f->selection_rect, 100, 50);
  // The document holds its own copy of the rectangle, so the move has to be made in both places.
  doc->selection_rect = f->selection_rect;
  const auto before_drop = snapshot(doc);
  drop_current_floater(doc);
  EXPECT_EQ(doc->current_floater, nullptr);
  EXPECT_TRUE(list_is_empty(&doc->floaters));
  EXPECT_FALSE(doc->marked);
  for (SInt32 y = 0; y < 150; ++y)
    for (SInt32 x = 0; x < 200; ++x) {
      const bool inside = x >= 110 && x < 140 && y >= 60 && y < 80;
      const UInt32 was = before_drop[size_t(y) * 200 + x];
      // Dropping writes colours only; the picture's mask bytes stay. The floater's snapshot is 30
      // pixels wide, hence the row step of 30.
      const UInt32 want = inside ? (was & 0xFF000000u) | (floated[size_t(y - 60) * 30 + (x - 110)] & 0x00FFFFFFu) : was;
      ASSERT_EQ(px(doc, x, y), want) << x << "," << y;
    }
  // This takes back the drop alone. The hole left by the earlier float is part of before_drop and
  // stays.
  undo_swap();
  EXPECT_EQ(snapshot(doc), before_drop);
  undo_swap();
  EXPECT_EQ(px(doc, 110, 60) & 0x00FFFFFFu, floated[0] & 0x00FFFFFFu);
}

TEST_F(SelectionState, DropBringsTheFloatersOutlinesBackSelected) {
  add_outline(&doc->outlines, 50 << 16, 40 << 16, 80 << 16, 70 << 16);
  ASSERT_TRUE(float_selection(doc, false, false));
  // With the picture's own outline gone, the one counted after the drop must have come from the
  // floater.
  free_outline_list(&doc->outlines);
  PictureRecord* f = doc->current_floater;
  OffsetRect(&f->selection_rect, 10, 5);
  drop_floater(doc);
  ASSERT_EQ(list_count(&doc->outlines), 1);
  OutlineRecord* o = outline_of(doc->outlines.next);
  update_outline_bounds(o);
  // The floater moved from 34, 24 to 44, 29. Adding the outline's own 16, 16 gives 60, 45 in the
  // picture.
  EXPECT_EQ(o->left, 60 << 16);
  EXPECT_EQ(o->top, 45 << 16);
  EXPECT_TRUE(o->flags & kOutlineSelected);
}

TEST_F(SelectionState, DeselectKeepsTheFloaterAndDeleteEndsItsUndo) {
  PictureRecord* f = add_floater(&doc->floaters, Rect{10, 10, 40, 40}, 3);
  doc->current_floater = f;
  doc->marked = true;
  f->marked = true;
  deselect_picture(doc);
  EXPECT_EQ(doc->current_floater, nullptr);
  EXPECT_FALSE(f->marked);
  EXPECT_FALSE(doc->marked);
  EXPECT_TRUE(doc->changed);
  // Deselecting only ends the floater's being current; it stays in the list with its pixels.
  EXPECT_EQ(picture_of_link(doc->floaters.next), f);

  doc->current_floater = f;
  doc->marked = true;
  ASSERT_TRUE(save_floater_for_undo(doc));
  EXPECT_EQ(undo_target, f);
  // The saved undo refers to the floater itself, so it has to end with the deletion, or
  // undo_target would go on naming a record that has left the picture.
  delete_current_floater(doc);
  EXPECT_FALSE(undo_available);
  EXPECT_EQ(undo_target, nullptr);
  EXPECT_TRUE(list_is_empty(&doc->floaters));
  EXPECT_EQ(doc->current_floater, nullptr);
}

TEST_F(SelectionState, DropAllCompositesBottomToTopAndLeavesNoFloaterOrGroup) {
  PictureRecord* a = add_floater(&doc->floaters, Rect{0, 0, 20, 20}, 11);
  PictureRecord* g = group(&doc->floaters);
  add_floater(&g->floaters, Rect{10, 10, 30, 30}, 12);
  PictureRecord* top = add_floater(&g->floaters, Rect{15, 15, 25, 25}, 13);
  (void)a;
  (void)top;
  const UInt32 under = px(doc, 5, 5);
  drop_every_floater(doc);
  EXPECT_TRUE(list_is_empty(&doc->floaters));
  EXPECT_EQ(doc->current_floater, nullptr);
  // Only the bottom floater covers (5, 5). At (12, 12) the group's first member lies over it, at
  // its own pixel 2, 2, and at (20, 20) both members overlap.
  EXPECT_EQ(px(doc, 5, 5), (under & 0xFF000000u) | (test_pixel(5, 5, 11) & 0x00FFFFFFu));
  EXPECT_EQ(px(doc, 12, 12) & 0x00FFFFFFu, test_pixel(2, 2, 12) & 0x00FFFFFFu);
  EXPECT_EQ(px(doc, 20, 20) & 0x00FFFFFFu, test_pixel(5, 5, 13) & 0x00FFFFFFu);  // the top one wins
}

TEST_F(SelectionState, CopyOfAGroupIsDeepAndNamedWithTheSuffix) {
  PictureRecord* g = group(&doc->floaters);
  g->selection_rect = Rect{5, 5, 50, 60};
  set_picture_name(g, reinterpret_cast<const UInt8*>("Pair"), 4);
  PictureRecord* m1 = add_floater(&g->floaters, Rect{5, 5, 30, 30}, 21);
  m1->floater_opacity = 0x8000;
  m1->composite_method = 4;
  add_outline(&m1->outlines, 1 << 16, 1 << 16, 9 << 16, 9 << 16);
  PictureRecord* inner = group(&g->floaters);
  add_floater(&inner->floaters, Rect{20, 20, 50, 60}, 22);

  // The copy is in no list yet, so the test has to dispose of it itself. Its members must be new
  // records at all depths, as the checks on the inner group show.
  PictureRecord* c = copy_floater(g);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->is_group);
  EXPECT_EQ(c->selection_rect, g->selection_rect);
  EXPECT_EQ(name(c), "Pair copy");
  ASSERT_EQ(list_count(&c->floaters), 2);
  PictureRecord* c1 = picture_of_link(c->floaters.next);
  PictureRecord* cin = picture_of_link(c->floaters.prev);
  EXPECT_NE(c1, m1);
  EXPECT_EQ(c1->floater_opacity, 0x8000);
  EXPECT_EQ(c1->composite_method, 4);
  // The size is the member's rectangle: rows and columns 5 to 29 make 25 by 25.
  EXPECT_EQ(check(&c1->pixel_grid, 25, 25, 21), "");
  ASSERT_EQ(list_count(&c1->outlines), 1);
  EXPECT_NE(c1->outlines.next, m1->outlines.next);
  ASSERT_TRUE(cin->is_group);
  PictureRecord* c2 = picture_of_link(cin->floaters.next);
  EXPECT_EQ(check(&c2->pixel_grid, 40, 30, 22), "");
  // Changing the copy leaves the source alone.
  set_px(c1, 0, 0, 0x01020304);
  EXPECT_EQ(px(m1, 0, 0), test_pixel(0, 0, 21));
  // Disposing of the copy shows whether it shared pixels with the source, which must still match
  // its seed afterwards.
  dispose_floater_record(c);
  EXPECT_EQ(check(&m1->pixel_grid, 25, 25, 21), "");
}

TEST_F(SelectionState, DuplicateInsertsAboveTheSourceWithUndo) {
  PictureRecord* f = add_floater(&doc->floaters, Rect{10, 10, 40, 40}, 3);
  // A second floater above the source tells "directly above the source" apart from "on top of the
  // list".
  add_floater(&doc->floaters, Rect{0, 0, 5, 5}, 4);
  doc->current_floater = f;
  doc->marked = true;
  doc->selection_rect = f->selection_rect;
  PictureRecord* c = duplicate_current_floater(doc);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(picture_of_link(f->link.next), c);
  EXPECT_EQ(doc->current_floater, f);  // callers make the copy current
  EXPECT_TRUE(undo_available);
  EXPECT_TRUE(doc->changed);
}

TEST_F(SelectionState, CopiesDeeperThanTheWalkAreRefused) {
  // Fifteen nested groups fill the walk; a copy beside the deepest leaf's
  // outermost group still fits, one more level does not.
  PictureRecord* outer = group(&doc->floaters);
  ListHead* list = &outer->floaters;
  // The loop adds kFloaterWalkLevels - 2 groups below outer, so one level is left for the leaf.
  // Afterwards list is the innermost group's own list.
  for (int i = 1; i < kFloaterWalkLevels - 1; ++i) list = &group(list)->floaters;
  PictureRecord* deepest = add_floater(list, Rect{0, 0, 4, 4}, 5);
  doc->current_floater = outer;
  doc->marked = true;
  PictureRecord* c = insert_floater_copy(doc);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(picture_of_link(outer->link.next), c);
  // One group more is past what the walk can follow: refused, nothing added.
  PictureRecord* extra = new_floater_record(0, 0);
  extra->is_group = true;
  // A link can be in one list at a time, so the leaf is taken out before it goes into the extra
  // group, which then takes its old place one level up.
  list_unlink(&deepest->link);
  list_insert_after(extra->floaters.prev, &deepest->link);
  list_insert_after(list->prev, &extra->link);
  const SInt16 count = list_count(&doc->floaters);
  EXPECT_EQ(insert_floater_copy(doc), nullptr);
  // The depth limit holds for the plain copy too, not just for the insertion.
  EXPECT_EQ(copy_floater(outer), nullptr);
  EXPECT_EQ(list_count(&doc->floaters), count);
}

TEST_F(SelectionState, FillThroughMaskReplacesKeepsAndBlends) {
  // With whole false the pixel's mask byte is kept and sets the share of new colour: 0 takes all
  // of it, 255 none, 128 a little under half. With whole true the value's own top byte is written
  // as well, so mask 0 ends as the complete 0x55A0B0C0.
  struct Case {
    UInt32 pixel;
    Boolean whole;
    UInt32 want;
  } cases[] = {
      {0x00112233, false, 0x00A0B0C0},
      {0xFF112233, false, 0xFF112233},
      {0x80112233, false, 0x80000000u | blend_pixels(0x112233, 0x55A0B0C0, UInt16(65535 - 128 * 257))},
      {0x00112233, true, 0x55A0B0C0},
      {0x80112233, true, blend_pixels_with_mask(0x80112233, 0x55A0B0C0, UInt16(65535 - 128 * 257))},
  };
  SInt16 x = 0;
  for (const Case& c : cases) set_px(doc, x++, 0, c.pixel);
  x = 0;
  for (const Case& c : cases) {
    Rect r{0, x, 1, SInt16(x + 1)};
    fill_rect_through_mask(doc, &r, 0x55A0B0C0, c.whole, false);
    EXPECT_EQ(px(doc, x, 0), c.want) << x;
    ++x;
  }
  // x is 5 here, the first pixel after the five filled ones, so it still has the paint from SetUp.
  EXPECT_EQ(px(doc, x, 0), test_pixel(x, 0, 7));  // outside the rectangles
}

TEST_F(SelectionState, RowBlendsTakeTheMaskFromTheChosenRow) {
  UInt32 a[3] = {0x00102030, 0xFF102030, 0x80102030};
  const UInt32 b[3] = {0xFFA0B0C0, 0x00A0B0C0, 0x40A0B0C0};
  // The last argument true takes the mask from the first row. The second row's top bytes are
  // deliberately different, and would change all three results if they were used.
  composite_row_by_mask(a, b, 3, true);
  EXPECT_EQ(a[0], 0x00A0B0C0u);  // a's mask 0: b's colour, a's mask byte
  EXPECT_EQ(a[1], 0xFF102030u);
  EXPECT_EQ(a[2], 0x80000000u | blend_pixels(0x102030, 0xA0B0C0, UInt16(65535 - 128 * 257)));
  UInt32 c[2] = {0x00102030, 0x00102030};
  const UInt32 d[2] = {0x11A0B000, 0x22A0B0FF};
  // Here the second row's low byte decides: 0x00 takes its whole pixel, top byte included, and
  // 0xFF keeps the upper three bytes of the first row. In both results the low byte is the second
  // row's.
  composite_row_by_mask_row(c, d, 2, false);
  EXPECT_EQ(c[0], 0x11A0B000u);
  EXPECT_EQ(c[1], 0x001020FFu);
}

TEST_F(SelectionState, ApplyThroughMaskConfinesAnEffectToTheMask) {
  set_px(doc, 0, 0, 0x00010203);
  set_px(doc, 1, 0, 0xFF010203);
  Rect r{0, 0, 1, 2};
  // The old pixels must be saved before the effect writes, because apply_through_mask takes them
  // from the undo.
  ASSERT_TRUE(save_rect_for_undo(doc, &r));
  set_px(doc, 0, 0, 0x00A0A0A0);  // the "effect" wrote new colours
  set_px(doc, 1, 0, 0xFFA0A0A0);
  // Where the mask is 0 the effect stays; where it is 255 the saved pixel comes back.
  apply_through_mask(doc, &r);
  EXPECT_EQ(px(doc, 0, 0), 0x00A0A0A0u);
  EXPECT_EQ(px(doc, 1, 0), 0xFF010203u);
}

TEST_F(SelectionState, CompositesStayInsideTheFloatersOwnPixelsAndThePicture) {
  // Bounds larger than the pixels (a damaged file) and a floater off the picture.
  PictureRecord* f = add_floater(&doc->floaters, Rect{20, 30, 30, 40}, 9);
  // The rectangle now claims 50 by 40 pixels, but the floater's grid still holds 10 by 10, so only
  // columns 30 to 39 and rows 20 to 29 may change.
  f->selection_rect = Rect{20, 30, 60, 80};
  PictureRecord* away = add_floater(&doc->floaters, Rect{-50, -50, -10, -10}, 10);
  (void)away;
  const auto before = snapshot(doc);
  drop_every_floater(doc);
  for (SInt32 y = 0; y < 150; ++y)
    for (SInt32 x = 0; x < 200; ++x) {
      const UInt32 was = before[size_t(y) * 200 + x];
      const bool covered = x >= 30 && x < 40 && y >= 20 && y < 30;
      const UInt32 want = covered ? (was & 0xFF000000u) | (test_pixel(x - 30, y - 20, 9) & 0x00FFFFFFu) : was;
      ASSERT_EQ(px(doc, x, y), want) << x << "," << y;
    }
}

// The session bytes one call appends while a recording runs.
std::vector<UInt8> recorded(const std::function<void()>& call) {
  EXPECT_TRUE(new_session_chunk());
  session_recording = true;
  call();
  session_recording = false;
  // The bytes are copied out before the chunk is dropped; write_offset tells how many were
  // written.
  std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*session_recorder.chunk),
                           reinterpret_cast<UInt8*>(*session_recorder.chunk) + session_recorder.write_offset);
  drop_session_chunk();
  return bytes;
}

TEST_F(SelectionState, EachOperationAppendsItsOwnRecordOnly) {
  // The records carry the selection rectangle: taken with it in place.
  select_rect(Rect{10, 10, 40, 40});
  const auto float_record = recorded([] { record_float_selection(true, false); });
  // drop_floater is expected to leave two records, the drop and then the deletion of the floater,
  // in this order.
  const auto drop_record = recorded([] {
    record_drop_floating_selection(1);
    record_delete_floating_selection();
  });
  ASSERT_FALSE(float_record.empty());
  // The float's undo, fill and name record nothing of their own.
  EXPECT_EQ(recorded([&] { ASSERT_TRUE(float_selection(doc, true, false)); }), float_record);
  EXPECT_TRUE(session_recording == false);
  EXPECT_EQ(recorded([&] { drop_floater(doc); }), drop_record);
  // The Drop command records itself after the drop: the drop adds nothing.
  select_rect(Rect{10, 10, 40, 40});
  ASSERT_TRUE(float_selection(doc, true, false));
  EXPECT_TRUE(recorded([&] { drop_current_floater(doc); }).empty());
  // Drop All too: its palette button records it.
  add_floater(&doc->floaters, Rect{0, 0, 5, 5}, 1);
  add_floater(&doc->floaters, Rect{5, 5, 9, 9}, 2);
  EXPECT_TRUE(recorded([&] { drop_every_floater(doc); }).empty());
  EXPECT_TRUE(list_is_empty(&doc->floaters));
  // A refused float records nothing; deselecting records even without a selection.
  select_rect(Rect{300, 300, 310, 310});
  EXPECT_TRUE(recorded([&] { EXPECT_FALSE(float_selection(doc, true, false)); }).empty());
  doc->marked = false;
  EXPECT_EQ(recorded([&] { deselect_picture(doc); }), recorded([] { record_deselect(); }));
}

}  // namespace
