// Posterize through its dialog and negative from the Effects menu, worked
// as a person would, on a red and a grey stroke.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

// A red stroke from (100, 200) to (400, 260) and a grey one from (120, 300)
// to (380, 330); (250, 230) and (250, 315) lie on them, (300, 450) on paper.
constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "menu Window Colors\nidle\nclick 754 217\nidle\nclick 836 145\nidle\n"
    "drag 100 200 400 260 20\nidle\nclick 706 144\nidle\ndrag 120 300 380 330 20\nidle\n"
    "move 1010 750\nidle\nshot strokes.png\n"
    "menu Effects Tonal Control > Posterize\nidle\nshot post_open.png\n"
    "key return\nidle\nmove 1010 750\nidle\nshot post_ok.png\n"
    "menu Effects Tonal Control > Negative\nidle\nmove 1010 750\nidle\nshot neg.png\n"
    "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot neg_undo.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

constexpr const char* kProbes = "(250, 230), (250, 315), (300, 450)";

TEST(PosterizeNegativeScenario, PosterizeThroughItsDialogThenNegativeAndUndo) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot) { return screen_colours(run.folder + "/" + shot, kProbes); };
  const std::string strokes = at("strokes.png"), posterized = at("post_ok.png");
  ASSERT_FALSE(strokes.empty());
  // The dialog opens on the unchanged canvas; OK posterizes the grey.
  EXPECT_EQ(screen_colours(run.folder + "/post_open.png", "(250, 315)"),
            screen_colours(run.folder + "/strokes.png", "(250, 315)"));
  EXPECT_NE(posterized, strokes);
  // The negative: white paper turns black.
  EXPECT_EQ(screen_colours(run.folder + "/neg.png", "(300, 450)"), "0,0,0\n");
  EXPECT_NE(screen_colours(run.folder + "/neg.png", "(250, 230)"),
            screen_colours(run.folder + "/post_ok.png", "(250, 230)"));
  EXPECT_EQ(at("neg_undo.png"), posterized);
}

// Levels typed into the dialog reach its field while the colour palette, a
// floating window, lies in front: two levels leave every channel 0 or 255.
TEST(PosterizeNegativeScenario, LevelsTypedWithAPaletteInFrontAreUsed) {
  std::string script = kScript;
  script = script.substr(0, script.find("menu Effects Tonal Control > Posterize"));
  script += "menu Effects Tonal Control > Posterize\nidle\ntype 2\nidle\nkey return\nidle\nmove 1010 750\nidle\n"
            "shot two.png\nmenu File Quit\nanswer button \"Don't Save\"\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // The palette's title bar shows below the menu bar, where it can be dragged.
  EXPECT_EQ(screen_colours(run.folder + "/strokes.png", "(760, 74), (900, 74)"), "90,122,168 90,122,168\n");
  const std::string before = screen_colours(run.folder + "/strokes.png", kProbes);
  const std::string after = screen_colours(run.folder + "/two.png", kProbes);
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after, before);
  for (size_t at = 0; at < after.size();) {
    const size_t end = after.find_first_of(", \n", at);
    const std::string channel = after.substr(at, end - at);
    EXPECT_TRUE(channel == "0" || channel == "255") << after;
    at = end + 1;
  }
}

}  // namespace
