// Painting in the running program: a mouse stroke in a new picture,
// driven by a script the way a person would paint it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(StrokeRun, AMouseStrokePaintsTheNewPicture) {
  std::string script =
      "idle\n"
      "menu File New\n"
      "answer 1\n"
      "idle\n"
      "click 750 100\n"  // the Chalks cell of the brush palette
      "idle\n";
  script += drag_script(100, 420, 500, 420, 20);
  script +=
      "shot stroke.png\n"
      "close\n"
      "answer Don't Save\n"
      "idle\n";
  ProgramRun run = run_fresh_program(script);
  const std::string& folder = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Along the stroke black paint, above and below it the white paper.
  EXPECT_EQ(screen_colours(folder + "/stroke.png", "(150, 420), (300, 420), (490, 420), (300, 380), (300, 460)"),
            "0,0,0 0,0,0 0,0,0 255,255,255 255,255,255\n");
}

}  // namespace
