// Acquire runs in each layout into new document windows, export runs
// handing the front picture out, and the display callback.
#include <fstream>
#include <sstream>
#include <vector>

#include "fileio/plugin_commands.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "tests/fileio/plugins/plugin_fixture.h"

namespace {

// Runs acquire and export modules through run_plugin and checks what reaches the new documents,
// the log and EXPORT.RAW. An acquired picture is read with all() and compared with pattern(), so
// the size and formulas here have to match what the module produces. Export goes the other way:
// all() reads the picture and exported() reads back the file left in the plug-ins folder. The
// menus must be built before a run, because modules are picked by menu item number.
constexpr int kHeight = 37, kWidth = 53;
uint8_t pattern(int x, int y, int c) { return uint8_t(c == 0 ? x * 7 + y : c == 1 ? y * 5 + 3 : (x ^ y) * 3); }
// Channels 0, 1 and 2 go to bits 16-23, 8-15 and 0-7 under a full top byte: x 2, y 3 gives 17, 18
// and 3, so 0xFF111203.
UInt32 pattern_pixel(int x, int y) {
  return 0xFF000000u | UInt32(pattern(x, y, 0)) << 16 | UInt32(pattern(x, y, 1)) << 8 | pattern(x, y, 2);
}

std::string logged() {
  std::string all;
  for (const std::string& l : vx_log_lines()) all += l + "\n";
  return all;
}

std::vector<UInt32> all(PictureRecord* p) {
  std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
  for (SInt32 y = 0; y < p->height; ++y)
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
  return out;
}

class PluginAcquire : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    folder_ = plugins_folder({"acquire.8ba", "export.8be"});
    build_plugin_menus();
    // The tests pass one-based positions in these lists as plain numbers, so a changed order has
    // to fail here first.
    ASSERT_EQ(items(GetMHandle(50)), (std::vector<std::string>{"Planes", "Interleaved", "Transposed", "Grey",
                                                               "Sixteen Bit", "Green And Blue", "Overhanging",
                                                               "Refuses"}));
    ASSERT_EQ(items(GetMHandle(51)), (std::vector<std::string>{"Raw", "Red Raw", "Past The Edge", "Display"}));
  }
  // The file is opened afresh for each call because a later export replaces it; if it cannot be
  // opened the result is an empty string.
  std::string exported() {
    std::ifstream f(folder_ + "/EXPORT.RAW", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string folder_;
};

struct LayoutCase {
  SInt16 item;
  bool transposed, grey;
};

TEST_F(PluginAcquire, EveryLayoutGivesANewDocumentWithThePattern) {
  for (const LayoutCase c : {LayoutCase{1, false, false}, {2, false, false}, {3, true, false}, {4, false, true},
                             {7, false, false}}) {
    SCOPED_TRACE(c.item);
    // From the second case on this is the previous case's document, so the comparison below shows
    // that another one was opened.
    PictureRecord* before = current_picture;
    ASSERT_EQ(run_plugin(kPluginAcquire, c.item, 0, nullptr), 0);
    PictureRecord* p = current_picture;
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, before);
    ASSERT_NE(p->window, nullptr);
    EXPECT_EQ(p->height, c.transposed ? kWidth : kHeight);
    EXPECT_EQ(p->width, c.transposed ? kHeight : kWidth);
    EXPECT_TRUE(p->changed);
    EXPECT_TRUE(p->mask_made_otherwise);
    EXPECT_FLOAT_EQ(p->pixels_per_unit, 150.0f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]), "Pattern");
    const auto px = all(p);
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) {
        // A transposed document is 53 high and 37 wide, and its pixel x 2, y 5 holds the pattern's
        // x 5, y 2.
        const int mx = c.transposed ? y : x, my = c.transposed ? x : y;
        // Multiplying by 0x010101 repeats channel 1 in three bytes: 0x12 becomes 0x121212.
        const UInt32 want = c.grey ? 0xFF000000u | UInt32(pattern(mx, my, 1)) * 0x010101u : pattern_pixel(mx, my);
        ASSERT_EQ(px[size_t(y * p->width + x)], want) << x << "," << y;
      }
  }
}

TEST_F(PluginAcquire, RefusedImagesLeaveNoDocument) {
  struct Case {
    SInt16 item;
    const char* message;
  };
  for (const Case c : {Case{5, "8-bit grey or 24-bit colour"}, {6, "cannot work on this picture"},
                       {8, "parameters it cannot use"}}) {
    SCOPED_TRACE(c.item);
    // Emptied for each case, so that a message from an earlier one cannot satisfy the search.
    vx_log_clear();
    ASSERT_TRUE(vx_drive_answer("1"));
    EXPECT_EQ(run_plugin(kPluginAcquire, c.item, 0, nullptr), 1);
    EXPECT_EQ(current_picture, nullptr);
    EXPECT_NE(logged().find(c.message), std::string::npos) << logged();
  }
}

TEST_F(PluginAcquire, ExportHandsOutThePixelsInBands) {
  PictureRecord* p = open_doc(20, 9);
  ASSERT_NE(p, nullptr);
  p->changed = true;
  p->marked = true;
  // The selection only appears in the header: the pixels that follow still cover the whole
  // picture, 20 x 9 = 180 pixels or 540 bytes.
  p->selection_rect = Rect{2, 3, 8, 7};
  const auto px = all(p);
  ASSERT_EQ(run_plugin(kPluginExport, 1, 0, nullptr), 0);
  std::string raw = exported();
  // The first '|' ends the text header. A pixel byte can have the same value, so the search has to
  // start from the front.
  const size_t bar = raw.find('|');
  ASSERT_NE(bar, std::string::npos);
  const std::string name(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]);
  EXPECT_EQ(raw.substr(0, bar), "20 9 3 8 1 " + name + " 2 3 8 7");
  raw.erase(0, bar + 1);
  ASSERT_EQ(raw.size(), px.size() * 3);
  for (size_t i = 0; i < px.size(); ++i) {
    ASSERT_EQ(UInt8(raw[3 * i]), UInt8(px[i] >> 16)) << i;
    ASSERT_EQ(UInt8(raw[3 * i + 1]), UInt8(px[i] >> 8)) << i;
    ASSERT_EQ(UInt8(raw[3 * i + 2]), UInt8(px[i])) << i;
  }
  ASSERT_EQ(run_plugin(kPluginExport, 2, 0, nullptr), 0);
  raw = exported();
  raw.erase(0, raw.find('|') + 1);
  ASSERT_EQ(raw.size(), px.size());
  for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(UInt8(raw[i]), UInt8(px[i] >> 16)) << i;
}

TEST_F(PluginAcquire, AnExportRectanglePastThePictureIsRefused) {
  ASSERT_NE(open_doc(20, 9), nullptr);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_EQ(run_plugin(kPluginExport, 3, 0, nullptr), 1);
  EXPECT_NE(logged().find("cannot work on this picture"), std::string::npos) << logged();
}

TEST_F(PluginAcquire, TheDisplayCallbackDrawsPlanarMapsInColourModeOnly) {
  PictureRecord* p = open_doc(60, 80);
  ASSERT_NE(p, nullptr);
  passes();
  ASSERT_EQ(run_plugin(kPluginExport, 4, 0, nullptr), 0);
  // Through the host callback: 0; grey mode, a rectangle past the map and
  // planes that overlap the rows: -4.
  EXPECT_EQ(exported(), "0 -4 -4 -4");
  // The map's pixel (x 2, y 3) drawn at window row 10 + 3, column 20 + 2.
  EXPECT_EQ(screen(p->window, 22, 13) & 0x00FFFFFFu, 0x00C8783Cu);
}

}  // namespace
