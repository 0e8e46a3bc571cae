// The colour cells and presets worked as a person would: a step before the
// first preset or past the last changes nothing, a step loads the next
// preset's cells, an Option-click stores the edited colour without changing
// it, and a plain click makes the cell's colour the edited one.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

// The palette where the shipped layout puts it: cell 0 at (860, 96), cell 1
// at (887, 96), cell 3 at (860, 119); the preset arrows' square from (936,
// 166) to (958, 208), "back" below its diagonal, "on" above; the primary
// swatch at (820, 105).
constexpr const char* kCells = "(860, 96), (887, 96), (860, 119)";
constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\nmenu Window Colors\nidle\n"
    "move 1010 750\nidle\nshot first.png\n"
    "click 954 204\nidle\nmove 1010 750\nidle\nshot before_first.png\n"
    "click 938 190\nidle\nmove 1010 750\nidle\nshot second.png\n"
    "click 938 190\nidle\nmove 1010 750\nidle\nshot third.png\n"
    "click 938 190\nidle\nmove 1010 750\nidle\nshot past_last.png\n"
    "click 754 217\nidle\nclick 836 145\nidle\nmove 1010 750\nidle\nshot red.png\n"
    "click 887 96 alt\nidle\nmove 1010 750\nidle\nshot stored.png\n"
    "click 860 119\nidle\nmove 1010 750\nidle\nshot loaded.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

TEST(ColorCells, PresetStepsOptionClicksAndPlainClicks) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  const std::string first = at("first.png", kCells);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(at("before_first.png", kCells), first) << "no preset before the first";
  EXPECT_NE(at("second.png", kCells), first);
  EXPECT_NE(at("third.png", kCells), at("second.png", kCells));
  EXPECT_EQ(at("past_last.png", kCells), at("third.png", kCells)) << "no preset past the last";

  const std::string red = at("red.png", "(820, 105)");
  EXPECT_NE(red, at("red.png", "(887, 96)"));
  // Option: the cell takes the edited colour; the edited colour stays.
  EXPECT_EQ(at("stored.png", "(887, 96)"), red);
  EXPECT_EQ(at("stored.png", "(820, 105)"), red);
  EXPECT_EQ(at("stored.png", "(860, 119)"), at("red.png", "(860, 119)"));
  // A plain click: the cell's colour becomes the edited one.
  const std::string cell3 = at("stored.png", "(860, 119)");
  EXPECT_EQ(at("loaded.png", "(820, 105)"), cell3);
}

}  // namespace
