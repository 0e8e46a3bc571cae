// Icon windows: their stored records, restoring them, the mark, names and clicks.
#include <cstring>

#include "brush/icon_window_record.h"
#include "brush/icon_windows.h"
#include "platform/base/bigendian.h"
#include "platform/quickdraw/text.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/program_env.h"
#include "tests/brush/libraries/library_fixture.h"
#include "tests/support/recording_session.h"
#include "tests/support/stored_resources.h"


using libtest::S;

// Checks icon windows from both sides: what the settings file holds and what the simulated screen
// shows. The fixture opens a new settings file and the paper palette, so a test can choose a
// paper, set its scale or inversion, and create a window that captures that state. Tests then find
// the window's node in the global list, drive clicks or drags at screen positions, and compare
// globals, pixels or stored resources. The settings file must stay open as long as windows exist,
// because creating, dragging and closing them changes records in it. Tests that make it the
// current resource file put the application's file back afterwards.
class IconWindowTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    settings_path_ = folder_ + "/VELMORIX.SET";
    ASSERT_EQ(vx_create_res_path(settings_path_), noErr);
    settings_resource_file = vx_open_res_path(settings_path_, fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
    UseResFile(app_resource_file);
    reset_icon_windows();
    ASSERT_TRUE(open_papers());
    open_paper_palette();
    rebuild_paper_palette(false);
    ASSERT_NE(paper_list, nullptr);
    // The tests pick papers by columns 0, 1 and 2, so fewer than three would leave a column
    // without a name.
    ASSERT_GE(paper_count, 3);
  }
  void TearDown() override {
    // Windows go before the settings file is closed, because closing a window also removes its
    // stored record and picture from that file.
    close_all();
    if (settings_resource_file > 0) CloseResFile(settings_resource_file);
    settings_resource_file = 0;
    LibraryTest::TearDown();
  }
  // Takes the first node again and again instead of walking the list, because close unlinks the
  // node it is called on. The null check covers a setup that failed before the list existed.
  static void close_all() {
    while (icon_window_list && !list_is_empty(icon_window_list)) {
      auto* n = reinterpret_cast<IconWindowNode*>(icon_window_list->next);
      n->object->close(n->object);
    }
  }
  // Copies the node pointers in list order, newest window first. The cast works only while the
  // list link is the first member of IconWindowNode. A pointer taken here must not be used after
  // its window is closed.
  static std::vector<IconWindowNode*> nodes() {
    std::vector<IconWindowNode*> out;
    for (ListHead* l = icon_window_list->next; l != icon_window_list; l = l->next)
      out.push_back(reinterpret_cast<IconWindowNode*>(l));
    return out;
  }
  // A pixel of the window's outer 2-pixel border, and one well inside it.
  static UInt32 border_pixel(IconWindowNode* n) { return pixel_of(n, 1, 30); }
  // Counts v and h from the corner of portRect, then converts to screen coordinates. LocalToGlobal
  // works on the current port, so the window's port is set for the call and the caller's port put
  // back. For a window at top 164, left 265, offset (1, 30) reads the screen at row 165, column
  // 295.
  static UInt32 pixel_of(IconWindowNode* n, SInt16 v, SInt16 h) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(n->window);
    Point p{SInt16(n->window->portRect.top + v), SInt16(n->window->portRect.left + h)};
    LocalToGlobal(&p);
    SetPort(saved);
    return vx_drive_pixel(p.h, p.v);
  }
  // Runs a fixed number of event passes so that pending updates and clicks are handled before a
  // test looks at the result.
  static void settle() {
    for (int i = 0; i < 10; ++i) event_loop_pass();
  }
  // Columns count from 0. The name is read from the list cell, so the palette must have been built
  // first.
  void choose_paper(SInt16 column) { select_paper_by_name(PStr(paper_name(column))); }
  std::string paper_name(SInt16 column) {
    Str255 n;
    cell_row_name(paper_list, column, n);
    return S(n);
  }
  std::string settings_path_;
};

TEST_F(IconWindowTest, ARecordIs824BytesBigEndianWithThePortableLibraryName) {
  choose_paper(1);
  toggle_paper_invert();
  // 2.0 in 16.16 fixed point. A value other than 1.0 shows that the current scale, not a default,
  // reaches the record.
  paper_scale = 0x20000;
  const Rect r{164, 265, 248, 335};
  create_icon_window(&r, kIconWindowPaper);
  create_icon_window(&r, kIconWindowPaper);
  ASSERT_EQ(nodes().size(), 2u);
  // New nodes go in after the head: the second window comes first.
  EXPECT_EQ(nodes()[0]->record_id, 2);
  EXPECT_EQ(nodes()[1]->record_id, 1);
  CloseResFile(settings_resource_file);  // written as a reader finds it
  // Read back by path, so the checks below see the bytes as stored in the file and not the
  // machine-order copy in memory.
  const std::string rec = stored_resource(settings_path_, "BIWR 1");
  ASSERT_EQ(rec.size(), 824u);
  const auto* b = reinterpret_cast<const UInt8*>(rec.data());
  EXPECT_EQ(get_be16(b), 0x8001);
  EXPECT_EQ(get_be16(b + 2), 1);
  // The rectangle takes bytes 4 to 11 as signed words in the order top, left, bottom, right.
  EXPECT_EQ(get_be16s(b + 4), 164);
  EXPECT_EQ(get_be16s(b + 6), 265);
  EXPECT_EQ(get_be16s(b + 8), 248);
  EXPECT_EQ(get_be16s(b + 10), 335);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 12), "Velmorix Papers");  // not VELMORIX.PAP
  // The text fields are 256 bytes each and end in zero: the library at 12, the item at 268 and a
  // third at 524, which stays zero for a paper. The scale follows at 780, and the 40 bytes from
  // 784 fill the record up to 824.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 268)), paper_name(1));
  for (int i = 524; i < 780; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(get_be32(b + 780), 0x20000u);
  for (int i = 784; i < 824; ++i) ASSERT_EQ(b[i], 0) << i;
  // The picture has its own resource type but the same id as the record, which is how the two
  // belong together.
  const std::string pic = stored_resource(settings_path_, "BIWP 1");
  ASSERT_GT(pic.size(), 10u);
  // A picture starts with a 2-byte size, then its frame as top, left, bottom, right. The bottom is
  // therefore at 2 + 4 = 6.
  EXPECT_EQ(get_be16s(reinterpret_cast<const UInt8*>(pic.data()) + 6), 64);  // frame bottom, big-endian
  // Opened again because TearDown still has two windows to close, and closing them changes this
  // file.
  settings_resource_file = vx_open_res_path(settings_path_, fsRdWrPerm);
}

TEST_F(IconWindowTest, PortableNamesGoBothWays) {
  const struct {
    SInt16 kind;
    const char* file;
    const char* portable;
  } cases[] = {
      {kIconWindowBrush, "VELMORIX.BRS", "Velmorix Brushes"}, {kIconWindowPaper, "VELMORIX.PAP", "Velmorix Papers"},
      {kIconWindowPaper, "FINE.PAP", "Fine Papers"},         {kIconWindowPaper, "MORE.PAP", "More Papers"},
      {kIconWindowLook, "VELMORIX.SET", "Velmorix Settings"}, {kIconWindowPaper, "MINE.PAP", "MINE.PAP"},
      {kIconWindowBrush, "VELMORIX.PAP", "VELMORIX.PAP"},
  };
  // The kind takes part in the mapping: VELMORIX.PAP becomes Velmorix Papers only for a paper and
  // passes unchanged for a brush. A name outside the table, such as MINE.PAP, is also left alone
  // in both directions.
  for (const auto& c : cases) {
    Str255 out, back;
    portable_library_name(c.kind, PStr(c.file), out);
    EXPECT_EQ(S(out), c.portable) << c.file;
    library_file_name(c.kind, out, back);
    EXPECT_EQ(S(back), c.file);
  }
}

TEST_F(IconWindowTest, RestoreSkipsShortAndDamagedRecordsAndBoundsTheNames) {
  UseResFile(settings_resource_file);
  // Adds to the current resource file, hence the UseResFile before it. The 100-byte record still
  // gets its first word, kind and rectangle, so its length is what rules it out.
  auto add_record = [](SInt16 id, Size size, SInt16 kind, char fill) {
    Handle h = NewHandleClear(size);
    uint8_t* p = reinterpret_cast<uint8_t*>(*h);
    if (size >= 12) {
      p[0] = 1;  // machine order: the swap hook turns it on writing
      p[2] = UInt8(kind);
      const SInt16 rect[4] = {100, 200, 184, 270};
      for (int i = 0; i < 4; ++i) std::memcpy(p + 4 + 2 * i, &rect[i], 2);
    }
    if (size >= 824) std::memset(p + 268, fill, 256);  // no terminating zero
    AddResource(h, kIconWindowRecordType, id, PStr(""));
    // Written out and then released, so that restoring has to load the record from the file again.
    WriteResource(h);
    ReleaseResource(h);
  };
  add_record(1, 100, 1, 'a');
  // Full length but with kind 7, so this one tests the check on the kind alone.
  add_record(2, 824, 7, 'b');
  add_record(3, 824, 1, 'c');
  UpdateResFile(settings_resource_file);
  UseResFile(app_resource_file);
  restore_icon_windows();
  const auto made = nodes();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->record_id, 3);
  // The item field was filled in all 256 bytes. The restored name has 255 characters because the
  // last byte must hold the ending zero.
  EXPECT_EQ(strnlen(made[0]->item_name, 256), 255u);
  EXPECT_EQ((made[0]->window_rect), (Rect{100, 200, 184, 270}));
  // Restoring puts windows on the screen but marks none of them as current.
  for (const IconWindowNode* n : current_icon_windows) EXPECT_EQ(n, nullptr);
}

TEST_F(IconWindowTest, WithEveryIdTakenNoWindowIsMade) {
  UseResFile(settings_resource_file);
  // Takes ids 1 to 31999. The contents do not matter, since an id counts as used once a resource
  // of this type has it.
  for (SInt16 id = 1; id < 32000; ++id) {
    Handle h = NewHandleClear(4);
    AddResource(h, kIconWindowRecordType, id, PStr(""));
    DetachResource(h);
    DisposeHandle(h);
  }
  UseResFile(app_resource_file);
  const Rect r{164, 265, 248, 335};
  create_icon_window(&r, kIconWindowPaper);
  EXPECT_TRUE(list_is_empty(icon_window_list));
  UseResFile(settings_resource_file);
  // With loading off, Get1Resource looks a resource up without reading its data. The setting is
  // global, so it is turned on again straight after the lookup.
  SetResLoad(false);
  EXPECT_EQ(Get1Resource(kIconWindowRecordType, 32000), nullptr);
  SetResLoad(true);
  UseResFile(app_resource_file);
}

TEST_F(IconWindowTest, TheMarkIsNeverInvertedTwiceAndFollowsUpdatesAndClosing) {
  // The windows stand side by side, the first ending at column 335 and the second starting at 365,
  // so neither hides the other's border.
  const Rect ra{164, 265, 248, 335}, rb{164, 365, 248, 435};
  create_icon_window(&ra, kIconWindowPaper);
  create_icon_window(&rb, kIconWindowPaper);
  settle();
  IconWindowNode* b = nodes()[0];
  IconWindowNode* a = nodes()[1];
  const UInt32 plain = border_pixel(a);
  mark_icon_window(kIconWindowPaper, false, a);
  const UInt32 marked = border_pixel(a);
  EXPECT_NE(marked, plain);
  mark_icon_window(kIconWindowPaper, false, a);  // already marked: nothing flips
  EXPECT_EQ(border_pixel(a), marked);
  // A redraw erases the mark and draws it again.
  SetPort(a->window);
  // InvalRect acts on the current port, which is why SetPort comes first.
  InvalRect(&a->window->portRect);
  settle();
  EXPECT_EQ(border_pixel(a), marked);
  // Marking b must also take the mark off a, since one pointer for each kind says which window is
  // marked.
  mark_icon_window(kIconWindowPaper, false, b);
  EXPECT_EQ(border_pixel(a), plain);
  EXPECT_EQ(border_pixel(b), marked);
  b->object->close(b->object);
  EXPECT_EQ(current_icon_windows[kIconWindowPaper], nullptr);
  mark_icon_window(kIconWindowPaper, false, a);  // the closed window is not touched
  EXPECT_EQ(border_pixel(a), marked);
  // Closing removed its records from the settings file.
  UseResFile(settings_resource_file);
  SetResLoad(false);
  // Window b was created second and so had id 2. Its record and picture are gone, while the record
  // of a, id 1, remains.
  EXPECT_EQ(Get1Resource(kIconWindowRecordType, 2), nullptr);
  EXPECT_EQ(Get1Resource(kIconWindowPictureType, 2), nullptr);
  EXPECT_NE(Get1Resource(kIconWindowRecordType, 1), nullptr);
  SetResLoad(true);
  UseResFile(app_resource_file);
}

TEST_F(IconWindowTest, NamesAreWholeUpTo61PixelsAndCutBelow58PixelsAbove) {
  SetPort(paper_palette_window);
  TextFont(3);
  TextSize(9);
  // Names of exactly 61 and 62 pixels, from narrow and wide letters.
  // Built letter by letter from the font's own widths (no kerning).
  auto of_width = [](SInt16 target) {
    std::vector<std::string> reach(size_t(target) + 1);
    std::vector<bool> made(size_t(target) + 1, false);
    made[0] = true;
    for (SInt16 w = 0; w < target; ++w) {
      if (!made[size_t(w)]) continue;
      for (char ch : std::string("Paperlit .,")) {
        const SInt16 cw = StringWidth(PStr(std::string(1, ch)));
        if (cw <= 0 || w + cw > target || made[size_t(w + cw)]) continue;
        made[size_t(w + cw)] = true;
        reach[size_t(w + cw)] = reach[size_t(w)] + ch;
      }
    }
    return reach[size_t(target)];
  };
  const std::string w61 = of_width(61), w62 = of_width(62);
  ASSERT_EQ(StringWidth(PStr(w61)), 61);
  ASSERT_EQ(StringWidth(PStr(w62)), 62);
  Str255 text;
  copy_pstring(text, PStr(w61));
  // For a column width of 65, a 61-pixel name must come back unchanged, while the 62-pixel one
  // below is shortened.
  fit_list_name(text, 65);
  EXPECT_EQ(S(text), w61);
  copy_pstring(text, PStr(w62));
  fit_list_name(text, 65);
  ASSERT_GT(text[0], 1);
  // Byte 0 of a Pascal string is its length, so this is the last character: 0xC9, the ellipsis in
  // Mac Roman.
  EXPECT_EQ(text[text[0]], 0xC9);
  Str255 prefix;
  copy_pstring(prefix, text);
  --prefix[0];
  EXPECT_LT(StringWidth(prefix), 58);
  prefix[++prefix[0]] = UInt8(w62[prefix[0] - 1]);  // one character more is not narrower than 58
  EXPECT_GE(StringWidth(prefix), 58);
  TextFont(0);
  TextSize(12);
}

TEST_F(IconWindowTest, DraggingStoresTheNewGlobalRectangle) {
  const Rect r{164, 265, 248, 335};
  create_icon_window(&r, kIconWindowPaper);
  settle();
  IconWindowNode* n = nodes()[0];
  // The title bar is above the content; drag it 100 right and 50 down.
  vx_drive_drag(300, 158, 400, 208, 5);
  settle();
  UseResFile(settings_resource_file);
  Handle h = Get1Resource(kIconWindowRecordType, n->record_id);
  ASSERT_NE(h, nullptr);
  IconWindowRecord rec;
  ASSERT_TRUE(read_icon_window_record(reinterpret_cast<uint8_t*>(*h), GetHandleSize(h), &rec));
  // Top is 164 + 50 = 214 and left is 265 + 100 = 365. Bottom and right move by the same amounts,
  // so the size is kept.
  EXPECT_EQ(rec.numbers.top, 214);
  EXPECT_EQ(rec.numbers.left, 365);
  EXPECT_EQ(rec.numbers.bottom, 298);
  EXPECT_EQ(rec.numbers.right, 435);
  EXPECT_EQ(n->window_rect, r);  // the node keeps its rectangle at creation
  UseResFile(app_resource_file);
}

// Kind 1's click: the texture alone at scale 1.0 and not inverted; the scale
// (parameter 7) only off 1.0, the inversion (parameter 4) only when inverted.
TEST_F(IconWindowTest, APaperClickRecordsScaleAndInversionOnlyWhenTheyWereSet) {
  struct Case {
    Fixed scale;
    bool inverted;
    std::vector<std::pair<int, int>> records;
  };
  // The scales are 1.0, 2.0 and 0.5 in 16.16 fixed point. When both settings are recorded, the
  // scale comes before the inversion, and the texture is always first.
  const Case cases[] = {
      {0x10000, false, {{op_texture, 0}}},
      {0x20000, false, {{op_texture, 0}, {op_slider_parameter, 7}}},
      {0x10000, true, {{op_texture, 0}, {op_switch_parameter, 4}}},
      {0x8000, true, {{op_texture, 0}, {op_slider_parameter, 7}, {op_switch_parameter, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.inverted ? " inverted" : ""));
    choose_paper(2);
    if (c.inverted) toggle_paper_invert();
    paper_scale = c.scale;
    const Rect r{164, 265, 248, 335};
    create_icon_window(&r, kIconWindowPaper);
    settle();
    IconWindowNode* n = nodes()[0];
    // Another paper is chosen after the window is made, so the click has something to bring back.
    choose_paper(0);
    RecordingSession rec;
    ASSERT_TRUE(rec.start());
    // Marked just before the click, so that records_since returns the click's own records.
    const SInt32 from = rec.mark();
    click_at(Point{200, 300});
    EXPECT_EQ(RecordingSession::records_since(from), c.records);
    rec.stop();
    EXPECT_EQ(S(current_paper_name), paper_name(2));
    EXPECT_EQ(paper_scale, c.scale);
    EXPECT_EQ(paper_inverted != 0, c.inverted);
    EXPECT_EQ(current_icon_windows[kIconWindowPaper], n);
    // Closed so that the next case's window, which uses the same rectangle, has that place to
    // itself.
    n->object->close(n->object);
  }
}

TEST_F(IconWindowTest, ACommandClickOnlyBringsTheWindowToTheFront) {
  choose_paper(1);
  const Rect r{164, 265, 248, 335};
  create_icon_window(&r, kIconWindowPaper);
  settle();
  choose_paper(0);
  // This call takes the horizontal position first, unlike Point, so it hits the same spot as
  // click_at(Point{200, 300}).
  vx_drive_click(300, 200, cmdKey);
  settle();
  EXPECT_EQ(S(current_paper_name), paper_name(0));
  EXPECT_EQ(current_icon_windows[kIconWindowPaper], nullptr);
}

TEST_F(IconWindowTest, ALibraryNameThatIsAPathIsNeverOpened) {
  choose_paper(1);
  const Rect r{164, 265, 248, 335};
  create_icon_window(&r, kIconWindowPaper);
  settle();
  IconWindowNode* n = nodes()[0];
  // Changes only the node in memory. The path ends in the name of a real library, so cutting it
  // down to its last part and opening that would also fail the test.
  std::strcpy(n->library_name, "../../elsewhere/VELMORIX.PAP");
  const SInt16 library = paper_library_file;
  vx_log_clear();
  click_at(Point{200, 300});
  EXPECT_EQ(paper_library_file, library);
  EXPECT_TRUE(vx_log_contains("message", "15"));
  // A slash, a backslash or a colon makes a name a path, and so do the two dot names.
  for (const char* bad : {"a/b", "a\\b", "C:x", "..", ".", ""}) EXPECT_FALSE(is_bare_file_name(PStr(bad))) << bad;
  EXPECT_TRUE(is_bare_file_name(PStr("FINE.PAP")));
}

TEST_F(IconWindowTest, ABrushWindowStoresThePortableLibraryAndBringsItsVariantBack) {
  ASSERT_TRUE(open_brushes());
  create_brush_palette();
  UseResFile(brush_library_file);
  ASSERT_GE(Count1Resources(kBrushIconType), 3);
  const std::string first = libtest::name_of(Get1IndResource(kBrushIconType, 1));
  const std::string third = libtest::name_of(Get1IndResource(kBrushIconType, 3));
  UseResFile(app_resource_file);
  // A false answer is accepted if the wanted brush is current anyway. The next assertion checks
  // the name itself.
  ASSERT_TRUE(select_brush_by_names(brush_library_name, PStr(third), PStr("")) || S(current_brush_name) == third);
  ASSERT_EQ(S(current_brush_name), third);
  Str255 variant;
  GetItem(variants_menu, current_variant, variant);
  const Rect r{164, 265, 248, 335};
  create_icon_window(&r, kIconWindowBrush);
  settle();
  ASSERT_EQ(nodes().size(), 1u);
  IconWindowNode* n = nodes()[0];
  EXPECT_STREQ(n->library_name, "Velmorix Brushes");
  EXPECT_EQ(std::string(n->item_name), third);
  EXPECT_EQ(std::string(n->variant_name), S(variant));
  // Its title is the brush name and its picture the brush's icon.
  Str255 title;
  GetWTitle(n->window, title);
  EXPECT_EQ(S(title), third);
  UseResFile(settings_resource_file);
  Handle pic = Get1Resource(kIconWindowPictureType, n->record_id);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(libtest::name_of(pic), third);
  UseResFile(app_resource_file);

  // Moves to another brush first, so that the click has to restore the brush as well as its
  // variant.
  ASSERT_TRUE(select_brush_by_names(brush_library_name, PStr(first), PStr("")) || S(current_brush_name) == first);
  EXPECT_EQ(current_icon_windows[kIconWindowBrush], nullptr);
  click_at(Point{200, 300});
  EXPECT_EQ(S(current_brush_name), third);
  Str255 now;
  GetItem(variants_menu, current_variant, now);
  EXPECT_EQ(S(now), S(variant));
  EXPECT_EQ(current_icon_windows[kIconWindowBrush], n);
}
