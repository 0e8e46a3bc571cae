// Surface texture worked as a person would: the dialog's preview shows the
// relief of the paper grain before OK, Cancel leaves the canvas alone, OK
// gives the white paper its relief and keeps the strokes, Undo puts
// every pixel back.
#include <gtest/gtest.h>

#include <cstdio>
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

// Pixels of the document window's content that differ between two shots.
int window_pixels_changed(const std::string& a, const std::string& b) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys\nfrom PIL import Image, ImageChops\n"
      "d = ImageChops.difference(Image.open(sys.argv[1]).convert('RGB'), Image.open(sys.argv[2]).convert('RGB'))\n"
      "print(sum(1 for p in d.crop((0, 84, 638, 562)).getdata() if p != (0, 0, 0)))\" '" + a + "' '" + b + "'";
  int n = -1;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    if (std::fscanf(f, "%d", &n) != 1) n = -1;
    pclose(f);
  }
  return n;
}

// Glass distortion: Escape (with the palettes in front) leaves the canvas alone; a stronger glass
// breaks the strokes up against the paper's grain; Undo puts them back.
constexpr const char* kGlassScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "pen 100 300 0.9\npen 300 320 0.9\npen 500 300 0.9\npen-up\nidle\n"
    "move 1010 750\nidle\nshot before.png\n"
    "menu Effects Focus > Glass Distortion\nidle\nshot open.png\nkey escape\nidle\n"
    "move 1010 750\nidle\nshot cancelled.png\n"
    "menu Effects Focus > Glass Distortion\nidle\ndrag 433 466 492 466\nidle\nclick 662 512\nidle\n"
    "move 1010 750\nidle\nshot applied.png\n"
    "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot undone.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

TEST(ReliefScenario, GlassDistortionCancelsAppliesAndUndoes) {
  ProgramRun run = run_fresh_program(kGlassScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string f = run.folder + "/";
  EXPECT_TRUE(has_text(run.log, "modeless Glass Distortion"));
  // The strength slider filled to 1.0 (log2 0, a fifth of its track), the
  // rest of the track light, the default button's frame.
  EXPECT_EQ(screen_colours(f + "open.png", "(400, 463), (500, 463), (662, 500)"), "119,119,119 221,221,221 0,0,0\n");
  EXPECT_EQ(window_pixels_changed(f + "before.png", f + "cancelled.png"), 0);
  EXPECT_GT(window_pixels_changed(f + "before.png", f + "applied.png"), 200);
  EXPECT_EQ(window_pixels_changed(f + "before.png", f + "undone.png"), 0);
}

}  // namespace
