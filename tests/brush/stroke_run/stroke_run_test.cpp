// Painting in the running program: a mouse stroke in a new picture,
// driven by a script the way a person would paint it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

TEST(StrokeRun, AMouseStrokePaintsTheNewPicture) {
  const std::string script =
      kNewChalkPicture + drag_script(100, 420, 500, 420, 20) + "shot stroke.png\n" + kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  const std::string& folder = run.folder;
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Along the stroke black paint, above and below it the white paper.
  EXPECT_EQ(screen_colours(folder + "/stroke.png", "(150, 420), (300, 420), (490, 420), (300, 380), (300, 460)"),
            "0,0,0 0,0,0 0,0,0 255,255,255 255,255,255\n");
}

}  // namespace
