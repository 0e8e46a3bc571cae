// EPS outlines in the running program: a ring of two freehand loops
// exported from the frisket library dialog and imported into a new
// picture gives the same mask on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/screen_check.h"

namespace {

// Starts at the rightmost point and goes round in equal steps, with the last step landing on the
// start again to close the loop. For centre (150, 350), radius 100 and 24 steps, it starts at
// (250, 350), and step 6 is at (150, 450), below the centre because y grows downward.
std::string loop(int cx, int cy, int r, int steps) {
  std::string s = "move " + std::to_string(cx + r) + " " + std::to_string(cy) + "\ndown\n";
  for (int i = 1; i <= steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    s += "move " + std::to_string(int(std::lround(cx + r * std::cos(a)))) + " " +
         std::to_string(int(std::lround(cy + r * std::sin(a)))) + "\nwait 3\n";
  }
  return s + "up\nidle\n";
}

const std::string kTools = "menu Window Friskets\nidle\nclick 563 188\nidle\n";
const std::string kFreehandTool = "click 584 206\nidle\n";
// Ends without an idle so that the answers for the dialog follow the click directly.
const std::string kLibraryButton = "click 896 536\n";
const std::string kTintCell = "click 855 494\nidle\n";
const ScreenBox kCanvasBelow = {2, 225, 638, 563};

TEST(FrisketEps, ExportedRingImportsIntoANewPictureAsTheSameMask) {
  std::string s = kNewChalkPicture + kTools + kFreehandTool + loop(150, 350, 100, 24);
  // The smaller loop is drawn with ctrl and alt held, which cuts the hole.
  s += "hold ctrl alt\n" + loop(150, 350, 40, 20) + "release\n";
  s += kTintCell + "wait 30\nshot ring.png\n";
  s += kLibraryButton + "answer 9\nanswer file ring.eps\nidle\n";
  s += kNewChalkPicture + kLibraryButton + "answer 10\nanswer file ring.eps\nidle\n";
  s += kTintCell + "wait 30\nshot imported.png\n";
  s += "close\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(s);
  const std::string& f = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;

  std::ifstream in(f + "/ring.eps", std::ios::binary);
  std::stringstream eps;
  eps << in.rdbuf();
  EXPECT_EQ(eps.str().substr(0, 25), "%!PS-Adobe-2.0 EPSF-1.2\r\n");
  // White pixels are the untinted ring, about 26,389 by the formula below. The import is held much
  // closer, to half a percent of the drawn count.
  const int drawn = pixels_of_colour_in(f + "/ring.png", kCanvasBelow, 0xFFFFFF);
  const int imported = pixels_of_colour_in(f + "/imported.png", kCanvasBelow, 0xFFFFFF);
  // A ring of radii 100 and 40: the hole stays tinted.
  EXPECT_NEAR(drawn, M_PI * (100 * 100 - 40 * 40), 1500);
  EXPECT_NEAR(imported, drawn, drawn / 200);
  // The points lie 0, 70 and 150 from the centre: in the hole, in the ring and outside it.
  EXPECT_EQ(screen_colours(f + "/imported.png", "(150, 350), (220, 350), (300, 350)"),
            "255,0,0 255,255,255 255,0,0\n");
}

}  // namespace
