// Marbling and blobs worked as a person would: the marbling dialog shows a
// reduced copy of the picture under dashed comb lines, OK combs the strokes;
// the blobs dialog takes a count, and the cancel key stops the drops with
// the rows done kept.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kWhite = "255,255,255";

int count_of(const std::string& colours, const std::string& colour) {
  std::istringstream in(colours);
  std::string word;
  int n = 0;
  while (in >> word) n += word == colour;
  return n;
}

// Points from (x, y) to before `end` along x (across) or y, `step` apart.
std::string points_along(int x, int y, int end, int step, bool across) {
  std::string points;
  for (int v = across ? x : y; v < end; v += step) {
    const int px = across ? v : x, py = across ? y : v;
    points += (points.empty() ? "" : ", ") + std::string("(") + std::to_string(px) + ", " + std::to_string(py) + ")";
  }
  return points;
}

TEST(CombAndDropScenario, MarblingShowsItsCombAndCombsTheStrokes) {
  const std::string script =
      "idle\nmenu File New\nanswer button OK\nidle\n"
      "pen 100 300 0.9\npen 300 300 0.9\npen 500 300 0.9\npen-up\nidle\n"
      "move 1010 750\nidle\nshot before.png\n"
      "menu Effects Esoterica > Marbling\nanswer manual\nidle\nshot dialog.png\nwait 30\nshot later.png\nwait 7\nshot latest.png\n"
      "key return\nidle\nmove 1010 750\nidle\nshot marbled.png\n"
      "menu File Quit\nanswer button \"Don't Save\"\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "shown dialog 80")) << run.log;
  // The preview (292..492 across, 222..372 down): the white picture under black dashes.
  std::string points;
  for (int x = 390; x < 398; ++x) points += (points.empty() ? "" : ", ") + points_along(x, 224, 370, 1, false);
  const std::string preview = screen_colours(run.folder + "/dialog.png", points);
  EXPECT_GT(count_of(preview, "0,0,0"), 30) << preview;
  EXPECT_GT(count_of(preview, kWhite), 600) << preview;
  // The dashes move on while the dialog waits (a whole cycle of eight would look the same).
  const bool moved = screen_colours(run.folder + "/later.png", points) != preview ||
                     screen_colours(run.folder + "/latest.png", points) != preview;
  EXPECT_TRUE(moved);
  // The straight stroke along row 300 is combed into waves.
  const std::string on_line = points_along(120, 300, 500, 20, true);
  const std::string before = screen_colours(run.folder + "/before.png", on_line);
  const std::string after = screen_colours(run.folder + "/marbled.png", on_line);
  EXPECT_EQ(count_of(before, kWhite), 0) << before;
  EXPECT_GT(count_of(after, kWhite), 5) << after;
}

TEST(CombAndDropScenario, BlobsCancelledMidRunKeepTheRowsDone) {
  const std::string script =
      "idle\nmenu File New\nanswer button OK\nidle\n"
      "menu Effects Esoterica > Blobs\nanswer manual\nidle\nshot dialog.png\n"
      "type 400\nkey return\nwait 150\nkey . ctrl\nidle\nmove 1010 750\nidle\nshot cancelled.png\n"
      "menu File Quit\nanswer button \"Don't Save\"\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "shown dialog 86")) << run.log;
  // The count field is selected on opening, so typing replaced it.
  const std::string top = screen_colours(run.folder + "/cancelled.png", "(50, 100), (200, 100), (400, 100), (600, 100)");
  const std::string bottom =
      screen_colours(run.folder + "/cancelled.png", "(50, 400), (200, 450), (400, 500), (600, 540), (300, 350)");
  EXPECT_LT(count_of(top, kWhite), 4) << top;
  EXPECT_EQ(count_of(bottom, kWhite), 5) << bottom;
}

TEST(CombAndDropScenario, ABlobSizeRangeTheWrongWayRoundIsRefusedAndTheDialogStays) {
  const std::string script =
      "idle\nmenu File New\nanswer button OK\nidle\n"
      "menu Effects Esoterica > Blobs\nanswer manual\nidle\n"
      "key tab\ntype 80\nkey tab\ntype 20\nkey return\nanswer button OK\nidle\nshot refused.png\n"
      "click 515 447\nidle\nmove 1010 750\nidle\nshot cancelled.png\n"
      "menu File Quit\nanswer button \"Don't Save\"\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "The number is out of range.")) << run.log;
  // Still open after the message: its OK button's frame drawn again, the canvas untouched after Cancel.
  EXPECT_EQ(screen_colours(run.folder + "/refused.png", "(607, 435), (556, 345)"), "0,0,0 0,0,0\n");
  const std::string canvas = screen_colours(run.folder + "/cancelled.png", "(100, 120), (300, 300), (500, 500)");
  EXPECT_EQ(count_of(canvas, kWhite), 3) << canvas;
}

}  // namespace
