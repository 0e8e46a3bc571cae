// The looks palette: its list, the library button's fall-backs, clicks and
// the icons captured from the sample stroke pad.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "brush/colour_samplers.h"
#include "brush/icon_windows.h"
#include "brush/look_hooks.h"
#include "brush/looks_commands.h"
#include "brush/looks_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/pictures.h"
#include "session/recording/session_library_files.h"
#include "shell/framework/program_env.h"
#include "tests/brush/libraries/library_fixture.h"
#include "tests/picture/pool_fixture.h"

using libtest::S;

namespace {

// Ids handed to the player, in order of the calls, so a test can tell both which look was played
// and how often.
std::vector<SInt16> played;
// What the fake player returns; false stands for a playback that failed.
Boolean play_answer = true;
Boolean fake_player(SInt16 id, SInt16 kind) {
  played.push_back(id);
  EXPECT_EQ(kind, 2);
  return play_answer;
}

}  // namespace

// Runs the looks palette with a fake player in place of the real playback. A settings file made
// for the test serves as the first looks library, so both globals can hold the same file
// reference.
class LooksTest : public LibraryTest {
 protected:
  void SetUp() override {
    // The base goes first because make_library and the opens below need its scratch folder and
    // working directory.
    LibraryTest::SetUp();
    // The settings file, also the looks library at start-up.
    make_library("VELMORIX.SET", [] {});
    settings_resource_file = OpenRFPerm(libtest::PStr("VELMORIX.SET"), volume_, fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
    looks_library_file = -1;
    ASSERT_TRUE(open_looks_library(libtest::PStr("VELMORIX.SET"), volume_));
    reset_icon_windows();
    played.clear();
    play_answer = true;
    look_player.set(fake_player);
  }
  // The player is unhooked first. The list is then disposed before its window, because it draws in
  // that window's port, and the window's object before the dialog it is looked up from.
  void TearDown() override {
    look_player.set(nullptr);
    if (looks_palette_window) {
      if (looks_list) LDispose(looks_list);
      looks_list = nullptr;
      WindowObject* o = window_object_of(looks_palette_window);
      if (o) {
        // The object's own dispose method releases what it holds; the memory of the object itself
        // is freed separately after it.
        o->dispose(o);
        DisposePtr(reinterpret_cast<Ptr>(o));
      }
      DisposeDialog(looks_palette_window);
      looks_palette_window = nullptr;
    }
    // The library may be the settings file itself. Comparing the two keeps that file from being
    // closed twice, since it is closed by its own line below.
    if (looks_library_file > 0 && looks_library_file != settings_resource_file) CloseResFile(looks_library_file);
    looks_library_file = -1;
    if (settings_resource_file > 0) CloseResFile(settings_resource_file);
    settings_resource_file = 0;
    LibraryTest::TearDown();
  }
  // A looks library whose icons are stored out of id order.
  void make_looks(const std::string& file) {
    // The stream of a look has the icon's id less 100: 200 for Wet Oils, 100 for Dry Chalk, 150
    // for Soft Pencil. A played id therefore shows that the stream was used and not the icon.
    make_library(file, [] {
      const struct {
        SInt16 id;
        const char* name;
      } looks[] = {{300, "Wet Oils"}, {200, "Dry Chalk"}, {250, "Soft Pencil"}};
      for (const auto& l : looks) {
        add(icon(), FOURCC("PICT"), l.id, l.name);
        Handle stream = NewHandleClear(16);
        add(stream, FOURCC("BLKS"), SInt16(l.id - 100), l.name);
      }
    });
  }
  std::vector<std::string> cells() {
    std::vector<std::string> out;
    for (SInt16 i = 0; i < look_count; ++i) {
      Str255 n;
      cell_row_name(looks_list, i, n);
      out.push_back(S(n));
    }
    return out;
  }
  // The palette is brought to the front and the event loop run a few times, so that pending window
  // events are handled before a test clicks in it.
  void show() {
    ShowWindow(looks_palette_window);
    SelectWindow(looks_palette_window);
    for (int i = 0; i < 5; ++i) event_loop_pass();
  }
};

// Icon ids 200, 250 and 300 decide the order, not the order of storing, 300, 200, 250. The current
// name is that of the first look even though the index says that none is selected.
TEST_F(LooksTest, LooksAreListedInAscendingIconIdsAndNoneIsSelected) {
  make_looks("LOOKS.BLK");
  ASSERT_TRUE(open_looks_library(libtest::PStr("LOOKS.BLK"), volume_));
  create_looks_palette();
  ASSERT_NE(looks_list, nullptr);
  EXPECT_EQ(cells(), (std::vector<std::string>{"Dry Chalk", "Soft Pencil", "Wet Oils"}));
  EXPECT_EQ(current_look_index, -1);
  EXPECT_EQ(S(current_look_name), "Dry Chalk");
}

TEST_F(LooksTest, AClickPlaysTheLookOnceAndADragOutMakesAnIconWindow) {
  make_looks("LOOKS.BLK");
  ASSERT_TRUE(open_looks_library(libtest::PStr("LOOKS.BLK"), volume_));
  create_looks_palette();
  show();
  click_at(cell_centre(looks_list, 1));
  // Column 1 is Soft Pencil with icon id 250, hence stream 150.
  EXPECT_EQ(played, (std::vector<SInt16>{150}));
  EXPECT_EQ(current_look_index, 1);
  EXPECT_EQ(S(current_look_name), "Soft Pencil");
  // The selected look again: nothing plays.
  click_at(cell_centre(looks_list, 1));
  EXPECT_EQ(played.size(), 1u);
  // A cell dropped at (v 200, h 300) opens a window with content (164, 265, 248, 335).
  const Rect r = torn_cell_window_rect(Point{200, 300});
  EXPECT_EQ(r, (Rect{164, 265, 248, 335}));
  create_icon_window(&r, kIconWindowLook);
  ASSERT_FALSE(list_is_empty(icon_window_list));
  // The set-up emptied the list, so its first node is the window just made. The cast relies on the
  // node beginning with its list link.
  auto* n = reinterpret_cast<IconWindowNode*>(icon_window_list->next);
  EXPECT_STREQ(n->item_name, "Soft Pencil");
  EXPECT_STREQ(n->library_name, "LOOKS.BLK");
  // Making the icon window must not play the look.
  EXPECT_EQ(played.size(), 1u);
  // Its click plays the look again, with the palette following.
  current_look_index = 0;
  // The point lies within the window's content, which spans 164 to 248 down and 265 to 335 across.
  click_at(Point{200, 300});
  EXPECT_EQ(played, (std::vector<SInt16>{150, 150}));
  // The index was set to 0 before the click, so 1 shows that the click itself moved the palette's
  // selection.
  EXPECT_EQ(current_look_index, 1);
  EXPECT_EQ(current_icon_windows[kIconWindowLook], n);
  // TearDown disposes of the palette window alone, so the test closes the icon window through its
  // own object.
  n->object->close(n->object);
}

// The player is called and refuses. The selection must then be gone both from the index and from
// the list's cells.
TEST_F(LooksTest, APlaybackThatFailsLeavesNoLookSelected) {
  make_looks("LOOKS.BLK");
  ASSERT_TRUE(open_looks_library(libtest::PStr("LOOKS.BLK"), volume_));
  create_looks_palette();
  show();
  play_answer = false;
  click_at(cell_centre(looks_list, 2));
  EXPECT_EQ(played, (std::vector<SInt16>{200}));
  EXPECT_EQ(current_look_index, -1);
  // LGetSelect searches onward from the cell it is given, so starting at the first one covers the
  // whole list.
  Cell c{0, 0};
  EXPECT_FALSE(LGetSelect(true, &c, looks_list));
}

// Two failures are tried: a missing file opened directly, and a file that is no resource file
// chosen through the library button.
TEST_F(LooksTest, AFailedOpenLeavesTheSettingsFileAsTheLibraryWithAnEmptyName) {
  create_looks_palette();
  // With the log emptied here, message 117 can come only from the failed open.
  vx_log_clear();
  EXPECT_FALSE(open_looks_library(libtest::PStr("MISSING.BLK"), volume_));
  EXPECT_TRUE(vx_log_contains("message", "117"));
  EXPECT_EQ(looks_library_file, settings_resource_file);
  // Through the library button: the settings file stays, its name is emptied.
  {
    std::ofstream(folder_ + "/BROKEN.BLK") << "not a resource file";
  }
  // The answer is queued first, as the button's file dialog takes it during the call below.
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/BROKEN.BLK"));
  EventRecord click{};
  click.what = mouseDown;
  looks_palette_item_hit(nullptr, 3, &click);
  // Proves that the dialog was really asked; otherwise an unchanged library would say nothing. The
  // function after it gathers the log and runs only if the check fails.
  EXPECT_TRUE(vx_log_contains("answer", "BROKEN.BLK")) << [] {
    std::string all;
    for (const auto& l : vx_log_lines()) all += l + "\n";
    return all;
  }();
  EXPECT_EQ(looks_library_file, settings_resource_file);
  EXPECT_EQ(looks_library_name[0], 0);
  // A look torn off now stores the empty name.
  const Rect wr{164, 265, 248, 335};
  create_icon_window(&wr, kIconWindowLook);
  ASSERT_FALSE(list_is_empty(icon_window_list));
  auto* n = reinterpret_cast<IconWindowNode*>(icon_window_list->next);
  EXPECT_STREQ(n->library_name, "");
  n->object->close(n->object);
}

// The icon is stored as a 'PICT' (big-endian) and read back by the
// picture reader. ImageMagick 6.9 is no judge here: for direct pixel maps
// 63 to 66 pixels wide it expects byte counts where QuickDraw writes word
// counts (rowBytes above 250), and refuses them, the program's own
// resource-compiled pictures of those widths included.
TEST_F(LooksTest, TheCapturedIconHoldsThePadSampledAt64By65) {
  // 192 rows by 195 columns are three times the icon's 64 by 65, so the sampling steps come out as
  // whole numbers.
  PictureRecord* pad = new_picture_record(192, 195, nullptr);
  ASSERT_NE(pad, nullptr);
  paint(&pad->pixel_grid, 195, 192, 7);
  PictureRecord* saved = sample_stroke_picture;
  sample_stroke_picture = pad;
  PicHandle pic = capture_look_icon();
  ASSERT_NE(pic, nullptr);
  Handle stored = vx_picture_to_stored(pic);
  KillPicture(pic);
  ASSERT_NE(stored, nullptr);
  const auto* b = reinterpret_cast<const UInt8*>(*stored);
  // The size field has 16 bits, so it is compared with the low 16 bits of the handle's size.
  EXPECT_EQ(get_be16(b), UInt16(GetHandleSize(stored) & 0xFFFF));  // picSize, big-endian
  EXPECT_EQ(get_be16s(b + 6), 64);
  EXPECT_EQ(get_be16s(b + 8), 65);
  // The reader works from the stored bytes, so their handle is disposed of only after this call.
  PicHandle back = vx_picture_from_stored(*stored, GetHandleSize(stored));
  DisposeHandle(stored);
  ASSERT_NE(back, nullptr);
  // With the content's corner at (100, 100), the icon's pixel (col, row) is on the screen at (100
  // + col, 100 + row).
  const Rect bounds{100, 100, 200, 200};
  WindowPtr w = NewCWindow(nullptr, &bounds, libtest::PStr(""), true, plainDBox, vx_in_front(), false, 0);
  ASSERT_NE(w, nullptr);
  SetPort(w);
  // The frame has the icon's own size, so drawing does not scale it and pixels can be compared one
  // to one.
  const Rect frame{0, 0, 64, 65};
  DrawPicture(back, &frame);
  KillPicture(back);
  // Each pixel is the pad sampled at (column * 195 / 65, row * 192 / 64).
  const Fixed row_step = FixRatio(192, 64), column_step = FixRatio(195, 65);
  int off = 0, compared = 0;
  for (int row = 0; row < 64; row += 9)
    for (int col = 0; col < 65; col += 8) {
      const UInt32 want = sample_layer_colour(pad, (col * column_step) >> 16, (row * row_step) >> 16, row_step / 3);
      const UInt32 got = vx_drive_pixel(100 + col, 100 + row);
      // Compares the three low bytes of the pixels one by one, leaves out the top byte and keeps
      // the largest difference found.
      for (int k = 0; k < 3; ++k) off = std::max(off, std::abs(int((got >> (8 * k)) & 0xFF) - int((want >> (8 * k)) & 0xFF)));
      ++compared;
    }
  // Rows 0 to 63 in steps of 9 are 8, and columns 0 to 64 in steps of 8 are 9. The count shows
  // that the comparison ran over all of them.
  EXPECT_EQ(compared, 8 * 9);
  EXPECT_LE(off, 1);
  DisposeWindow(w);
  sample_stroke_picture = saved;
  dispose_picture_record(pad);
}

// Saves twice under one name: without a pad the icon with id 300 must remain, with a pad a new one
// must take its place.
TEST_F(LooksTest, AFailedCaptureKeepsTheOlderIcon) {
  make_looks("LOOKS.BLK");
  ASSERT_TRUE(open_looks_library(libtest::PStr("LOOKS.BLK"), volume_));
  PictureRecord* saved = sample_stroke_picture;
  sample_stroke_picture = nullptr;  // no pad: nothing can be captured
  save_look_icon(libtest::PStr("Wet Oils"));
  UseResFile(looks_library_file);
  Handle h = Get1NamedResource(FOURCC("PICT"), libtest::PStr("Wet Oils"));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(libtest::id_of(h), 300);
  // With a pad the new icon replaces it (one icon of that name remains).
  PictureRecord* pad = new_picture_record(192, 195, nullptr);
  sample_stroke_picture = pad;
  save_look_icon(libtest::PStr("Wet Oils"));
  UseResFile(looks_library_file);
  // A search by name returns one match and would hide a second icon, so all pictures of the file
  // are counted.
  int named = 0;
  for (SInt16 i = 1; i <= Count1Resources(FOURCC("PICT")); ++i)
    if (libtest::name_of(Get1IndResource(FOURCC("PICT"), i)) == "Wet Oils") ++named;
  EXPECT_EQ(named, 1);
  h = Get1NamedResource(FOURCC("PICT"), libtest::PStr("Wet Oils"));
  ASSERT_NE(h, nullptr);
  // An id other than 300 shows that the icon found is the new one.
  EXPECT_NE(libtest::id_of(h), 300);
  UseResFile(app_resource_file);
  sample_stroke_picture = saved;
  dispose_picture_record(pad);
}

// The library moves from the settings file to ONE.BLK, to TWO.BLK, back to the settings file and
// away again. Leaving the settings file is the critical step, because the library being left is
// then a file still in use.
TEST_F(LooksTest, TheSettingsFileIsNeverClosedAsTheLibraryMoves) {
  make_looks("ONE.BLK");
  make_looks("TWO.BLK");
  ASSERT_TRUE(open_looks_library(libtest::PStr("ONE.BLK"), volume_));
  const SInt16 one = looks_library_file;
  ASSERT_TRUE(open_looks_library(libtest::PStr("TWO.BLK"), volume_));
  // ONE.BLK was closed, the settings file stays open and readable.
  UseResFile(settings_resource_file);
  // UseResFile reports an error for a reference that is not open, so noErr shows that the settings
  // file still is.
  EXPECT_EQ(ResError(), noErr);
  EXPECT_NE(one, settings_resource_file);
  ASSERT_TRUE(open_looks_library(libtest::PStr("VELMORIX.SET"), volume_));
  // Opening the settings file by name gives the reference already held, not a second one.
  EXPECT_EQ(looks_library_file, settings_resource_file);
  ASSERT_TRUE(open_looks_library(libtest::PStr("ONE.BLK"), volume_));
  UseResFile(settings_resource_file);
  EXPECT_EQ(ResError(), noErr);
  UseResFile(app_resource_file);
}
