// A picture made in the running program (a stroke, a floater moved off it,
// a selection), saved by typing its name into the Save As dialog, opened
// again from the command line and saved once more: both files hold the same
// pixels, mask bytes and floaters, and the screen shows the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/fileio/riff/riff_fixture.h"
#include "tests/fileio/riff/same_documents.h"
#include "shell/framework/lists.h"
#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"

namespace {

// How many pixels of the canvas area differ between two screenshots, and how
// many there are; the tool palette over the canvas is left out (the current
// tool is not part of the picture).
std::pair<long, long> canvas_difference(const std::string& a, const std::string& b) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops;"
      "box=(2,86,630,560);"
      "x=Image.open(sys.argv[1]).convert('RGB'); y=Image.open(sys.argv[2]).convert('RGB');"
      "[i.paste((0,0,0),(410,180,575,220)) for i in (x,y)];"
      "x=x.crop(box); y=y.crop(box);"
      "d=ImageChops.difference(x,y).convert('L').point(lambda v: 255 if v else 0);"
      "print(d.histogram()[255], x.size[0]*x.size[1])\" " + a + " " + b;
  FILE* pipe = popen(cmd.c_str(), "r");
  long differ = -1, total = 0;
  if (pipe) {
    if (std::fscanf(pipe, "%ld %ld", &differ, &total) != 2) differ = -1;
    pclose(pipe);
  }
  return {differ, total};
}

class ProgramRoundTrip : public RiffTest {};

TEST_F(ProgramRoundTrip, PaintFloatSelectSaveAsReopenAndCompare) {
  const std::string folder = copy_program_folder(vx_scratch_dir() + "/program");
  // Tool palette buttons: brush 469, rectangle selection 513, floater 535 (row 206).
  ProgramRun first = run_program(folder,
                                 "idle\nmenu File New\nanswer 1\nidle\n"
                                 "drag 100 200 400 300 30\nidle\n"
                                 "drag 100 400 500 420 30\nidle\n"
                                 "click 513 206\nidle\n"
                                 "drag 180 210 300 300 12\nidle\n"
                                 "click 535 206\nidle\n"
                                 "drag 240 260 240 460 12\nidle\n"
                                 "click 513 206\nidle\n"
                                 "drag 60 380 160 440 10\nidle\n"
                                 "move 1000 700\nidle\nshot before.png\n"
                                 "answer manual\nmenu File Save As\n"
                                 "type round.rif\nkey return\nidle\n"
                                 "menu File Quit\n");
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  EXPECT_TRUE(has_text(first.log, "selection: floated")) << first.log;
  ASSERT_TRUE(std::filesystem::exists(folder + "/round.rif")) << first.log;

  ProgramRun second = run_program(folder,
                                  "idle\nmove 1000 700\nidle\nshot after.png\n"
                                  "menu File Save As\nanswer file again.rif\nidle\n"
                                  "menu File Quit\n",
                                  {}, 60, {"round.rif"});
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  EXPECT_FALSE(has_text(second.log, "message:")) << second.log;
  ASSERT_TRUE(std::filesystem::exists(folder + "/again.rif")) << second.log;

  PictureRecord* a = read_path(folder + "/round.rif");
  PictureRecord* b = read_path(folder + "/again.rif");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  expect_same_documents(a, b);
  // What was made is in the file: a floater, paint in the picture and in the floater.
  ASSERT_FALSE(list_is_empty(&a->floaters));
  PictureRecord* f = picture_of_link(a->floaters.next);
  EXPECT_GT(f->width, 50);
  EXPECT_EQ(a->width, 640);
  EXPECT_EQ(a->height, 480);

  // The same picture on the screen, apart from the moving selection outline.
  auto [differ, total] = canvas_difference(folder + "/before.png", folder + "/after.png");
  ASSERT_GE(differ, 0) << "the screenshots could not be compared";
  // Only the marching ants of the selection (about 320 pixels round) may differ.
  EXPECT_LT(differ, 400) << differ << " of " << total << " canvas pixels differ";
}

}  // namespace
