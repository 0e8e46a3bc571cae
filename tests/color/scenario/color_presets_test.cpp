// The presets dialog worked as a person would: a chosen name previews and
// loads; the cells saved under a new name are stored as a 224-byte
// big-endian 'ARPL' as an outside reader finds it; deleting removes it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_scenario.h"

namespace {

// The settings file's presets as fontTools lists them: name -> data in hex.
std::map<std::string, std::string> stored_presets(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::istringstream in(fonttools_listing(folder + "/VELMORIX.SET"));
  std::string type, name, hex;
  int id, attr;
  while (in >> type >> id >> name >> attr >> hex)
    if (type == "ARPL") out[name] = hex;
  return out;
}

// The palette's Presets button at (913, 311); in the presets dialog the
// names start at (375, 293), 16 pixels a row; Load at (628, 469), Save at
// (629, 295), Delete at (629, 327); cell 0 of the palette at (860, 96).
constexpr const char* kOpen = "click 913 311\nanswer manual\nidle\n";

TEST(ColorPresets, ChooseLoadSaveAndDelete) {
  const std::string save = std::string("idle\nmenu Window Colors\nidle\nmove 1010 750\nidle\nshot before.png\n") + kOpen +
                           "click 375 309\nidle\nshot chosen.png\nclick 628 469\nidle\nmove 1010 750\nidle\n"
                           "shot loaded.png\n" + kOpen + "click 629 295\nanswer manual\nidle\ntype Mine\nkey return\n"
                           "idle\nmenu File Quit\n";
  ProgramRun run = run_fresh_program(save);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string cell = "(860, 96)";
  EXPECT_NE(screen_colours(run.folder + "/loaded.png", cell), screen_colours(run.folder + "/before.png", cell));
  // The chosen preset shows in the preview before it is loaded.
  EXPECT_NE(screen_colours(run.folder + "/chosen.png", "(562, 362)"), "255,255,255\n");
  auto presets = stored_presets(run.folder);
  ASSERT_EQ(presets.count("Mine"), 1u) << fonttools_listing(run.folder + "/VELMORIX.SET");
  EXPECT_EQ(presets["Mine"].size(), 448u);
  EXPECT_EQ(presets["Mine"], presets["Earth"]) << "the loaded cells, stored big-endian";

  // Sorted: Basic, Earth, Mine, Sea; Mine is the third row.
  ProgramRun del = run_program(run.folder, std::string("idle\nmenu Window Colors\nidle\n") + kOpen +
                                               "click 375 325\nidle\nclick 629 327\nidle\nmenu File Quit\n");
  ASSERT_EQ(del.status, 0) << del.err << del.log;
  presets = stored_presets(run.folder);
  EXPECT_EQ(presets.count("Mine"), 0u);
  EXPECT_EQ(presets.size(), 3u);
}

}  // namespace
