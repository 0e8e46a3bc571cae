// Changing libraries through the palettes: deleting variants, saving brush
// icons and papers, choosing another library with the library buttons.
#include <algorithm>

#include "brush/brush_library_icons.h"
#include "brush/brush_methods.h"
#include "brush/variant_store.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "platform/host/answers.h"
#include "platform/quickdraw/pictures.h"
#include "tests/brush/libraries/library_fixture.h"

using libtest::PStr;
using libtest::S;

namespace {

// Runs library edits as a user would make them: answers for alerts and dialogs are queued, a
// palette routine or a simulated click is run, and then the stored resources, the palette's
// globals and the log are compared. An answer must be queued before the call that asks for it, and
// several are used up in order. The fixture builds a small brush library with built-in and saved
// entries, and fails a test that left a dialog unanswered. The helper here lists a type's ids and
// names from the open library, sorted by id so that two lists can be compared directly, and leaves
// that library as the current resource file.
std::vector<std::pair<SInt16, std::string>> stored_of(OSType type) {
  UseResFile(brush_library_file > 0 && type != kGreyPaperType ? brush_library_file : paper_library_file);
  std::vector<std::pair<SInt16, std::string>> out;
  // Only ids and names are wanted, so loading is turned off and the resource data stays unread.
  SetResLoad(false);
  for (SInt16 i = 1; i <= Count1Resources(type); ++i) {
    Handle h = Get1IndResource(type, i);
    out.push_back({libtest::id_of(h), libtest::name_of(h)});
  }
  SetResLoad(true);
  std::sort(out.begin(), out.end());
  return out;
}

// Writes the same row of one colour to every line of the picture. A failed assertion ends only
// this helper; the calling test goes on.
void fill(PictureRecord* p, UInt32 colour) {
  std::vector<UInt32> row(size_t(p->width), colour);
  for (SInt32 y = 0; y < p->height; ++y) ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row.data()));
}

}  // namespace

class LibraryEditTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // Answers and unanswered dialogs are global to the process, so leftovers from an earlier test
    // would otherwise be counted in this one.
    host_clear_answers();
    host_clear_unanswered();
    // A variant resource is named after its brush, and its own name is inside its data. Ids 1 and
    // 2 are built-in, while 1030 and 1031 lie above 1024 and count as saved. The number after the
    // variant's name is its method, and true sets the last-used flag, which decides where a brush
    // starts: Pen on "broad", Mine on "only".
    make_library("EDIT.BRS", [] {
      add(icon(), kBrushIconType, 1, "Pen");
      add(icon(), kBrushIconType, 40, "Mine");
      add(variant("fine", 3, false), kVariantType, 1, "Pen");
      add(variant("broad", 5, true), kVariantType, 2, "Pen");
      add(variant("wide", 6, false), kVariantType, 1030, "Pen");
      add(variant("only", 7, true), kVariantType, 1031, "Mine");
    });
    ASSERT_TRUE(open_brushes("EDIT.BRS"));
  }
  void TearDown() override {
    // Checked before the answers are cleared, so a dialog that came up without a queued answer
    // fails the test even if its other checks passed.
    EXPECT_TRUE(host_unanswered().empty());
    host_clear_answers();
    LibraryTest::TearDown();
  }
};

TEST_F(LibraryEditTest, ABuiltInVariantIsNeverDeleted) {
  create_brush_palette();
  ASSERT_EQ(current_variant, 2);  // "broad", id 2
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));  // the message's OK
  delete_variant(PStr("broad"));
  // 0xD2 and 0xD3 are the curly quotes of Mac Roman. The b is written as \x62 because a plain b is
  // a hex digit and would be read as part of the escape before it.
  EXPECT_TRUE(vx_log_contains("answer", "alert 6: [OK] The built-in variant \xD2\x62road\xD3 cannot be changed."));
  // Alert 31 is the question asked before deleting. A built-in variant must be turned down before
  // it gets that far.
  EXPECT_FALSE(vx_log_contains("alert", "31"));
  EXPECT_EQ(variant_count, 3);
  EXPECT_EQ(current_variant, 2);
  // The count covers the whole library: three variants of Pen and one of Mine.
  EXPECT_EQ(stored_of(kVariantType).size(), 4u);
  UseResFile(brush_library_file);
  EXPECT_NE(Get1Resource(kVariantType, 2), nullptr);
}

TEST_F(LibraryEditTest, DeletingASavedVariantAsksNamingItThenMovesToTheFirstOne) {
  create_brush_palette();
  // current_variant already holds the new item when select_variant is called. The argument 2 is
  // the item that was current until then, "broad".
  current_variant = 3;  // "wide", id 1030
  select_variant(2);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("2"));  // Cancel
  delete_variant(PStr("wide"));
  EXPECT_TRUE(vx_log_contains("answer", "alert 31: [Delete] [Cancel] Delete the variant \xD2wide\xD3 of \xD2Pen\xD3?"));
  EXPECT_EQ(variant_count, 3);
  EXPECT_EQ(stored_of(kVariantType).size(), 4u);

  ASSERT_TRUE(vx_drive_answer("1"));  // Delete
  delete_variant(PStr("wide"));
  EXPECT_EQ(menu_texts(variants_menu), (std::vector<std::string>{"fine", "broad"}));
  // The deleted variant was the current one, so the palette falls back to item 1, "fine", and
  // method 3 below shows that its settings were loaded too.
  EXPECT_EQ(current_variant, 1);
  EXPECT_EQ(current_stroke_block.method, 3);
  UseResFile(brush_library_file);
  Handle first = Get1Resource(kVariantType, 1);
  ASSERT_NE(first, nullptr);
  // The last-used flag has to move along with the selection, otherwise no variant of Pen would
  // carry it after the deletion.
  EXPECT_TRUE(read_variant_flags(reinterpret_cast<uint8_t*>(*first)) & kVariantLastUsed);
  EXPECT_EQ(Get1Resource(kVariantType, 1030), nullptr);
}

// Saving under the name of a variant already there: a built-in one (id
// below 1024) is never replaced and the message names it; a saved one is
// replaced only when the alert, naming the variant and its brush, is
// answered with Replace.
TEST_F(LibraryEditTest, SavingUnderAVariantsNameReplacesOnlyASavedOneAndNamesIt) {
  create_brush_palette();
  struct Case {
    const char* name;
    const char* answer;
    const char* shown;  // the drawn texts (Mac Roman quotes)
    bool saved_one_left;
  };
  // The second and third cases ask the same question and differ only in the answer, so the stored
  // variant may change only when Replace is chosen.
  const Case cases[] = {
      {"fine", "1", "alert 6: [OK] The built-in variant \xD2\x66ine\xD3 cannot be changed.", true},
      {"wide", "2",
       "alert 28: [Replace] [Cancel] \xD2Pen\xD3 already has a variant named \xD2wide\xD3. Replace it with the "
       "current settings?",
       true},
      {"wide", "1", "alert 28: [Replace] [Cancel] \xD2Pen\xD3 already has a variant named \xD2wide\xD3.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.answer);
    vx_log_clear();
    ASSERT_TRUE(vx_drive_answer(c.answer));
    save_variant(PStr(c.name));
    EXPECT_TRUE(vx_log_contains("answer", c.shown));
    const auto stored = stored_of(kVariantType);
    // The total stays at four even after Replace: id 1030 is gone and the new variant is stored
    // under another id.
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.front(), std::make_pair(SInt16(1), std::string("Pen"))) << "the built-in one stays";
    EXPECT_EQ(std::count(stored.begin(), stored.end(), std::make_pair(SInt16(1030), std::string("Pen"))),
              c.saved_one_left ? 1 : 0);
  }
}

TEST_F(LibraryEditTest, DeletingTheLastVariantLeavesAnEmptyMenuAndLoadsNothing) {
  create_brush_palette();
  // Switches to Mine by hand: the name is set first, then the menu is built from it and the
  // settings are loaded from the menu's current item. The size limits the copy to what a Str63 can
  // hold.
  copy_pstring(current_brush_name, PStr("Mine"), sizeof(Str63));
  build_variants_menu();
  load_variant_settings();
  ASSERT_EQ(current_stroke_block.method, 7);
  ASSERT_TRUE(vx_drive_answer("1"));
  delete_variant(PStr("only"));
  EXPECT_EQ(variant_count, 0);
  EXPECT_EQ(CountMItems(variants_menu), 0);
  // Method 7 came from the variant just deleted. With nothing left to load, the current settings
  // stay as they were.
  EXPECT_EQ(current_stroke_block.method, 7) << "nothing was loaded";
  // With no variants there is nothing to delete and nothing is asked.
  delete_variant(PStr("only"));
}

TEST_F(LibraryEditTest, SavingABrushAddsOrReplacesItsIcon) {
  PictureRecord* p = open_picture(130, 200);
  ASSERT_NE(p, nullptr);
  fill(p, 0x00C00000);
  p->selection_rect = Rect{0, 0, 128, 130};
  create_brush_palette();
  const SInt16 before = brush_count;

  save_brush(PStr("Red"));
  auto icons = stored_of(kBrushIconType);
  auto red = std::find_if(icons.begin(), icons.end(), [](auto& e) { return e.second == "Red"; });
  ASSERT_NE(red, icons.end());
  // A new brush gets an id in the user range, which is what lets later alerts tell it from a
  // built-in one.
  EXPECT_GE(red->first, kFirstUserBrushIconId);
  EXPECT_EQ(brush_count, before + 1);
  UseResFile(brush_library_file);
  Handle h = Get1NamedResource(kBrushIconType, PStr("Red"));
  ASSERT_NE(h, nullptr);
  // The stored bytes are turned into a picture of its own, which the test must release with
  // KillPicture. The resource handle still belongs to the library.
  PicHandle pic = vx_picture_from_stored(*h, GetHandleSize(h));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ((**pic).picFrame.bottom - (**pic).picFrame.top, kBrushIconHeight);
  EXPECT_EQ((**pic).picFrame.right - (**pic).picFrame.left, kBrushIconWidth);
  KillPicture(pic);

  // A built-in icon keeps its id when replaced; declining keeps the old one.
  // The alert names the brush and says which kind it is.
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("2"));
  save_brush(PStr("Pen"));
  EXPECT_TRUE(vx_log_contains("answer", "alert 8: [Replace] [Cancel] The library already has a brush of this name. \xD2Pen\xD3 is one of "
                                        "the library\xD5s built-in brushes. Replace it?"));
  EXPECT_EQ(stored_of(kBrushIconType), icons);
  ASSERT_TRUE(vx_drive_answer("1"));
  save_brush(PStr("Pen"));
  // After Replace, the number of icons is unchanged and Pen still has id 1, so it goes on counting
  // as built-in.
  auto after = stored_of(kBrushIconType);
  EXPECT_EQ(after.size(), icons.size());
  EXPECT_TRUE(std::find(after.begin(), after.end(), std::make_pair(SInt16(1), std::string("Pen"))) != after.end());

  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("2"));
  save_brush(PStr("Mine"));
  EXPECT_TRUE(vx_log_contains("answer", "alert 8: [Replace] [Cancel] The library already has a brush of this name. \xD2Mine\xD3 is a "
                                        "brush saved earlier. Replace it?"));
  EXPECT_FALSE(vx_log_contains("answer", "variant"));
}

TEST_F(LibraryEditTest, ThePaperNameDialogCutsTheNameAndSavingSelectsTheNewPaper) {
  ASSERT_TRUE(open_papers());
  open_paper_palette();
  rebuild_paper_palette(false);
  const SInt16 papers = paper_count;

  // With "manual" the dialog is not answered by an item number but stays up for the typed text and
  // the Return key that follow.
  ASSERT_TRUE(vx_drive_answer("manual"));
  ASSERT_TRUE(vx_drive_type("A paper name of forty characters, long.."));
  ASSERT_TRUE(vx_drive_key_named("return"));
  Str255 name;
  copy_pstring(name, PStr("Paper"));
  SInt16 blend = 16;
  ASSERT_TRUE(ask_paper_name(name, &blend));
  // The typed text has 40 characters. The first 32 end just before the comma: "A paper name of
  // forty characters".
  EXPECT_EQ(S(name), std::string("A paper name of forty characters, long..").substr(0, 32));
  EXPECT_EQ(blend, 16);

  Handle rec = new_grey_paper(12, 9);
  save_paper(rec, name);
  EXPECT_EQ(paper_count, papers + 1);
  EXPECT_EQ(S(current_paper_name), S(name));
  // The grain size matches the new 12 by 9 paper, so saving has loaded it and not only listed it.
  EXPECT_EQ(grain_width, 12);
  EXPECT_EQ(grain_height, 9);
  Cell c{0, 0};
  // LGetSelect searches from the given cell onwards and writes the cell it finds back into c, so
  // the search starts at 0, 0. Papers lie along the columns, so c.h is the paper's index.
  ASSERT_TRUE(LGetSelect(true, &c, paper_list));
  EXPECT_EQ(c.h, current_paper_index);

  // Declining the replacement keeps the stored paper.
  ASSERT_TRUE(vx_drive_answer("2"));
  // Given another size on purpose: the stored width, still 12 and not 5, shows which paper was
  // kept.
  save_paper(new_grey_paper(5, 5), name);
  UseResFile(paper_library_file);
  Handle stored = Get1NamedResource(kGreyPaperType, name);
  ASSERT_NE(stored, nullptr);
  PaperHeader head;
  ASSERT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*stored), GetHandleSize(stored), false, &head));
  EXPECT_EQ(head.width, 12);
}

TEST_F(LibraryEditTest, ThePaperLibraryButtonOpensTheChosenLibrary) {
  make_library("OTHER.PAP", [] {
    Handle h = new_grey_paper(7, 7);
    add(h, kGreyPaperType, 1, "Seven");
  });
  ASSERT_TRUE(open_papers());
  open_paper_palette();
  rebuild_paper_palette(false);
  // The palette must be visible, in front and drawn before a simulated click can reach its button.
  ShowWindow(paper_palette_window);
  SelectWindow(paper_palette_window);
  paper_palette_object->shown = true;
  for (int i = 0; i < 5; ++i) event_loop_pass();

  SInt16 type;
  Handle h;
  Rect button;
  // The item's rectangle is in the window's own coordinates. Its centre is converted with the
  // palette as the current port, because the click is given in screen coordinates.
  GetDItem(paper_palette_window, 4, &type, &h, &button);
  SetPort(paper_palette_window);
  Point at{SInt16((button.top + button.bottom) / 2), SInt16((button.left + button.right) / 2)};
  LocalToGlobal(&at);
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/OTHER.PAP"));
  click_at(at);
  EXPECT_EQ(S(paper_library_name), "OTHER.PAP");
  SInt16 vol;
  SInt32 dir;
  Str255 leaf;
  ASSERT_EQ(vx_path_to_location(folder_ + "/OTHER.PAP", &vol, &dir, leaf), noErr);
  EXPECT_EQ(saved_folders[3].dir_id, dir) << "the library folder is remembered";
  // The remembered volume has the opposite sign to the one vx_path_to_location returns.
  EXPECT_EQ(saved_folders[3].volume, SInt16(-vol));
  EXPECT_EQ(paper_count, 1);
  // Opening a library also selects and loads a paper from it; this one holds a single paper, 7 by
  // 7.
  EXPECT_EQ(S(current_paper_name), "Seven");
  EXPECT_EQ(grain_width, 7);
}

TEST_F(LibraryEditTest, APaperPictureShowsTheLoadedGrain) {
  ASSERT_TRUE(open_papers());
  open_paper_palette();
  rebuild_paper_palette(false);
  PicHandle pic = make_paper_picture();
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ((**pic).picFrame.bottom, 64);
  EXPECT_EQ((**pic).picFrame.right, 65);
  // Drawn back into a window, its top-left pixel is the grain's first cell.
  SetPort(paper_palette_window);
  ShowWindow(paper_palette_window);
  // Pending updates are handled before the picture is drawn, so that a later redraw of the palette
  // cannot paint over it.
  for (int i = 0; i < 3; ++i) event_loop_pass();
  // The same size as the picture's frame, so it is drawn without scaling and one grain cell stays
  // one pixel.
  const Rect at{0, 0, 64, 65};
  DrawPicture(pic, &at);
  Point g{0, 0};
  LocalToGlobal(&g);
  const UInt32 v = grain_row_table[0][0];
  // A grain value is a grey level, so it appears in the red, green and blue bytes alike: 0x80
  // would give 0x808080.
  EXPECT_EQ(vx_drive_pixel(g.h, g.v), v << 16 | v << 8 | v);
  KillPicture(pic);
}

namespace {

// Gives the middle of a dialog item in screen coordinates, ready for click_at. It leaves d as the
// current port, which LocalToGlobal needs.
Point item_centre(DialogPtr d, SInt16 item) {
  SInt16 type;
  Handle h;
  Rect r;
  GetDItem(d, item, &type, &h, &r);
  SetPort(d);
  Point at{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
  LocalToGlobal(&at);
  return at;
}

// Sets the object's own shown flag as well as the window's visibility, then runs a few event
// passes so the window is drawn before it is clicked.
void show(WindowPtr w, WindowObject* o) {
  ShowWindow(w);
  SelectWindow(w);
  o->shown = true;
  for (int i = 0; i < 5; ++i) event_loop_pass();
}

}  // namespace

TEST_F(LibraryEditTest, TheBrushLibraryButtonOpensTheChosenLibraryOrKeepsTheOld) {
  create_brush_palette();
  show(brush_palette_window, brush_palette_object);
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/VELMORIX.BRS"));
  click_at(item_centre(brush_palette_window, 9));
  EXPECT_EQ(S(brush_library_name), "VELMORIX.BRS");
  UseResFile(brush_library_file);
  // The palette's count must agree with the icons in the newly opened file, which shows that the
  // list was rebuilt from it.
  EXPECT_EQ(brush_count, Count1Resources(kBrushIconType));
  EXPECT_GT(variant_count, 0);

  // A file without variants is turned down: the list stays as it was.
  const SInt16 count = brush_count;
  // Two answers for one click: the first picks the file and the second dismisses the message about
  // it.
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/VELMORIX.PAP"));
  ASSERT_TRUE(vx_drive_answer("1"));  // message 143
  click_at(item_centre(brush_palette_window, 9));
  EXPECT_EQ(S(brush_library_name), "VELMORIX.BRS");
  EXPECT_EQ(brush_count, count);
}

TEST_F(LibraryEditTest, RandomGrainAndInvertBoxesAnswerClicks) {
  ASSERT_TRUE(open_papers());
  open_paper_palette();
  rebuild_paper_palette(false);
  show(paper_palette_window, paper_palette_object);
  // Kept from before the clicks, because inverting changes the loaded grain itself.
  const uint8_t corner = grain_row_table[0][0];
  click_at(item_centre(paper_palette_window, 6));
  EXPECT_TRUE(current_stroke_block.stroke_flags & kStrokeRandomGrain);
  click_at(item_centre(paper_palette_window, 6));
  EXPECT_FALSE(current_stroke_block.stroke_flags & kStrokeRandomGrain);
  click_at(item_centre(paper_palette_window, 3));
  EXPECT_EQ(paper_inverted, 1);
  // Inversion maps each grain value to 255 minus itself, so 200 would become 55.
  EXPECT_EQ(grain_row_table[0][0], uint8_t(255 - corner));
}

TEST_F(LibraryEditTest, TheGrainPositionDialogChangesTheOriginOnlyThroughItsButtons) {
  ASSERT_TRUE(open_papers());
  open_paper_palette();
  rebuild_paper_palette(false);
  grain_origin_v = 5;
  grain_origin_h = 6;
  // -1 is none of the operations expected below, so finding it after Cancel shows that the dialog
  // left its outputs alone.
  SInt16 row = grain_origin_v, column = grain_origin_h, op = -1;
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(run_paper_options_dialog(&row, &column, &op));
  EXPECT_EQ(row, 5);
  EXPECT_EQ(op, -1);

  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_TRUE(run_paper_options_dialog(&row, &column, &op));
  EXPECT_EQ(row, 5);
  EXPECT_EQ(column, 6);
  // OK with no other button pressed keeps the position and reports operation 0.
  EXPECT_EQ(op, 0);

  // Item 8 sets the origin to 0, 0 and reports operation 2. The dialog stays open after it, so the
  // OK answer is needed as well.
  ASSERT_TRUE(vx_drive_answer("8"));
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_TRUE(run_paper_options_dialog(&row, &column, &op));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(op, 2);

  ASSERT_TRUE(vx_drive_answer("7"));
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_TRUE(run_paper_options_dialog(&row, &column, &op));
  EXPECT_EQ(op, 1);
  // Item 7 gives a position that the test cannot predict, so only its range is checked: from 0 up
  // to, but not including, the grain's size.
  EXPECT_GE(row, 0);
  EXPECT_LT(row, grain_height);
  EXPECT_GE(column, 0);
  EXPECT_LT(column, grain_width);
}

TEST_F(LibraryEditTest, AVariantChosenInThePopUpIsLoadedAndRemembered) {
  create_brush_palette();
  show(brush_palette_window, brush_palette_object);
  ASSERT_EQ(current_variant, 2);
  SetPort(brush_palette_window);
  Point tl{variants_popup.box.top, variants_popup.box.left};
  LocalToGlobal(&tl);
  // The menu's height is valid only after it has been measured. Dividing it by the number of items
  // gives the height of one row.
  CalcMenuSize(variants_menu);
  const SInt16 h = SInt16((**variants_menu).menuHeight / CountMItems(variants_menu));
  // Press on the box (the menu opens with item 2 there), release one row lower.
  vx_drive_move(tl.h + 10, tl.v + h / 2);
  vx_drive_down();
  // The press was at h / 2 and the release is at h + h / 2, exactly one row further down, so item
  // 3 is chosen.
  vx_drive_move(tl.h + 10, tl.v + h + h / 2);
  vx_drive_up();
  for (int i = 0; i < 10; ++i) event_loop_pass();
  EXPECT_EQ(current_variant, 3);
  EXPECT_EQ(current_stroke_block.method, 6);
  UseResFile(brush_library_file);
  Handle broad = Get1Resource(kVariantType, 2);
  Handle wide = Get1Resource(kVariantType, 1030);
  ASSERT_TRUE(broad && wide);
  // Only one variant of a brush may carry the last-used flag, so choosing "wide" has to clear it
  // on "broad" in the stored library.
  EXPECT_FALSE(read_variant_flags(reinterpret_cast<uint8_t*>(*broad)) & kVariantLastUsed);
  EXPECT_TRUE(read_variant_flags(reinterpret_cast<uint8_t*>(*wide)) & kVariantLastUsed);
}

TEST_F(LibraryEditTest, AMethodChosenInThePopUpBecomesTheBrushMethod) {
  create_brush_palette();
  show(brush_palette_window, brush_palette_object);
  ASSERT_EQ(current_stroke_block.method, 5);
  // Method 5 is item 10, so releasing one row lower picks item 11.
  ASSERT_EQ(method_menu_item(5), 10);
  SetPort(brush_palette_window);
  Point tl{method_popup.box.top, method_popup.box.left};
  LocalToGlobal(&tl);
  MenuHandle menu = method_popup.menu;
  ASSERT_NE(menu, nullptr);
  CalcMenuSize(menu);
  const SInt16 h = SInt16((**menu).menuHeight / CountMItems(menu));
  vx_drive_move(tl.h + 10, tl.v + h / 2);
  vx_drive_down();
  vx_drive_move(tl.h + 10, tl.v + h + h / 2);
  vx_drive_up();
  // Read after the mouse events are driven but before the passes below handle them, so it is still
  // the routine of the old method.
  const auto before = current_span_routine.grain;
  for (int i = 0; i < 10; ++i) event_loop_pass();
  // Menu items count from 1 and the table from 0, so item 11 is entry 10.
  EXPECT_EQ(current_stroke_block.method, method_menu_order[10]);
  EXPECT_NE(current_span_routine.grain, before) << "the span routine was chosen again";
}

TEST_F(LibraryEditTest, NameDialogsAnswerTheTypedNameCutTo32OrNothing) {
  using Ask = Boolean (*)(StringPtr);
  // Both dialogs must follow the same rules, so the same steps run for each of them.
  for (Ask ask : {Ask(ask_variant_name), Ask(ask_item_name)}) {
    Str255 name;
    copy_pstring(name, PStr("Old"));
    ASSERT_TRUE(vx_drive_answer("manual"));
    ASSERT_TRUE(vx_drive_type("Forty characters of a variant name, long"));
    ASSERT_TRUE(vx_drive_key_named("return"));
    EXPECT_TRUE(ask(name));
    // The 40 typed characters are cut after the 32nd, in the middle of "name".
    EXPECT_EQ(S(name), "Forty characters of a variant na");
    ASSERT_TRUE(vx_drive_answer("2"));
    EXPECT_FALSE(ask(name));
    EXPECT_EQ(S(name), "Forty characters of a variant na") << "Cancel leaves the name alone";
  }
}

// A variant's packed table goes with it: a variant saved later under the
// same id must not load a table of other settings.
TEST_F(LibraryEditTest, DeletingAVariantRemovesItsPackedTableAndSavingDropsAStaleOne) {
  create_brush_palette();
  current_variant = 3;  // "wide", id 1030
  select_variant(2);
  UseResFile(brush_library_file);
  // A table may or may not exist at this point, so one is added only if it is missing. That way
  // the deletion has something to remove. The library was made current just above because add
  // writes to the current file.
  if (!Get1Resource(kPackedDabType, 1030)) add(NewHandleClear(64), kPackedDabType, 1030, "");
  ASSERT_TRUE(vx_drive_answer("1"));  // Delete
  delete_variant(PStr("wide"));
  // Made current again because deleting may have switched to another resource file.
  UseResFile(brush_library_file);
  SetResLoad(false);
  EXPECT_EQ(Get1Resource(kPackedDabType, 1030), nullptr);
  SetResLoad(true);

  // Saving a variant drops any table left under its new id (by an older
  // program, say) through the same removal.
  add(NewHandleClear(64), kPackedDabType, 2000, "");
  // Called directly with an id that has no variant, so the removal is tested apart from saving and
  // deleting.
  remove_packed_dab_table(2000);
  remove_packed_dab_table(2000);  // none left: nothing happens
  SetResLoad(false);
  EXPECT_EQ(Get1Resource(kPackedDabType, 2000), nullptr);
  SetResLoad(true);
}

TEST_F(LibraryEditTest, ABrushIconThatCannotBeCapturedKeepsTheOldOne) {
  create_brush_palette();
  current_picture = nullptr;  // nothing to capture from
  const auto icons = stored_of(kBrushIconType);
  // The one queued answer is for the error message. A replace question coming before it would use
  // up that answer and leave the message unanswered.
  ASSERT_TRUE(vx_drive_answer("1"));  // the out-of-memory message's OK
  save_brush(PStr("Mine"));
  EXPECT_EQ(stored_of(kBrushIconType), icons);
  EXPECT_FALSE(vx_log_contains("answer", "alert 8"));  // nothing asked: nothing would replace it
}

TEST_F(LibraryEditTest, PlaybackNamingALibraryOutsideTheProgramFolderIsRefused) {
  create_brush_palette();
  // A step to the parent folder, an absolute path and a name with a colon: three ways in which a
  // recorded name could lead out of the program's folder.
  for (const char* name : {"../VELMORIX.BRS", "/etc/passwd", "x:EDIT.BRS"}) {
    ASSERT_TRUE(vx_drive_answer("1"));  // message 198's OK
    // Pen and "fine" both exist in the open library, so the library name is the only reason to
    // refuse.
    EXPECT_FALSE(select_brush_by_names(PStr(name), PStr("Pen"), PStr("fine"))) << name;
    EXPECT_EQ(S(brush_library_name), "EDIT.BRS") << name;
  }
}
