// Painting in the running program: a mouse stroke in a new picture,
// driven by a script the way a person would paint it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

// The colours of screen points in a screenshot, as "(r, g, b)" words.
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

TEST(StrokeRun, AMouseStrokePaintsTheNewPicture) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  std::string script =
      "idle\n"
      "menu File New\n"
      "answer 1\n"
      "idle\n"
      "click 750 100\n"  // the Chalks cell of the brush palette
      "idle\n"
      "move 100 420\n"
      "down\n";
  for (int i = 1; i <= 20; ++i)
    script += "move " + std::to_string(100 + 20 * i) + " 420\nwait 2\n";
  script +=
      "up\n"
      "idle\n"
      "shot stroke.png\n"
      "close\n"
      "answer Don't Save\n"
      "idle\n";
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Along the stroke black paint, above and below it the white paper.
  EXPECT_EQ(screen_colours(folder + "/stroke.png", "(150, 420), (300, 420), (490, 420), (300, 380), (300, 460)"),
            "0,0,0 0,0,0 0,0,0 255,255,255 255,255,255\n");
}

}  // namespace
