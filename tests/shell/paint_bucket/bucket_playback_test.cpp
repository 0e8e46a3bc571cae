// Paint bucket fills recorded as a session (limit rectangles, a plain
// click, a Control range drag) play back into a new picture as they were.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(BucketPlayback, RecordedFillsPlayBackAsTheyWere) {
  std::string s = "idle\nmenu File New\nanswer 1\nidle\nclick 563 188\nidle\nmenu Window Colors\nidle\n";
  s += "click 557 206\nidle\n";
  s += "menu Stroke Record Session\nidle\n";
  s += "click 859 119\nidle\ndrag 90 375 140 500 5\nidle\n";
  s += "click 859 142\nidle\ndrag 190 375 240 500 5\nidle\n";
  s += "click 886 142\nidle\ndrag 290 375 340 500 5\nidle\n";
  s += "click 886 119\nidle\nclick 190 300\nidle\n";
  s += "click 913 119\nidle\ndrag 90 300 190 300 5 control\nidle\n";
  s += "move 1000 700\nshot recorded.png\n";
  s += "answer manual\nmenu Stroke Stop Recording\ntype Fills\nkey return\nidle\n";
  s += "menu File New\nanswer 1\nidle\nmove 1000 700\nshot blank.png\n";
  s += "answer manual\nmenu Stroke Session Manager\nidle\nclick 400 297\nidle\nclick 668 484\nidle\n";
  s += "move 1000 700\nshot played.png\n";
  s += "menu File Quit\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_fresh_program(s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "session: playback ended")) << run.log;
  const std::string& f = run.folder;
  const std::string probes = "(60, 450), (200, 450), (320, 450), (400, 450)";
  const std::string recorded = screen_colours(f + "/recorded.png", probes);
  EXPECT_NE(screen_colours(f + "/blank.png", probes), recorded);
  EXPECT_EQ(screen_colours(f + "/played.png", probes), recorded);
  // The range drag filled the first two bands alike; the third kept its own colour.
  EXPECT_EQ(recorded.substr(0, recorded.find(' ')), recorded.substr(recorded.find(' ') + 1, recorded.find(' ')));
}

}  // namespace
