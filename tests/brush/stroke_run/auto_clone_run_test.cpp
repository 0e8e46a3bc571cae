// Auto clone in the running program: dabs at random inside the selection
// until a click (a key alone lets it go on), none outside the rectangle the
// dab can reach, the click painting nothing, and Undo taking them all back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// How many of the points of a grid over the rectangle are not white.
int painted_points(const std::string& png, int left, int top, int right, int bottom, int step) {
  std::string points;
  for (int y = top; y < bottom; y += step)
    for (int x = left; x < right; x += step)
      points += (points.empty() ? "" : ", ") + std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ")";
  std::istringstream in(screen_colours(png, points));
  int n = 0;
  for (std::string w; in >> w;) n += w != "255,255,255" ? 1 : 0;
  return n;
}

TEST(AutoCloneRun, DabsUntilAClickInsideTheSelectionAndOneUndo) {
  const std::string script =
      "idle\nmenu File New\nanswer 1\nidle\n"
      "click 514 205\nidle\ndrag 100 100 300 250 5\nidle\n"  // the rectangle selection tool, a rectangle
      "menu Effects Esoterica > Auto Clone\nwait 120\nkey a\nwait 60\nclick 200 400\nidle\n"
      "move 900 700\nidle\nshot painted.png\nmenu Edit Undo\nidle\nmove 900 700\nidle\nshot undone.png\n"
      "close\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string painted = run.folder + "/painted.png", undone = run.folder + "/undone.png";
  // Inside (clear of the marching ants) the dabs went on after the key.
  EXPECT_GT(painted_points(painted, 103, 103, 298, 247, 2), 10);
  // Nothing beyond the reach of a dab from the rectangle; the click at
  // (200, 400) painted nothing.
  EXPECT_EQ(painted_points(painted, 20, 260, 400, 500, 3), 0);
  EXPECT_EQ(painted_points(painted, 310, 90, 400, 260, 3), 0);
  EXPECT_EQ(painted_points(painted, 20, 90, 92, 260, 3), 0);
  // One Undo removes every dab.
  EXPECT_EQ(painted_points(undone, 103, 103, 298, 247, 2), 0);
}

}  // namespace
