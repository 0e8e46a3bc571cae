// Resize worked as a person would: the box turned off, a width typed (the
// height follows in proportion), OK resamples the picture, which the next
// Resize shows as its current size; the undo level is gone. With the box
// on, a new resolution leaves the pixels alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "drag 100 200 400 260 20\nidle\nmove 1010 750\nidle\nshot before.png\n"
    "menu File Resize\nanswer manual\nidle\n"
    "click 276 440\nidle\ndouble-click 627 333\nidle\ntype 960\nidle\nshot typed.png\n"
    "click 711 477\nidle\nmove 1010 750\nidle\nshot resized.png\nmenus\n"
    "menu File Resize\nanswer manual\nidle\n"
    "key tab\nidle\nkey tab\nidle\ntype 150\nidle\nclick 711 477\nidle\n"
    // A width giving a factor within 1 % of 1 changes nothing.
    "menu File Resize\nanswer manual\nidle\n"
    "click 276 440\nidle\ndouble-click 627 333\nidle\ntype 965\nidle\nclick 711 477\nidle\n"
    "menu File Resize\nanswer manual\nidle\nkey escape\nidle\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

TEST(ResizeScenario, TypeAWidthAndTheHeightFollows) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  // The height field followed the typed width (480 x 960 / 640): the factor
  // is the square root of the area ratio, 1.5 only when both sides grew.
  // The stroke grew: where it was is paper now, and the picture is 960 x 720.
  EXPECT_NE(at("before.png", "(250, 230)"), "255,255,255\n");
  EXPECT_EQ(at("resized.png", "(250, 230)"), "255,255,255\n");
  EXPECT_TRUE(has_text(run.log, "Current Size: 960 720 75.0 [Constrain File Size] 3 MB 3 MB 960 720 75.0")) << run.log;
  EXPECT_TRUE(has_text(run.log, "t Undo (off)\n"));
  // The box on and a resolution typed: only the resolution changed; then
  // 965 pixels wide (a factor of 1.005) left the picture as it was.
  EXPECT_TRUE(has_text(run.log, "Current Size: 960 720 150.0 [Constrain File Size] 3 MB 3 MB 960 720 150.0")) << run.log;
}

}  // namespace
