// The floater list palette in the running program: a pasted floater listed,
// its opacity set to half, grouped and ungrouped, renamed and moved through
// the attributes dialog, driven by a script the way a person would do it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(FloaterListRun, PasteListOpacityGroupUngroupAndRename) {
  // A stroke, a marquee across it, Copy, Paste: the pasted floater is current.
  std::string script = kNewChalkPicture + drag_script(100, 420, 500, 420);
  script += "click 513 206\nidle\n" + drag_script(280, 400, 340, 440);
  script += "menu Edit Copy\nidle\nmenu Edit Paste\nidle\n";
  script += "menu Window Floater List\nidle\nshot listed.png\n";
  script += "click 882 139\nidle\nshot half.png\n";  // the opacity slider's middle
  script += "click 800 295\nidle\nshot grouped.png\n";
  script += "click 775 180\nidle\nmove 700 650\nshot closed.png\n";  // the group's triangle
  script += "click 875 295\nidle\nshot ungrouped.png\n";
  // The row's attributes: a name of 40 characters, then a top past the coordinate range
  // (refused with a beep, the dialog stays), then a top of 100.
  script += "double-click 830 181\nanswer manual\nidle\ntype ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd\nkey tab\ntype 40000\nkey return\n";
  script += "type 100\nkey return\nidle\nshot renamed.png\n";
  // Opened again, the dialog shows what was accepted; cancelled.
  script += "wait 60\ndouble-click 830 181\nanswer 2\nidle\n";
  script += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  const std::string& folder = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "selection: pasted 289,219 to 350,260")) << run.log;

  // Points: the list's first row, where a group's triangle is, the second
  // row, the pasted stroke in the picture.
  const std::string points = "(900, 177), (775, 180), (900, 192), (300, 322), (310, 330)";
  const std::string selected = "224,224,255";
  // Listed and selected, at full opacity.
  EXPECT_EQ(screen_colours(folder + "/listed.png", points),
            selected + " " + selected + " 255,255,255 0,0,0 0,0,0\n");
  // At half opacity the black stroke shows half the paper through it.
  EXPECT_EQ(screen_colours(folder + "/half.png", points),
            selected + " " + selected + " 255,255,255 127,127,127 127,127,127\n");
  // Grouped: the group's row with its open triangle, the member below it.
  EXPECT_EQ(screen_colours(folder + "/grouped.png", points),
            selected + " 255,192,192 255,255,255 127,127,127 127,127,127\n");
  // Closed: the triangle points right (its tip no longer reaches the open
  // one's top edge); the group stays current.
  EXPECT_EQ(screen_colours(folder + "/grouped.png", "(778, 178), (773, 180)"), "0,0,0 255,192,192\n");
  EXPECT_EQ(screen_colours(folder + "/closed.png", "(778, 178), (773, 180), (900, 177)"),
            selected + " 255,192,192 " + selected + "\n");
  // Ungrouped: the member is listed again and nothing is current.
  EXPECT_EQ(screen_colours(folder + "/ungrouped.png", points),
            "255,255,255 255,255,255 255,255,255 127,127,127 127,127,127\n");

  EXPECT_TRUE(has_text(run.log, "dialogs: shown dialog 128: [OK] [Cancel] Floater 0 copy 219 289")) << run.log;
  EXPECT_TRUE(has_text(run.log, "beep: 1")) << "the top of 40000 is refused";
  // The name is kept to its first 32 characters.
  EXPECT_TRUE(has_text(run.log, "dialogs: shown dialog 128: [OK] [Cancel] ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 100 289"))
      << run.log;
  // Moved up to top 100: the stroke is no longer over its old place.
  // (The longer name runs under the first point: the row is probed above its letters.)
  EXPECT_EQ(screen_colours(folder + "/renamed.png", "(900, 175), (775, 180), (900, 192), (300, 322), (310, 330)"),
            selected + " " + selected + " 255,255,255 255,255,255 255,255,255\n");
}

}  // namespace
