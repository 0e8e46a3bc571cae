// Painting in the running program: a mouse stroke in a new picture,
// driven by a script the way a person would paint it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(StrokeRun, AMouseStrokePaintsTheNewPicture) {
  const std::string script =
      kNewChalkPicture + drag_script(100, 420, 500, 420, 20) + "shot stroke.png\n" + kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  const std::string& folder = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Along the stroke black paint, above and below it the white paper.
  EXPECT_EQ(screen_colours(folder + "/stroke.png", "(150, 420), (300, 420), (490, 420), (300, 380), (300, 460)"),
            "0,0,0 0,0,0 0,0,0 255,255,255 255,255,255\n");
}

// The mean and spread of the grey levels over the middle three rows of a
// horizontal stroke from x0 to x1 in a screenshot ("" when unreadable).
std::string stroke_greys(const std::string& png, int y, int x0, int x1) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, statistics; from PIL import Image; im=Image.open(sys.argv[1]).convert('L');"
      "v=[im.getpixel((x, y)) for x in range(" + std::to_string(x0) + ", " + std::to_string(x1) + ") for y in range(" +
      std::to_string(y - 1) + ", " + std::to_string(y + 2) + ")];"
      "print('%.1f %.1f' % (statistics.mean(v), statistics.pstdev(v)))\" '" + png + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buf[128] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}

// A light pen stroke (pressure 0.2) along row y.
std::string light_pen_stroke(int y) {
  std::string s;
  for (int i = 0; i <= 40; ++i) s += "pen " + std::to_string(60 + 12 * i) + " " + std::to_string(y) + " 0.2\n";
  return s + "pen-up\nidle\n";
}

// The default chalks and charcoal over Basic Paper: each stroke is paint
// broken by the paper's grain, not a solid run. Artist Chalk (grainy hard
// cover), Soft Charcoal (grainy edge cover) and Square Chalk (grainy soft
// cover), chosen from the brush palette's cells and its Variant pop-up.
TEST(StrokeRun, GrainyMethodsLeaveThePaperShowingThroughTheirStrokes) {
  const std::string script = kNewChalkPicture + light_pen_stroke(150) + "click 820 100\nidle\n" +
                             light_pen_stroke(250) + "click 750 100\nidle\ndrag 763 250 763 269 4\nidle\n" +
                             light_pen_stroke(350) + "shot grain.png\n" + kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  struct Stroke {
    const char* variant;
    int y;
  };
  for (const Stroke& s : {Stroke{"Artist Chalk", 150}, Stroke{"Soft Charcoal", 250}, Stroke{"Square Chalk", 350}}) {
    SCOPED_TRACE(s.variant);
    double mean = 255, spread = 0;
    ASSERT_EQ(std::sscanf(stroke_greys(run.folder + "/grain.png", s.y, 100, 500).c_str(), "%lf %lf", &mean, &spread),
              2);
    EXPECT_LT(mean, 160) << "the stroke is painted";
    EXPECT_GT(spread, 20) << "the grain shows: mean " << mean << ", spread " << spread;
  }
}

}  // namespace
