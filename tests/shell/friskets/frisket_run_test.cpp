// Friskets in the running program, driven as a person would: freehand
// loops made, added to and cut out of, painted across; a polygon closed with
// Enter; the adjuster's scale and rotation, a grow by 10, a reshape stroke,
// the mask colour and clearing, read back from the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/screen_check.h"

namespace {

// A loop dragged round a circle with the mouse, 3 ticks a step.
std::string loop(int cx, int cy, int r) {
  std::string s = "move " + std::to_string(cx + r) + " " + std::to_string(cy) + "\ndown\n";
  for (int i = 1; i <= 20; ++i) {
    const double a = 2 * M_PI * i / 20;
    s += "move " + std::to_string(int(std::lround(cx + r * std::cos(a)))) + " " +
         std::to_string(int(std::lround(cy + r * std::sin(a)))) + "\nwait 3\n";
  }
  return s + "up\nidle\n";
}

std::string stroke(int x1, int x2, int y) {
  std::string s = "move " + std::to_string(x1) + " " + std::to_string(y) + "\ndown\n";
  for (int x = x1 + 6; x <= x2; x += 6) s += "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\n";
  return s + "up\nidle\n";
}

bool chalk_near(const std::string& png, int x, int y) { return dark_pixels_in(png, ScreenBox{x - 6, y - 3, x + 6, y + 3}) > 0; }

// Tools of the zoomed tool palette and places on the frisket palette.
const std::string kBrushTool = "click 469 206\nidle\n";
const std::string kFreehandTool = "click 584 206\nidle\n";
const std::string kPolygonTool = "click 606 206\nidle\n";
const std::string kAdjusterTool = "click 628 206\nidle\n";
const std::string kTintCell = "click 855 494\nidle\n";
const std::string kColourSwatch = "click 919 581\n";
const std::string kGrowButton = "click 907 610\n";
const std::string kClearButton = "click 814 536\nidle\n";
const ScreenBox kCanvasBelow = {2, 225, 638, 563};

TEST(FrisketRun, LoopsPolygonAdjusterGrowReshapeColourAndClear) {
  std::string s = kNewChalkPicture;
  s += "menu Window Friskets\nidle\nclick 563 188\nidle\n";  // the palette, and all the tools
  s += kFreehandTool;
  s += loop(150, 150, 50);
  s += "hold ctrl\n" + loop(230, 150, 50) + "release\n";
  s += "hold ctrl alt\n" + loop(190, 200, 30) + "release\n";
  s += "shot loops.png\n";
  s += kBrushTool + stroke(60, 330, 150) + stroke(60, 330, 190) + "shot painted.png\n";
  s += kPolygonTool;
  s += "click 80 300\nidle\nclick 280 300\nidle\nclick 280 420\nidle\nclick 80 420\nidle\nkey enter\nidle\n";
  s += "wait 30\nshot polygon.png\n";  // the marching ants come on the next slow tick
  s += kAdjusterTool;
  s += "shot handles.png\n";
  s += drag_script(280, 420, 320, 440);                // scale: 240 x 140
  s += "hold ctrl\n" + drag_script(320, 300, 270, 490) + "release\n";  // a quarter turn: 140 x 240
  s += kTintCell + "shot turned.png\n";
  s += kGrowButton + "answer 1\nidle\nshot grown.png\n";
  s += kFreehandTool + "hold shift\n";
  s += "move 150 500\ndown\nmove 160 512\nwait 3\nmove 175 522\nwait 3\nmove 190 528\nwait 3\nmove 205 528\nwait 3\n"
       "move 220 522\nwait 3\nmove 235 512\nwait 3\nmove 250 500\nwait 3\nup\nidle\nrelease\nshot reshaped.png\n";
  s += kColourSwatch + "answer color 0 0 255\nidle\nshot blue.png\n";
  s += kClearButton + "shot cleared.png\n";
  s += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(s);
  const std::string& f = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;

  // Paint lands inside the two added loops and not in the cut-out one or outside.
  const std::string painted = f + "/painted.png";
  EXPECT_TRUE(chalk_near(painted, 120, 150));
  EXPECT_TRUE(chalk_near(painted, 250, 150));
  EXPECT_TRUE(chalk_near(painted, 140, 190));
  EXPECT_FALSE(chalk_near(painted, 190, 190));  // the cut-out loop
  EXPECT_FALSE(chalk_near(painted, 315, 150));  // outside every loop
  EXPECT_FALSE(chalk_near(painted, 315, 190));

  // The polygon's outline is drawn along its edges.
  EXPECT_GT(dark_pixels_in(f + "/polygon.png", ScreenBox{150, 297, 210, 303}), 10);
  EXPECT_GT(dark_pixels_in(f + "/polygon.png", ScreenBox{277, 330, 283, 390}), 10);
  // The adjuster's handles: inverted squares at the corners.
  EXPECT_GE(dark_pixels_in(f + "/handles.png", ScreenBox{78, 298, 83, 303}), 20);
  EXPECT_GE(dark_pixels_in(f + "/handles.png", ScreenBox{278, 418, 283, 423}), 20);

  // Scaled to 240 x 140 and turned a quarter: 140 x 240 inside a red tint.
  const int turned = pixels_of_colour_in(f + "/turned.png", kCanvasBelow, 0xFFFFFF);
  EXPECT_NEAR(turned, 140 * 240, 140 * 240 / 50);
  // Grown by 10 on every side: (140 + 20) x (240 + 20), sharp corners.
  const int grown = pixels_of_colour_in(f + "/grown.png", kCanvasBelow, 0xFFFFFF);
  EXPECT_NEAR(grown, 160 * 260, 160 * 260 / 50);
  // The reshape stroke bulged the bottom edge out.
  const int reshaped = pixels_of_colour_in(f + "/reshaped.png", kCanvasBelow, 0xFFFFFF);
  EXPECT_GT(reshaped, grown + 500);
  EXPECT_EQ(screen_colours(f + "/grown.png", "(200, 505)"), "255,0,0\n");
  EXPECT_EQ(screen_colours(f + "/reshaped.png", "(200, 505)"), "255,255,255\n");
  // The tint turned blue.
  const int box_area = (kCanvasBelow.right - kCanvasBelow.left) * (kCanvasBelow.bottom - kCanvasBelow.top);
  EXPECT_NEAR(pixels_of_colour_in(f + "/blue.png", kCanvasBelow, 0x0000FF), box_area - reshaped, box_area / 50);
  EXPECT_EQ(pixels_of_colour_in(f + "/blue.png", kCanvasBelow, 0xFF0000), 0);
  // Cleared: no frisket, no outline, nothing tinted.
  EXPECT_EQ(pixels_of_colour_in(f + "/cleared.png", kCanvasBelow, 0x0000FF), 0);
  EXPECT_EQ(dark_pixels_in(f + "/cleared.png", ScreenBox{100, 240, 300, 540}), 0);
}

TEST(FrisketRun, AFreehandStrokeWithControlHeldIsABandAsWideAsThePenPresses) {
  std::string s = kNewChalkPicture;
  s += "menu Window Friskets\nidle\nclick 563 188\nidle\n" + kFreehandTool + "hold control\n";
  for (int x = 100; x <= 340; x += 8) s += "pen " + std::to_string(x) + " 400 1\n";
  s += "pen-up\nidle\nrelease\n" + kTintCell + "shot band.png\n" + kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string band = run.folder + "/band.png";
  // 16 pixels across at full pressure, narrowing to a point at both ends.
  EXPECT_EQ(screen_colours(band, "(220, 394), (220, 406), (220, 385), (220, 415)"),
            "255,255,255 255,255,255 255,0,0 255,0,0\n");
  const int inside = pixels_of_colour_in(band, kCanvasBelow, 0xFFFFFF);
  EXPECT_GT(inside, 240 * 16 * 8 / 10);
  EXPECT_LT(inside, 240 * 16 * 11 / 10);
}

}  // namespace
