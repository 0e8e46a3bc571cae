// Selections in the running program: a marquee around part of a stroke,
// floated and moved with the floater tool, dropped, undone and redone,
// driven by a script the way a person would do it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(SelectionRun, MarqueeFloatMoveDropUndoRedo) {
  // Screen places: the brush palette's Chalks cell, the tool palette's
  // rectangle selection and floater buttons, the new picture's canvas.
  std::string script = kNewChalkPicture + drag_script(100, 420, 500, 420);
  script += "click 513 206\nidle\n" + drag_script(280, 400, 340, 440);
  script += "click 535 206\nidle\n" + drag_script(300, 420, 300, 300);
  script +=
      "shot moved.png\n"
      "menu Edit Drop Floater\nidle\nshot dropped.png\n"
      "key z ctrl\nidle\nshot undone.png\n"
      "key z ctrl\nidle\nshot redone.png\n";
  script += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  const std::string& folder = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: rectangle 280,316 to 341,357")) << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: floated 280,316 to 341,357")) << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: moved 280,196 to 341,237")) << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: dropped 280,196 to 341,237")) << run.log;
  // Points: the lifted part of the stroke, its new place, the stroke left in place.
  const std::string points = "(310, 420), (320, 300), (200, 420)";
  EXPECT_EQ(screen_colours(folder + "/moved.png", points), "255,255,255 0,0,0 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/dropped.png", points), "255,255,255 0,0,0 0,0,0\n");
  // Undo takes back the drop (the hole stays the paper's), Redo brings it again.
  EXPECT_EQ(screen_colours(folder + "/undone.png", points), "255,255,255 255,255,255 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/redone.png", points), "255,255,255 0,0,0 0,0,0\n");
}

}  // namespace
