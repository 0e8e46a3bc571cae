// The colour-range selection in the running program: three bands painted
// with the bucket; a click on one shows its mask, a Shift-drag into the
// next takes it in, the hue slider's upper handle takes in the third; OK
// traces the mask into outlines and paint stays inside them. Cancel leaves
// the picture's mask and frisket modes off.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

// Bands of red, green and blue at x 40..140, 140..240, 240..340 (screen),
// rows 250 to 500, painted with the paint bucket in limit rectangles.
const std::string kBands =
    std::string(kNewChalkPicture) +
    "click 563 188\nidle\nmenu Window Colors\nidle\nclick 557 206\nidle\n"
    "click 859 119\nidle\ndrag 90 375 140 500 5\nidle\n"
    "click 859 142\nidle\ndrag 190 375 240 500 5\nidle\n"
    "click 886 142\nidle\ndrag 290 375 340 500 5\nidle\nmove 1000 700\nidle\nshot bands.png\n";
std::string kShowAndShoot(const char* name) {
  return std::string("move 1000 700\nidle\nshot ") + name + "\n";
}
const std::string kProbes = "(90, 450), (190, 450), (290, 450), (500, 450)";

std::string word(const std::string& line, int k) {
  size_t at = 0;
  for (int i = 0; i < k; ++i) at = line.find(' ', at) + 1;
  return line.substr(at, line.find_first_of(" \n", at) - at);
}

TEST(ColourRangeRun, SampleWidenSliderOkThenPaintStaysInside) {
  std::string s = kBands + "menu Edit Color Range\nidle\n";
  s += "click 90 400\nidle\n" + kShowAndShoot("one.png");
  s += "drag 90 420 190 420 5 shift\nidle\n" + kShowAndShoot("two.png");
  // The hue slider's track (screen rows 307 to 328, columns 411 to 669):
  // its upper handle dragged to the right end.
  s += "drag 590 318 668 318 5\nidle\n" + kShowAndShoot("hue.png");
  s += "key return\nidle\n" + kShowAndShoot("ok.png");
  s += "click 469 206\nidle\nclick 859 96\nidle\ndrag 20 300 600 300 10\nidle\n" + kShowAndShoot("paint.png");
  s += "menus\n" + std::string(kCloseWithoutSaving);
  ProgramRun run = run_fresh_program(s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string f = run.folder + "/";
  const std::string bands = screen_colours(f + "bands.png", kProbes);
  ASSERT_NE(bands, "");
  ASSERT_NE(word(bands, 0), word(bands, 1));
  ASSERT_NE(word(bands, 1), word(bands, 2));
  ASSERT_EQ(word(bands, 3), "255,255,255");
  // The mask shows in colour on what is selected.
  const std::string one = screen_colours(f + "one.png", kProbes);
  EXPECT_NE(word(one, 0), word(bands, 0)) << one;
  EXPECT_EQ(word(one, 1), word(bands, 1)) << one;
  EXPECT_EQ(word(one, 2), word(bands, 2)) << one;
  const std::string two = screen_colours(f + "two.png", kProbes);
  EXPECT_EQ(word(two, 0), word(one, 0)) << two;
  EXPECT_EQ(word(two, 1), word(one, 0)) << "the green band is taken in: " << two;
  EXPECT_EQ(word(two, 2), word(bands, 2)) << two;
  // On the hue slider the sampled range shows its colours, the rest is white.
  EXPECT_NE(screen_colours(f + "two.png", "(540, 318)"), "255,255,255\n");
  EXPECT_EQ(screen_colours(f + "two.png", "(640, 318)"), "255,255,255\n");
  const std::string hue = screen_colours(f + "hue.png", kProbes);
  EXPECT_EQ(word(hue, 2), word(one, 0)) << "the hue range reaches the blue: " << hue;
  EXPECT_EQ(word(hue, 3), "255,255,255") << hue;
  EXPECT_NE(screen_colours(f + "hue.png", "(640, 318)"), "255,255,255\n");
  // OK: the bands show their paint again, inside traced outlines.
  EXPECT_EQ(screen_colours(f + "ok.png", kProbes), bands);
  // Black paint across: inside all three bands, not on the white beside them.
  // (The chalk's grain leaves gaps: a band counts as painted when one of
  // five points across the stroke took paint.)
  for (int k : {0, 1, 2}) {
    const int x = 90 + 100 * k;
    std::string probes;
    for (int i = 0; i < 5; ++i) probes += (i ? ", (" : "(") + std::to_string(x - 10 + 5 * i) + ", 300)";
    const std::string got = screen_colours(f + "paint.png", probes);
    int changed = 0;
    for (int i = 0; i < 5; ++i) changed += word(got, i) != word(bands, k);
    EXPECT_GT(changed, 0) << got;
  }
  const std::string outside = screen_colours(f + "paint.png", "(480, 300), (500, 300), (520, 300), (360, 300)");
  EXPECT_EQ(outside, "255,255,255 255,255,255 255,255,255 255,255,255\n");
  EXPECT_TRUE(has_text(run.log, "Edit: Color Range")) << run.log;
  EXPECT_FALSE(has_text(run.log, "Edit: Color Range… (off)")) << run.log;
}

TEST(ColourRangeRun, CancelLeavesTheMaskAndFrisketModesOff) {
  std::string s = kBands + "menu Edit Color Range\nidle\n";
  s += "click 90 400\nidle\n" + kShowAndShoot("sampled.png");
  s += "key escape\nidle\n" + kShowAndShoot("cancelled.png");
  s += "click 469 206\nidle\nclick 859 96\nidle\ndrag 20 300 600 300 10\nidle\n" + kShowAndShoot("paint.png");
  s += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string f = run.folder + "/";
  const std::string bands = screen_colours(f + "bands.png", kProbes);
  EXPECT_NE(word(screen_colours(f + "sampled.png", kProbes), 0), word(bands, 0));
  EXPECT_EQ(screen_colours(f + "cancelled.png", kProbes), bands);
  // No mask: the stroke reaches the white as well.
  const std::string painted = screen_colours(f + "paint.png", "(90, 300), (500, 300)");
  EXPECT_NE(word(painted, 0), word(bands, 0)) << painted;
  EXPECT_NE(word(painted, 1), "255,255,255") << painted;
}

}  // namespace
