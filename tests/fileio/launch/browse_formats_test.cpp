// A picture painted in the running program, with a floater, saved by name
// in every outside format; the open dialog's Browse shows the folder's
// grid of thumbnails, and a double click on the Targa cell opens a picture
// with the flattened original's pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/format_readers.h"
#include "picture/floater_walk.h"
#include "tests/fileio/formats/format_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"

namespace {

class BrowseFormats : public FormatTest {};

// The browser on the default 1024 x 768 screen: seven columns of 127-pixel
// cells; the cell at row 0, column c has its centre here.
constexpr int kGridLeft = 60, kGridTop = 97;
int cell_x(int column) { return kGridLeft + column * 127 + 63; }
constexpr int kCellY = kGridTop + 75;

TEST_F(BrowseFormats, SaveEveryFormatBrowseAndOpenTheTargaCell) {
  const std::string folder = copy_program_folder(vx_scratch_dir() + "/program");
  std::string script =
      "idle\nmenu File New\nanswer 1\nidle\n"
      "drag 100 200 400 300 30\nidle\n"
      "drag 100 400 500 420 30\nidle\n"
      "click 513 206\nidle\n"
      "drag 180 210 300 300 12\nidle\n"
      "click 535 206\nidle\n"
      "drag 240 260 240 460 12\nidle\n";
  for (const char* name : {"pic.rif", "pic.tif", "pic.pct", "pic.bmp", "pic.pcx", "pic.tga"})
    script += std::string("answer manual\nmenu File Save As\ntype ") + name + "\nkey return\nidle\n";
  // Sorted by name: bmp, pct, pcx, rif, tga, tif.
  script += "menu File Open\nanswer button 1025\nanswer manual\nidle\nmove 1000 740\nidle\nshot grid.png\n";
  script += "double-click " + std::to_string(cell_x(4)) + " " + std::to_string(kCellY) + "\nidle\n";
  script += "answer manual\nmenu File Save As\ntype opened.rif\nkey return\nidle\nmenu File Quit\n";
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  for (const char* name : {"pic.rif", "pic.tif", "pic.pct", "pic.bmp", "pic.pcx", "pic.tga", "THUMBS.VTH"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
  ASSERT_TRUE(std::filesystem::exists(folder + "/opened.rif")) << run.log;

  // The grid: light grey cells with thumbnails for six files, white spare cells.
  // Probes: above the first thumbnail (480 x 640 leaves grey bands), the
  // first thumbnail's paper, a spare cell of the second row.
  auto point = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  const std::string colours =
      screen_colours(folder + "/grid.png", point(cell_x(0), kGridTop + 8) + ", " + point(cell_x(0), kCellY - 20) +
                                               ", " + point(cell_x(2), kCellY + 151));
  std::istringstream words(colours);
  std::string above, paper, spare;
  words >> above >> paper >> spare;
  EXPECT_EQ(above, "192,192,192");
  EXPECT_NE(paper, "192,192,192");  // the thumbnail covers the cell there
  EXPECT_EQ(spare, "255,255,255");

  // What the Targa cell opened is the original with its floater flattened.
  PictureRecord* original = read_path(folder + "/pic.rif");
  PictureRecord* opened = read_path(folder + "/opened.rif");
  ASSERT_NE(original, nullptr);
  ASSERT_NE(opened, nullptr);
  ASSERT_FALSE(list_is_empty(&original->floaters));
  ASSERT_EQ(opened->width, original->width);
  ASSERT_EQ(opened->height, original->height);
  ASSERT_TRUE(alloc_floater_row_buffer(original));
  std::vector<UInt32> flat(size_t(original->width)), got(size_t(original->width));
  long differ = 0;
  for (SInt32 y = 0; y < original->height; ++y) {
    composite_floaters_into_row(original, y, 0, original->width, flat.data());
    tile_grid_read_row(&opened->pixel_grid, y, 0, opened->width, got.data());
    for (SInt32 x = 0; x < original->width; ++x) differ += (flat[size_t(x)] & 0xFFFFFF) != (got[size_t(x)] & 0xFFFFFF);
  }
  free_floater_row_buffer();
  EXPECT_EQ(differ, 0);

  // The open dialog's pane shows the Targa file's thumbnail: the strokes'
  // dark pixels inside the pane's frame.
  ProgramRun pane = run_program(folder,
                                "idle\nanswer manual\nmenu File Open\nidle\nclick 74 287\nidle\n"
                                "shot pane.png\nclick 410 150\nidle\nmenu File Quit\n");
  ASSERT_EQ(pane.status, 0) << pane.err << pane.log;
  const std::string count = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                            "im=Image.open(sys.argv[1]).convert('L').crop((467,111,585,229)); "
                            "print(sum(1 for v in im.getdata() if v < 128))\" '" + folder + "/pane.png'";
  FILE* pipe = popen(count.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  long dark = -1;
  EXPECT_EQ(std::fscanf(pipe, "%ld", &dark), 1);
  pclose(pipe);
  EXPECT_GT(dark, 10);
  EXPECT_LT(dark, 118 * 118 / 4);  // a thumbnail, not a black box
}

}  // namespace
