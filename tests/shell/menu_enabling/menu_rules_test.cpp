// The menu rules: every item's enabled and checked state for a given
// program state, read back from the menus the program's resource file
// holds; the Undo item's texts; menus disabled whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/undo_level.h"
#include "shell/menu_enabling.h"
#include "shell/menu_state.h"
#include "tests/shell/menu_enabling/menu_fixture.h"

namespace {

// Feeds hand-built MenuState values to apply_menu_rules and reads the enabled state and check
// marks back from the loaded menus, so the rules run without a window or an open document. The
// state builders stack flags on one another, and the table test adds the flags of its own cases.
// Menus and checked_scale_item keep what the last call left, so a test applies a contrasting state
// first when it must prove a change. UndoItem goes another way: it sets the undo, clipboard and
// current picture globals, calls update_undo_item, and clears the globals at the end.
class MenuRules : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_screen();
    load_program_menus();
    checked_scale_item = 0;
    // Two plug-in filter groups after the effect items.
    static const unsigned char kGroups[] = "\x0fGroup A;Group B";
    // The semicolon makes this two items, which is the number the cases give in
    // filter_category_items. The menus have to be loaded first, since the groups go behind the
    // items from the resource file.
    AppendMenu(effects_menu, kGroups);
  }
  void TearDown() override { unload_program_menus(); }

  // The other fields keep their defaults, so a case shows just what it changes. The case without a
  // floating-point unit, for one, has to turn has_fpu off by hand.
  static MenuState with_document() {
    MenuState s;
    s.document = true;
    return s;
  }
  // can_deselect is a flag of its own and does not follow from selection, so it is set here too;
  // one case below sets it alone.
  static MenuState rect_selection() {
    MenuState s = with_document();
    s.selection = s.rectangular = s.can_deselect = true;
    return s;
  }
  // A floater also counts as a rectangular selection. The rules therefore have to look at floater
  // to turn off items that a plain rectangle allows, such as item 14 of menu 99.
  static MenuState floater_selection() {
    MenuState s = with_document();
    s.selection = s.rectangular = s.floater = s.can_deselect = true;
    return s;
  }
  // The floater flag stays set, so group has to win where the two differ: item 8 of menu 99 is on
  // for a floater and off for a group.
  static MenuState group_selection() {
    MenuState s = floater_selection();
    s.group = true;
    return s;
  }
};

// One expected item: menu is the menu's id and item its number counted from 1. For checked, 1 asks
// for a mark and 0 for none.
struct Expect {
  SInt16 menu;
  SInt16 item;
  bool enabled;
  int checked;  // -1: not looked at
};

// A named program state with the items it decides. The list may be partial; an item left out is
// not looked at.
struct Case {
  const char* name;
  // A function and not a value, because the loop builds the state twice, once to invert it and
  // once to apply it.
  std::function<MenuState()> state;
  std::vector<Expect> items;
};

// To add a rule, add a case with the flags that turn it on and, where it has a second condition,
// another case that lacks only that one. The pairs below for revert, tracing and recorded strokes
// work this way.
TEST_F(MenuRules, EveryRuleReadBackFromTheMenus) {
  const auto none = [] { return MenuState{}; };
  const std::vector<Case> cases = {
      {"no document: picture items off, the application's items on",
       none,
       {{20, 1, true, -1}, {20, 2, true, -1}, {20, 22, true, -1}, {99, 17, true, -1},
        {20, 3, false, -1}, {20, 4, false, -1}, {20, 6, false, -1}, {20, 7, false, -1}, {20, 8, false, -1},
        {20, 11, false, -1}, {20, 16, false, -1}, {20, 20, false, -1},
        {99, 4, false, -1}, {99, 5, false, -1}, {99, 6, false, -1}, {99, 8, false, -1}, {99, 10, false, -1},
        {99, 11, false, -1}, {99, 13, false, -1}, {99, 14, false, -1}, {99, 15, false, -1},
        {10, 4, false, -1}, {10, 5, false, -1}, {11, 1, false, -1}, {12, 5, false, -1}, {13, 5, false, -1},
        {14, 4, false, -1}, {15, 1, false, -1}, {15, 6, false, -1}, {16, 1, false, -1},
        {93, 6, false, -1}, {93, 7, false, 0}, {93, 9, false, 0}, {93, 12, false, 0},
        {93, 14, false, -1}, {93, 16, false, -1}, {93, 20, false, -1}, {93, 22, false, -1},
        {9, 4, false, -1}, {9, 5, false, -1}, {9, 6, false, -1}, {9, 7, false, -1},
        {20, 10, false, -1}, {20, 13, false, -1}, {20, 14, false, -1}, {16, 3, false, -1}}},
      {"no document: Acquire, TWAIN and Delete Variant follow their own state",
       [] {
         MenuState s;
         // These flags belong to the program and not to a document, so their items come on while
         // document stays false.
         s.acquire_plugins = s.twain_found = s.variants = true;
         return s;
       },
       {{20, 10, true, -1}, {20, 13, true, -1}, {20, 14, true, -1}, {16, 3, true, -1}}},
      {"a document with nothing selected, filter groups without filter plug-ins",
       [] {
         MenuState s = with_document();
         // The groups exist, yet items 11 and 12 of menu 10 stay off, because filter_plugins is
         // false. The export and filter case has the same count with the flag set and expects both
         // on.
         s.filter_category_items = 2;
         return s;
       },
       {{20, 3, true, -1}, {20, 4, true, -1}, {20, 7, true, -1}, {20, 16, true, -1}, {20, 20, true, -1},
        {20, 6, false, -1}, {20, 8, false, -1}, {20, 11, false, -1},
        {99, 4, false, -1}, {99, 5, false, -1}, {99, 8, false, -1}, {99, 11, false, -1},
        {99, 10, true, -1}, {99, 13, false, -1}, {99, 14, true, -1}, {99, 15, true, -1},
        {10, 4, true, -1}, {11, 6, true, -1}, {12, 1, true, -1}, {13, 1, true, -1}, {14, 4, true, -1},
        {15, 1, true, -1}, {15, 2, true, -1}, {15, 6, true, -1}, {16, 1, true, -1},
        {10, 11, false, -1}, {10, 12, false, -1},
        {93, 6, false, -1}, {93, 7, true, 0}, {93, 9, false, 0}, {93, 12, true, 0}, {93, 14, false, -1},
        {93, 16, true, -1}, {93, 20, true, -1}, {93, 22, true, -1},
        {9, 4, true, -1}, {9, 5, false, -1}, {9, 6, false, -1}, {9, 7, false, -1}, {9, 9, true, -1},
        {9, 11, false, -1}}},
      {"a changed document with a file can be saved and reverted",
       [] {
         MenuState s = with_document();
         // Item 8 needs both flags. The next case drops has_file and loses item 8 while item 6
         // stays on.
         s.changed = s.has_file = true;
         return s;
       },
       {{20, 6, true, -1}, {20, 8, true, -1}}},
      {"a changed untitled document can be saved, not reverted",
       [] {
         MenuState s = with_document();
         s.changed = true;
         return s;
       },
       {{20, 6, true, -1}, {20, 8, false, -1}}},
      {"export and filter plug-ins",
       [] {
         MenuState s = with_document();
         s.export_plugins = s.filter_plugins = true;
         s.filter_category_items = 2;
         return s;
       },
       {{20, 11, true, -1}, {10, 11, true, -1}, {10, 12, true, -1}}},
      {"a rectangle selection",
       rect_selection,
       {{99, 4, true, -1}, {99, 5, true, -1}, {99, 8, true, -1}, {99, 11, true, -1}, {99, 13, false, -1},
        {99, 14, true, -1}, {15, 2, true, -1}, {93, 14, true, -1}, {10, 4, true, -1}}},
      {"a floater: Drop on, colour range and the point-table clone off",
       floater_selection,
       {{99, 13, true, -1}, {99, 14, false, -1}, {15, 2, false, -1}, {15, 1, true, -1}, {15, 3, true, -1},
        {99, 8, true, -1}, {99, 15, true, -1}, {93, 14, false, -1}}},
      {"a group: effects and Clear off, Cut and Copy on",
       [] {
         MenuState s = group_selection();
         // The same filter flags turn items 11 and 12 on for a plain document. Here item 11 has to
         // stay off, so the group outranks them.
         s.filter_plugins = true;
         s.filter_category_items = 2;
         return s;
       },
       {{99, 4, true, -1}, {99, 5, true, -1}, {99, 8, false, -1}, {99, 15, false, -1}, {99, 13, true, -1},
        {10, 4, false, -1}, {10, 1, false, -1}, {10, 11, false, -1}, {11, 1, false, -1}, {12, 5, false, -1},
        {13, 5, false, -1}, {14, 4, false, -1}, {15, 1, false, -1}, {15, 6, false, -1}}},
      {"Select None with selected outlines and no selection (outline adjuster)",
       [] {
         MenuState s = with_document();
         // Item 11 follows can_deselect alone, while item 4 needs a real selection and stays off.
         s.can_deselect = true;
         return s;
       },
       {{99, 11, true, -1}, {99, 4, false, -1}}},
      {"no wet layer: Wet Paint on to turn one on, unchecked",
       with_document,
       {{93, 7, true, 0}, {93, 6, false, -1}}},
      {"a wet layer not painted yet",
       [] {
         MenuState s = with_document();
         // The check follows wet_layer_on, but item 6 waits for wet_layer_painted, which the next
         // case adds.
         s.wet_layer_on = true;
         return s;
       },
       {{93, 7, true, 1}, {93, 6, false, -1}}},
      {"a painted wet layer",
       [] {
         MenuState s = with_document();
         s.wet_layer_on = s.wet_layer_painted = true;
         return s;
       },
       {{93, 7, true, 1}, {93, 6, true, -1}}},
      {"tracing paper over a clone source of the same size",
       [] {
         MenuState s = with_document();
         s.tracing_possible = s.tracing_on = true;
         return s;
       },
       {{93, 9, true, 1}}},
      {"tracing possible but off",
       [] {
         MenuState s = with_document();
         s.tracing_possible = true;
         return s;
       },
       {{93, 9, true, 0}}},
      {"tracing on without a usable source",
       [] {
         MenuState s = with_document();
         // The check needs tracing_on and tracing_possible together. With tracing_on alone the
         // item is off and must not keep a mark.
         s.tracing_on = true;
         return s;
       },
       {{93, 9, false, 0}}},
      {"annotations shown",
       [] {
         MenuState s = with_document();
         s.show_annotations = true;
         return s;
       },
       {{93, 12, true, 1}}},
      {"a recorded stroke and a selection",
       [] {
         MenuState s = rect_selection();
         // Item 7 needs the stroke and the selection. The next case has no selection and keeps
         // item 5 but loses item 7.
         s.stroke_recorded = true;
         return s;
       },
       {{9, 4, true, -1}, {9, 5, true, -1}, {9, 7, true, -1}, {9, 6, false, -1}}},
      {"a recorded stroke without a selection",
       [] {
         MenuState s = with_document();
         s.stroke_recorded = true;
         return s;
       },
       {{9, 5, true, -1}, {9, 7, false, -1}}},
      {"a stroke about to be recorded",
       [] {
         MenuState s = rect_selection();
         // The stroke and the selection would turn items 5 and 7 on, so their being off shows that
         // stroke_mode_pending comes first.
         s.stroke_recorded = s.stroke_mode_pending = true;
         return s;
       },
       {{9, 4, false, -1}, {9, 5, false, -1}, {9, 7, false, -1}}},
      {"stroke playback mode",
       [] {
         MenuState s = with_document();
         // The playback mode turns item 6 on and item 5 off, although a stroke is recorded.
         s.stroke_recorded = s.stroke_source_mode = true;
         return s;
       },
       {{9, 6, true, -1}, {9, 5, false, -1}, {9, 4, true, -1}}},
      {"a session recording",
       [] {
         MenuState s = with_document();
         // Recording swaps the pair: item 9 is on and item 11 off for a document that is not being
         // recorded.
         s.session_recording = true;
         return s;
       },
       {{9, 9, false, -1}, {9, 11, true, -1}}},
      {"no floating-point unit: lighting and blobs off",
       [] {
         MenuState s = with_document();
         // Items 13,2 and 15,3 are the neighbours of the two that go off; they show that the rule
         // does not take the whole menu.
         s.has_fpu = false;
         return s;
       },
       {{13, 3, false, -1}, {15, 4, false, -1}, {13, 2, true, -1}, {15, 3, true, -1}}},
      {"the frisket can become the selection",
       [] {
         MenuState s = with_document();
         s.frisket_can_be_selection = true;
         return s;
       },
       {{99, 12, true, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the opposite state first, so a rule that leaves an item alone shows.
    MenuState opposite = c.state();
    // Flipping document is enough to move most items. For the case without a document, the first
    // call turns Close on and the second has to turn it off; a rule that only ever enables would
    // fail there.
    opposite.document = !opposite.document;
    apply_menu_rules(opposite);
    apply_menu_rules(c.state());
    for (const Expect& e : c.items) {
      const ItemState got = read_item(e.menu, e.item);
      EXPECT_EQ(got.enabled, e.enabled) << "menu " << e.menu << " item " << e.item << " (" << got.text << ")";
      // Items with -1 are skipped here, so their mark may be anything.
      if (e.checked >= 0) {
        EXPECT_EQ(got.checked, e.checked == 1) << "check of menu " << e.menu << " item " << e.item;
      }
    }
  }
}

TEST_F(MenuRules, TheScaleCheckFollowsTheZoomLevelAndOnlyOneItemIsChecked) {
  // Collects the whole list of marks and not just the expected one, so an old mark that was left
  // behind shows up as a second entry.
  auto checked_items = [] {
    std::vector<SInt16> out;
    // Levels run from -8 to 8, and the level plus 9 gives items 1 to 17.
    for (SInt16 i = 1; i <= 17; ++i)
      if (read_item(7, i).checked) out.push_back(i);
    return out;
  };
  MenuState s = with_document();
  // The repeated 8 checks that applying the same level again keeps the mark on item 17 and does
  // not toggle it off. The step to -3 then has to clear item 17 and mark item 6.
  for (SInt16 level : {0, 2, -8, 8, 8, -3}) {
    s.zoom_level = level;
    apply_menu_rules(s);
    EXPECT_EQ(checked_items(), std::vector<SInt16>{SInt16(level + 9)}) << level;
    EXPECT_EQ(checked_scale_item, level + 9);
  }
  // Without a document there is no scale, so the mark goes and the remembered item number returns
  // to 0.
  apply_menu_rules(MenuState{});
  EXPECT_TRUE(checked_items().empty());
  EXPECT_EQ(checked_scale_item, 0);
}

TEST_F(MenuRules, NothingChangesWhileASessionPlaysOrTheColourRangeDialogRuns) {
  // Applied once is enough, since neither pass of the loop may change the menus.
  apply_menu_rules(rect_selection());
  for (int which = 0; which < 2; ++which) {
    MenuState s;  // no document: would turn Close and Cut off
    (which ? s.colour_range_running : s.playback_running) = true;
    apply_menu_rules(s);
    EXPECT_TRUE(read_item(20, 4).enabled) << which;
    EXPECT_TRUE(read_item(99, 4).enabled) << which;
  }
}

// Turning a menu off whole makes its items read as disabled whatever their own state, so items
// such as 94,1 are looked at too. The rules then have to turn the menus back on as well as the
// items.
TEST_F(MenuRules, DisableAllTurnsTheMainMenusOffWholeAndTheRulesBringThemBack) {
  apply_menu_rules(rect_selection());
  disable_all_menus();
  for (Expect e : std::vector<Expect>{{1, 1, false, -1}, {20, 1, false, -1}, {99, 17, false, -1},
                                      {10, 4, false, -1}, {93, 16, false, -1}, {94, 1, false, -1},
                                      {9, 1, false, -1}})
    EXPECT_FALSE(read_item(e.menu, e.item).enabled) << e.menu;
  apply_menu_rules(rect_selection());
  for (SInt16 menu : {1, 20, 99, 93, 94, 9}) EXPECT_TRUE(read_item(menu, 1).enabled) << menu;
  EXPECT_TRUE(read_item(10, 4).enabled);
}

// The undo and clipboard globals point at records, so the fixture owns two of them and no document
// has to be opened.
class UndoItem : public MenuRules {
 protected:
  void SetUp() override {
    MenuRules::SetUp();
    saved_current_ = current_picture;
    // 40 by 30 is the size that the undo rows compare with undo_floater_width and
    // undo_floater_height.
    target_ = PictureRecord{};
    target_.width = 40;
    target_.height = 30;
    clip_ = PictureRecord{};
  }
  void TearDown() override {
    // The pointers are reset while target_ and clip_ still exist; left alone, they would point
    // into a destroyed fixture for the next test.
    undo_available = undo_is_redo = undo_of_floater = undo_floater_painted = false;
    undo_target = nullptr;
    clipboard_floater = nullptr;
    current_picture = saved_current_;
    MenuRules::TearDown();
  }
  PictureRecord* saved_current_ = nullptr;
  PictureRecord target_{};
  PictureRecord clip_{};
};

// Fade goes off in one situation: the level belongs to a floater, the floater was not painted, and
// its size differs from the saved one. Saved 41 by 30 against 40 by 30 gives Undo on and Fade off;
// with painted set, or with a picture level, the same sizes leave Fade on.
TEST_F(UndoItem, TextsAndFadeFollowTheUndoLevel) {
  // In the text column, \xD5 is the curly apostrophe of the Mac Roman character set, the byte the
  // menu item holds.
  struct Row {
    const char* name;
    bool available, redo, of_floater, painted;
    SInt16 saved_w, saved_h;
    const char* text;
    bool undo_on, fade_on;
  } rows[] = {
      {"nothing to undo", false, false, false, false, 40, 30, "Can\xD5t Undo", false, false},
      {"undo", true, false, false, false, 40, 30, "Undo", true, true},
      {"redo", true, true, false, false, 40, 30, "Redo", true, true},
      {"a floater of the saved size", true, false, true, false, 40, 30, "Undo", true, true},
      {"a floater resized since", true, false, true, false, 41, 30, "Undo", true, false},
      {"a floater made taller since", true, false, true, false, 40, 29, "Undo", true, false},
      {"a resized floater painted on", true, false, true, true, 41, 30, "Undo", true, true},
      {"a picture level ignores the floater size", true, false, false, false, 41, 30, "Undo", true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    undo_available = r.available;
    undo_is_redo = r.redo;
    undo_of_floater = r.of_floater;
    undo_floater_painted = r.painted;
    // Set in the first row too, so it is undo_available and not a null target that gives the
    // disabled text.
    undo_target = &target_;
    undo_floater_width = r.saved_w;
    undo_floater_height = r.saved_h;
    update_undo_item();
    const ItemState undo = read_item(99, 1);
    EXPECT_EQ(undo.text, r.text);
    EXPECT_EQ(undo.enabled, r.undo_on);
    EXPECT_EQ(read_item(99, 2).enabled, r.fade_on);
  }
}

// The two items share the need for a clipboard floater and differ in the rest: item 6 also needs a
// current picture, while item 7 does without one but refuses a group.
TEST_F(UndoItem, PasteItemsFollowTheClipboardFloater) {
  struct Row {
    const char* name;
    bool clipboard, group, picture;
    bool paste, paste_new;
  } rows[] = {
      {"empty clipboard", false, false, true, false, false},
      {"a floater, a document", true, false, true, true, true},
      {"a floater, no document", true, false, false, false, true},
      {"a group, a document", true, true, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clip_.is_group = r.group;
    // A null pointer is the empty clipboard.
    clipboard_floater = r.clipboard ? &clip_ : nullptr;
    current_picture = r.picture ? &target_ : nullptr;
    // Despite its name this call also sets the two Paste items, so they need no apply_menu_rules
    // call.
    update_undo_item();
    EXPECT_EQ(read_item(99, 6).enabled, r.paste);
    EXPECT_EQ(read_item(99, 7).enabled, r.paste_new);
  }
}

}  // namespace
