// Filter runs: the module's bands through the host's buffers, the undo,
// a failure after writing, requests outside the picture and the mask.
#include <vector>

#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_commands.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/host/drive_api.h"
#include "platform/base/log.h"
#include "tests/fileio/plugins/plugin_fixture.h"

namespace {

std::string logged() {
  std::string all;
  for (const std::string& l : vx_log_lines()) all += l + "\n";
  return all;
}

class PluginFilter : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    plugins_folder({"filters.8bf"});
    build_plugin_menus();
    ASSERT_EQ(last_filter_menu_id, 61);
    ASSERT_EQ(items(GetMHandle(61)), (std::vector<std::string>{"Fail Halfway", "Invert", "Invert Masked", "Outside"}));
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
  }
  static UInt32 inverted(UInt32 px) { return (px & 0xFF000000u) | (~px & 0x00FFFFFFu); }
};

TEST_F(PluginFilter, InvertRunsInBandsOverTheWholePictureAndUndoes) {
  PictureRecord* p = open_doc(31, 45);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  EXPECT_EQ(run_plugin(kPluginFilter, 2, 61, nullptr), 0);
  const auto after = all(p);
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i], inverted(before[i])) << i;
  EXPECT_TRUE(p->changed);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(PluginFilter, ARectangleSelectionLimitsTheFilter) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  p->marked = true;
  p->selection_rect = Rect{5, 6, 20, 30};
  const auto before = all(p);
  EXPECT_EQ(run_plugin(kPluginFilter, 2, 61, nullptr), 0);
  const auto after = all(p);
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 50; ++x) {
      const size_t i = size_t(y * 50 + x);
      const bool in = y >= 5 && y < 20 && x >= 6 && x < 30;
      ASSERT_EQ(after[i], in ? inverted(before[i]) : before[i]) << x << "," << y;
    }
}

TEST_F(PluginFilter, AnErrorAfterWritingPutsThePictureBack) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_EQ(run_plugin(kPluginFilter, 1, 61, nullptr), 1);
  EXPECT_EQ(all(p), before);
  EXPECT_NE(logged().find("could not read or write its data"), std::string::npos) << logged();
}

TEST_F(PluginFilter, ARequestOutsideThePictureIsRefused) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_EQ(run_plugin(kPluginFilter, 4, 61, nullptr), 1);
  EXPECT_EQ(all(p), before);
  EXPECT_NE(logged().find("cannot work on this picture"), std::string::npos) << logged();
}

struct ProgressCase {
  SInt32 done, total, fraction;
};

TEST(PluginProgress, FourRules) {
  const ProgressCase cases[] = {
      {5, 5, 65535},            {7, 3, 65535},           {1, 4, 16384},
      {50000, 100000, 32820},   {0x400000, 0x800000, 32768},
      {0x7FFFFFF0, 0x7FFFFFFF, 65536},  // done x 16 needs 64 bits
  };
  for (const ProgressCase& c : cases)
    EXPECT_EQ(plugin_progress_fraction(c.done, c.total), c.fraction) << c.done << "/" << c.total;
}

}  // namespace
