// Transforms, the grid and the portfolio in the running program, driven the
// way a person would: a floated selection distorted by a corner, rotated 30
// degrees and scaled to 50 %, a line painted along the grid, the floater
// dropped on the portfolio palette and named; after a restart its thumbnail
// is dragged onto a new picture and gives the same pixels; a damaged
// portfolio is refused with message 250 and the old one stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

// Screen places: the tool palette's brush, rectangle selection and floater
// buttons; the portfolio palette's first cell and its Open button. Picture
// points lie 84 pixels above their screen points at 100 %.
constexpr const char* kBrushTool = "click 470 206\nidle\n";
constexpr const char* kRectangleTool = "click 513 206\nidle\n";
constexpr const char* kFloaterTool = "click 535 206\nidle\n";
constexpr const char* kShowPortfolio = "menu Window Portfolio\nidle\n";

// Points inside the transformed floater (picture 283,293 to 359,365), away
// from its outline's marching ants.
constexpr const char* kFloaterPoints = "(321, 413), (316, 415), (326, 411), (306, 418), (336, 408), (321, 409)";
// Points of the line painted along the grid row at picture y 120.
constexpr const char* kLinePoints = "(150, 204), (250, 204), (350, 204), (200, 200), (300, 208)";

std::string transforms_script() {
  std::string s = kNewChalkPicture;
  // The grid shown, a line drawn near its row 120 (picture y 116 to 119).
  s += "menu Canvas Grid\nidle\n";
  s += kBrushTool;
  s += "drag 100 200 400 203 5\nidle\nshot grid.png\n";
  s += "menu Canvas Grid\nidle\nshot line.png\n";
  s += "drag 100 420 500 420 5\nidle\n";
  s += kRectangleTool;
  s += "drag 280 380 380 460 5\nidle\n";
  // Distort: corner 0 (picture 280,296) dragged up and left.
  s += "menu Effects Orientation > Distort\nidle\nshot distort.png\n";
  s += "drag 280 380 262 366 5\nidle\nkey return\nidle\n";
  s += "menu Effects Orientation > Rotate\nidle\ntype 30\nidle\nshot rotate.png\nkey return\nidle\n";
  s += "menu Effects Orientation > Scale\nidle\ntype 50\nidle\nshot scale.png\nkey return\nidle\n";
  s += kShowPortfolio;
  s += "shot before_store.png\n";
  s += kFloaterTool;
  s += "drag 321 413 840 445 5\nanswer manual\nidle\ntype Shape\nkey return\nidle\nshot stored.png\n";
  s += kCloseWithoutSaving;
  return s;
}

TEST(PortfolioRun, TransformStoreRestartPlaceAndRefuseADamagedPortfolio) {
  ProgramRun first = run_fresh_program(transforms_script());
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  const std::string& folder = first.folder;
  // Distort without folding: one pixel of margin around the moved corner;
  // rotate and scale centred on the bounds before them.
  EXPECT_TRUE(has_text(first.log, "selection: transformed 261,281 to 381,377")) << first.log;
  EXPECT_TRUE(has_text(first.log, "selection: transformed 245,257 to 397,401")) << first.log;
  EXPECT_TRUE(has_text(first.log, "selection: transformed 283,293 to 359,365")) << first.log;
  EXPECT_TRUE(has_text(first.log, "dialog 126")) << first.log;
  // On the screen: each dialog's title bar and framed OK button beside the
  // picture, and the grid's lines (picture x and y 11 + 12 n) over the canvas.
  EXPECT_EQ(screen_colours(folder + "/distort.png", "(390, 318), (600, 417)"), "61,95,143 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/rotate.png", "(390, 322), (600, 413)"), "61,95,143 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/scale.png", "(390, 294), (605, 441)"), "61,95,143 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/grid.png", "(359, 450), (365, 443), (365, 450)"),
            "191,191,254 191,191,254 254,254,254\n");

  // The stored floater leaves the picture: its place shows the paper.
  const std::string before = screen_colours(folder + "/before_store.png", kFloaterPoints);
  EXPECT_NE(before.find("0,0,0"), std::string::npos) << "the floater is there before it is stored: " << before;
  EXPECT_EQ(screen_colours(folder + "/stored.png", "(321, 413)"), "255,255,255\n");

  // A damaged portfolio beside the program: a store header whose length
  // does not match the file.
  {
    std::ofstream bad(folder + "/BROKEN.POR", std::ios::binary);
    const unsigned char header[36] = {'P', 'I', 'C', 'D', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0, 0, 0, 0, 0, 0, 0, 164, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 40};
    bad.write(reinterpret_cast<const char*>(header), sizeof header);
    const std::string rest(57856 - sizeof header, '\0');  // one page, where the header says 40
    bad.write(rest.data(), std::streamsize(rest.size()));
  }
  // After a restart the stored item is the strip's first cell: dragged onto
  // a new picture so that it lands where it was, it shows the same pixels.
  std::string second = kNewChalkPicture;
  // The palette comes back shown, as it was left.
  second += "shot strip.png\n";
  second += "drag 782 443 321 413 6\nidle\nmove 600 520\nidle\nshot placed.png\n";
  second += "click 956 490\nanswer file BROKEN.POR\nanswer 1\nidle\nshot after_open.png\n";
  second += kCloseWithoutSaving;
  ProgramRun rerun = run_program(folder, second);
  ASSERT_EQ(rerun.status, 0) << rerun.err << rerun.log;
  EXPECT_TRUE(has_text(rerun.log, "selection: placed 283,293 to 359,365")) << rerun.log;
  EXPECT_EQ(screen_colours(folder + "/placed.png", kFloaterPoints), before);
  // Message 250, once; the strip still shows the stored item's thumbnail.
  EXPECT_TRUE(has_text(rerun.log, "The library could not be opened.")) << rerun.log;
  EXPECT_EQ(screen_colours(folder + "/after_open.png", "(782, 443)"),
            screen_colours(folder + "/strip.png", "(782, 443)"));
  // The painted line lies on grid row 120: the same line drawn there
  // without the grid gives the same pixels.
  const std::string snapped = screen_colours(folder + "/line.png", kLinePoints);
  const std::string exact = std::string(kNewChalkPicture) + kBrushTool + "drag 96 204 396 204 5\nidle\nshot line.png\n" +
                            kCloseWithoutSaving;
  // A fresh copy of the program folder (it takes the place of the first).
  ProgramRun plain = run_fresh_program(exact);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(snapped, screen_colours(plain.folder + "/line.png", kLinePoints));
  EXPECT_NE(snapped.find("0,0,0"), std::string::npos) << snapped;
}

}  // namespace

namespace {

TEST(PortfolioRun, StartUpEndsWithMessage251WithoutTheDefaultPortfolio) {
  const std::string folder = copy_program_folder(vx_scratch_dir(), {"VELMORIX.POR"});
  ProgramRun run = run_program(folder, "answer 1\nidle\n");
  EXPECT_EQ(run.status, 1) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "A file Velmorix needs could not be opened.")) << run.log;
}

}  // namespace

namespace {

// The bounds of the last "selection: transformed" line of a log: left, top, right, bottom.
std::vector<int> last_transformed(const std::string& log) {
  const std::string key = "selection: transformed ";
  const size_t at = log.rfind(key);
  if (at == std::string::npos) return {};
  int l = 0, t = 0, r = 0, b = 0;
  if (std::sscanf(log.c_str() + at + key.size(), "%d,%d to %d,%d", &l, &t, &r, &b) != 4) return {};
  return {l, t, r, b};
}

TEST(PortfolioRun, DistortByAnEdgeAndTurnedWithCommand) {
  std::string s = kNewChalkPicture;
  s += "drag 100 420 500 420 5\nidle\n";
  s += kRectangleTool;
  s += "drag 280 380 380 460 5\nidle\n";
  // The top edge's middle (picture 330, 296) dragged 20 pixels up: both top corners follow.
  s += "menu Effects Orientation > Distort\nidle\ndrag 330 380 330 360 5\nidle\nkey return\nidle\n";
  ProgramRun edge = run_fresh_program(s + kCloseWithoutSaving);
  ASSERT_EQ(edge.status, 0) << edge.err << edge.log;
  EXPECT_TRUE(has_text(edge.log, "selection: transformed 279,275 to 381,377")) << edge.log;
  // Command on a corner turns all four about their centre: the bounds grow both ways.
  s = kNewChalkPicture;
  s += "drag 100 420 500 420 5\nidle\n";
  s += kRectangleTool;
  s += "drag 280 380 380 460 5\nidle\n";
  s += "menu Effects Orientation > Distort\nidle\nmove 380 460\ndown ctrl\nmove 390 445\nwait 2\nmove 400 430\nwait 2\nup\nidle\n"
       "shot turned.png\nkey return\nidle\n";
  ProgramRun turned = run_fresh_program(s + kCloseWithoutSaving);
  ASSERT_EQ(turned.status, 0) << turned.err << turned.log;
  const std::vector<int> b = last_transformed(turned.log);
  ASSERT_EQ(b.size(), 4u) << turned.log;
  EXPECT_LT(b[0], 279) << "wider than the untouched 279..381";
  EXPECT_GT(b[2], 381);
  EXPECT_LT(b[1], 295);
  EXPECT_GT(b[3], 377);
}

}  // namespace
