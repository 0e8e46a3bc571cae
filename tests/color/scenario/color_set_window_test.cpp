// The colour set read at start-up shows in its window, and a click on a
// swatch makes its colour the primary; without the default set file
// start-up names what is missing and ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

TEST(ColorSetWindow, TheDefaultSetShowsAndASwatchSetsThePrimaryColour) {
  // The window takes the shipped layout's place; "Red" is the third swatch
  // of the first row, the primary swatch of the colour palette at (820, 105).
  ProgramRun run = run_fresh_program(
      "idle\nmenu Window Colors\nidle\nmenu Window Color Set\nidle\nmove 1010 750\nidle\nshot set.png\n"
      "click 155 405\nidle\nmove 1010 750\nidle\nshot picked.png\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(screen_colours(run.folder + "/set.png", "(155, 405), (45, 405)"), "255,0,0 102,0,0\n");
  EXPECT_EQ(screen_colours(run.folder + "/picked.png", "(820, 105)"), "255,0,0\n");
}

TEST(ColorSetWindow, WithoutTheDefaultSetStartUpSaysSoAndEnds) {
  const std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.VCS"});
  ProgramRun run = run_program(folder, "answer 1\nidle\n");
  EXPECT_EQ(run.status, 1) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "message: 251")) << run.log;
}

// Three strokes in the Basic preset's red, orange and yellow; their colours
// picked into a new set, exported through the save and layout dialogs, and
// the file imported again.
TEST(ColorSetWindow, PickedColoursExportAndImportAgain) {
  ProgramRun run = run_fresh_program(
      "idle\nmenu File New\nanswer button OK\nidle\nmenu Window Colors\nidle\n"
      "click 860 119\nidle\ndrag 100 150 400 150 20\nidle\n"
      "click 887 119\nidle\ndrag 100 200 400 200 20\nidle\n"
      "click 914 119\nidle\ndrag 100 250 400 250 20\nidle\nshot strokes.png\n"
      "menu Canvas Pick Color Set Colors\nidle\n"
      "click 250 150\nidle\nkey return\nidle\nclick 250 200\nidle\nkey return\nidle\n"
      "click 250 150\nidle\nkey return\nanswer 1\nidle\n"  // the same colour again: message 223
      "click 250 250\nidle\nkey return\nidle\n"
      "click 218 726\nanswer file colors.vcs\nanswer 1\nidle\n"
      "menu Canvas Open Color Set\nanswer file colors.vcs\nidle\n"
      "menu Window Color Set\nidle\nmove 1010 750\nidle\nshot imported.png\n"
      "menu File Quit\nanswer button \"Don't Save\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "message: 223")) << "a colour picked twice is refused";
  const std::string text = read_file(run.folder + "/colors.vcs");
  const std::string strokes = screen_colours(run.folder + "/strokes.png", "(250, 150), (250, 200), (250, 250)");
  ASSERT_EQ(text.substr(0, 9), "ROWS 10\r\n");
  int r[3], g[3], b[3];
  ASSERT_EQ(std::sscanf(strokes.c_str(), "%d,%d,%d %d,%d,%d %d,%d,%d", &r[0], &g[0], &b[0], &r[1], &g[1], &b[1],
                        &r[2], &g[2], &b[2]),
            9);
  for (int i = 0; i < 3; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "R: %03d, G:%03d, B:%03d Color %d\r\n", r[i], g[i], b[i], i + 1);
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  // The imported set shows the same colours, in order.
  EXPECT_EQ(screen_colours(run.folder + "/imported.png", "(31, 401), (52, 401), (73, 401)"), strokes);
}

}  // namespace
