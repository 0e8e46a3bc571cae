// The annotation session in the running program: a drag adds a label (shown
// selected, its box inverted), a click without a drag adds nothing, a click
// on a label selects it and Backspace removes it; with nothing selected it
// does nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// Pixels of a screenshot box darker than mid-grey, -1 when it cannot be read.
long dark_pixels(const std::string& png, int l, int t, int r, int b) {
  char cmd[768];
  std::snprintf(cmd, sizeof cmd,
                "/usr/bin/python3 -c \"import sys; from PIL import Image;"
                "x=Image.open(sys.argv[1]).convert('L').crop((%d,%d,%d,%d));"
                "print(sum(1 for v in x.getdata() if v < 128))\" %s",
                l, t, r, b, png.c_str());
  FILE* pipe = popen(cmd, "r");
  long n = -1;
  if (pipe) {
    if (std::fscanf(pipe, "%ld", &n) != 1) n = -1;
    pclose(pipe);
  }
  return n;
}

TEST(AnnotationSession, AddSelectDeleteAndAClickThatAddsNothing) {
  // On a new white picture (canvas from screen row 84): a label dragged from
  // (150, 250) to (220, 210): its box is to the right of B, rows 201 to 213.
  std::string script = "idle\nmenu File New\nanswer 1\nidle\nmenu Canvas Annotate Colors\nidle\n";
  script += "click 300 300\nidle\nmove 1000 700\nidle\nshot clicked.png\n";
  script += drag_script(150, 250, 220, 210) + "move 1000 700\nidle\nshot added.png\nkey return\nidle\n";
  // A new session starts with nothing selected: Delete keeps the label.
  script += "menu Canvas Annotate Colors\nidle\nkey delete\nidle\nmove 1000 700\nidle\nshot kept.png\n";
  script += "click 225 207\nidle\nkey backspace\nidle\nmove 1000 700\nidle\nshot deleted.png\n";
  script += "key return\nidle\nmenus\n" + std::string(kCloseWithoutSaving);
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string d = run.folder + "/";
  const int box[4] = {218, 199, 280, 215}, line[4] = {160, 215, 210, 245};
  EXPECT_EQ(dark_pixels(d + "clicked.png", 250, 250, 350, 350), 0) << "a click adds no label";
  // Added and selected: the inverted box is mostly dark; its line is drawn.
  EXPECT_GT(dark_pixels(d + "added.png", box[0], box[1], box[2], box[3]), 200);
  EXPECT_GT(dark_pixels(d + "added.png", line[0], line[1], line[2], line[3]), 30);
  const long kept = dark_pixels(d + "kept.png", box[0], box[1], box[2], box[3]);
  EXPECT_GT(kept, 5) << "Delete with nothing selected removes nothing";
  EXPECT_LT(kept, 150) << "and the new session selected nothing";
  EXPECT_EQ(dark_pixels(d + "deleted.png", box[0], box[1], box[2], box[3]), 0);
  EXPECT_EQ(dark_pixels(d + "deleted.png", line[0], line[1], line[2], line[3]), 0);
  // The menus are back once the session ends.
  EXPECT_TRUE(has_text(run.log, "Canvas: Annotate Colors")) << run.log;
  EXPECT_FALSE(has_text(run.log, "Canvas: Annotate Colors (off)")) << run.log;
}

TEST(AnnotationSession, AClickOnALabelSelectsItAndDeleteRemovesOnlyIt) {
  std::string script = "idle\nmenu File New\nanswer 1\nidle\nmenu Canvas Annotate Colors\nidle\n";
  script += drag_script(150, 250, 220, 210) + drag_script(150, 400, 220, 360);
  script += "move 1000 700\nidle\nshot two.png\n";
  script += "click 225 207\nidle\nmove 1000 700\nidle\nshot selected.png\n";
  script += "key backspace\nidle\nmove 1000 700\nidle\nshot removed.png\nkey return\nidle\n";
  script += kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string d = run.folder + "/";
  const int first[4] = {218, 199, 280, 215}, second[4] = {218, 349, 280, 365};
  // The last one added is selected: its box inverted, the first one's not.
  const long first_plain = dark_pixels(d + "two.png", first[0], first[1], first[2], first[3]);
  EXPECT_GT(first_plain, 5);
  EXPECT_LT(first_plain, 150);
  EXPECT_GT(dark_pixels(d + "two.png", second[0], second[1], second[2], second[3]), 200);
  // A click on the first label selects it instead.
  EXPECT_GT(dark_pixels(d + "selected.png", first[0], first[1], first[2], first[3]), 200);
  EXPECT_LT(dark_pixels(d + "selected.png", second[0], second[1], second[2], second[3]), 150);
  // Backspace removes the selected one only.
  EXPECT_EQ(dark_pixels(d + "removed.png", first[0], first[1], first[2], first[3]), 0);
  EXPECT_GT(dark_pixels(d + "removed.png", second[0], second[1], second[2], second[3]), 5);
}

}  // namespace
