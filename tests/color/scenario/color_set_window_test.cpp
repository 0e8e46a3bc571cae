// The colour set read at start-up shows in its window, and a click on a
// swatch makes its colour the primary; without the default set file
// start-up names what is missing and ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

TEST(ColorSetWindow, TheDefaultSetShowsAndASwatchSetsThePrimaryColour) {
  // The window takes the shipped layout's place; "Red" is the third swatch
  // of the first row, the primary swatch of the colour palette at (820, 85).
  ProgramRun run = run_fresh_program(
      "idle\nmenu Window Colors\nidle\nmenu Window Color Set\nidle\nmove 1010 750\nidle\nshot set.png\n"
      "click 155 405\nidle\nmove 1010 750\nidle\nshot picked.png\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(screen_colours(run.folder + "/set.png", "(155, 405), (45, 405)"), "255,0,0 102,0,0\n");
  EXPECT_EQ(screen_colours(run.folder + "/picked.png", "(820, 85)"), "255,0,0\n");
}

TEST(ColorSetWindow, WithoutTheDefaultSetStartUpSaysSoAndEnds) {
  const std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.VCS"});
  ProgramRun run = run_program(folder, "answer 1\nidle\n");
  EXPECT_EQ(run.status, 1) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "message: 251")) << run.log;
}

}  // namespace
