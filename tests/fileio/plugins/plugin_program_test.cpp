// The program with a plug-ins folder stored: the scan fills Effects, a
// filter runs on a new picture and Undo takes it back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/scratch.h"

namespace {

std::string pgin(const std::string& dosFolder) {
  std::string field(128, '\0');
  field[0] = char(dosFolder.size());
  field.replace(1, dosFolder.size(), dosFolder);
  return field;
}

TEST(PluginProgram, AStoredFolderFillsEffectsAndAFilterRunsAndUndoes) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  // The plug-ins folder on a short path: the settings keep 127 characters of
  // it, and the scratch folder's path grows with where the sources lie.
  std::string pattern = std::filesystem::temp_directory_path().string() + "/vxpgXXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string plugins = pattern;
  std::filesystem::copy_file(std::string(VX_TEST_MODULE_DIR) + "/filters.8bf", plugins + "/filters.8bf");
  // A stored folder that is gone: start-up asks for a module in the folder.
  ASSERT_TRUE(replace_resource_in_file(folder + "/VELMORIX.SET", FOURCC("PGIN"), 0, pgin("D:\\GONE\\"), ""));
  const std::string script =
      "answer file " + plugins + "/filters.8bf\nidle\nmenus\nmenu File New\nanswer 1\nidle\n"
      "shot before.png\n"
      "menu Effects Tests > Invert\nidle\n"
      "shot filtered.png\n"
      "menu Edit Undo\nidle\n"
      "shot undone.png\n"
      "close\nanswer Don't Save\nidle\n";
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "Effects: Tests (off) (submenu)")) << run.log;
  EXPECT_TRUE(has_text(run.log, "Effects: Tests > Invert")) << run.log;
  // The middle of the new picture: white paper, black once inverted, white after Undo.
  const std::string point = "(400, 400)";
  const std::string before = screen_colours(folder + "/before.png", point);
  EXPECT_EQ(before, "255,255,255\n");
  EXPECT_EQ(screen_colours(folder + "/filtered.png", point), "0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/undone.png", point), before);

  // The answer was stored: the next start scans it without asking.
  ProgramRun again = run_program(folder, "idle\nmenus\nmenu File Quit\n");
  ASSERT_EQ(again.status, 0) << again.err << again.log;
  EXPECT_TRUE(has_text(again.log, "Effects: Tests > Invert")) << again.log;
  std::filesystem::remove_all(plugins);
}

}  // namespace
