// Filter runs: the module's bands through the host's buffers, the undo,
// a failure after writing, requests outside the picture and the mask.
#include <vector>

#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_commands.h"
#include "fileio/plugin_records.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/host/drive_api.h"
#include "platform/base/log.h"
#include "selection/model/outline.h"
#include "session/recording/session_opcodes.h"
#include "tests/fileio/plugins/plugin_fixture.h"
#include "tests/support/recording_session.h"

namespace {

// Runs *.8bf filters on open documents and compares the pixels before and after, including after
// Undo, an error or a refused request. In these pictures the top byte of a pixel is the selection
// mask, 0 for selected and 255 for outside, so inverted() leaves it alone. Other tests check
// session recording and replay, the progress fraction and the message for each error code.
// Messages are read back from the log, which has to be cleared before the step under test.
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
    // One category submenu was made, with number 61; the runs below name a filter by this menu and
    // its one-based item.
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
  // Rows 5-19 and columns 6-29 are inside, as bottom and right are exclusive.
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
  // The answer to the alert has to be given beforehand, because run_plugin does not return until
  // the alert is dealt with.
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
  // Equal pixels show that the refused request changed nothing, not even in part.
  EXPECT_EQ(all(p), before);
  EXPECT_NE(logged().find("cannot work on this picture"), std::string::npos) << logged();
}

TEST_F(PluginFilter, AnOutlineSelectionIsServedAsAMaskAndMasksTheResult) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  // Columns 10-19 inside (mask 0), 20-29 half (128), the rest outside, rows 10-29.
  OutlineRecord* o = new_outline(4);
  OutlinePoint pts[4] = {{10 << 16, 10 << 16}, {40 << 16, 10 << 16}, {40 << 16, 30 << 16}, {10 << 16, 30 << 16}};
  ASSERT_TRUE(set_outline_points(o, pts, 4));
  o->flags |= kOutlineSelected;
  update_outline_bounds(o);
  append_outline(&p->outlines, o);
  p->frisket_display_on = true;
  p->mask_tint_on = false;
  // The bounds reach column 39 although columns 30-39 are masked out with 255, so the result has
  // to follow the mask bytes and not this rectangle.
  p->mask_bounds = Rect{10, 10, 30, 40};
  std::vector<UInt32> row(50);
  for (SInt32 y = 0; y < 40; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, 50, row.data());
    for (SInt32 x = 0; x < 50; ++x) {
      UInt32 m = 255;
      if (y >= 10 && y < 30 && x >= 10 && x < 40) m = x < 20 ? 0 : x < 30 ? 128 : 255;
      row[size_t(x)] = (row[size_t(x)] & 0x00FFFFFFu) | (m << 24);
    }
    tile_grid_write_row(&p->pixel_grid, y, 0, 50, row.data());
  }
  const auto before = all(p);
  EXPECT_EQ(run_plugin(kPluginFilter, 3, 61, nullptr), 0);  // Invert Masked
  const auto after = all(p);
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 50; ++x) {
      const size_t i = size_t(y * 50 + x);
      const UInt32 m = before[i] >> 24;
      if (m == 0) ASSERT_EQ(after[i], inverted(before[i])) << x << "," << y;
      if (m == 255) ASSERT_EQ(after[i], before[i]) << x << "," << y;
      // Only a change is required here, not an exact value, so the rounding of the blend is left
      // open.
      if (m == 128) ASSERT_NE(after[i], before[i]) << x << "," << y;  // blended half way
      // The filter works on colours only; a changed top byte would alter the selection itself.
      ASSERT_EQ(after[i] >> 24, m) << "the mask byte stays";
    }
}

TEST_F(PluginFilter, ARunIsRecordedAndAReplayAsksNoParametersAndRecordsNothing) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  RecordingSession session;
  ASSERT_TRUE(session.start());
  plugins_folder({"filters.8bf"});  // the session's start emptied the scratch folder
  // Records from the session's start lie before this mark and are not counted.
  SInt32 mark = session.mark();
  EXPECT_EQ(run_plugin(kPluginFilter, 2, 61, nullptr), 0);
  auto ops = RecordingSession::records_since(mark);
  // Must stop the test when empty, since back() on an empty vector is undefined.
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back().first, op_plugin_filter);
  // The module sets one bit in the entry's data for each kind of call it receives, bit n for
  // selector n. The data outlives the run, so it is zeroed before the replay.
  EXPECT_TRUE(plugin_entry_at(61, 2)->data & (1 << kFilterParameters));
  // A replay: the recorded (empty) parameters, no parameters call, no record.
  plugin_entry_at(61, 2)->data = 0;
  mark = session.mark();
  // A handle of size 0 is still not null, and that is what marks a replay; the run above passed
  // nullptr. The test keeps ownership and disposes of it afterwards.
  Handle recorded = NewHandle(0);
  EXPECT_EQ(run_plugin(kPluginFilter, 2, 61, recorded), 0);
  DisposeHandle(recorded);
  EXPECT_TRUE(RecordingSession::records_since(mark).empty());
  const int32_t calls = plugin_entry_at(61, 2)->data;
  EXPECT_FALSE(calls & (1 << kFilterParameters));
  EXPECT_TRUE(calls & (1 << kFilterStart));
  EXPECT_TRUE(calls & (1 << kFilterFinish));
  session.stop();
}

struct ProgressCase {
  SInt32 done, total, fraction;
};

TEST(PluginProgress, FourRules) {
  // Done at or past the total gives 65535. For 1 of 4 it is 65536 / 4 = 16384. The 32820 fits
  // 50000 x 256 / (100000 / 256), where the inner division is cut to 390; an exact half would be
  // 32768. The last case fits done x 16 / (total / 4096), which comes to 65536, one more than the
  // value for a finished run.
  const ProgressCase cases[] = {
      {5, 5, 65535},            {7, 3, 65535},           {1, 4, 16384},
      {50000, 100000, 32820},   {0x400000, 0x800000, 32768},
      {0x7FFFFFF0, 0x7FFFFFFF, 65536},  // done x 16 needs 64 bits
  };
  for (const ProgressCase& c : cases)
    EXPECT_EQ(plugin_progress_fraction(c.done, c.total), c.fraction) << c.done << "/" << c.total;
}

}  // namespace

namespace {

struct ErrorCase {
  SInt16 code;
  // A part of the message, searched for in the log.
  const char* text;  // nullptr: nothing shown
};

TEST_F(PluginTest, ModuleErrorsShowTheirMessages) {
  const ErrorCase cases[] = {
      {-30201, "of this size"},        {-30200, "read or write its data"}, {-30100, "read or write its data"},
      {-30000, "read or write its data"}, {-30002, "picture of this kind"},  {-30001, "parameters it cannot use"},
      {-108, "not enough memory"},     {-10000, "an error (-10000)"},      {7, nullptr},
  };
  for (const ErrorCase& c : cases) {
    // Three codes share the same text, so without this an earlier message could pass for a later
    // one.
    vx_log_clear();
    if (c.text) ASSERT_TRUE(vx_drive_answer("1"));
    report_plugin_error(c.code);
    const std::string log = logged();
    // Code 7 is positive and must raise no alert at all, so no answer is prepared for it.
    if (c.text) EXPECT_NE(log.find(c.text), std::string::npos) << c.code << "\n" << log;
    else EXPECT_EQ(log.find("alert"), std::string::npos) << c.code << "\n" << log;
  }
}

}  // namespace
