// Surface texture worked as a person would: the dialog's preview shows the
// relief of the paper grain before OK, Cancel leaves the canvas alone, OK
// gives the white paper its relief and keeps the strokes, Undo puts
// every pixel back.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "pen 100 300 0.9\npen 300 300 0.9\npen 500 300 0.9\npen-up\nidle\n"
    "move 1010 750\nidle\nshot before.png\n"
    "menu Effects Surface Control > Apply Surface Texture\nidle\nshot open.png\n"
    "click 568 519\nidle\nmove 1010 750\nidle\nshot cancelled.png\n"
    "menu Effects Surface Control > Apply Surface Texture\nidle\n"
    "click 554 453\nidle\nclick 662 519\nidle\nmove 1010 750\nidle\nshot applied.png\n"
    "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot undone.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

TEST(ReliefScenario, SurfaceTexturePreviewsAppliesAndUndoes) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  // Paper away from the strokes, and a point on the first stroke.
  const char* kPaper = "(60, 120), (80, 500), (200, 450), (560, 150)";
  const std::string white = at("before.png", kPaper);
  EXPECT_EQ(white, "255,255,255 255,255,255 255,255,255 255,255,255\n");
  // The preview pane (320..518, 237..435) shows the grain's relief.
  EXPECT_NE(at("open.png", "(330, 250), (400, 300), (480, 420)"), "255,255,255 255,255,255 255,255,255\n");
  EXPECT_EQ(at("cancelled.png", kPaper), white);
  EXPECT_NE(at("applied.png", kPaper), white);
  ASSERT_NE(at("before.png", "(300, 300)"), "255,255,255\n");
  EXPECT_NE(at("applied.png", "(300, 300)"), "255,255,255\n") << "the stroke stays";
  EXPECT_EQ(at("undone.png", kPaper), white);
}

}  // namespace
