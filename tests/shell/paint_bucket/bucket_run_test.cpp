// The paint bucket in the running program: three bands filled in limit
// rectangles, one band refilled alone, a Control drag that samples two bands
// and fills both, a limit rectangle on the white, each undone, read back
// from the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

const std::string kBucketTool = "click 557 206\nidle\n";
const std::string kRed = "click 859 119\nidle\n", kOrange = "click 886 119\nidle\n", kYellow = "click 913 119\nidle\n",
                  kGreen = "click 859 142\nidle\n", kBlue = "click 886 142\nidle\n";
// Band centres at x 90, 190 and 290, rows 250 to 500; a probe in each
// band, one on the white beside them and one inside the last limit.
const std::string kProbes = "(60, 450), (200, 450), (320, 450), (400, 450), (500, 300), (560, 300)";

std::string colours(const std::string& png) { return screen_colours(png, kProbes); }

TEST(BucketRun, BandsRefillRangeDragAndLimitRectangle) {
  std::string s = kNewChalkPicture;
  s += "click 563 188\nidle\nmenu Window Colors\nidle\n" + kBucketTool;
  s += kRed + "drag 90 375 140 500 5\nidle\n";
  s += kGreen + "drag 190 375 240 500 5\nidle\n";
  s += kBlue + "drag 290 375 340 500 5\nidle\nshot bands.png\n";
  s += kOrange + "click 190 300\nidle\nshot refilled.png\n";
  s += "menu Edit Undo\nidle\nshot undone.png\n";
  s += "drag 90 300 190 300 5 control\nidle\nshot ranges.png\n";
  s += "menu Edit Undo\nidle\n";
  s += kYellow + "drag 500 300 550 340 5\nidle\nshot limit.png\n";
  s += "menu Edit Undo\nidle\nshot limit_undone.png\n";
  s += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string& f = run.folder;
  const std::string white = "255,255,255";
  const std::string bands = colours(f + "/bands.png");
  ASSERT_NE(bands, "");
  EXPECT_EQ(colours(f + "/undone.png"), bands);
  EXPECT_EQ(colours(f + "/limit_undone.png"), bands);

  auto word = [](const std::string& line, int k) {
    size_t at = 0;
    for (int i = 0; i < k; ++i) at = line.find(' ', at) + 1;
    return line.substr(at, line.find_first_of(" \n", at) - at);
  };
  for (int k : {0, 1, 2}) EXPECT_NE(word(bands, k), white) << bands;
  EXPECT_NE(word(bands, 0), word(bands, 1));
  EXPECT_NE(word(bands, 1), word(bands, 2));
  for (int k : {3, 4, 5}) EXPECT_EQ(word(bands, k), white) << bands;

  // Only the clicked band changes.
  const std::string refilled = colours(f + "/refilled.png");
  EXPECT_EQ(word(refilled, 0), word(bands, 0)) << refilled;
  EXPECT_NE(word(refilled, 1), word(bands, 1)) << refilled;
  EXPECT_EQ(word(refilled, 2), word(bands, 2)) << refilled;
  EXPECT_EQ(word(refilled, 3), white);
  // The Control drag sampled the first two bands: both take the colour.
  const std::string ranges = colours(f + "/ranges.png");
  EXPECT_EQ(word(ranges, 0), word(refilled, 1)) << ranges;
  EXPECT_EQ(word(ranges, 1), word(refilled, 1)) << ranges;
  EXPECT_EQ(word(ranges, 2), word(bands, 2)) << ranges;
  EXPECT_EQ(word(ranges, 3), white) << ranges;
  // The limit rectangle (450..550 by 260..340) holds the fill on the white.
  const std::string limit = colours(f + "/limit.png");
  EXPECT_NE(word(limit, 4), white) << limit;
  EXPECT_EQ(word(limit, 5), white) << limit;
  EXPECT_EQ(word(limit, 3), white) << limit;
  EXPECT_EQ(word(limit, 2), word(bands, 2)) << limit;
}

}  // namespace

namespace {

// The options palette: choosing Whole Picture makes the bucket current,
// and a gradation to the right runs from the secondary colour (white) at
// the left edge to the primary (red) at the right.
TEST(BucketRun, PaletteGradationAcrossTheWholePicture) {
  std::string s = kNewChalkPicture;
  s += "menu Window Fill Options\nidle\nmenu Window Colors\nidle\n";
  s += "click 859 119\nidle\n";       // red primary
  s += "click 889 465\nidle\n";      // Whole Picture cell
  s += "click 758 573\nidle\n";      // Gradation
  s += "click 730 576\nidle\n";      // direction 2
  s += "shot palette.png\n";
  s += "click 300 300\nidle\nmove 620 540\nshot gradation.png\n";
  s += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string& f = run.folder;
  // The preview ramps from white at its left to red at its right; the
  // Whole Picture cell's name shows under the list.
  const std::string preview = screen_colours(f + "/palette.png", "(661, 576), (718, 576)");
  int pr[2], pg[2], pb[2];
  ASSERT_EQ(std::sscanf(preview.c_str(), "%d,%d,%d %d,%d,%d", &pr[0], &pg[0], &pb[0], &pr[1], &pg[1], &pb[1]), 6)
      << preview;
  EXPECT_GT(pg[0], 230) << preview;
  EXPECT_LT(pg[1], 80) << preview;
  EXPECT_GT(pr[1], 180) << preview;
  // The canvas: white at the left edge, reddening to the right.
  const std::string canvas = screen_colours(f + "/gradation.png", "(2, 300), (320, 300), (630, 300)");
  int r[3], g[3], b[3];
  ASSERT_EQ(std::sscanf(canvas.c_str(), "%d,%d,%d %d,%d,%d %d,%d,%d", &r[0], &g[0], &b[0], &r[1], &g[1], &b[1], &r[2],
                        &g[2], &b[2]),
            9)
      << canvas;
  EXPECT_GT(g[0], 240) << canvas;
  EXPECT_GT(g[0], g[1] + 20) << canvas;
  EXPECT_GT(g[1], g[2] + 20) << canvas;
  EXPECT_GT(r[2], g[2] + 40) << canvas;
}

}  // namespace
