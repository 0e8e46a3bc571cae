// Stacking, grouping and the attribute setters of floaters.
#include "picture/floater_arrangement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "picture/floater_attributes.h"
#include "picture/floater_palette.h"
#include "picture/floater_record_groups.h"
#include "picture/floater_rows.h"
#include "picture/selection_state.h"
#include "platform/base/log.h"
#include "platform/resources/resources.h"
#include "selection/model/outline.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

// Stacks named floaters in a fresh picture, makes one arrangement or attribute call, and reads the
// outcome back from the lists and record fields. A list runs from bottom to top, so order() turns
// a stacking result into a string such as "B C A D". Calls that take no floater, such as
// group_selected_floaters, work from the current floater and the marks, so make_current or a
// direct write to marked has to come before them.
class Arrangement : public ProgramPoolTest<> {
 protected:
  void SetUp() override {
    make_pool(40);
    doc = open_picture(100, 200);
    ASSERT_NE(doc, nullptr);
  }

  // The names of a list's floaters, bottom first.
  static std::string order(ListHead* head) {
    std::string s;
    // The list is circular and its head holds no record, so the walk ends when it comes back to
    // the head; an empty list gives an empty string.
    for (ListHead* l = head->next; l != head; l = l->next) {
      const PictureRecord* f = picture_of_link(l);
      if (!s.empty()) s += ' ';
      s += std::string(reinterpret_cast<const char*>(f->picture_name + 1), f->picture_name[0]);
    }
    return s;
  }
  // The new record lands on top, so adding A, B and C in turn stacks them in that order from the
  // bottom. The 1 is the pixel seed that test_pixel needs later to predict the colours.
  PictureRecord* named(ListHead* list, const char* name, Rect at) {
    PictureRecord* f = add_floater(list, at, 1);
    f->picture_name[0] = UInt8(std::strlen(name));
    std::memcpy(f->picture_name + 1, name, f->picture_name[0]);
    return f;
  }
  PictureRecord* named_group(ListHead* list, const char* name) {
    PictureRecord* g = new_floater_record(0, 0);
    g->is_group = true;
    // A name is stored as a length byte followed by its characters, which is why order() passes
    // the length and looks for no terminator.
    g->picture_name[0] = UInt8(std::strlen(name));
    std::memcpy(g->picture_name + 1, name, g->picture_name[0]);
    // The head's prev is the topmost record, so inserting after it puts the group on top. Its
    // bounds are not computed here.
    list_insert_after(list->prev, &g->link);
    return g;
  }
  // Sets by hand what choosing a floater sets: the picture names it as current and is marked, and
  // the floater's own mark makes it one of the selected rows.
  void make_current(PictureRecord* f) {
    doc->current_floater = f;
    doc->floater_selected = true;
    doc->marked = true;
    f->marked = true;
  }

  PictureRecord* doc = nullptr;
};

// A at the bottom; B touches A's right edge and overlaps C; C overlaps A; D lies apart.
TEST_F(Arrangement, ForwardAndBackwardPassTheFirstFloaterTheyOverlap) {
  // Rect runs top, left, bottom, right. A ends at column 30 where B starts, so they only touch; C
  // spans rows and columns 20 to 40 and overlaps both.
  struct Case {
    const char* moved;
    bool forward;
    const char* result;
  } cases[] = {
      {"A", true, "B C A D"},   // B only touches: skipped; C overlaps
      {"C", true, "A B D C"},   // nothing above overlaps: to the end
      {"C", false, "A C B D"},  // B overlaps: just before B
      {"B", false, "B A C D"},  // nothing below overlaps: to the start
      {"D", false, "D A B C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.moved) + (c.forward ? " forward" : " backward"));
    PictureRecord* a = named(&doc->floaters, "A", Rect{10, 10, 30, 30});
    PictureRecord* b = named(&doc->floaters, "B", Rect{10, 30, 30, 50});
    PictureRecord* cc = named(&doc->floaters, "C", Rect{20, 20, 40, 40});
    PictureRecord* d = named(&doc->floaters, "D", Rect{60, 100, 70, 110});
    PictureRecord* moved = c.moved[0] == 'A' ? a : c.moved[0] == 'B' ? b : c.moved[0] == 'C' ? cc : d;
    if (c.forward)
      bring_floater_forward(moved);
    else
      send_floater_backward(moved);
    EXPECT_EQ(order(&doc->floaters), c.result);
    // Each case builds its own four floaters, so the stack must be empty again or order() would
    // list leftovers. Unlinking before disposal, and rereading the head each time, keeps the loop
    // off a released link.
    while (!list_is_empty(&doc->floaters)) {
      PictureRecord* f = picture_of_link(doc->floaters.next);
      list_unlink(&f->link);
      dispose_floater_record(f);
    }
  }
}

TEST_F(Arrangement, TouchingEdgesDoNotOverlap) {
  PictureRecord* a = named(&doc->floaters, "A", Rect{10, 10, 30, 30});
  PictureRecord* below = named(&doc->floaters, "B", Rect{30, 10, 50, 30});
  // Bottom and right edges are exclusive: C shares just the pixel at row 29, column 29 with A, and
  // just the one at row 30, column 29 with B.
  PictureRecord* inside = named(&doc->floaters, "C", Rect{29, 29, 31, 31});
  EXPECT_FALSE(floaters_overlap(a, below));
  EXPECT_TRUE(floaters_overlap(a, inside));
  EXPECT_TRUE(floaters_overlap(inside, below));
}

TEST_F(Arrangement, ToFrontTakesAMemberOutOfItsGroupAndTheGroupShrinks) {
  named(&doc->floaters, "A", Rect{0, 0, 10, 10});
  PictureRecord* g = named_group(&doc->floaters, "G");
  named(&g->floaters, "M1", Rect{10, 10, 20, 20});
  PictureRecord* m2 = named(&g->floaters, "M2", Rect{50, 60, 70, 90});
  named(&doc->floaters, "Z", Rect{0, 0, 5, 5});
  // Adding members straight to the list does not update the group, so its bounds are computed
  // here: columns 10 to 90, from M1's left to M2's right.
  compute_group_bounds(g);
  ASSERT_EQ(g->selection_rect.right, 90);
  bring_floater_to_front(m2);
  EXPECT_EQ(order(&doc->floaters), "A G Z M2");
  EXPECT_EQ(order(&g->floaters), "M1");
  // With M2 gone the bounds must be those of M1 alone, so bottom falls from 70 to 20 and right
  // from 90 to 20.
  EXPECT_EQ(g->selection_rect.bottom, 20);
  EXPECT_EQ(g->selection_rect.right, 20);
  send_floater_to_back(m2);
  EXPECT_EQ(order(&doc->floaters), "M2 A G Z");
}

TEST_F(Arrangement, GroupTakesThePlaceOfTheTopmostSelectedRowAndKeepsTheOrder) {
  named(&doc->floaters, "A", Rect{0, 0, 10, 10});
  PictureRecord* b = named(&doc->floaters, "B", Rect{5, 5, 20, 30});
  named(&doc->floaters, "C", Rect{0, 0, 10, 10});
  PictureRecord* d = named(&doc->floaters, "D", Rect{40, 50, 60, 70});
  named(&doc->floaters, "E", Rect{0, 0, 10, 10});
  make_current(d);
  b->marked = true;
  // Read before grouping, because the new group is named after the current count and the counter
  // then moves on by one.
  const SInt16 counter = floater_name_counter;
  group_selected_floaters();
  PictureRecord* g = doc->current_floater;
  ASSERT_NE(g, d);
  ASSERT_TRUE(g->is_group);
  EXPECT_EQ(order(&doc->floaters), "A C Group " + std::to_string(counter) + " E");
  EXPECT_EQ(order(&g->floaters), "B D");
  EXPECT_EQ(floater_name_counter, counter + 1);
  EXPECT_TRUE(g->group_open && g->marked && !b->marked && !d->marked);
  EXPECT_EQ(g->floater_opacity, 0xFFFF);  // the palette shows a new group at 100 %
  // The group's rectangle is the union of B (5, 5, 20, 30) and D (40, 50, 60, 70), which gives 5,
  // 5, 60, 70.
  EXPECT_EQ(g->selection_rect.top, 5);
  EXPECT_EQ(g->selection_rect.left, 5);
  EXPECT_EQ(g->selection_rect.bottom, 60);
  EXPECT_EQ(g->selection_rect.right, 70);
  EXPECT_TRUE(doc->marked && doc->floater_selected);

  // Rows: topmost first, the open group's members one level deeper.
  std::vector<PictureRecord*> rows = floater_list_rows(doc);
  // Six rows from the top: E, the group, D, B, C, A. Members count only because the new group is
  // open.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1], g);
  EXPECT_EQ(rows[2], d);
  EXPECT_EQ(rows[3], b);
  EXPECT_EQ(d->depth, 2);
  EXPECT_EQ(g->depth, 1);

  ungroup_floater();
  // The members take the group's place in their own order, so B does not go back to its old
  // position between A and C.
  EXPECT_EQ(order(&doc->floaters), "A C B D E");
  EXPECT_EQ(doc->current_floater, nullptr);
  EXPECT_FALSE(b->marked || d->marked);
}

TEST_F(Arrangement, GroupingWithoutASelectedRowOrUngroupingALeafDoesNothing) {
  PictureRecord* a = named(&doc->floaters, "A", Rect{0, 0, 10, 10});
  group_selected_floaters();  // no current floater
  make_current(a);
  // make_current also marks the floater; clearing that again leaves a current floater with no
  // selected row, which is a separate reason to do nothing.
  a->marked = false;
  group_selected_floaters();  // no marked row
  ungroup_floater();          // not a group
  EXPECT_EQ(order(&doc->floaters), "A");
  EXPECT_EQ(doc->current_floater, a);
}

TEST_F(Arrangement, MaskingChoicesGoBothWaysWithTheBackgroundComplement) {
  PictureRecord* f = named(&doc->floaters, "F", Rect{0, 0, 10, 10});
  struct Case {
    SInt16 choice;
    // In each row the two on/off flags agree, while mask_limit_outside is the opposite of
    // is_mask_inverted. The readers must turn those flags back into the same choice.
    bool masked, inverted, on, sense_byte;
  } cases[] = {{1, false, false, false, true}, {2, true, true, true, false}, {3, true, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ASSERT_TRUE(set_floater_item_masking(f, c.choice));
    ASSERT_TRUE(set_floater_background_masking(f, c.choice));
    EXPECT_EQ(f->is_masked, c.masked);
    EXPECT_EQ(f->is_mask_inverted, c.inverted);
    EXPECT_EQ(f->mask_limit_on, c.on);
    EXPECT_EQ(f->mask_limit_outside, c.sense_byte);
    EXPECT_EQ(item_masking_choice(f), c.choice);
    EXPECT_EQ(background_masking_choice(f), c.choice);
    EXPECT_EQ(floater_palette_item_masking, c.choice);
  }
}

TEST_F(Arrangement, SettersRefusePlaybackValuesOutOfRange) {
  PictureRecord* f = named(&doc->floaters, "F", Rect{0, 0, 10, 10});
  make_current(f);
  // An odd starting value shows that a refused call wrote nothing, not even a clamped value.
  f->floater_opacity = 0x1234;
  EXPECT_FALSE(set_floater_item_masking(f, 0));
  EXPECT_FALSE(set_floater_item_masking(f, 4));
  EXPECT_FALSE(set_floater_background_masking(f, -1));
  EXPECT_FALSE(set_floater_opacity(f, -1));
  EXPECT_FALSE(set_floater_opacity(f, 0x10001));
  EXPECT_FALSE(set_floater_feather(f, -0x10000));
  const UInt8 name[] = {3, 'N', 'e', 'w'};
  EXPECT_FALSE(set_floater_name_and_options(name, 0, 0, 6));
  EXPECT_FALSE(set_floater_name_and_options(name, 0, 0, -1));
  // The floater is 10 rows tall, so a top of 32000 would put its bottom at 32010. The valid name
  // must not be stored either.
  EXPECT_FALSE(set_floater_name_and_options(name, 32000, 0, 0));  // bottom past the limit
  EXPECT_EQ(f->floater_opacity, 0x1234);
  EXPECT_EQ(f->picture_name[1], 'F');
  EXPECT_EQ(f->selection_rect.top, 0);

  // 0x10000 is the highest value accepted, but it is stored as 0xFFFF; 0x8000 is stored unchanged.
  EXPECT_TRUE(set_floater_opacity(f, 0x10000));
  EXPECT_EQ(f->floater_opacity, 0xFFFF);
  EXPECT_TRUE(set_floater_opacity(f, 0x8000));
  EXPECT_EQ(f->floater_opacity, 0x8000);
  EXPECT_EQ(floater_palette_opacity, 0x8000);
  EXPECT_TRUE(set_floater_name_and_options(name, 5, -3, 2));
  EXPECT_EQ(f->picture_name[0], 3);
  EXPECT_EQ(f->selection_rect.top, 5);
  EXPECT_EQ(f->selection_rect.left, -3);
  EXPECT_EQ(f->composite_method, 2);
  // The picture's selection follows the moved floater: top 5 plus 10 rows gives bottom 15.
  EXPECT_EQ(doc->selection_rect.bottom, 15);
}

TEST_F(Arrangement, FeatherAboveTheLimitShowsAlert127AndUsesTheLimit) {
  PictureRecord* f = named(&doc->floaters, "F", Rect{0, 0, 10, 10});
  // Feather values are 16.16 fixed point, so this limit is 5.0 pixels and the 9 << 16 below asks
  // for 9.0.
  f->feather_limit = 5 << 16;
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(set_floater_feather(f, 9 << 16));
  EXPECT_TRUE(vx_log_contains("answer", "alert 127"));
  EXPECT_TRUE(vx_log_contains("answer", "at most   5.0 pixels"));
  EXPECT_EQ(f->feather_radius_fixed, 5 << 16);
  EXPECT_EQ(floater_palette_feather, 5 << 16);
  EXPECT_TRUE(f->is_feathered);
  // Without clearing the log, the alert from the first call would still be found after the second.
  vx_log_clear();
  ASSERT_TRUE(set_floater_feather(f, 0));
  EXPECT_FALSE(vx_log_contains("answer", "alert 127"));
  EXPECT_FALSE(f->is_feathered);
}

TEST_F(Arrangement, RestoreFrisketWithoutOutlinesMakesTheWholeMaskTransparent) {
  PictureRecord* f = named(&doc->floaters, "F", Rect{0, 0, 10, 12});
  f->mask_made_otherwise = true;
  restore_floater_frisket(f);
  for (SInt32 y = 0; y < 10; ++y)
    for (SInt32 x = 0; x < 12; ++x) ASSERT_EQ(px(f, x, y) >> 24, 0xFFu) << x << "," << y;
  // Only the top byte, the mask, changes; the 24 colour bits keep their painted value.
  EXPECT_EQ(px(f, 3, 4) & 0x00FFFFFFu, test_pixel(3, 4, 1) & 0x00FFFFFFu);
  EXPECT_TRUE(f->mask_from_outlines);
  EXPECT_FALSE(f->mask_made_otherwise);
}

TEST_F(Arrangement, OffsetMovesTheWholeTree) {
  PictureRecord* g = named_group(&doc->floaters, "G");
  PictureRecord* m = named(&g->floaters, "M", Rect{10, 10, 20, 20});
  // The group gets its member's rectangle by hand, so one offset can be checked on both: 7 across
  // takes left from 10 to 17, and -3 down takes top from 10 to 7.
  g->selection_rect = m->selection_rect;
  offset_floater_tree(g, 7, -3);
  EXPECT_EQ(g->selection_rect.left, 17);
  EXPECT_EQ(m->selection_rect.top, 7);
  EXPECT_EQ(m->selection_rect.right, 27);
  m->marked = g->marked = true;
  // The group's own mark is cleared too, not just those of its members.
  unmark_group_members(doc);
  EXPECT_FALSE(m->marked || g->marked);
}

}  // namespace
