// Through the real program: a variant chosen in the brush palette is still
// the current one after a restart; a recorded stroke plays back centred on
// each click; the sample pad repaints when a slider moves and leaves the
// document alone; five multiple strokes go with one Undo; bristles paint.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_scenario.h"

namespace {

// The grey level ((r + g + b) / 3) of each screen point of a screenshot.
std::vector<int> greys(const std::string& png, const std::vector<std::pair<int, int>>& points) {
  std::string list;
  for (const auto& [x, y] : points) list += (list.empty() ? "" : ", ") + std::string("(") + std::to_string(x) + ", " +
                                            std::to_string(y) + ")";
  std::istringstream in(screen_colours(png, list));
  std::vector<int> out;
  for (std::string w; in >> w;) {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(w.c_str(), "%d,%d,%d", &r, &g, &b) == 3) out.push_back((r + g + b) / 3);
  }
  return out;
}
int grey(const std::string& png, int x, int y) {
  const std::vector<int> g = greys(png, {{x, y}});
  return g.empty() ? -1 : g[0];
}
// The points of a column from y0 to y1 at x.
std::vector<std::pair<int, int>> column(int x, int y0, int y1) {
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y <= y1; ++y) out.push_back({x, y});
  return out;
}
int painted(const std::vector<int>& g) {
  int n = 0;
  for (int v : g) n += v < 235 ? 1 : 0;
  return n;
}

// The Variants pop-up of the brush palette and the pad's stroke area.
const std::vector<std::pair<int, int>> kVariantBox = [] {
  std::vector<std::pair<int, int>> out;
  for (int x = 712; x <= 830; x += 2)
    for (int y = 244; y <= 256; y += 3) out.push_back({x, y});
  return out;
}();

constexpr const char* kNewPicture = "idle\nmenu File New\nanswer 1\nidle\n";
constexpr const char* kQuitWithoutSaving = "close\nanswer Don't Save\nidle\n";

TEST(BrushPalettesRun, TheDriveScriptScenario) {
  const std::string script =
      std::string(kNewPicture) + "shot before_variant.png\n"
      // The second variant of the Pencils from the Variants pop-up.
      "move 770 250\ndown\nmove 770 268\nup\nidle\nshot variant.png\n"
      // Record a stroke of 200 pixels, then play it back at two clicks.
      "menu Stroke Record Stroke\nidle\ndrag 100 120 300 120 10\nidle\n"
      "menu Stroke Playback Stroke\nidle\nclick 200 250\nidle\nclick 250 300\nidle\n"
      "menu Stroke Stop Playback\nidle\nshot playback.png\n"
      // A stroke on the pad, then the opacity slider: the pad repaints.
      "menu Window Sample Stroke\nidle\ndrag 440 360 600 480 10\nidle\nshot pad_before.png\n"
      "drag 812 272 760 272 5\nidle\nshot pad_after.png\nmenu Window Sample Stroke\nidle\n"
      // Five multiple strokes with the most jitter, then one Undo.
      "menu Window Brush Controls\nidle\ndrag 150 371 298 371 10\n"
      "click 297 655\nclick 297 655\nclick 297 655\nidle\nclick 37 617\nidle\n"
      "drag 360 140 600 140 10\nidle\nshot multiple.png\nmenu Edit Undo\nidle\nshot undone.png\n"
      // Bristles: off with multiple strokes, on with the model, a ring and an arc.
      "click 37 617\nclick 183 617\ndrag 104 693 140 693 5\ndrag 104 675 200 675 5\nidle\n"
      "drag 360 440 600 440 10\nidle\nshot bristles.png\n" +
      kQuitWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string& f = run.folder;
  const std::string dir = f + "/";

  // The variant pop-up shows another name after the choice.
  const std::vector<int> before = greys(dir + "before_variant.png", kVariantBox);
  const std::vector<int> chosen = greys(dir + "variant.png", kVariantBox);
  ASSERT_EQ(chosen.size(), kVariantBox.size());
  EXPECT_NE(before, chosen) << "the pop-up still shows the first variant";

  // Playback: each copy of the 200-pixel stroke is centred on its click.
  const std::string playback = dir + "playback.png";
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{200, 250}, {105, 250}, {295, 250}, {250, 300},
                                                            {155, 300}, {345, 300}})
    EXPECT_LT(grey(playback, x, y), 200) << x << "," << y;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{90, 250}, {310, 250}, {140, 300}, {360, 300}})
    EXPECT_GT(grey(playback, x, y), 240) << x << "," << y;

  // The pad: painted, repainted lighter by the slider; the document unchanged.
  const std::string pad_before = dir + "pad_before.png", pad_after = dir + "pad_after.png";
  const std::vector<int> pad0 = greys(pad_before, column(520, 400, 440));
  const std::vector<int> pad1 = greys(pad_after, column(520, 400, 440));
  EXPECT_GT(painted(pad0), 0) << "nothing painted on the pad";
  int darkest0 = 255, darkest1 = 255;
  for (int v : pad0) darkest0 = std::min(darkest0, v);
  for (int v : pad1) darkest1 = std::min(darkest1, v);
  EXPECT_GT(darkest1, darkest0) << "the pad was not repainted with the lower opacity";
  EXPECT_EQ(greys(pad_before, column(200, 100, 320)), greys(pad_after, column(200, 100, 320)))
      << "the document changed";

  // Five jittered copies cover a wider band than one stroke; one Undo removes them all.
  const std::vector<int> band = greys(dir + "multiple.png", column(480, 128, 152));
  EXPECT_GE(painted(band), 4);
  EXPECT_EQ(painted(greys(dir + "undone.png", column(480, 128, 152))), 0);
  EXPECT_EQ(painted(greys(dir + "undone.png", column(400, 128, 152))), 0);
  // The playback strokes stay: the Undo took the last stroke only.
  EXPECT_LT(grey(dir + "undone.png", 200, 250), 200);

  // Bristles lay a band of chains across the stroke.
  EXPECT_GE(painted(greys(dir + "bristles.png", column(480, 425, 455))), 2);

  // A restart keeps the chosen variant current (marked in the library).
  ProgramRun again = run_program(f, "idle\nmenu File New\nanswer 1\nidle\nshot restart.png\n" +
                                        std::string(kQuitWithoutSaving));
  ASSERT_EQ(again.status, 0) << again.err << again.log;
  EXPECT_EQ(greys(f + "/restart.png", kVariantBox), chosen) << "the restart lost the chosen variant";
}

}  // namespace
