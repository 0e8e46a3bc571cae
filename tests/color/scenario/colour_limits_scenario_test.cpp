// Printable colours, video-legal colours and the generated mask through
// their dialogs, worked as a person would on a yellow and a blue stroke.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

// A yellow stroke from (100, 200) to (400, 260) and a blue one from (120, 300)
// to (380, 330); (250, 230) and (250, 315) lie on them, (300, 450) on paper.
constexpr const char* kStrokes =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "menu Window Colors\nidle\nclick 913 119\nidle\ndrag 100 200 400 260 20\nidle\n"
    "click 886 142\nidle\ndrag 120 300 380 330 20\nidle\nmove 1010 750\nidle\nshot strokes.png\n";

constexpr const char* kProbes = "(250, 230), (250, 315), (300, 450)";

TEST(ColourLimitsScenario, PrintableAndVideoLegalColoursThroughTheirDialogsThenUndo) {
  const std::string script = std::string(kStrokes) +
                             "menu Effects Tonal Control > Printable Colors\nidle\nshot printable_open.png\n"
                             "key return\nidle\nmove 1010 750\nidle\nshot printable_ok.png\n"
                             "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot printable_undo.png\n"
                             "menu Effects Tonal Control > Video Legal Colors\nidle\nshot video_open.png\n"
                             "move 508 445\ndown\nmove 508 455\nmove 508 463\nup\nidle\nshot video_pal.png\n"
                             "key return\nidle\nmove 1010 750\nidle\nshot video_ok.png\n"
                             "menu File Quit\nanswer button \"Don't Save\"\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* probes = kProbes) {
    return screen_colours(run.folder + "/" + shot, probes);
  };
  EXPECT_NE(run.log.find("modeless Printable Colors"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("modeless Video Legal Colors"), std::string::npos);
  // The dialogs' title bars and OK buttons are on the screen.
  EXPECT_NE(at("printable_open.png", "(510, 254), (587, 479)"), at("strokes.png", "(510, 254), (587, 479)"));
  EXPECT_NE(at("video_open.png", "(510, 244), (544, 445)"), at("strokes.png", "(510, 244), (544, 445)"));
  // PAL taken from the system pop-up: the box shows another name.
  EXPECT_NE(at("video_pal.png", "(495, 445), (500, 446), (504, 445), (508, 446), (512, 445), (516, 446), (520, 445)"),
            at("video_open.png", "(495, 445), (500, 446), (504, 445), (508, 446), (512, 445), (516, 446), (520, 445)"));
  const std::string strokes = at("strokes.png");
  // Paper prints as paper; the strokes come back as the inks print them.
  EXPECT_EQ(at("printable_ok.png", "(300, 450)"), "255,255,255\n");
  EXPECT_NE(at("printable_ok.png"), strokes);
  EXPECT_EQ(at("printable_undo.png"), strokes);
  // These strokes are legal for video: they stay as they are.
  EXPECT_EQ(at("video_ok.png"), strokes);
}

TEST(ColourLimitsScenario, GenerateMaskThroughItsDialogThenUndo) {
  const std::string script = std::string(kStrokes) +
                             "menu Edit Generate Mask\nidle\nshot mask_open.png\n"
                             "click 430 380\nidle\nshot mask_inverted.png\n"
                             "key return\nidle\nmove 1010 750\nidle\nshot mask_ok.png\nmenus\n"
                             "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot mask_undo.png\n"
                             "menu File Quit\nanswer button \"Don't Save\"\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_NE(run.log.find("modeless Generate Mask"), std::string::npos) << run.log;
  auto at = [&](const char* shot, const char* probes) { return screen_colours(run.folder + "/" + shot, probes); };
  // The dialog, then its check box ticked.
  EXPECT_NE(at("mask_open.png", "(510, 312), (622, 421)"), at("strokes.png", "(510, 312), (622, 421)"));
  EXPECT_NE(at("mask_inverted.png", "(430, 380), (428, 378), (432, 382)"),
            at("mask_open.png", "(430, 380), (428, 378), (432, 382)"));
  // Only the mask changed: the strokes look the same, and Undo is offered.
  EXPECT_EQ(at("mask_ok.png", kProbes), at("strokes.png", kProbes));
  EXPECT_NE(run.log.find("Edit: Undo"), std::string::npos);
  EXPECT_EQ(run.log.find("Edit: Undo (off)"), std::string::npos);
  EXPECT_EQ(at("mask_undo.png", kProbes), at("strokes.png", kProbes));
}

}  // namespace
