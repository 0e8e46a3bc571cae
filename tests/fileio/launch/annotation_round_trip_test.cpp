// Colour annotations in the running program: a label on the picture and one
// on a floater, the floater moved (its label goes with it), saved, reopened;
// the labels come back the same, in the file and on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "color/model/annotations.h"
#include "tests/fileio/riff/riff_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"

namespace {

std::vector<std::string> texts(const ListHead* ring) {
  std::vector<std::string> out;
  if (!ring->next) return out;
  for (const ListHead* l = ring->next; l != ring; l = l->next) {
    const auto* a = reinterpret_cast<const ColorAnnotation*>(l);
    out.push_back(std::to_string(a->a.v) + "," + std::to_string(a->a.h) + " " + std::to_string(a->b.v) + "," +
                  std::to_string(a->b.h) + " " + a->label);
  }
  return out;
}

// Pixels that differ between the same box of two screenshots, the second's
// box moved by (dx, dy); -1 when they cannot be compared.
long box_difference(const std::string& a, const std::string& b, int l, int t, int r, int bo, int dx, int dy) {
  char cmd[1024];
  std::snprintf(cmd, sizeof cmd,
                "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops;"
                "x=Image.open(sys.argv[1]).convert('RGB').crop((%d,%d,%d,%d));"
                "y=Image.open(sys.argv[2]).convert('RGB').crop((%d,%d,%d,%d));"
                "d=ImageChops.difference(x,y).convert('L').point(lambda v: 255 if v else 0);"
                "print(d.histogram()[255])\" %s %s",
                l, t, r, bo, l + dx, t + dy, r + dx, bo + dy, a.c_str(), b.c_str());
  FILE* pipe = popen(cmd, "r");
  long differ = -1;
  if (pipe) {
    if (std::fscanf(pipe, "%ld", &differ) != 1) differ = -1;
    pclose(pipe);
  }
  return differ;
}

class AnnotationRoundTrip : public RiffTest {};

TEST_F(AnnotationRoundTrip, LabelsOfThePictureAndAMovedFloaterSurviveSaveAndReopen) {
  const std::string folder = copy_program_folder(vx_scratch_dir() + "/program");
  // A chalk stroke; a marquee across it floated and moved up to (280, 196) in
  // the picture (the canvas starts at screen row 84). In the session: a label
  // from the paper, one from the floater's stroke.
  std::string script = kNewChalkPicture + drag_script(100, 420, 500, 420);
  script += "click 513 206\nidle\n" + drag_script(280, 400, 340, 440);
  script += "click 535 206\nidle\n" + drag_script(300, 420, 300, 300);
  script += "move 1000 700\nidle\nshot plain.png\nmenu Canvas Annotate Colors\nidle\n" + drag_script(150, 200, 220, 160) + drag_script(310, 300, 380, 250);
  script += "move 1000 700\nidle\nshot session.png\nkey return\nidle\nmove 1000 700\nidle\nshot annotated.png\n";
  // The floater tool moves the floater by (100, 50).
  script += drag_script(310, 300, 410, 350) + "move 1000 700\nidle\nshot moved.png\n";
  script += "answer manual\nmenu File Save As\ntype notes.rif\nkey return\nidle\nmenu File Quit\n";
  ProgramRun first = run_program(folder, script);
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  ASSERT_TRUE(std::filesystem::exists(folder + "/notes.rif")) << first.log;

  ProgramRun second = run_program(folder, "idle\nmove 1000 700\nidle\nshot reopened.png\nmenu File Quit\n", {}, 60,
                                  {"notes.rif"});
  ASSERT_EQ(second.status, 0) << second.err << second.log;

  PictureRecord* p = read_path(folder + "/notes.rif");
  ASSERT_NE(p, nullptr);
  // The paper's label, in picture coordinates, names the set's white exactly.
  EXPECT_EQ(texts(&p->annotations), std::vector<std::string>{"116,150 76,220 White"});
  ASSERT_FALSE(list_is_empty(&p->floaters));
  PictureRecord* f = picture_of_link(p->floaters.next);
  EXPECT_EQ(f->selection_rect.top, 246);
  EXPECT_EQ(f->selection_rect.left, 380);
  // The floater's label keeps its own coordinates: (216, 310) less its first place (196, 280).
  const std::vector<std::string> on_floater = texts(&f->annotations);
  ASSERT_EQ(on_floater.size(), 1u);
  EXPECT_EQ(on_floater[0].substr(0, 13), "20,30 -30,100") << on_floater[0];
  EXPECT_GT(on_floater[0].size(), 14u) << "a colour name";

  // On the screen: both labels are drawn; the floater's moved with it,
  // pixel for pixel, the paper's stayed; after reopening both look the same.
  const std::string d = folder + "/";
  const int paper[4] = {140, 140, 280, 205}, floater_label[4] = {345, 228, 440, 278};
  EXPECT_GT(box_difference(d + "plain.png", d + "annotated.png", paper[0], paper[1], paper[2], paper[3], 0, 0), 40);
  EXPECT_GT(box_difference(d + "plain.png", d + "annotated.png", floater_label[0], floater_label[1], floater_label[2],
                           floater_label[3], 0, 0),
            40);
  EXPECT_EQ(box_difference(d + "annotated.png", d + "moved.png", floater_label[0], floater_label[1], floater_label[2],
                           floater_label[3], 100, 50),
            0);
  EXPECT_EQ(box_difference(d + "annotated.png", d + "moved.png", paper[0], paper[1], paper[2], paper[3], 0, 0), 0);
  EXPECT_EQ(box_difference(d + "moved.png", d + "reopened.png", paper[0], paper[1], paper[2], paper[3], 0, 0), 0);
  EXPECT_EQ(box_difference(d + "moved.png", d + "reopened.png", floater_label[0] + 100, floater_label[1] + 50,
                           floater_label[2] + 100, floater_label[3] + 50, 0, 0),
            0);
}

}  // namespace
