// Soften worked as a person would: a polygon outline over the left part of
// two strokes, Effects > Focus > Soften through its dialog (the preview
// shows the blur before OK), Return blurs only inside the outline, Undo puts
// every pixel back.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "drag 100 200 400 260 20\nidle\ndrag 120 330 420 300 20\nidle\n"
    "menu Window Friskets\nidle\nclick 563 188\nidle\nclick 606 206\nidle\n"
    "click 80 150\nidle\nclick 250 150\nidle\nclick 250 380\nidle\nclick 80 380\nidle\nkey enter\nidle\n"
    "move 1010 750\nidle\nshot before.png\n"
    "menu Effects Focus > Soften\nidle\nshot open.png\n"
    "key return\nidle\nmove 1010 750\nidle\nshot softened.png\n"
    "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot undone.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

TEST(KernelScenario, SoftenInsideAnOutlineAndUndo) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  // On the first stroke and just beside it, inside the outline (x < 250).
  const char* kInside = "(150, 210), (150, 206), (200, 218), (200, 222)";
  // On the strokes right of the outline, and paper far from them.
  const char* kOutside = "(350, 250), (390, 258), (380, 302), (500, 450)";
  const std::string before_in = at("before.png", kInside), before_out = at("before.png", kOutside);
  EXPECT_NE(at("softened.png", kInside), before_in);
  EXPECT_EQ(at("softened.png", kOutside), before_out);
  // Beside the stroke the paper takes some of its grey; nowhere is it white.
  EXPECT_NE(at("softened.png", "(150, 207)"), "255,255,255\n");
  // The dialog's preview pane (342..542, 246..446) shows the softened strokes.
  EXPECT_NE(at("open.png", "(500, 320), (450, 310), (520, 330)"), "255,255,255 255,255,255 255,255,255\n");
  EXPECT_EQ(at("undone.png", kInside), before_in);
  EXPECT_EQ(at("undone.png", kOutside), before_out);
}

}  // namespace
