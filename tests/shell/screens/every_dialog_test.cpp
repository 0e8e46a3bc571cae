// Every dialog and palette built so far, opened by one drive script that
// leaves a screenshot of each; each screenshot must show what a person reads:
// static texts and button titles drawn inside their items, palette cells drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "resources/resource_ids.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_check.h"

namespace {

class EveryDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ctest runs each test in a process of its own, side by side: each run
    // gets a folder of its own.
    const std::filesystem::path dir = std::filesystem::path(VX_TEST_TMP) / ("EveryDialog." + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folder_ = new std::string(copy_program_folder(dir.string()));
    const std::string script = read_file(std::string(VX_SOURCE_DIR) + "/tests/shell/screens/every_dialog.txt");
    run_ = new ProgramRun(run_program(*folder_, script, {}, 180));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(std::filesystem::path(*folder_).parent_path());
    delete run_;
    delete folder_;
  }
  static std::string shot(const std::string& name) { return *folder_ + "/" + name; }
  static std::string* folder_;
  static ProgramRun* run_;
};
std::string* EveryDialog::folder_ = nullptr;
ProgramRun* EveryDialog::run_ = nullptr;

TEST_F(EveryDialog, TheScriptRunsToTheEnd) { EXPECT_EQ(run_->status, 0) << run_->err << run_->log; }

struct DialogShot {
  const char* png;
  std::int16_t id;
};

class EachDialog : public EveryDialog, public ::testing::WithParamInterface<DialogShot> {};

// A dialog's static texts and button titles have ink inside their items.
TEST_P(EachDialog, ShowsItsLabelsAndButtonTitles) {
  const DialogShot d = GetParam();
  const std::vector<ShownItem> items = shown_items(run_->log, "dialog " + std::to_string(d.id));
  ASSERT_FALSE(items.empty()) << "dialog " << d.id << " was not shown\n" << run_->log;
  const std::string blank = blank_labels(shot(d.png), items);
  EXPECT_EQ(blank, "") << d.png << ": labels or titles not drawn";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachDialog,
                         ::testing::Values(DialogShot{"about.png", res::dialog::about},
                                           DialogShot{"new_picture.png", res::dialog::new_picture},
                                           DialogShot{"preferences.png", res::dialog::preferences},
                                           DialogShot{"save_variant.png", res::dialog::item_name},
                                           DialogShot{"save_brush.png", res::dialog::brush_name},
                                           DialogShot{"recording_options.png", res::dialog::recording_options},
                                           DialogShot{"session_name.png", res::dialog::session_name}),
                         [](const ::testing::TestParamInfo<DialogShot>& info) {
                           std::string name = info.param.png;
                           return name.substr(0, name.find('.'));
                         });

// The palettes at start-up: the tool palette's icons (at 414, 194) and the
// brush palette's cells (at 640, 67) are drawn, each with its name.
TEST_F(EveryDialog, ThePalettesShowTheirIconsAndCells) {
  const std::string png = shot("palettes.png");
  std::vector<ScreenBox> boxes;
  for (int i = 0; i < 7; ++i) boxes.push_back({418 + 22 * i, 198, 436 + 22 * i, 214});  // tool buttons
  for (int i = 0; i < 4; ++i) boxes.push_back({650 + 70 * i, 153, 708 + 70 * i, 165});  // brush cells' names
  const std::vector<int> dark = dark_pixels_in(png, boxes);
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_GT(dark[i], 10) << "box " << i << " at " << boxes[i].left;
}

}  // namespace
