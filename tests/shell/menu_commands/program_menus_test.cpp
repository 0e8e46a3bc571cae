// The real program, driven through its menu bar: the choices reach the
// dispatcher through MenuSelect and the program quits through File > Quit.
#include <gtest/gtest.h>

#include "tests/support/program_scenario.h"

namespace {

TEST(ProgramMenus, ChoicesInTheMenuBarReachTheirCommandsAndQuitEndsTheProgram) {
  ProgramRun run = run_fresh_program(
      "idle\nmenu File New\nanswer 1\nidle\n"
      "menu Canvas Grid\nidle\n"
      "menu Stroke \"Straight Lines\"\nidle\n"
      "menu Effects Fill...\nidle\n"
      "key a ctrl\nidle\n"
      "menu File Quit\nanswer button \"Don't Save\"\n");
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "menu: command 20 1")) << run.log;
  EXPECT_TRUE(has_text(run.log, "menu: command 93 10")) << run.log;
  EXPECT_TRUE(has_text(run.log, "menu: command 9 2")) << run.log;
  EXPECT_TRUE(has_text(run.log, "menu: command 10 4")) << run.log;
  EXPECT_TRUE(has_text(run.log, "menu: command 99 10")) << run.log;  // Ctrl+A: Select All
  EXPECT_TRUE(has_text(run.log, "menu: command 20 22")) << run.log;
}

}  // namespace
