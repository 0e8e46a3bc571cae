// Palette placement: what the layout keeps of a palette window, where a
// palette goes back to (and when its saved place is off every screen), and
// the layout and saved folders written to a real settings file and read
// back, as stored (big-endian, checked with fontTools) and as the program
// reads them at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "brush/brush_palette.h"
#include "brush/paper_palette.h"
#include "picture/floater_palette.h"
#include "picture/portfolio_drop.h"
#include "shell/app_startup.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/palette_layout.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/framework/saved_folders.h"
#include "shell/tool_palette.h"
#include "shell/framework/window_objects.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/shell/menu_enabling/menu_fixture.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Starts each test from an empty state: the headless screen is up, the window object list is
// fresh, the global layout is zeroed and its loaded flag is down. Tests then either place real
// windows and ask what the layout would keep of them, or fill the layout and ask where a window
// goes back to. The palettes made on the way belong to the fixture, which takes them down again
// after the test.
class PaletteLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_screen();
    init_window_object_list();
    palette_layout_loaded = false;
    std::memset(palette_layout, 0, sizeof palette_layout);
    // Positions in the tests are built from this bounding box of the desktop region, so that "off
    // the left edge" and the like hold for whatever size of screen is running.
    desk_ = (**GetGrayRgn()).rgnBBox;
  }
  void TearDown() override {
    for (auto& p : palettes_) {
      // The object is taken off its list first, then its window is disposed of, and only then does
      // clearing the vector free the object. In another order the list or the window could still
      // lead to freed memory.
      p->object.unlink(&p->object, &p->object.links);
      DisposeWindow(p->object.window);
    }
    palettes_.clear();
    palette_layout_loaded = false;
  }

  // Held through a unique_ptr, so the object keeps its address when the vector of palettes grows.
  // The list links and the attached window depend on that address.
  struct Palette {
    WindowObject object{};
  };
  // A palette window of the class `bit`, its content at global (h, v).
  WindowPtr make_palette(UInt32 bit, SInt16 h, SInt16 v, bool visible = true, SInt16 width = 80,
                         SInt16 height = 60) {
    palettes_.push_back(std::make_unique<Palette>());
    WindowObject* o = &palettes_.back()->object;
    init_window_object(o, kClassDialogPalette);
    // The bit is added to the dialog palette class and does not replace it. A bit of 0 therefore
    // gives a palette that belongs to no particular class.
    o->class_bits |= bit;
    // A Rect is ordered top, left, bottom, right, so v comes before h although the parameters have
    // them the other way round. With h = 120, v = 90 and the default size this gives {90, 120,
    // 150, 200}.
    const Rect bounds = {v, h, SInt16(v + height), SInt16(h + width)};
    static const unsigned char kTitle[] = "\x01P";
    WindowPtr w = NewCWindow(nullptr, &bounds, kTitle, visible, floatZoomProc, vx_in_front(), true, 0);
    o->attach(o, w);
    return w;
  }
  // LocalToGlobal converts in the current port, so the window is made current for the call and the
  // former port is put back afterwards. The result is the top left corner of the content, not of
  // the window frame.
  static Point global_origin(WindowPtr w) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(w);
    Point p = {w->portRect.top, w->portRect.left};
    LocalToGlobal(&p);
    SetPort(saved);
    return p;
  }
  // Writes straight into the global layout in machine order: 18 rectangles of 8 bytes fill the
  // first 144 bytes, and the flag words follow, 2 bytes each. Slot 5, for example, has its
  // rectangle at 40 and its flags at 154. The loaded flag is left alone, so a test must raise it
  // itself.
  static void put_slot(SInt16 slot, Rect r, UInt16 flags) {
    SInt16 words[4] = {r.top, r.left, r.bottom, r.right};
    std::memcpy(palette_layout + 8 * slot, words, 8);
    std::memcpy(palette_layout + 144 + 2 * slot, &flags, 2);
  }

  std::vector<std::unique_ptr<Palette>> palettes_;
  Rect desk_{};
};

// The kept rectangle is the window's content rectangle, shifted from global coordinates by the
// origin of the window manager port. Shown and zoomed are separate flags, so a hidden palette can
// still be kept as zoomed. Zoomed can come from two sources, the explicit mark or a standard state
// equal to the present content, and both are tried here.
TEST_F(PaletteLayout, PlacementIsThePortInWindowManagerCoordinatesWithShownAndZoomedFlags) {
  WindowPtr shown = make_palette(kClassToolPalette, 120, 90);
  WindowPtr hidden = make_palette(kClassColourPalette, 300, 200, false, 100, 50);
  set_palette_zoom_mark(hidden, true);  // as its zoom method does when it makes the palette large
  Rect r;
  UInt16 flags;
  GrafPtr wmgr;
  GetWMgrPort(&wmgr);
  get_palette_placement(shown, &r, &flags);
  const Point o = global_origin(shown);
  EXPECT_EQ(r, (Rect{SInt16(o.v - wmgr->portRect.top), SInt16(o.h - wmgr->portRect.left),
                     SInt16(o.v - wmgr->portRect.top + 60), SInt16(o.h - wmgr->portRect.left + 80)}));
  EXPECT_EQ(flags, kPaletteShownFlag);
  get_palette_placement(hidden, &r, &flags);
  EXPECT_EQ(r.bottom - r.top, 50);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(flags, kPaletteZoomedFlag);
  set_palette_zoom_mark(hidden, false);
  get_palette_placement(hidden, &r, &flags);
  EXPECT_EQ(flags, 0) << "small again; a zoom box alone does not count";
  // A zoom method that makes the large size the window's standard state.
  WindowPeek peek = vx_peek(hidden);
  ASSERT_NE(peek->dataHandle, nullptr);
  // A window with a zoom box keeps its user and standard states behind dataHandle. The reference
  // points into a relocatable block, so it is good only as long as that block does not move.
  WStateData& states = **reinterpret_cast<WStateDataHandle>(peek->dataHandle);
  // Makes the standard state equal to the content rectangle, which counts as zoomed even with the
  // mark cleared.
  states.stdState = (**peek->contRgn).rgnBBox;
  get_palette_placement(hidden, &r, &flags);
  EXPECT_EQ(flags, kPaletteZoomedFlag);
  // With the standard state 40 pixels wider than the content the two no longer match, and the flag
  // must go off again.
  states.stdState.right = SInt16(states.stdState.right + 40);
  get_palette_placement(hidden, &r, &flags);
  EXPECT_EQ(flags, 0);
}

// Slot numbers decide where a palette lies in the stored record, so a changed number would make
// old settings files put palettes in each other's places. No class here maps to slot 7. An icon
// window, or a palette without a class bit of its own, gets kNoPaletteSlot.
TEST_F(PaletteLayout, EachPaletteClassHasItsSlot) {
  const std::pair<UInt32, SInt16> rows[] = {
      {kClassToolPalette, 0},          {kClassBrushPalette, 1},        {kClassColourPalette, 2},
      {kClassBrushSizePalette, 3},     {kClassBrushControlsPalette, 4}, {kClassPaperPalette, 5},
      {kClassExpressionPalette, 6},    {kClassFrisketPalette, 8},      {kClassPaintBucketPalette, 9},
      {kClassSampleStrokePad, 10},     {kClassLooksPalette, 11},       {kClassColourSetWindow, 12},
      {kClassFloaterListPalette, 13},  {kClassFloaterLibraryPalette, 14}, {kClassIconWindow, kNoPaletteSlot},
      {0, kNoPaletteSlot},
  };
  for (auto [bit, slot] : rows) EXPECT_EQ(palette_slot_of(make_palette(bit, 50, 50)), slot) << std::hex << bit;
  static const unsigned char kTitle[] = "\x01W";
  const Rect b = {100, 100, 150, 150};
  // This window has a reference constant of 0 and no attached object, so there are no class bits
  // to read from it. It has no slot until one of the palette variables points to it.
  WindowPtr plain = NewCWindow(nullptr, &b, kTitle, true, 0, vx_in_front(), true, 0);
  EXPECT_EQ(palette_slot_of(plain), kNoPaletteSlot);
  // Creators ask before their object is attached: the palette's window
  // variable tells, once the shell has made its palettes known.
  register_palette_windows();
  const std::pair<WindowPtr*, SInt16> known[] = {
      {&tool_palette_window, kSlotToolPalette}, {&brush_palette_window, kSlotBrushPalette},
      {&paper_palette_window, kSlotPaperPalette}, {&floater_palette_window, kSlotFloaterListPalette},
      {&floater_library_window, kSlotFloaterLibraryPalette}};
  for (auto [variable, slot] : known) {
    // The variables are globals of the program, so each one is borrowed for a single check and put
    // back before the next. Otherwise the plain window would match more than one slot, and later
    // tests would find pointers to a window already disposed of.
    WindowPtr saved = *variable;
    *variable = plain;
    EXPECT_EQ(palette_slot_of(plain), slot);
    *variable = saved;
  }
  DisposeWindow(plain);
}

// SetUp leaves palette_layout_loaded false, so the answers come from built-in defaults: tool,
// brush and colour palettes are shown, the other classes tried stay hidden, none is zoomed and
// none moves.
TEST_F(PaletteLayout, WithoutALayoutTheThreeMainPalettesAreShownWhereTheyAre) {
  const std::pair<UInt32, bool> rows[] = {{kClassToolPalette, true},   {kClassBrushPalette, true},
                                          {kClassColourPalette, true}, {kClassPaperPalette, false},
                                          {kClassLooksPalette, false}, {kClassFloaterListPalette, false}};
  for (auto [bit, expect_shown] : rows) {
    WindowPtr w = make_palette(bit, 200, 150, false);
    const Point before = global_origin(w);
    // Both outputs start at the opposite of the expected answer, so the test passes only if the
    // call writes them.
    Boolean shown = !expect_shown, zoomed = true;
    restore_palette_position(w, &shown, &zoomed);
    EXPECT_EQ(shown, expect_shown) << std::hex << bit;
    EXPECT_FALSE(zoomed);
    EXPECT_EQ(global_origin(w), before);
  }
}

// One top corner within reach is enough. At desk left - 70 an 80-pixel-wide palette ends at desk
// left + 10, so its right corner can still be grabbed; at desk right - 10 the left one can. A top
// 20 pixels above the desktop fails whatever the horizontal position, because the squares tested
// lie above the corners, where the title bar is.
TEST_F(PaletteLayout, ASavedPlaceIsUsedOnlyWhileASquareAboveItsTopCornersIsOnTheDesktop) {
  palette_layout_loaded = true;
  const SInt16 top = SInt16(desk_.top + 60);
  struct Row {
    const char* name;
    Rect saved;
    UInt16 flags;
    bool moves;
  } rows[] = {
      {"on the screen", {top, 100, SInt16(top + 60), 180}, kPaletteShownFlag, true},
      {"partly off the left edge", {top, SInt16(desk_.left - 70), SInt16(top + 60), SInt16(desk_.left + 10)},
       kPaletteZoomedFlag, true},
      {"partly off the right edge", {top, SInt16(desk_.right - 10), SInt16(top + 60), SInt16(desk_.right + 70)},
       kPaletteShownFlag | kPaletteZoomedFlag, true},
      {"wholly off to the right", {top, SInt16(desk_.right + 20), SInt16(top + 60), SInt16(desk_.right + 100)},
       kPaletteShownFlag, false},
      {"its title above the screen", {SInt16(desk_.top - 20), 100, SInt16(desk_.top + 40), 180}, 0, false},
      {"never saved (all zero)", {0, 0, 0, 0}, kPaletteShownFlag, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    put_slot(kSlotPaperPalette, r.saved, r.flags);
    // The window starts away from the saved places in the table, so a move that did not happen
    // shows in the comparison.
    WindowPtr w = make_palette(kClassPaperPalette, 400, 300, false);
    const Point before = global_origin(w);
    Boolean shown = false, zoomed = false;
    restore_palette_position(w, &shown, &zoomed);
    // The flags are obeyed even when the place is refused. A palette saved as shown on a screen
    // that is gone still appears, only where it was created.
    EXPECT_EQ(shown, (r.flags & kPaletteShownFlag) != 0);
    EXPECT_EQ(zoomed, (r.flags & kPaletteZoomedFlag) != 0);
    if (r.moves) {
      Rect placed;
      UInt16 f;
      get_palette_placement(w, &placed, &f);
      EXPECT_EQ(placed.top, r.saved.top);
      EXPECT_EQ(placed.left, r.saved.left);
    } else {
      EXPECT_EQ(global_origin(w), before);
    }
  }
  // A window of no palette class keeps its place and starts hidden.
  put_slot(kSlotPaperPalette, Rect{0, 0, 0, 0}, 0);
  WindowPtr icon = make_palette(kClassIconWindow, 250, 250);
  // Both answers go in as true, so the call has to clear them for a window without a slot.
  const Point before = global_origin(icon);
  Boolean shown = true, zoomed = true;
  restore_palette_position(icon, &shown, &zoomed);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(zoomed);
  EXPECT_EQ(global_origin(icon), before);
}

// ---- the settings file

class SettingsRoundTrip : public PaletteLayout {
 protected:
  // The byte-order hook is in place before the file is opened, so records come out in machine
  // order and go back big-endian.
  void SetUp() override {
    PaletteLayout::SetUp();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    path_ = vx_scratch_dir() + "/VELMORIX.SET";
    std::remove(path_.c_str());
    ASSERT_EQ(vx_create_res_path(path_), noErr);
    open_settings();
    // The layout record is filed under the main screen width as its resource ID, so with this
    // value the tests find it as PLOC 1024.
    main_screen_width = 1024;
    for (SavedFolder& f : saved_folders) f = SavedFolder{};
    // Folders whose path lengths matter sit under a short root, whatever
    // the length of the folder the tests were built in.
    char root[] = "/tmp/vxsf-XXXXXX";
    // mkdtemp writes the unique name over the X characters, so root has to be a writable array. It
    // gives a root of 16 characters each time.
    ASSERT_NE(mkdtemp(root), nullptr);
    folders_root_ = root;
  }
  void TearDown() override {
    std::error_code ec;
    // The name is empty if SetUp stopped early, and then there is nothing to remove. The
    // error_code form keeps a failed removal from throwing out of TearDown.
    if (!folders_root_.empty()) fs::remove_all(folders_root_, ec);
    // Closing a resource file writes its pending changes, so this comes before the hook is taken
    // away. The other way round, records could be written in machine order.
    if (settings_resource_file > 0) CloseResFile(settings_resource_file);
    settings_resource_file = 0;
    vx_res_set_swap_hook(nullptr, nullptr);
    for (SavedFolder& f : saved_folders) f = SavedFolder{};
    PaletteLayout::TearDown();
  }
  void open_settings() {
    settings_resource_file = vx_open_res_path(path_, fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
  }
  // Closing writes what is pending and drops the loaded records, so whatever is read after this
  // comes from the disk and not from a copy left in memory.
  void reopen() {
    CloseResFile(settings_resource_file);
    open_settings();
  }
  // A folder in the scratch area and its reference.
  static SavedFolder make_folder(const std::string& path) {
    // The added "/x" is a leaf name that need not exist: the lookup answers with the folder that
    // would hold it, which is the one wanted. The volume is kept as the negated reference number,
    // so a reference of -1 becomes volume 1.
    fs::create_directories(path);
    SInt16 vref = 0;
    SInt32 dir = 0;
    Str255 name;
    EXPECT_EQ(vx_path_to_location(path + "/x", &vref, &dir, name), noErr) << path;
    return SavedFolder{SInt16(-vref), dir};
  }
  // A folder whose full path has exactly `length` characters.
  std::string folder_of_length(size_t length, const std::string& tag) {
    std::string base = folders_root_ + "/" + tag;
    EXPECT_LT(base.size() + 2, length);
    // Parts of a slash and up to 40 letters are added until the length is reached. With the
    // 21-character base ending in "/long" and a length of 127, the sizes run 21, 62, 103 and 127,
    // the last part being a slash and 23 letters.
    std::string p = base;
    while (p.size() + 1 < length) p += "/" + std::string(std::min<size_t>(40, length - p.size() - 1), 'd');
    p.resize(length);
    if (p.back() == '/') p.back() = 'e';
    fs::create_directories(p);
    EXPECT_EQ(p.size(), length);
    return p;
  }
  std::string folders_root_;
  std::string record_as_stored(OSType type, SInt16 id) {
    // The listing has one line per resource, starting with the type and ID and ending with the
    // data in hex. The line is returned whole, so callers cut the hex off after the last space. An
    // empty string means that there is no such record.
    const std::string listing = fonttools_listing(path_);
    EXPECT_EQ(listing.rfind("ERROR", 0), std::string::npos) << listing;
    const std::string lead = type_text(type) + " " + std::to_string(id) + " ";
    for (size_t at = 0; at < listing.size();) {
      size_t end = listing.find('\n', at);
      std::string line = listing.substr(at, end - at);
      if (line.rfind(lead, 0) == 0) return line;
      // For a last line without a line feed, end is npos. Adding 1 to that would wrap to 0 and
      // start the search over, so the position is set to the end to stop the loop.
      at = end == std::string::npos ? listing.size() : end + 1;
    }
    return {};
  }
  // Two digits make one byte, so "1A2B" becomes 0x1A, 0x2B. An odd digit at the end is dropped.
  static std::string bytes_of_hex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
  }
  std::string path_;
};

// Goes the whole way round: three palettes and six folder entries are saved, the file is checked
// by a reader independent of the program's resource code, and then it is reopened and read as at
// start-up. Checking both ends matters, since a byte-order mistake made alike in writing and
// reading would cancel out in a plain round trip.
TEST_F(SettingsRoundTrip, LayoutAndFoldersAreStoredBigEndianAndReadBackAtStartUp) {
  WindowPtr tool = make_palette(kClassToolPalette, 60, SInt16(desk_.top + 40));
  WindowPtr colour = make_palette(kClassColourPalette, 500, SInt16(desk_.top + 300), false, 120, 90);
  set_palette_zoom_mark(colour, true);
  // Despite the variable's name this is a floater library palette, so it belongs in slot 14.
  WindowPtr looks = make_palette(kClassFloaterLibraryPalette, 700, SInt16(desk_.top + 100));
  Rect tool_rect, colour_rect, looks_rect;
  UInt16 f;
  get_palette_placement(tool, &tool_rect, &f);
  get_palette_placement(colour, &colour_rect, &f);
  get_palette_placement(looks, &looks_rect, &f);

  const std::string docs = folders_root_ + "/Pictures";
  const std::string libs = folders_root_ + "/Libraries";
  // Folders made outside the File Manager first, then their references.
  fs::create_directories(docs);
  fs::create_directories(libs);
  const std::string too_long = folder_of_length(127, "long");  // one character too many
  const std::string fits = folder_of_length(126, "edge");      // fits exactly
  saved_folders[0] = make_folder(docs);
  saved_folders[3] = make_folder(libs);
  saved_folders[2] = make_folder(too_long);
  saved_folders[5] = make_folder(fits);
  saved_folders[4] = SavedFolder{saved_folders[0].volume, 999999};  // no such folder
  save_palette_layout();
  EXPECT_EQ(CurResFile(), settings_resource_file);  // no program file here: the settings file stays current

  // As stored, read by an outside reader.
  const std::string ploc = record_as_stored(FOURCC("PLOC"), 1024);
  ASSERT_FALSE(ploc.empty());
  EXPECT_NE(ploc.find(" Palette Default Locations "), std::string::npos) << ploc;
  const std::string layout = bytes_of_hex(ploc.substr(ploc.rfind(' ') + 1));
  ASSERT_EQ(layout.size(), 180u);
  const UInt8* l = reinterpret_cast<const UInt8*>(layout.data());
  EXPECT_EQ(get_be16s(l + 0), tool_rect.top);
  EXPECT_EQ(get_be16s(l + 2), tool_rect.left);
  EXPECT_EQ(get_be16s(l + 4), tool_rect.bottom);
  EXPECT_EQ(get_be16s(l + 6), tool_rect.right);
  // Slot n starts at 8 * n, with top, left, bottom and right at 0, 2, 4 and 6 within it. The
  // colour palette in slot 2 therefore has its top at 16 and its right at 22.
  EXPECT_EQ(get_be16s(l + 16), colour_rect.top);
  EXPECT_EQ(get_be16s(l + 22), colour_rect.right);
  EXPECT_EQ(get_be16s(l + 8 * 14 + 2), looks_rect.left);
  EXPECT_EQ(get_be16(l + 144), kPaletteShownFlag);
  // Flag words are at 144 + 2 * slot, which gives 148 for the colour palette and 172 for slot 14.
  EXPECT_EQ(get_be16(l + 148), kPaletteZoomedFlag);
  EXPECT_EQ(get_be16(l + 144 + 28), kPaletteShownFlag);
  // Palettes that do not exist, the reserved slots and (without a frame) its rectangle are zero.
  for (SInt32 off : {8, 24, 56, 120, 128, 136, 138, 140, 142})
    EXPECT_EQ(get_be16(l + off), 0) << off;
  EXPECT_EQ(get_be16(l + 146), 0);

  const std::string svsf = record_as_stored(FOURCC("SVSF"), 0);
  ASSERT_FALSE(svsf.empty());
  EXPECT_NE(svsf.find(" Saved SF State "), std::string::npos) << svsf;
  const std::string folders = bytes_of_hex(svsf.substr(svsf.rfind(' ') + 1));
  // The size is 4 marker bytes, 6 path fields of 128 bytes up to offset 772, and 1024 reserved
  // bytes. A field is a length byte and at most 127 characters, the closing backslash included, so
  // a folder path may have 126 characters at most.
  ASSERT_EQ(folders.size(), 1796u);
  EXPECT_EQ(folders.substr(0, 4), "WWWW");
  auto field = [&](int i) { return folders.substr(4 + 128 * size_t(i), 128); };
  auto stored_path = [&](int i) { return field(i).substr(1, UInt8(field(i)[0])); };
  EXPECT_EQ(stored_path(0), docs + "\\");
  EXPECT_EQ(field(0).find_first_not_of('\0', 1 + docs.size() + 1), std::string::npos) << "the rest is zero";
  EXPECT_EQ(stored_path(3), libs + "\\");
  EXPECT_EQ(field(1), std::string(128, '\0')) << "no folder";
  EXPECT_EQ(field(2), std::string(128, '\0')) << "a path that does not fit is stored as none";
  EXPECT_EQ(field(4), std::string(128, '\0')) << "a folder that cannot be named";
  EXPECT_EQ(UInt8(field(5)[0]), 127);
  EXPECT_EQ(field(5).back(), '\\');
  EXPECT_EQ(folders.find_first_not_of('\0', 772), std::string::npos) << "the reserved part starts zero";

  // As the program reads them at start-up.
  reopen();
  read_palette_layout();
  ASSERT_TRUE(palette_layout_loaded);
  Rect r;
  layout_slot_rect(palette_layout, kSlotColourPalette, &r);
  EXPECT_EQ(r, colour_rect);
  EXPECT_EQ(layout_slot_flags(palette_layout, kSlotColourPalette), kPaletteZoomedFlag);
  layout_frame_rect(palette_layout, &r);
  EXPECT_EQ(r, (Rect{0, 0, 0, 0}));
  // The colour palette made again goes back to its place, hidden and zoomed.
  WindowPtr again = make_palette(kClassColourPalette, 40, SInt16(desk_.top + 400), false, 120, 90);
  Boolean shown = true, zoomed = false;
  restore_palette_position(again, &shown, &zoomed);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(zoomed);
  get_palette_placement(again, &r, &f);
  EXPECT_EQ(r, colour_rect);

  // Taken before the globals are overwritten. Entries 1, 2 and 4 were stored as empty fields, so
  // they are expected to come back as no folder.
  const SavedFolder expected[6] = {saved_folders[0], {}, {}, saved_folders[3], {}, saved_folders[5]};
  // Fills the entries with a value that is neither a folder used here nor "none", so an entry that
  // the read skips would show.
  for (SavedFolder& s : saved_folders) s = SavedFolder{1, 1};
  read_saved_folders();
  for (int i : {0, 1, 2, 3, 5}) {
    EXPECT_EQ(saved_folders[i].volume, expected[i].volume) << i;
    EXPECT_EQ(saved_folders[i].dir_id, expected[i].dir_id) << i;
  }
}

// A stored rectangle survives only if it has a positive height and width and can be reached on the
// desktop; otherwise it is zeroed, which means "never saved". The same cleaning has to reach the
// file, or the bad place would be read again at the next start.
TEST_F(SettingsRoundTrip, PlacesNobodyCouldReachAreDroppedAndTheRecordRewritten) {
  // Stored in machine order, as the byte-order hook hands records over.
  UInt8 layout[kPaletteLayoutSize] = {};
  const Rect good = {SInt16(desk_.top + 40), 40, SInt16(desk_.top + 200), 240};
  struct Place {
    const char* what;
    SInt32 offset;
    Rect stored;
    bool kept;
  } places[] = {
      {"a palette on the desk", 8 * kSlotColourPalette, good, true},
      {"a palette above the screen", 8 * kSlotPaperPalette, {-900, 40, -700, 240}, false},
      {"a palette with no height", 8 * kSlotBrushPalette, {100, 40, 100, 240}, false},
      {"a palette turned inside out", 8 * kSlotToolPalette, {300, 240, 100, 40}, false},
      {"a frame with no width", kLayoutFrameRectOffset, {10, 500, 400, 500}, false},
  };
  for (const Place& pl : places) layout_put_rect(layout, pl.offset, pl.stored);
  UseResFile(settings_resource_file);
  Handle h = NewHandle(kPaletteLayoutSize);
  std::memcpy(*h, layout, kPaletteLayoutSize);
  AddResource(h, FOURCC("PLOC"), main_screen_width, reinterpret_cast<ConstStringPtr>("\x01L"));
  ASSERT_EQ(ResError(), noErr);
  UpdateResFile(settings_resource_file);
  reopen();
  // Lowered so that a raised flag afterwards proves that this read found and took the record.
  palette_layout_loaded = false;
  read_palette_layout();
  ASSERT_TRUE(palette_layout_loaded);
  // Writes only resources marked as changed, so the check of the file below fails if the read
  // cleaned its copy in memory without marking or writing the record.
  UpdateResFile(settings_resource_file);
  // The record in the file no longer holds the places either.
  reopen();
  Handle stored = Get1Resource(FOURCC("PLOC"), main_screen_width);
  ASSERT_NE(stored, nullptr);
  for (const Place& pl : places) {
    const Rect expected = pl.kept ? pl.stored : Rect{0, 0, 0, 0};
    EXPECT_EQ(layout_rect_at(palette_layout, pl.offset), expected) << pl.what;
    EXPECT_EQ(layout_rect_at(reinterpret_cast<const UInt8*>(*stored), pl.offset), expected) << pl.what << " (file)";
  }
  ReleaseResource(stored);
}

// Saving must bring a record of any of these sizes to the fixed one. The layout is rewritten in
// full, while in the folder record only the marker and the six path fields are, and the reserved
// bytes after them stay as far as the old record had them.
TEST_F(SettingsRoundTrip, RecordsOfAnotherSizeAreResizedAndTheReservedPartKept) {
  struct Case {
    const char* name;
    size_t ploc_size, svsf_size;
  } cases[] = {{"short", 100, 900}, {"long", 200, 2000}, {"right size", 180, 1796}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseResFile(settings_resource_file);
    for (OSType t : {FOURCC("PLOC"), FOURCC("SVSF")})
      for (SInt16 id : {SInt16(0), SInt16(1024)})
        if (Handle h = Get1Resource(t, id)) {
          // RemoveResource takes the record out of the file's map but leaves its memory allocated,
          // so the handle is then disposed of separately.
          RemoveResource(h);
          DisposeHandle(h);
        }
    Handle ploc = NewHandle(Size(c.ploc_size));
    // Every byte is the same, so swapping the byte order changes nothing, and leftovers of the old
    // record are easy to tell from zeros.
    std::memset(*ploc, 0x5A, c.ploc_size);
    AddResource(ploc, FOURCC("PLOC"), 1024, reinterpret_cast<ConstStringPtr>("\x03old"));
    Handle svsf = NewHandle(Size(c.svsf_size));
    std::memset(*svsf, 0x33, c.svsf_size);
    AddResource(svsf, FOURCC("SVSF"), 0, reinterpret_cast<ConstStringPtr>("\x03old"));
    UpdateResFile(settings_resource_file);
    ReleaseResource(ploc);
    ReleaseResource(svsf);

    save_palette_layout();
    reopen();
    vx_res_set_swap_hook(nullptr, nullptr);  // the bytes as stored
    UseResFile(settings_resource_file);
    Handle p = Get1Resource(FOURCC("PLOC"), 1024);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetHandleSize(p), 180);
    const std::string pb(*p, 180);
    EXPECT_EQ(pb, std::string(180, '\0')) << "no palettes: every field zero";
    Handle s = Get1Resource(FOURCC("SVSF"), 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(GetHandleSize(s), 1796);
    const std::string sb(*s, 1796);
    EXPECT_EQ(sb.substr(0, 4), "WWWW");
    EXPECT_EQ(sb.substr(4, 768), std::string(768, '\0'));
    // From the short record 900 - 772 = 128 reserved bytes survive and 896 zeros are added. From
    // the long one 1024 survive and the last 204 of its 2000 bytes are cut off.
    const size_t kept = std::min<size_t>(c.svsf_size, 1796);
    EXPECT_EQ(sb.substr(772, kept - 772), std::string(kept - 772, '\x33')) << "reserved bytes as stored";
    EXPECT_EQ(sb.substr(kept), std::string(1796 - kept, '\0')) << "bytes added are zero";
    ReleaseResource(p);
    ReleaseResource(s);
    // The next pass, and the closing of the file in TearDown, need the conversion back. The copies
    // loaded without it were released just before.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  }
}

TEST_F(SettingsRoundTrip, StoredPathsAreReadWithinTheirField) {
  const std::string edge = folder_of_length(126, "field");
  const SavedFolder want = make_folder(edge);
  // Exactly one field, so reading past it shows as an overflow.
  std::vector<UInt8> field(kFolderPathFieldSize, 0);
  // Length byte and text are set independently, so a row can claim more or less than the text
  // really has. At most 127 characters are copied, which keeps the write inside the field.
  auto fill = [&](UInt8 length, const std::string& text) {
    std::fill(field.begin(), field.end(), 0);
    field[0] = length;
    std::memcpy(field.data() + 1, text.data(), std::min<size_t>(text.size(), 127));
  };
  // The current default folder is noted here because looking up a path must not leave it changed,
  // whether the folder is found or not.
  WDPBRec before;
  PBHGetVol(&before, false);
  struct Row {
    const char* name;
    UInt8 length;
    std::string text;
    bool found;
  } rows[] = {
      {"a stored path", 127, edge + "\\", true},
      {"a damaged length byte", 255, edge + "\\", true},
      {"without the backslash", 126, edge, true},
      {"an empty field", 0, edge, false},
      {"a folder that is gone", 20, "/no/such/folder/x\\", false},
      {"not a full path", 5, "Fold\\", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fill(r.length, r.text);
    // Starts as neither the wanted folder nor none, so a failed lookup has to write the zeros
    // itself.
    SavedFolder got{7, 7};
    folder_path_to_dir_id(&got, field.data());
    EXPECT_EQ(got.volume, r.found ? want.volume : 0);
    EXPECT_EQ(got.dir_id, r.found ? want.dir_id : 0);
    WDPBRec after;
    PBHGetVol(&after, false);
    EXPECT_EQ(after.ioWDDirID, before.ioWDDirID) << "the default folder is restored";
    EXPECT_EQ(after.ioWDVRefNum, before.ioWDVRefNum);
  }
  // And the other way: the same folder gives the stored form back.
  std::vector<UInt8> out(kFolderPathFieldSize, 0xEE);
  dir_id_to_folder_path(want, out.data());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()) + 1, out[0]), edge + "\\");
  // The buffer still holds the 127-character path from the call before, so the comparison with
  // zeros shows that the whole field is cleared and not just its length byte.
  dir_id_to_folder_path(SavedFolder{}, out.data());
  EXPECT_EQ(std::vector<UInt8>(out), std::vector<UInt8>(kFolderPathFieldSize, 0));
}

}  // namespace
