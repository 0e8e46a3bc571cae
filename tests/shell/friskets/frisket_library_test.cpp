// The frisket library in the running program: a polygon frisket saved by
// name from the frisket palette's Library button, the friskets cleared and
// the saved one loaded back, the item checked with fontTools' resource reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"
#include "tests/support/screen_check.h"

namespace {

const std::string kTools = "menu Window Friskets\nidle\nclick 563 188\nidle\n";
const std::string kPolygonTool = "click 606 206\nidle\n";
const std::string kLibraryButton = "click 896 536\n";
const std::string kClearButton = "click 814 536\nidle\n";
const std::string kTintCell = "click 855 494\nidle\n";
// Places in the library dialog (centred on the screen).
const std::string kFirstCell = "click 390 296\nidle\n";
const std::string kLoadButton = "click 669 488\nidle\n";
const ScreenBox kCanvasBelow = {2, 225, 638, 563};
const ScreenBox kPreview = {516, 292, 704, 426};

std::string rectangle_polygon() {
  return kPolygonTool + "click 80 300\nidle\nclick 280 300\nidle\nclick 280 420\nidle\nclick 80 420\nidle\nkey enter\nidle\n";
}

std::string run_text(const std::string& cmd) {
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  return out;
}

TEST(FrisketLibrary, SavedFrisketLoadsBackWhereItWasAndIsStoredAsANamedItem) {
  std::string s = kNewChalkPicture + kTools + rectangle_polygon();
  s += kLibraryButton + "answer 3\nanswer manual\nidle\ntype Square\nkey return\nidle\n";
  // Saving again under the same name asks first; Cancel keeps the one item.
  s += kLibraryButton + "answer 3\nanswer manual\nidle\ntype Square\nkey return\nanswer Cancel\nidle\n";
  // A name of 40 characters is kept as its first 32.
  s += kLibraryButton + "answer 3\nanswer manual\nidle\ntype " + std::string(20, 'a') + std::string(20, 'b') +
       "\nkey return\nidle\n";
  s += kClearButton + "wait 30\nshot cleared.png\n";
  s += kLibraryButton + "answer manual\nidle\nshot empty_choice.png\n" + kFirstCell + "shot library.png\n";
  s += kLoadButton + kTintCell + "wait 30\nshot loaded.png\n";
  s += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(s);
  const std::string& f = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;

  // No outline is left after the clear; loaded, the 200 x 120 rectangle is
  // clear of the tint again and everything round it tinted.
  EXPECT_EQ(dark_pixels_in(f + "/cleared.png", ScreenBox{60, 280, 300, 440}), 0);
  const int inside = pixels_of_colour_in(f + "/loaded.png", kCanvasBelow, 0xFFFFFF);
  EXPECT_NEAR(inside, 200 * 120, 200 * 120 / 50);
  EXPECT_EQ(screen_colours(f + "/loaded.png", "(180, 360), (60, 360), (300, 360)"),
            "255,255,255 255,0,0 255,0,0\n");
  // The list shows the name; the silhouette fills the preview only once a
  // cell is chosen, as a box wider than high.
  EXPECT_EQ(dark_pixels_in(f + "/empty_choice.png", ScreenBox{kPreview.left + 4, kPreview.top + 4,
                                                              kPreview.right - 4, kPreview.bottom - 4}),
            0);
  EXPECT_GT(dark_pixels_in(f + "/library.png", ScreenBox{516, 340, 704, 380}), 180 * 38);
  EXPECT_EQ(dark_pixels_in(f + "/library.png", ScreenBox{516, 292, 704, 298}), 0);
  EXPECT_GT(dark_pixels_in(f + "/empty_choice.png", ScreenBox{320, 290, 380, 302}), 10);

  // The 'QVKT' items by name, each outline set big-endian.
  const std::string items = run_text(
      "/usr/bin/python3 -c \"import sys; from fontTools.misc.macRes import ResourceReader as R; "
      "r=R(sys.argv[1]); print(' '.join(sorted('%s:%s' % (x.name, x.data[:4].decode()) for x in r.get('QVKT'))))\" '" +
      f + "/VELMORIX.FRS'");
  EXPECT_EQ(items, "Square:QVKT " + std::string(20, 'a') + std::string(12, 'b') + ":QVKT\n");
}

// A missing library is named at start-up, once, and the program goes on.
TEST(FrisketLibrary, AMissingLibraryIsNamedAtStartUp) {
  const std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.FRS"});
  ProgramRun run = run_program(folder, "answer OK\nidle\nclose\nidle\n", {}, 60);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "shown alert 6: [OK] The library \xD2VELMORIX.FRS\xD3 could not be opened.")) << run.log;
}

}  // namespace
