// Opening paper libraries and the paper palette's list.
#include <algorithm>

#include "brush/paper_capture.h"
#include "platform/base/bigendian.h"
#include "tests/brush/libraries/library_fixture.h"

using libtest::PStr;
using libtest::S;

namespace {

// The names only: the papers' data are not loaded (a test's heap holds few of them).
std::vector<std::string> paper_names(OSType type = kGreyPaperType) {
  // Count1Resources and Get1IndResource look only in the current file. It stays current
  // afterwards, which is why some tests go back to the program's file at their end.
  UseResFile(paper_library_file);
  std::vector<std::string> out;
  SetResLoad(false);
  for (SInt16 i = 1; i <= Count1Resources(type); ++i) out.push_back(libtest::name_of(Get1IndResource(type, i)));
  // Loading must be switched on again, or later resource calls would hand out handles without
  // data.
  SetResLoad(true);
  return out;
}

// A grey paper whose cell (r, c) is (r * 7 + c * 13) & 0xFF.
Handle grey_paper(SInt16 w, SInt16 h) {
  Handle rec = new_grey_paper(w, h);
  // Cells follow the header row by row, w bytes to a row with no padding.
  uint8_t* cells = reinterpret_cast<uint8_t*>(*rec) + kPaperHeaderSize;
  for (SInt16 r = 0; r < h; ++r)
    for (SInt16 c = 0; c < w; ++c) cells[r * w + c] = uint8_t((r * 7 + c * 13) & 0xFF);
  return rec;
}

// A colour paper as stored: big-endian header, cells 0x00RRGGBB.
Handle colour_paper(SInt16 w, SInt16 h, UInt32 colour) {
  // Four bytes a cell. The cleared handle also supplies the header bytes not set below, 6 to 7 and
  // 14 to 17, as zero.
  Handle rec = NewHandleClear(kPaperHeaderSize + 4 * w * h);
  uint8_t* p = reinterpret_cast<uint8_t*>(*rec);
  put_be16(p, 2);
  put_be16(p + 2, uint16_t(w));
  put_be16(p + 4, uint16_t(h));
  put_be16(p + 8, 1);
  put_be32(p + 10, 0x00480000);
  // The offset of the first cell, which here follows directly on the header.
  put_be32(p + 18, kPaperHeaderSize);
  for (SInt32 i = 0; i < SInt32(w) * h; ++i) put_be32(p + kPaperHeaderSize + 4 * i, colour);
  return rec;
}

}  // namespace

// Adds the paper palette to the library fixture. Tests open a paper library first, then the
// palette, because the list is filled from the open library; those that click or read pixels also
// call show_palette. The list is a single row, so a paper's index is the column h of its cell.
class PaperPaletteTest : public LibraryTest {
 protected:
  void open_palette() {
    open_paper_palette();
    ASSERT_NE(paper_palette_window, nullptr);
    // Built without asking for a remembered name, so the first paper of the library becomes the
    // current one.
    rebuild_paper_palette(false);
    ASSERT_NE(paper_list, nullptr);
  }
  void show_palette() {
    ShowWindow(paper_palette_window);
    SelectWindow(paper_palette_window);
    paper_palette_object->shown = true;
    // A few passes let the pending updates draw before a test clicks or reads the screen.
    for (int i = 0; i < 5; ++i) event_loop_pass();
  }
  Cell selected() {
    // The search starts ahead of the first cell, so a selection in cell 0 is not passed over.
    Cell c{-1, -1};
    LGetSelect(true, &c, paper_list);
    return c;
  }
  // The screen pixel at a point of a cell's sample (row, column inside the 64 x 65 sample).
  UInt32 sample_pixel(SInt16 column, SInt16 row, SInt16 col) {
    Rect r;
    LRect(&r, Cell{0, column}, paper_list);
    GrafPtr saved;
    GetPort(&saved);
    // LRect answers in the window's own coordinates and LocalToGlobal converts from the current
    // port, so the palette must be that port for the conversion. The port found before is put
    // back.
    SetPort(paper_palette_window);
    Point p{SInt16(r.top + 3 + row), SInt16(r.left + 3 + col)};
    LocalToGlobal(&p);
    SetPort(saved);
    // Point holds v before h, while the pixel call takes h first.
    return vx_drive_pixel(p.h, p.v);
  }
};

TEST_F(PaperPaletteTest, TheDefaultPaperLibraryOpensAsAGreyLibrary) {
  ASSERT_TRUE(open_papers());
  EXPECT_GT(paper_library_file, 0);
  EXPECT_FALSE(paper_library_is_color);
  EXPECT_EQ(S(paper_library_name), "VELMORIX.PAP");
  EXPECT_FALSE(vx_log_contains("message", ""));
}

TEST_F(PaperPaletteTest, AFailedOpenKeepsThePreviousLibrary) {
  ASSERT_TRUE(open_papers());
  const SInt16 ref = paper_library_file;
  // A file that exists and opens but holds a brush variant and no paper, so this failure differs
  // from the missing file's and has its own message.
  make_library("NONE.PAP", [] { add(variant("v", 3, false), kVariantType, 1, "Brush"); });
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"MISSING.PAP", "307"}, {"NONE.PAP", "143"}};
  for (const Case& c : cases) {
    // Emptied for each case, so that a message left by the one before cannot satisfy the check.
    vx_log_clear();
    EXPECT_FALSE(open_papers(c.file)) << c.file;
    EXPECT_TRUE(vx_log_contains("message", c.message)) << c.file;
    EXPECT_EQ(paper_library_file, ref) << c.file;
    EXPECT_EQ(S(paper_library_name), "VELMORIX.PAP");
    // The names are read through the kept reference, which shows that the file is still open and
    // not just that its number is unchanged.
    EXPECT_FALSE(paper_names().empty()) << "still open after " << c.file;
  }
}

TEST_F(PaperPaletteTest, ALibraryIsColourOnlyWithoutGreyPapers) {
  make_library("COLOUR.PAP", [] {
    add(colour_paper(4, 4, 0x00336699), kColourPaperType, 1, "Blue");
    add(colour_paper(3, 5, 0x00FF0000), kColourPaperType, 2, "Red");
  });
  make_library("MIXED.PAP", [] {
    add(colour_paper(4, 4, 0x00336699), kColourPaperType, 1, "Blue");
    add(grey_paper(6, 6), kGreyPaperType, 1, "Grey");
  });
  ASSERT_TRUE(open_papers("COLOUR.PAP"));
  EXPECT_TRUE(paper_library_is_color);
  open_palette();
  EXPECT_EQ(paper_count, 2);
  EXPECT_EQ(S(current_paper_name), "Blue");
  EXPECT_EQ(grain_width, 4);
  // Grain is the rounded mean of the three channels: (51 + 102 + 153 + 1) / 3 = 102.
  EXPECT_EQ(grain_row_table[0][0], (0x33 + 0x66 + 0x99 + 1) / 3);

  ASSERT_TRUE(open_papers("MIXED.PAP"));
  EXPECT_FALSE(paper_library_is_color) << "grey papers make a grey library";
  // The palette is still open from the first library, so rebuilding its list is enough to show the
  // second.
  rebuild_paper_palette(false);
  EXPECT_EQ(paper_count, 1) << "only the grey papers are listed";
  EXPECT_EQ(S(current_paper_name), "Grey");
}

TEST_F(PaperPaletteTest, ThePaletteListsThePapersAndAClickLoadsOne) {
  ASSERT_TRUE(open_papers());
  const std::vector<std::string> names = paper_names();
  // The click below goes to cell 2, so a third paper has to exist.
  ASSERT_GE(names.size(), 3u);
  open_palette();
  EXPECT_EQ(paper_count, SInt16(names.size()));
  for (SInt16 i = 0; i < paper_count; ++i) {
    char buf[256];
    // LGetCell takes the room in the buffer here and returns the length of the data, so it is set
    // afresh for each cell.
    SInt16 len = 255;
    LGetCell(buf, &len, Cell{0, i}, paper_list);
    EXPECT_EQ(std::string(buf, size_t(len)), names[size_t(i)]);
  }
  EXPECT_EQ(current_paper_index, 0);
  EXPECT_EQ(S(current_paper_name), names[0]);
  EXPECT_EQ(selected().h, 0);
  EXPECT_TRUE(has_class_bit(window_object_of(paper_palette_window), kClassPaperPalette));
  show_palette();

  // Scaled and inverted before the choice: a new paper comes at 100 %, upright.
  paper_scale = 0x20000;
  set_grain_inverted(1);
  click_at(cell_centre(paper_list, 2));
  EXPECT_EQ(current_paper_index, 2);
  EXPECT_EQ(S(current_paper_name), names[2]);
  EXPECT_EQ(selected().h, 2);
  EXPECT_EQ(paper_scale, 0x10000);
  EXPECT_EQ(paper_inverted, 0);
  UseResFile(paper_library_file);
  Handle rec = Get1NamedResource(kGreyPaperType, PStr(names[2]));
  ASSERT_NE(rec, nullptr);
  PaperHeader head;
  ASSERT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*rec), GetHandleSize(rec), false, &head));
  EXPECT_EQ(grain_width, head.width);
  EXPECT_EQ(grain_height, head.height);
  // Row 1, column 1 lies one whole row and one cell past the start of the grain.
  EXPECT_EQ(grain_row_table[1][1], reinterpret_cast<uint8_t*>(*rec)[head.grain_offset + head.width + 1]);
}

TEST_F(PaperPaletteTest, APaperThatCannotBeReadKeepsThePreviousPaperItsScaleAndItsCell) {
  make_library("BAD.PAP", [] {
    add(grey_paper(8, 8), kGreyPaperType, 1, "Good");
    add(grey_paper(10, 10), kGreyPaperType, 2, "Short");
    // A paper of no size, whose record is complete but has no grain to load.
    add(new_grey_paper(0, 0), kGreyPaperType, 3, "Empty");
  });
  {
    // Cut the second paper below what its header claims.
    const std::string path = folder_ + "/BAD.PAP";
    const SInt16 ref = vx_open_res_path(path, fsRdWrPerm);
    UseResFile(ref);
    Handle h = Get1Resource(kGreyPaperType, 2);
    ASSERT_NE(h, nullptr);
    // The header still claims 10 * 10 = 100 cells, but only 50 are left behind it.
    SetHandleSize(h, kPaperHeaderSize + 50);
    // WriteResource writes only a record marked as changed, so the mark comes first. The file is
    // then closed, so that the library opens with the cut record.
    ChangedResource(h);
    WriteResource(h);
    UpdateResFile(ref);
    CloseResFile(ref);
    UseResFile(app_resource_file);
  }
  ASSERT_TRUE(open_papers("BAD.PAP"));
  open_palette();
  ASSERT_EQ(paper_count, 3);
  ASSERT_EQ(S(current_paper_name), "Good");
  show_palette();
  paper_scale = 0x18000;
  set_grain_inverted(1);
  // Taken after inverting: cell (0, 0) is 0 in the record, so the loaded grain holds 255 here.
  const uint8_t corner = grain_row_table[0][0];

  struct Case {
    SInt16 cell;
    const char* message;
  } cases[] = {{1, "15"}, {2, "91"}};
  for (const Case& c : cases) {
    vx_log_clear();
    click_at(cell_centre(paper_list, c.cell));
    EXPECT_TRUE(vx_log_contains("message", c.message)) << c.cell;
    EXPECT_EQ(S(current_paper_name), "Good") << c.cell;
    EXPECT_EQ(current_paper_index, 0) << c.cell;
    EXPECT_EQ(selected().h, 0) << c.cell;
    EXPECT_EQ(grain_width, 8) << c.cell;
    EXPECT_EQ(paper_scale, 0x18000) << "the loaded grain is still at its scale";
    EXPECT_EQ(paper_inverted, 1) << "and still inverted";
    EXPECT_EQ(grain_row_table[0][0], corner);
  }
  // Its cell is drawn light grey, the good one shows its grain.
  for (int i = 0; i < 5; ++i) event_loop_pass();
  // The sample shows the stored value although the loaded grain is inverted and scaled at this
  // point.
  EXPECT_EQ(sample_pixel(0, 0, 1), 0x0D0D0Du) << "cell (0, 1) of the good paper is 13";
  // Row 2, column 0 holds 2 * 7 = 14, which is 0x0E in each channel.
  EXPECT_EQ(sample_pixel(0, 2, 0), 0x0E0E0Eu);
  // The paper is 8 cells square, so row 8, column 8 falls on cell (0, 0) again.
  EXPECT_EQ(sample_pixel(0, 8, 8), sample_pixel(0, 0, 0)) << "the grain repeats over the sample";
  int dark = 0;
  for (SInt16 v = 8; v < 16; ++v)
    for (SInt16 h = 8; h < 16; ++h) {
      const UInt32 px = sample_pixel(1, v, h);
      EXPECT_TRUE(px == 0 || px == 0xFFFFFF) << px;
      dark += px == 0;
    }
  // A quarter of the 64 pixels looked at.
  EXPECT_EQ(dark, 16) << "the light grey pattern";
}

TEST_F(PaperPaletteTest, ARebuildSelectsTheRememberedPaperWhenItIsListed) {
  ASSERT_TRUE(open_papers());
  const std::vector<std::string> names = paper_names();
  open_palette();
  // The limit of 64 bytes covers the length byte and 63 characters.
  copy_pstring(paper_name_to_select, PStr(names.back()), sizeof(Str63));
  // True makes the rebuild look for the remembered name; the last paper is used because it tests
  // the scrolling as well as the choice.
  rebuild_paper_palette(true);
  EXPECT_EQ(S(current_paper_name), names.back());
  EXPECT_EQ(current_paper_index, SInt16(names.size() - 1));
  EXPECT_EQ(selected().h, SInt16(names.size() - 1));
  const Rect vis = (*paper_list)->visible;
  // The right edge of the visible range is exclusive, the left one inclusive.
  EXPECT_LT(current_paper_index, vis.right) << "scrolled into view";
  EXPECT_GE(current_paper_index, vis.left);

  // An unknown name changes nothing.
  select_paper_by_name(PStr("No Such Paper"));
  EXPECT_EQ(S(current_paper_name), names.back());
  select_paper_by_name(PStr(names[1]));
  EXPECT_EQ(S(current_paper_name), names[1]);
  EXPECT_EQ(selected().h, 1);
}

TEST_F(PaperPaletteTest, TheSelectionFrameInvertsEachPixelOnce) {
  // No library is needed: the palette's window only serves as a surface to draw on.
  open_paper_palette();
  ShowWindow(paper_palette_window);
  SelectWindow(paper_palette_window);
  for (int i = 0; i < 5; ++i) event_loop_pass();
  SetPort(paper_palette_window);
  const Rect area{20, 20, 60, 80};
  // A white ground gives each pixel a known value before the frame is inverted.
  EraseRect(&area);
  const Rect r{30, 30, 50, 70};
  invert_frame_rect(&r);
  for (SInt16 v = 20; v < 60; ++v)
    for (SInt16 h = 20; h < 80; ++h) {
      // The frame is two pixels wide and lies outside r: rows 28 to 51 and columns 28 to 71, less
      // r itself. A corner covered by two sides would be inverted twice and come out white.
      const bool outer = v >= r.top - 2 && v < r.bottom + 2 && h >= r.left - 2 && h < r.right + 2;
      const bool inner = v >= r.top && v < r.bottom && h >= r.left && h < r.right;
      Point g{v, h};
      LocalToGlobal(&g);
      const UInt32 px = vx_drive_pixel(g.h, g.v);
      ASSERT_EQ(px, outer && !inner ? 0x000000u : 0xFFFFFFu) << v << "," << h;
    }
  invert_frame_rect(&r);
  // Row 29, column 29 is in the top left corner of the frame.
  Point g{SInt16(r.top - 1), SInt16(r.left - 1)};
  LocalToGlobal(&g);
  EXPECT_EQ(vx_drive_pixel(g.h, g.v), 0xFFFFFFu) << "inverting twice restores it";
}

TEST_F(PaperPaletteTest, TheInvertAndRandomGrainBoxesFollowTheirSettings) {
  ASSERT_TRUE(open_papers());
  open_palette();
  // The upright value, kept to compare with the inverted grain and with the grain after the second
  // toggle.
  const uint8_t corner = grain_row_table[0][0];
  toggle_paper_invert();
  EXPECT_EQ(paper_inverted, 1);
  EXPECT_EQ(grain_row_table[0][0], uint8_t(255 - corner));
  SInt16 type;
  Handle h;
  Rect box;
  // Item 3 is the invert box. Its handle is kept, so the check after the second toggle reads the
  // same control.
  GetDItem(paper_palette_window, 3, &type, &h, &box);
  EXPECT_EQ(GetCtlValue(reinterpret_cast<ControlHandle>(h)), 1);
  toggle_paper_invert();
  // Inverting twice gives 255 - (255 - corner), the first value again.
  EXPECT_EQ(grain_row_table[0][0], corner);
  EXPECT_EQ(GetCtlValue(reinterpret_cast<ControlHandle>(h)), 0);

  set_random_grain(true);
  EXPECT_TRUE(current_stroke_block.stroke_flags & kStrokeRandomGrain);
  // Item 6 is the random grain box, which has to agree with the flag in the current stroke block.
  GetDItem(paper_palette_window, 6, &type, &h, &box);
  EXPECT_EQ(GetCtlValue(reinterpret_cast<ControlHandle>(h)), 1);
  set_random_grain(false);
  EXPECT_FALSE(current_stroke_block.stroke_flags & kStrokeRandomGrain);
}

TEST_F(PaperPaletteTest, ConvertingSkipsADamagedColourPaper) {
  make_library("COLOUR.PAP", [] {
    add(colour_paper(4, 4, 0x00306090), kColourPaperType, 1, "Blue");
    Handle bad = colour_paper(10, 10, 0x00FFFFFF);
    SetHandleSize(bad, kPaperHeaderSize + 4 * 10);  // ten cells of a hundred
    add(bad, kColourPaperType, 2, "Cut");
  });
  ASSERT_TRUE(open_papers("COLOUR.PAP"));
  convert_colour_papers();
  // Blue now exists as a grey paper under its own name, and the cut one has left no grey record
  // behind.
  EXPECT_EQ(paper_names(kGreyPaperType), (std::vector<std::string>{"Blue"}));
  UseResFile(app_resource_file);
}

TEST_F(PaperPaletteTest, ReplacingAPaperLeavesOneRecordOfThatNameHoldingTheNewGrain) {
  ASSERT_TRUE(open_papers());
  open_palette();
  const std::vector<std::string> before = paper_names();
  // The answer is set up before saving, because the name is already taken and save_paper asks what
  // to do.
  ASSERT_TRUE(vx_drive_answer("button Replace"));
  save_paper(grey_paper(6, 6), PStr(before[1]));
  const std::vector<std::string> after = paper_names();
  EXPECT_EQ(after.size(), before.size());
  // An equal total alone could hide a duplicate beside a lost paper, so the name itself is counted
  // too.
  EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 1);
  EXPECT_EQ(S(current_paper_name), before[1]);
  // The replaced paper is also the one loaded now, at the new width of 6.
  EXPECT_EQ(grain_width, 6);
  UseResFile(app_resource_file);
}

TEST_F(PaperPaletteTest, TheListDefinitionIsRegisteredAndItsStubLeftUnpatched) {
  ASSERT_TRUE(open_papers());
  open_palette();
  show_palette();
  Handle stub = GetResource(FOURCC("LDEF"), kPaperListLdef);
  ASSERT_NE(stub, nullptr);
  // The size is settled before six bytes are read from the record.
  ASSERT_EQ(GetHandleSize(stub), 6);
  const auto* b = reinterpret_cast<const UInt8*>(*stub);
  EXPECT_EQ(std::vector<UInt8>(b, b + 6), (std::vector<UInt8>{0x4E, 0xF9, 0, 0, 0, 0}));
  // The drawing procedure is found by its id in a table of the platform layer, not through the
  // bytes of the stub.
  EXPECT_EQ(vx_find_ldef(kPaperListLdef), &PP_LIST_PROC);
  // And the cells are drawn through it: the first sample is not the blank ground.
  EXPECT_NE(sample_pixel(0, 10, 10), 0xFFFFFFu);
}
