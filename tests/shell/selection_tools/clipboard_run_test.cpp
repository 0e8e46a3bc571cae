// The clipboard in the running program: a marquee copied, pasted centred in
// the view as a floater, dragged, and pasted into a new picture, driven by a
// script the way a person would do it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(ClipboardRun, CopyPasteCentredDragAndPasteIntoANewPicture) {
  // A stroke, a marquee across it (the selection tool's button), Copy, Paste.
  std::string script = kNewChalkPicture + drag_script(100, 420, 500, 420);
  script += "click 513 206\nidle\n" + drag_script(280, 400, 340, 440);
  script += "menu Edit Copy\nidle\nmenu Edit Paste\nidle\nshot pasted.png\n";
  script += drag_script(320, 322, 360, 322) + "shot dragged.png\n";
  script += drag_script(360, 322, 361, 322) + "shot nudged.png\n";
  script += "menu Edit Paste Into New Picture\nidle\nshot new.png\n";
  script += "close\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(script);
  const std::string& folder = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: rectangle 280,316 to 341,357")) << run.log;
  // Centred in the visible part of the picture, the floater tool chosen.
  EXPECT_TRUE(has_text(run.log, "selection: pasted 289,219 to 350,260")) << run.log;
  EXPECT_TRUE(has_text(run.log, "tool: select 5")) << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: moved 329,219 to 390,260")) << run.log;
  EXPECT_FALSE(has_text(run.log, "selection: moved 330,219")) << "a one-pixel drag does not move it";
  // Points: the pasted stroke, where it was dragged to, the stroke left in the picture.
  const std::string points = "(300, 322), (380, 322), (200, 420), (300, 360)";
  EXPECT_EQ(screen_colours(folder + "/pasted.png", points), "0,0,0 255,255,255 0,0,0 255,255,255\n");
  EXPECT_EQ(screen_colours(folder + "/dragged.png", points), "255,255,255 0,0,0 0,0,0 255,255,255\n");
  EXPECT_EQ(screen_colours(folder + "/nudged.png", points), "255,255,255 0,0,0 0,0,0 255,255,255\n");
  // The new picture's window at the top left holds the copied rows: paper
  // above the stroke, the stroke, paper below.
  EXPECT_EQ(screen_colours(folder + "/new.png", "(40, 110), (40, 142)"), "255,255,255 255,255,255\n");
  // The chalk stroke lets the paper's grain through: some of its row is dark.
  const std::string row = screen_colours(folder + "/new.png", "(30, 126), (35, 126), (40, 126), (45, 126), (50, 126)");
  EXPECT_NE(row.find("0,0,0"), std::string::npos) << row;
}

}  // namespace
