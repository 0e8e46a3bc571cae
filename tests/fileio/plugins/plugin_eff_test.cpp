// *.EFF modules: their menu entries, runs through the frame commands with
// undo, the segments of the image description and each command's answer
// for slots that are invalid, free or not started.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fileio/eff_records.h"
#include "color/model/painting_colour_forms.h"
#include "fileio/document_open.h"
#include "fileio/plugin_bridge.h"
#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_commands.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/win/dos.h"
#include "platform/win/globalmem.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "selection/model/outline.h"
#include "tests/fileio/plugins/plugin_fixture.h"

namespace {

// Runs *.EFF modules against a real frame window and also sends the bridge its commands directly.
// During a run, frame_proc passes WM_COMMAND numbers in the EFF range to handle_eff_message and
// returns its result as the answer; outside a run they get the default handling. The picture tests
// compare all() before and after a run, while the last test walks one image slot through create,
// start, next, end and free. Slots, the DUMMY.TMP file and global memory are shared state, so the
// tests also check that these are released.
LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_COMMAND && w >= kEffFirstCommand && w <= kEffLastCommand && plugin_entry_running())
    return handle_eff_message(UINT(w), l);
  return DefWindowProc(hwnd, msg, w, l);
}

HWND g_frame = nullptr;

std::vector<UInt32> all(PictureRecord* p) {
  std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
  for (SInt32 y = 0; y < p->height; ++y)
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
  return out;
}
// The top byte is the mask and stays as it is: 0xFF112233 becomes 0xFFEEDDCC.
UInt32 inverted(UInt32 px) { return (px & 0xFF000000u) | (~px & 0x00FFFFFFu); }

class PluginEff : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // A window class name can be registered only once in a process, while SetUp runs for each
    // test; the static keeps the first result.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = frame_proc;
      wc.lpszClassName = "EffFrame";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    g_frame = CreateWindow("EffFrame", "Frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(g_frame, nullptr);
    // The lambda reads g_frame when it is called, so it returns the window of the current test.
    plugin_frame_window.set([] { return g_frame; });
    folder_ = plugins_folder({"effects.eff"});
    build_plugin_menus();
  }
  void TearDown() override {
    // Withdrawn before the window is destroyed, so that the host cannot be given a dead handle.
    plugin_frame_window.set(nullptr);
    DestroyWindow(g_frame);
    PluginTest::TearDown();
  }
  std::string folder_;
};

TEST_F(PluginEff, EnabledEntriesWithAnExportedOrdinalAreListedSorted) {
  // The sorted order fixes the item numbers used below: 1 gives up, 2 inverts, 3 makes scratch
  // images.
  EXPECT_EQ(items(GetMHandle(60)), (std::vector<std::string>{"Gives Up", "Invert Rows", "Scratch"}));
  EXPECT_EQ(filter_plugin_count, 3);
  EXPECT_EQ(vx_global_live(), 0) << "the menu block is freed";
}

TEST_F(PluginEff, AnInvertChangesTheSelectionOnlyAndUndoes) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  p->marked = true;
  // Top, left, bottom, right, with the last two exclusive: rows 4-19 and columns 5-32 are
  // inverted.
  p->selection_rect = Rect{4, 5, 20, 33};
  const auto before = all(p);
  EXPECT_EQ(run_plugin(kPluginFilter, 2, 60, nullptr), 0);
  const auto after = all(p);
  for (SInt32 y = 0; y < 30; ++y)
    for (SInt32 x = 0; x < 40; ++x) {
      const size_t i = size_t(y * 40 + x);
      const bool in = y >= 4 && y < 20 && x >= 5 && x < 33;
      ASSERT_EQ(after[i], in ? inverted(before[i]) : before[i]) << x << "," << y;
    }
  EXPECT_TRUE(p->changed);
  EXPECT_FALSE(plugin_entry_running());
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(PluginEff, AnOutlineSelectionStillMasksTheRowsWrittenBack) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  OutlineRecord* o = new_outline(4);
  // Points are x then y in 16.16 fixed point, so 10 << 16 is 10.0. The shape spans columns 10-29
  // and rows 10-19.
  OutlinePoint pts[4] = {{10 << 16, 10 << 16}, {30 << 16, 10 << 16}, {30 << 16, 20 << 16}, {10 << 16, 20 << 16}};
  ASSERT_TRUE(set_outline_points(o, pts, 4));
  o->flags |= kOutlineSelected;
  update_outline_bounds(o);
  append_outline(&p->outlines, o);
  p->frisket_display_on = true;
  p->mask_bounds = Rect{10, 10, 20, 30};
  std::vector<UInt32> row(40);
  // The mask is written by hand and made narrower than the outline: only columns 10-19 get 0,
  // meaning selected. Columns 20-29 lie within the outline and mask_bounds but hold 255, so they
  // stay unchanged only if the mask bytes are honoured.
  for (SInt32 y = 0; y < 30; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, 40, row.data());
    for (SInt32 x = 0; x < 40; ++x)
      row[size_t(x)] = (row[size_t(x)] & 0x00FFFFFFu) | (y >= 10 && y < 20 && x >= 10 && x < 20 ? 0u : 255u << 24);
    tile_grid_write_row(&p->pixel_grid, y, 0, 40, row.data());
  }
  // Taken after the mask is written, because the check below reads the mask from these pixels.
  const auto before = all(p);
  EXPECT_EQ(run_plugin(kPluginFilter, 2, 60, nullptr), 0);
  const auto after = all(p);
  for (SInt32 y = 0; y < 30; ++y)
    for (SInt32 x = 0; x < 40; ++x) {
      const size_t i = size_t(y * 40 + x);
      const bool inside = (before[i] >> 24) == 0;
      ASSERT_EQ(after[i], inside ? inverted(before[i]) : before[i]) << x << "," << y;
    }
}

TEST_F(PluginEff, ScratchImagesSlotsAndPaths) {
  PictureRecord* p = open_doc(12, 16);
  ASSERT_NE(p, nullptr);
  // The module reports this colour with its bytes reversed, hence the 563412 at the end of the
  // expected text.
  primary_color_rgb = 0x123456;
  EXPECT_EQ(run_plugin(kPluginFilter, 3, 60, nullptr), 0);
  std::ifstream f(folder_ + "/EFF.TXT");
  std::stringstream s;
  s << f.rdbuf();
  const std::string scratch = vx_host_to_dos_path(vx_program_dir() + "/DUMMY.TMP");
  const std::string settings = vx_host_to_dos_path(vx_program_dir() + "/VUDADED.INI");
  // Slots 3 and 4 made, the fifth refused (-1), 32 bits per pixel refused
  // (-10), the scratch image 16 x 12, freed once (1) and then invalid (0).
  EXPECT_EQ(s.str(), "3 4 -1 -10 16 12 1 0 " + scratch + "|1 " + settings + "|563412");
  EXPECT_FALSE(std::filesystem::exists(vx_program_dir() + "/DUMMY.TMP"));
  // The scratch image was cleared: inverted, it makes the whole picture white.
  for (UInt32 px : all(p)) ASSERT_EQ(px & 0x00FFFFFFu, 0x00FFFFFFu);
  EXPECT_EQ(vx_global_live(), 0);
}

TEST_F(PluginEff, AZeroAnswerAfterWritingPutsThePictureBack) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  // Item 1 writes rows and then gives up, so the run returns 1 and the pixels must match the copy
  // taken before it.
  EXPECT_EQ(run_plugin(kPluginFilter, 1, 60, nullptr), 1);
  EXPECT_EQ(all(p), before);
}

struct SegmentCase {
  SInt32 width, height, segment_bytes, segments, rows, last;
};

TEST(EffSegments, SixtyFourKilobyteSegments) {
  // A segment holds whole rows. With 3000-byte rows, 21 fit in 65536 bytes, making 63000; 100 rows
  // then need four full segments and one of 16. A picture that fits in one segment gets just its
  // own size, 30000 bytes for 100 x 100. A row of 21846 pixels takes 65538 bytes, more than 64 KB,
  // and still gets a segment to itself.
  for (const SegmentCase c : {SegmentCase{1000, 100, 63000, 5, 21, 16}, {100, 100, 30000, 1, 100, 100},
                              {21846, 3, 65538, 3, 1, 1}, {1, 1, 3, 1, 1, 1}}) {
    const EffSegments g = eff_segments(c.width, c.height);
    EXPECT_EQ(g.row_bytes, 3 * c.width);
    EXPECT_EQ(g.segment_bytes, c.segment_bytes) << c.width;
    EXPECT_EQ(g.segments, c.segments) << c.width;
    EXPECT_EQ(g.segment_rows, c.rows) << c.width;
    EXPECT_EQ(g.last_rows, c.last) << c.width;
  }
}

// Commands straight to the bridge, outside a run: nothing is in use.
TEST_F(PluginEff, CommandsOnSlotsThatAreInvalidFreeOrNotStarted) {
  // Slots 1 and 4 are valid numbers but free; 0, 5 and 0xFFFF are out of range. Both kinds answer
  // 0, which is why 0 cannot be a slot number.
  for (UINT id : {kEffFreeImage, kEffStartRows, kEffNextRow, kEffEndRows})
    for (WORD slot : {0, 1, 4, 5, 0xFFFF}) EXPECT_EQ(handle_eff_message(id, slot), 0) << id << " " << slot;
  EXPECT_EQ(handle_eff_message(kEffDescribeImage, MAKELPARAM(1, 0x0106)), 0);
  EXPECT_EQ(handle_eff_message(kEffCreateImage, 0), 0) << "a null handle";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kEffCreateBlockSize);
  ASSERT_LT(reinterpret_cast<uintptr_t>(block), 0x10000u) << "handles fit 16 bits";
  auto* w = static_cast<uint16_t*>(GlobalLock(block));
  // Words 1 to 3 are the bits per pixel, width and height: a 24-bit image 9 wide and 4 high.
  w[1] = 24;
  w[2] = 9;
  w[3] = 4;
  GlobalUnlock(block);
  const LPARAM h = LPARAM(reinterpret_cast<uintptr_t>(block));
  const LRESULT s = handle_eff_message(kEffCreateImage, h);
  // With nothing in use the first slot is 1; during the Scratch run above the first one handed out
  // is 3.
  ASSERT_EQ(s, 1);
  EXPECT_TRUE(std::filesystem::exists(vx_program_dir() + "/DUMMY.TMP"));
  EXPECT_EQ(handle_eff_message(kEffNextRow, s), 0) << "rows not started";
  EXPECT_EQ(handle_eff_message(kEffEndRows, s), 0) << "rows not started";
  // The low word is the slot and the high word the first row. Rows are 0-3, so 4 is refused, and
  // the refusal leaves the slot free to be started by the next call.
  EXPECT_EQ(handle_eff_message(kEffStartRows, MAKELPARAM(WORD(s), 4)), 0) << "the first row past the image";
  EXPECT_EQ(handle_eff_message(kEffStartRows, MAKELPARAM(WORD(s), 2)), s);
  // A bare slot number means first row 0, a valid row, so only the earlier start can be the reason
  // for the refusal.
  EXPECT_EQ(handle_eff_message(kEffStartRows, s), 0) << "already started";
  EXPECT_NE(handle_eff_message(kEffNextRow, s), 0);
  EXPECT_NE(handle_eff_message(kEffNextRow, s), 0);
  // Starting at row 2 of 4 leaves rows 2 and 3. Running out does not end the sequence, so the end
  // command still answers 1.
  EXPECT_EQ(handle_eff_message(kEffNextRow, s), 0) << "past the last row";
  EXPECT_EQ(handle_eff_message(kEffEndRows, s), 1);
  // Locked again because the pointer from the first lock is not valid once a moveable block has
  // been unlocked.
  w = static_cast<uint16_t*>(GlobalLock(block));
  w[2] = 0;
  GlobalUnlock(block);
  EXPECT_EQ(handle_eff_message(kEffCreateImage, h), 0) << "no width";
  GlobalFree(block);
  free_all_eff_slots();
  EXPECT_FALSE(std::filesystem::exists(vx_program_dir() + "/DUMMY.TMP"));
  EXPECT_EQ(handle_eff_message(kEffFreeImage, s), 0) << "freed";
}

}  // namespace
