// The real program records a session from the Stroke menu, then plays it
// from the session manager on a new picture; a session recorded with a
// rectangle selected plays scaled into a larger one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/program_scenario.h"

namespace {

// Pixels that differ between two screenshots inside the box (x0, y0, x1, y1).
int differing_pixels(const std::string& folder, const std::string& a, const std::string& b, const char* box) {
  const std::string out = folder + "/diff.txt";
  const std::string cmd = std::string("/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; ") +
                          "box=(" + box + "); " +
                          "x=Image.open(sys.argv[1]).convert('RGB').crop(box); y=Image.open(sys.argv[2]).convert('RGB').crop(box); " +
                          "d=ImageChops.difference(x, y).convert('L').point(lambda v: 255 if v else 0); " +
                          "open(sys.argv[3], 'w').write(str(d.histogram()[255]))\" " + folder + "/" + a + " " +
                          folder + "/" + b + " " + out;
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream f(out);
  int n = -1;
  f >> n;
  return n;
}

// Pixels darker than mid-grey inside the box.
int dark_pixels(const std::string& png, const char* box) {
  const std::string out = png + ".dark.txt";
  const std::string cmd = std::string("/usr/bin/python3 -c \"import sys; from PIL import Image; ") +
                          "im=Image.open(sys.argv[1]).convert('L').crop((" + box + ")); " +
                          "open(sys.argv[2], 'w').write(str(sum(1 for v in im.getdata() if v < 128)))\" " + png +
                          " " + out;
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream f(out);
  int n = -1;
  f >> n;
  return n;
}

// The canvas of the new picture's window, below its title bar.
constexpr const char* kCanvas = "2, 86, 636, 560";

// Painting with two variants chosen while recording, a rectangle floated,
// moved and dropped: the manager's Play gives the same picture again.
const char* kRecordScript =
    "idle\nmenu File New\nanswer 1\nidle\n"
    "menu Stroke Record Session\nidle\n"
    "click 890 100\nidle\n";
const char* kAfterFirstStroke = "click 820 100\nidle\n";

TEST(PlaybackRun, ARecordedSessionPlaysBackIntoANewPictureAsItWasPainted) {
  std::string script = kRecordScript + drag_script(100, 420, 500, 420) + kAfterFirstStroke +
                       drag_script(100, 470, 500, 470);
  script += "click 513 206\nidle\n" + drag_script(280, 400, 340, 440);
  script += "click 535 206\nidle\n" + drag_script(300, 420, 300, 300);
  script +=
      "menu Edit Drop Floater\nidle\nmove 1000 700\nshot recorded.png\n"
      "answer manual\nmenu Stroke Stop Recording\ntype First\nkey return\nidle\n"
      "menu File New\nanswer 1\nidle\nmove 1000 700\nshot blank.png\n"
      "answer manual\nmenu Stroke Session Manager\nidle\nmove 1000 700\nshot manager.png\n"
      "click 400 297\nidle\n"
      "answer manual\nclick 646 328\nidle\nmove 1000 700\nshot info.png\nkey return\nidle\n"
      "click 668 484\nidle\nmove 1000 700\nshot played.png\n"
      "menu File Quit\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "shown dialog 57")) << run.log;
  EXPECT_TRUE(has_text(run.log, "shown dialog 84: [OK] First ")) << run.log;
  EXPECT_TRUE(has_text(run.log, "session: playback ended")) << run.log;
  const std::string& f = run.folder;
  EXPECT_GT(differing_pixels(f, "recorded.png", "blank.png", kCanvas), 1000);
  EXPECT_EQ(differing_pixels(f, "recorded.png", "played.png", kCanvas), 0);
  // The manager: its list's frame and white inside, the first row's name in black.
  EXPECT_EQ(screen_colours(f + "/manager.png", "(317, 350), (400, 350), (570, 350)"), "0,0,0 255,255,255 0,0,0\n");
}

TEST(PlaybackRun, ASessionRecordedInARectanglePlaysScaledIntoALargerOne) {
  std::string script = "idle\nmenu File New\nanswer 1\nidle\nclick 513 206\nidle\n" + drag_script(100, 200, 200, 260);
  script += "menu Stroke Record Session\nidle\nclick 750 100\nidle\nclick 469 206\nidle\n" +
            drag_script(110, 230, 190, 230, 8);
  script +=
      "move 1000 700\nshot small.png\n"
      "answer manual\nmenu Stroke Stop Recording\ntype Scaled\nkey return\nidle\n"
      "menu File New\nanswer 1\nidle\nclick 513 206\nidle\n" + drag_script(100, 200, 300, 320);
  script +=
      "answer manual\nmenu Stroke Session Manager\nidle\nclick 400 297\nidle\nclick 668 484\nidle\n"
      "move 1000 700\nshot large.png\n"
      "menu File Quit\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "session: playback ended")) << run.log;
  const std::string& f = run.folder;
  // Recorded along y 230 from x 110 to 190 in the rectangle (100, 200)-(200, 260); played
  // into (100, 200)-(300, 320) it runs along y 260 from 120 to 280, twice as thick.
  EXPECT_GT(dark_pixels(f + "/small.png", "115, 224, 190, 236"), 300);
  EXPECT_EQ(dark_pixels(f + "/small.png", "230, 250, 280, 270"), 0);
  EXPECT_GT(dark_pixels(f + "/large.png", "130, 250, 280, 270"), 1500);
  EXPECT_GT(dark_pixels(f + "/large.png", "230, 242, 280, 248"), 50);  // beyond the recorded end, above its edge
  EXPECT_EQ(dark_pixels(f + "/large.png", "110, 215, 190, 235"), 0);
}

}  // namespace
