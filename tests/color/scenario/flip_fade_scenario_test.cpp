// Flip and fade worked as a person would: a rectangle selection over a
// stroke flipped twice is the stroke again, the fade dialog previews the
// mix and OK leaves half of the change, and Fill paints the selection.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

// The stroke runs from (100, 200) to (400, 260); the selection is (80, 180)
// to (300, 280), so a horizontal flip mirrors x about 190 inside it.
constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "menu Window Colors\nidle\nclick 754 217\nidle\nclick 836 145\nidle\n"
    "drag 100 200 400 260 20\nidle\nshot stroke.png\n"
    "click 513 206\nidle\ndrag 80 180 300 280 10\nidle\n"
    "menu Effects Orientation > Flip Horizontal\nidle\nmove 1010 750\nidle\nshot flip1.png\n"
    "menu Effects Orientation > Flip Horizontal\nidle\nmove 1010 750\nidle\nshot flip2.png\n"
    "menu Edit Fade\nanswer manual\nidle\nshot fade_open.png\n"
    "key return\nidle\nmove 1010 750\nidle\nshot fade_ok.png\n"
    "menu Effects Fill\nidle\nmove 1010 750\nidle\nshot fill.png\n"
    "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot fill_undo.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

// Points on the stroke inside the selection, their mirror images, and one
// on the stroke outside it.
constexpr const char* kOnStroke = "(150, 210), (250, 230)";
constexpr const char* kMirrored = "(230, 210), (130, 230)";
constexpr const char* kOutside = "(350, 250)";

TEST(FlipFadeScenario, FlipTwiceFadeHalfAndFill) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const std::string& points) { return screen_colours(run.folder + "/" + shot, points); };
  const std::string red = "248,0,0 248,0,0\n", white = "255,255,255 255,255,255\n";
  ASSERT_EQ(at("stroke.png", kOnStroke), red);
  ASSERT_EQ(at("stroke.png", kMirrored), white);
  // Once: the stroke's part inside moves to its mirror image; outside stays.
  EXPECT_EQ(at("flip1.png", kMirrored), red);
  EXPECT_EQ(at("flip1.png", kOnStroke), white);
  EXPECT_EQ(at("flip1.png", kOutside), at("stroke.png", kOutside));
  // Twice: as it was.
  EXPECT_EQ(at("flip2.png", std::string(kOnStroke) + ", " + kMirrored), at("stroke.png", std::string(kOnStroke) + ", " + kMirrored));
  // The dialog's pane shows a mix before OK, the canvas is unchanged.
  EXPECT_EQ(at("fade_open.png", "(130, 230)"), "255,255,255\n");
  // Fade 50 %: both places carry half of the red.
  const std::string half = at("fade_ok.png", kOnStroke);
  EXPECT_NE(half, red);
  EXPECT_NE(half, white);
  EXPECT_EQ(at("fade_ok.png", kMirrored), half);
  // Fill paints the selection in the primary colour; Undo takes it back.
  const std::string filled = at("fill.png", "(90, 190)");
  EXPECT_EQ(at("fill.png", "(290, 270)"), filled);
  EXPECT_EQ(filled.substr(0, 2), "24") << filled;  // red, as the primary
  EXPECT_NE(filled, "255,255,255\n");
  EXPECT_NE(filled, at("fade_ok.png", "(150, 210)"));
  EXPECT_EQ(at("fill.png", kOutside), at("stroke.png", kOutside));
  EXPECT_EQ(at("fill_undo.png", kOnStroke), half);
}

}  // namespace
