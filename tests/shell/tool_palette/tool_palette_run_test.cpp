// The tool palette in the running program, driven by a script.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

// The palette opens at (414, 194) on the screen with buttons 0 to 6.
TEST(ToolPaletteRun, ClicksChooseToolsAndTheCurrentOneIsInverted) {
  ProgramRun run = run_fresh_program(
      "idle\n"
      "click 492 206\n"   // the dropper
      "idle\n"
      "click 620 206\n"   // right of the small palette: nothing
      "idle\n"
      "click 536 206\n"   // the floater tool
      "idle\n"
      "shot tools.png\n"
      "menu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "tool: select 3")) << run.log;
  EXPECT_TRUE(has_text(run.log, "tool: select 5")) << run.log;
  // The text tool's button is drawn inverted: black just inside its frame.
  // Floater button inside, magnifier frame, dropper inside (no longer current).
  EXPECT_EQ(screen_colours(run.folder + "/tools.png", "(527, 197), (416, 196), (483, 197)"), "0,0,0 0,0,0 255,255,255\n");
}

}  // namespace
