// Colour overlay worked as a person would: while its dialog is open a click
// on a colour cell of the colour palette changes the primary colour, and the
// preview and then the canvas take the new colour.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "menu Window Colors\nidle\n"
    "menu Effects Surface Control > Color Overlay\nidle\nshot open.png\n"
    "click 859 119\nidle\nshot red.png\n"
    "click 648 505\nidle\nmove 1010 750\nidle\nshot applied.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

// How many of the points are clearly red (red above green and blue by 40).
int reddish(const std::string& colours) {
  std::istringstream in(colours);
  std::string word;
  int n = 0;
  while (in >> word) {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(word.c_str(), "%d,%d,%d", &r, &g, &b) == 3 && r > g + 40 && r > b + 40) ++n;
  }
  return n;
}

TEST(OverlayScenario, APaletteClickDuringTheDialogChangesTheOverlayColour) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  std::string pane;
  for (int y = 260; y < 450; y += 12)
    for (int x = 340; x < 530; x += 12) pane += "(" + std::to_string(x) + ", " + std::to_string(y) + "), ";
  pane.resize(pane.size() - 2);
  EXPECT_EQ(reddish(at("open.png", pane.c_str())), 0);
  EXPECT_GT(reddish(at("red.png", pane.c_str())), 10) << "the preview shows the palette's new colour";
  std::string canvas;
  for (int y = 100; y < 540; y += 20)
    for (int x = 20; x < 300; x += 20) canvas += "(" + std::to_string(x) + ", " + std::to_string(y) + "), ";
  canvas.resize(canvas.size() - 2);
  EXPECT_GT(reddish(at("applied.png", canvas.c_str())), 10) << "the paper took the red through its grain";
}

}  // namespace
