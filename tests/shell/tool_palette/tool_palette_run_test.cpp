// The tool palette in the running program, driven by a script.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

bool has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

// The palette opens at (414, 194) on the screen with buttons 0 to 6.
TEST(ToolPaletteRun, ClicksChooseToolsAndTheCurrentOneIsInverted) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  const std::string probe = folder + "/probe.txt";
  ProgramRun run = run_program(folder,
                               "idle\n"
                               "click 492 206\n"   // the dropper
                               "idle\n"
                               "click 620 206\n"   // right of the small palette: nothing
                               "idle\n"
                               "click 536 206\n"   // the floater tool
                               "idle\n"
                               "shot tools.png\n"
                               "menu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has(run.log, "tool: select 3")) << run.log;
  EXPECT_TRUE(has(run.log, "tool: select 5")) << run.log;
  // The text tool's button is drawn inverted: black just inside its frame.
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB');"
                          "print(im.getpixel((527, 197)), im.getpixel((416, 196)), im.getpixel((483, 197)))\" " +
                          folder + "/tools.png";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buf[256] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  EXPECT_EQ(pclose(pipe), 0);
  // Floater button inside, magnifier frame, dropper inside (no longer current).
  EXPECT_EQ(got, "(0, 0, 0) (0, 0, 0) (255, 255, 255)\n");
}

}  // namespace
