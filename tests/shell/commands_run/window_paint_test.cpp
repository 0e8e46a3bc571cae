// In a real window under an X server: a new picture, a stroke painted with
// the mouse and a zoom through the menus, seen on the window's screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

// How many dark pixels the canvas holds in one screen column.
int dark_run(const std::string& png, int x) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('L');"
      "print(sum(1 for y in range(90, 560) if im.getpixel((" + std::to_string(x) + ", y)) < 128))\" " + png;
  FILE* pipe = popen(cmd.c_str(), "r");
  int n = -1;
  if (pipe) {
    if (std::fscanf(pipe, "%d", &n) != 1) n = -1;
    pclose(pipe);
  }
  return n;
}

TEST(WindowPaint, AStrokeAndAZoomShowInTheWindow) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string folder = copy_program_folder(vx_scratch_dir());
  std::ofstream(folder + "/paint.txt") << "idle\nmenu File New\nanswer 1\nidle\n"
                                          "drag 100 300 400 300 30\nidle\nmove 1000 700\nidle\nshot painted.png\n"
                                          "menu Canvas View Scale > 200%\nidle\nmove 1000 700\nidle\nshot zoomed.png\n"
                                          "menu File Quit\nanswer button \"Don't Save\"\nidle\n";
  const std::string cmd = "cd '" + folder + "' && env -u VELMORIX_HOST -u VELMORIX_SCREEN VELMORIX_DRIVE=paint.txt "
                          "VELMORIX_LOG=log.txt VELMORIX_WINROOT='" + folder + "/WINROOT' ASAN_OPTIONS=detect_leaks=0 "
                          "xvfb-run -a -s '-screen 0 1024x768x24' ./velmorix > out.txt 2>&1";
  const int ws = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(ws));
  ASSERT_EQ(WEXITSTATUS(ws), 0) << read_file(folder + "/out.txt");
  EXPECT_EQ(read_file(folder + "/log.txt").find("running headless"), std::string::npos);
  // On the stroke (dark), above and below it (paper).
  EXPECT_EQ(screen_colours(folder + "/painted.png", "(150, 300), (250, 300), (350, 300)"), "0,0,0 0,0,0 0,0,0\n");
  EXPECT_EQ(screen_colours(folder + "/painted.png", "(250, 280), (250, 320)"), "255,255,255 255,255,255\n");
  // At 200% the stroke is twice as thick.
  const int thin = dark_run(folder + "/painted.png", 200), thick = dark_run(folder + "/zoomed.png", 200);
  EXPECT_GT(thin, 0);
  EXPECT_EQ(thick, 2 * thin) << thin << " then " << thick;
}

}  // namespace
