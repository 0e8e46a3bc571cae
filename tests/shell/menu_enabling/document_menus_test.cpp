// The menus with real documents: the Window menu's document list, the
// window title with the view scale, the save question when a changed
// document closes, the wet layer toggle, and the rules fed from the
// program's own state.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "brush/recorded_strokes.h"
#include "fileio/plugin_menus.h"
#include "fileio/twain.h"
#include "picture/canvas_redraw.h"
#include "picture/tile_grid.h"
#include "picture/tile_spans.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/host/answers.h"
#include "platform/quickdraw/regions.h"
#include "session/recording/playback_running.h"
#include "shell/document_close.h"
#include "shell/document_title.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/menu_enabling.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/wet_layer_toggle.h"
#include "shell/window_menu.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"
#include "tests/shell/menu_enabling/menu_fixture.h"

namespace {

// Opens documents in windows on a headless screen and checks that menus, titles and close answers
// agree with the document records and the program's globals. A typical test gets its document from
// open_doc, changes fields of the record or globals such as playback_running, calls
// update_menu_items, rebuild_window_menu or toggle_wet_layer, and reads the menu back with
// read_item. That call has to stand between a change and its check. Alerts and dialogs run inside
// the tested calls, so their answers are queued beforehand with vx_drive_answer, in the order they
// will be used. SaveQuestion and WetLayer only group tests.
class DocumentMenus : public DocumentTest {
 protected:
  void SetUp() override {
    start_headless_screen();
    load_program_menus();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    // load_program_menus sets app_resource_file, so this call can only follow it.
    UseResFile(app_resource_file);
    prepare_documents();
    // Zero stands for no checked scale item. The global outlives a test while the menus are loaded
    // anew, so a number left by the last test would not match them.
    checked_scale_item = 0;
    host_clear_answers();
    host_clear_unanswered();
  }
  void TearDown() override {
    // Closing comes before the check so that a question raised while closing counts as well, and
    // before the menus and the resource file go away.
    close_all_documents();
    EXPECT_TRUE(host_unanswered().empty());
    host_clear_answers();
    DocumentTest::TearDown();
    // The hook is program-wide state and would otherwise stay installed for suites that run later
    // in the same process.
    vx_res_set_swap_hook(nullptr, nullptr);
    unload_program_menus();
  }

  // Makes a square document and leaves it open and listed in the Window menu, or returns null when
  // the record or the window cannot be made, so callers test the result. The name has to be stored
  // before the title is set, because the title is built from it.
  PictureRecord* open_doc(const std::string& name, SInt16 size = 40) {
    PictureRecord* p = new_picture_record(size, size, nullptr);
    if (!p) return nullptr;
    // file_name is a Pascal string: byte 0 holds the length and the text follows, so "Beach.rif"
    // stores 9 and then nine characters.
    p->file_name[0] = UInt8(name.size());
    std::memcpy(p->file_name + 1, name.data(), name.size());
    if (!open_in_window(p)) return nullptr;
    set_document_window_title(p->window, p);
    rebuild_window_menu();
    return p;
  }

  // GetWTitle fills a Pascal string, so the result is built from the length in t[0] and not up to
  // a terminator.
  static std::string title_of(WindowPtr w) {
    Str255 t;
    GetWTitle(w, t);
    return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
  }
  static SInt16 window_items() { return CountMItems(window_menu); }
};

// Assigning zoom_level does not touch the title, so the loop sets the title again for each row.
// Levels are steps and not factors: level 1 reads 200% while level 8 reads 1200%.
TEST_F(DocumentMenus, TitleIsTheNameAndTheScaleAtEveryZoomLevel) {
  PictureRecord* p = open_doc("Beach.rif");
  ASSERT_NE(p, nullptr);
  struct Row {
    SInt16 level;
    const char* title;
  } rows[] = {{0, "Beach.rif @ 100%"}, {-8, "Beach.rif @ 8%"}, {-1, "Beach.rif @ 50%"},
              {1, "Beach.rif @ 200%"}, {8, "Beach.rif @ 1200%"}};
  for (const Row& r : rows) {
    p->zoom_level = r.level;
    set_document_window_title(p->window, p);
    EXPECT_EQ(title_of(p->window), r.title);
  }
  // A name of the longest kind keeps its whole text and the scale.
  const std::string longest(63, 'n');
  // 63 name characters and the 7 of " @ 100%" make a title of 70, so a title buffer sized for the
  // name alone would cut it.
  p->file_name[0] = 63;
  std::memset(p->file_name + 1, 'n', 63);
  p->zoom_level = 0;
  set_document_window_title(p->window, p);
  EXPECT_EQ(title_of(p->window), longest + " @ 100%");
}

TEST_F(DocumentMenus, WindowMenuListsDocumentsByOpeningOrderWithMetacharactersAsText) {
  // Taken before a document is open, this is the base for the later counts.
  const SInt16 palette_items = window_items();
  // AppendMenu gives these characters a meaning: "c/d;e" would become an item "c" with a command
  // key and a second item "e", and "a(b" would come out disabled. The list has to show them as
  // plain text.
  const std::vector<std::string> names = {"a(b", "c/d;e", "f^g!h", "i<j", "plain"};
  std::vector<PictureRecord*> docs;
  for (const std::string& n : names) {
    docs.push_back(open_doc(n));
    ASSERT_NE(docs.back(), nullptr) << n;
  }
  // Bring the first one to the front: the list keeps the opening order.
  switch_to_document(docs[0]->window);
  rebuild_window_menu();
  // Five documents add six items: the separator and one item each.
  ASSERT_EQ(window_items(), palette_items + 1 + SInt16(names.size()));
  const ItemState separator = read_item(94, SInt16(document_menu_first_item - 1));
  EXPECT_FALSE(separator.enabled);
  for (size_t i = 0; i < names.size(); ++i) {
    const ItemState it = read_item(94, SInt16(document_menu_first_item + i));
    EXPECT_EQ(it.text, names[i] + " @ 100%") << i;
    EXPECT_EQ(it.checked, i == 0) << i;
    EXPECT_TRUE(it.enabled) << i;
    EXPECT_EQ(window_menu_document(SInt16(document_menu_first_item + i)), docs[i]);
  }
  // The separator, the number after the last document and a palette item map to null, so the
  // result tells a document item from the rest.
  EXPECT_EQ(window_menu_document(SInt16(document_menu_first_item - 1)), nullptr);
  EXPECT_EQ(window_menu_document(SInt16(document_menu_first_item + names.size())), nullptr);
  EXPECT_EQ(window_menu_document(1), nullptr);  // a palette item

  // Choosing an item makes its document current and moves the check.
  EXPECT_TRUE(choose_window_menu_document(SInt16(document_menu_first_item + 3)));
  EXPECT_EQ(current_picture, docs[3]);
  rebuild_window_menu();
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(read_item(94, SInt16(document_menu_first_item + i)).checked, i == 3) << i;
  EXPECT_FALSE(choose_window_menu_document(2));

  // Closing one drops its item; closing all leaves the palette items only.
  switch_to_document(docs[1]->window);
  ASSERT_TRUE(close_document_window(docs[1]->window));
  rebuild_window_menu();
  // Four documents and the separator are left, which comes to five items, the value of
  // names.size().
  ASSERT_EQ(window_items(), palette_items + SInt16(names.size()));
  // Items after the closed one move up: this number belonged to "c/d;e" before.
  EXPECT_EQ(read_item(94, SInt16(document_menu_first_item + 1)).text, "f^g!h @ 100%");
  while (current_picture_window) ASSERT_TRUE(close_document_window(current_picture_window));
  rebuild_window_menu();
  // With no document the separator goes too, so the count is back at the base.
  EXPECT_EQ(window_items(), palette_items);
  EXPECT_EQ(read_item(94, 16).text, "Hide Palettes");
}

// Takes the menus through three states: no document, an unchanged one at level 0, and a changed
// one at level 2. The scale item is the level plus 9, so the mark moves from item 9 to item 11 and
// the old one has to go.
TEST_F(DocumentMenus, RulesReadTheCurrentDocument) {
  update_menu_items();
  EXPECT_FALSE(read_item(20, 4).enabled);
  PictureRecord* p = open_doc("one");
  ASSERT_NE(p, nullptr);
  p->changed = false;
  update_menu_items();
  EXPECT_TRUE(read_item(20, 4).enabled);
  EXPECT_FALSE(read_item(20, 6).enabled);
  EXPECT_TRUE(read_item(7, 9).checked);
  p->changed = true;
  p->zoom_level = 2;
  update_menu_items();
  EXPECT_TRUE(read_item(20, 6).enabled);
  EXPECT_FALSE(read_item(20, 8).enabled);  // never saved: nothing to revert to
  EXPECT_TRUE(read_item(7, 11).checked);
  EXPECT_FALSE(read_item(7, 9).checked);
  p->changed = false;
  p->zoom_level = 0;
}

TEST_F(DocumentMenus, RulesReadThePlugInTwainPlaybackAndStrokeState) {
  PictureRecord* p = open_doc("state");
  ASSERT_NE(p, nullptr);
  acquire_plugin_count = 1;
  export_plugin_count = 2;
  filter_plugin_count = 1;
  last_filter_menu_id = 61;
  twain_present = true;
  stroke_mode_pending = true;
  // The first byte is the Pascal length, 15: seven characters, a semicolon and seven more.
  // AppendMenu splits at the semicolon and adds two items. The hex escape ends before the G, which
  // is no hex digit; a name starting with A to F would be swallowed by it.
  static const unsigned char kGroups[] = "\x0fGroup A;Group B";
  AppendMenu(effects_menu, kGroups);
  update_menu_items();
  EXPECT_TRUE(read_item(20, 10).enabled);
  EXPECT_TRUE(read_item(20, 11).enabled);
  EXPECT_TRUE(read_item(20, 13).enabled);
  EXPECT_TRUE(read_item(10, 11).enabled);
  EXPECT_TRUE(read_item(10, 12).enabled);
  EXPECT_FALSE(read_item(9, 4).enabled);
  // While a session plays back the menus stay as they are.
  playback_running = true;
  // The counts drop to zero while playback_running is set, so item 10 staying on shows that the
  // update left the menu alone. The same zeros turn it off once playback_running is false again.
  acquire_plugin_count = export_plugin_count = filter_plugin_count = 0;
  update_menu_items();
  EXPECT_TRUE(read_item(20, 10).enabled);
  playback_running = false;
  twain_present = false;
  stroke_mode_pending = false;
  update_menu_items();
  EXPECT_FALSE(read_item(20, 10).enabled);
  EXPECT_FALSE(read_item(20, 11).enabled);
  EXPECT_FALSE(read_item(20, 13).enabled);
  EXPECT_FALSE(read_item(10, 12).enabled);
  EXPECT_TRUE(read_item(9, 4).enabled);
  // Globals outlive the test, so the menu id set above is put back.
  last_filter_menu_id = 0;
}

// Without a document or without outlines the answer is no. With outlines, just one of the four
// flag pairs refuses: display on with the tint off.
TEST_F(DocumentMenus, FrisketAsSelectionNeedsOutlinesThatAreNotTheSelectionYet) {
  EXPECT_FALSE(frisket_can_be_selection());
  PictureRecord* p = open_doc("f");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(frisket_can_be_selection());  // no outlines
  ListHead outline;                          // any node makes the list non-empty
  // The node lives on this function's stack and carries no outline data, so it may stay linked
  // only while frisket_can_be_selection is being asked.
  list_insert_after(&p->outlines, &outline);
  struct Row {
    bool display, tint, can;
  } rows[] = {{false, false, true}, {true, false, false}, {true, true, true}, {false, true, true}};
  for (const Row& r : rows) {
    p->frisket_display_on = r.display;
    p->mask_tint_on = r.tint;
    EXPECT_EQ(frisket_can_be_selection(), r.can) << r.display << r.tint;
  }
  // Has to happen before outline goes out of scope and before TearDown closes the document, or the
  // list would hold a dangling node.
  list_unlink(&outline);
  list_init(&p->outlines);
  p->frisket_display_on = p->mask_tint_on = false;
}

class SaveQuestion : public DocumentMenus {};

TEST_F(SaveQuestion, AnUnchangedDocumentClosesWithoutAsking) {
  PictureRecord* p = open_doc("quiet");
  ASSERT_NE(p, nullptr);
  p->changed = false;
  // Drops entries from opening the document, so the check below sees only what this call logs.
  vx_log_clear();
  EXPECT_TRUE(confirm_close_document(p));
  EXPECT_FALSE(vx_log_contains("alert", "10"));
}

TEST_F(SaveQuestion, DontSaveClosesAndCancelKeeps) {
  PictureRecord* p = open_doc("asked");
  ASSERT_NE(p, nullptr);
  p->changed = true;
  ASSERT_TRUE(vx_drive_answer("3"));  // Don't Save
  vx_log_clear();
  EXPECT_TRUE(confirm_close_document(p));
  EXPECT_TRUE(vx_log_contains("alert", "10"));
  // The question names the document as its window's title does.
  EXPECT_TRUE(vx_log_contains("answer", "Save the changes to \"asked\"")) << "the alert names the document";
  // confirm_close_document says whether closing may go on and does not close. Don't Save leaves
  // the record marked as changed, which is why the same document can be asked about again below.
  EXPECT_TRUE(p->changed);
  ASSERT_TRUE(vx_drive_answer("2"));  // Cancel
  EXPECT_FALSE(confirm_close_document(p));
  EXPECT_TRUE(p->changed);
  // Cancelling through the document's close keeps it open and current.
  ASSERT_TRUE(vx_drive_answer("2"));
  // close_document_window asks the same question itself and returns false on Cancel.
  EXPECT_FALSE(close_document_window(p->window));
  EXPECT_EQ(current_picture, p);
}

TEST_F(SaveQuestion, SaveThatFailsKeepsTheDocumentAndSaveThatWritesClosesIt) {
  PictureRecord* p = open_doc("Untitled");
  ASSERT_NE(p, nullptr);
  p->changed = true;
  // Save, then the save dialog is cancelled: the document stays.
  ASSERT_TRUE(vx_drive_answer("1"));
  // Two questions are answered in turn: 1 goes to the save alert and cancel to the file dialog
  // that follows.
  ASSERT_TRUE(vx_drive_answer("cancel"));
  EXPECT_FALSE(confirm_close_document(p));
  EXPECT_TRUE(p->changed);
  // Save into a file: written, and the document may close.
  const std::string path = vx_scratch_dir() + "/saved.rif";
  // A file left by an earlier run would let the size check pass without a save.
  std::remove(path.c_str());
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("file " + path));
  EXPECT_TRUE(confirm_close_document(p));
  // The finished save clears the flag, while the cancelled dialog above left it set.
  EXPECT_FALSE(p->changed);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 0);
}

class WetLayer : public DocumentMenus {};

TEST_F(WetLayer, OnMakesAClearedLayerAndChecksTheItem) {
  PictureRecord* p = open_doc("wet");
  ASSERT_NE(p, nullptr);
  toggle_wet_layer(p, true);
  EXPECT_TRUE(p->wet_layer_on);
  EXPECT_FALSE(p->wet_layer_painted);
  ASSERT_NE(p->wet_grid.entries, nullptr);
  // Starts at 1 so that a read which wrote nothing cannot pass for a cleared cell.
  UInt32 cell = 1;
  ASSERT_TRUE(tile_grid_read_row(&p->wet_grid, 5, 5, 1, &cell));
  EXPECT_EQ(cell, 0u);
  // No update_menu_items call comes before this: toggle_wet_layer refreshes the menu itself.
  EXPECT_TRUE(read_item(93, 7).checked);
  EXPECT_TRUE(read_item(93, 7).enabled);
  EXPECT_FALSE(read_item(93, 6).enabled);  // nothing to dry yet
  toggle_wet_layer(p, false);
  EXPECT_FALSE(p->wet_layer_on);
  // Turning the layer off gives up its grid, and null entries mark a document without a layer.
  EXPECT_EQ(p->wet_grid.entries, nullptr);
  EXPECT_FALSE(read_item(93, 7).checked);
}

TEST_F(WetLayer, OffDriesThePaintIntoThePictureFirst) {
  PictureRecord* p = open_doc("paint");
  ASSERT_NE(p, nullptr);
  const UInt32 white = 0x00FFFFFF;
  std::vector<UInt32> row(40, white);
  // A known white background makes the one dried pixel stand out.
  for (SInt32 y = 0; y < 40; ++y) ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 0, 40, row.data()));
  toggle_wet_layer(p, true);
  ASSERT_TRUE(p->wet_layer_on);
  const UInt32 wet_red = 0xFFFF0000;  // full wetness over red
  ASSERT_TRUE(wet_layer_write_row(&p->wet_grid, 10, 10, 1, &wet_red));
  // The cell was written straight into the grid, so the flag that says there is paint to dry is
  // set by hand.
  p->wet_layer_painted = true;
  toggle_wet_layer(p, false);
  EXPECT_FALSE(p->wet_layer_on);
  EXPECT_FALSE(p->wet_layer_painted);
  UInt32 px = 0;
  ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, 10, 10, 1, &px));
  // The mask drops the top byte and compares the colour bits alone. The test asks that the pixel
  // changed, not for an exact red.
  EXPECT_NE(px & 0x00FFFFFF, white) << std::hex << px;
  ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, 20, 20, 1, &px));
  EXPECT_EQ(px & 0x00FFFFFF, white);
}

}  // namespace

namespace {

// Cells take 4 bytes, so a full layer of 1500 by 1500 holds 9,000,000 bytes, far above the 1024
// left in the budget below.
TEST_F(WetLayer, ALayerThatCannotBeMadeShowsMessage73AndLeavesNone) {
  PictureRecord* p = open_doc("big", 1500);
  ASSERT_NE(p, nullptr);
  // No memory beyond what is in use and no room to grow the swap file.
  vx_heap_set_budget(vx_heap_used() + 1024);
  vx_files_inject_error(dskFulErr, 0);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));  // the message's OK
  toggle_wet_layer(p, true);
  // Both limits are lifted before the checks, so that neither the checks nor TearDown run short of
  // memory or disk space.
  vx_files_clear_injected_errors();
  vx_heap_set_budget(512ull << 20);
  EXPECT_TRUE(vx_log_contains("message", "73"));
  EXPECT_FALSE(p->wet_layer_on);
  EXPECT_EQ(p->wet_grid.entries, nullptr);
}

}  // namespace
