// Selections in the running program: a marquee around part of a stroke,
// floated and moved with the floater tool, dropped, undone and redone,
// driven by a script the way a person would do it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

// The colours of screen points in a screenshot, as "r,g,b" words.
std::string screen_colours(const std::string& png, const std::string& points) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB');"
      "print(' '.join('%d,%d,%d' % im.getpixel(p) for p in [" + points + "]))\" " + png;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buf[512] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}

// A press, five steps with time between them, and the release.
std::string gesture(int x1, int y1, int x2, int y2) {
  std::string s = "move " + std::to_string(x1) + " " + std::to_string(y1) + "\ndown\n";
  for (int i = 1; i <= 5; ++i)
    s += "move " + std::to_string(x1 + (x2 - x1) * i / 5) + " " + std::to_string(y1 + (y2 - y1) * i / 5) +
         "\nwait 2\n";
  return s + "up\nidle\n";
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SelectionRun, MarqueeFloatMoveDropUndoRedo) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  // Screen places: the brush palette's Chalks cell, the tool palette's
  // rectangle selection and floater buttons, the new picture's canvas.
  std::string script = "idle\nmenu File New\nanswer 1\nidle\nclick 750 100\nidle\n" + gesture(100, 420, 500, 420);
  script += "click 513 206\nidle\n" + gesture(280, 400, 340, 440);
  script += "click 535 206\nidle\n" + gesture(300, 420, 300, 300);
  script +=
      "shot moved.png\n"
      "menu Edit Drop Floater\nidle\nshot dropped.png\n"
      "key z ctrl\nidle\nshot undone.png\n"
      "key z ctrl\nidle\nshot redone.png\n"
      "close\nanswer Don't Save\nidle\n";
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has(run.log, "selection: rectangle 280,316 to 341,357")) << run.log;
  EXPECT_TRUE(has(run.log, "selection: floated 280,316 to 341,357")) << run.log;
  EXPECT_TRUE(has(run.log, "selection: moved 280,196 to 341,237")) << run.log;
  EXPECT_TRUE(has(run.log, "selection: dropped 280,196 to 341,237")) << run.log;
  // Points: the lifted part of the stroke, its new place, the stroke left in place.
  const std::string points = "(310, 420), (320, 300), (200, 420)";
  EXPECT_EQ(screen_colours(folder + "/moved.png", points), "255,255,255 0,0,0 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/dropped.png", points), "255,255,255 0,0,0 0,0,0\n");
  // Undo takes back the drop (the hole stays the paper's), Redo brings it again.
  EXPECT_EQ(screen_colours(folder + "/undone.png", points), "255,255,255 255,255,255 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/redone.png", points), "255,255,255 0,0,0 0,0,0\n");
}

}  // namespace
