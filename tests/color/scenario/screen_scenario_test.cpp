// The three-colour screen worked as a person would: a click on the third
// swatch asks the colour picker, the swatch and the preview take the new
// colour at once, and OK screens the stroke with it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "drag 100 200 400 260 20\nidle\n"
    "menu Effects Surface Control > Apply Screen\nidle\nshot open.png\n"
    "click 666 313\nanswer color 0 0 255\nidle\nshot picked.png\n"
    "click 646 517\nidle\nmove 1010 750\nidle\nshot screened.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

int count_of(const std::string& colours, const std::string& colour) {
  int n = 0;
  for (size_t at = colours.find(colour); at != std::string::npos; at = colours.find(colour, at + 1)) ++n;
  return n;
}

TEST(ScreenScenario, APickedSwatchColourReachesPreviewAndPicture) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const std::string& points) { return screen_colours(run.folder + "/" + shot, points); };
  EXPECT_EQ(at("open.png", "(654, 325)"), "0,0,0\n");
  EXPECT_EQ(at("picked.png", "(654, 325)"), "0,0,255\n");
  // The stroke in the preview (its part in the pane) and on the canvas.
  std::string pane, canvas;
  for (int x = 440; x < 536; x += 8) pane += "(" + std::to_string(x) + ", " + std::to_string(356 + (x - 440) / 5) + "), ";
  for (int x = 120; x < 300; x += 10) canvas += "(" + std::to_string(x) + ", " + std::to_string(200 + (x - 100) / 5) + "), ";
  pane.resize(pane.size() - 2);
  canvas.resize(canvas.size() - 2);
  EXPECT_EQ(count_of(at("open.png", pane), "0,0,255"), 0);
  EXPECT_GT(count_of(at("picked.png", pane), "0,0,255"), 3);
  EXPECT_GT(count_of(at("screened.png", canvas), "0,0,255"), 5);
}

}  // namespace
