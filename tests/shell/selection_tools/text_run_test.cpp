// The text tool in the running program: size and font chosen in its dialog
// (a URW Type 1 font, then an installed TrueType face), a click, a word
// typed, Backspace, the letters filled through their frisket and the fill
// undone, checked on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

// Screen places: the tool palette's zoom box and text tool, dialog 65's
// Type 1 Font, TrueType Font and OK buttons, dialog 66's OK.
constexpr const char* kChooseText =
    "idle\nmenu File New\nanswer 1\nidle\nclick 562 188\nidle\n"
    "double-click 650 206\nanswer manual\nidle\n";

std::string program_with_fonts() {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  std::filesystem::create_directories(folder + "/fonts");
  std::filesystem::create_directories(folder + "/WINROOT/WINDOWS/SYSTEM");
  std::filesystem::copy_file("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb", folder + "/fonts/NIMBUSSA.PFB");
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             folder + "/WINROOT/WINDOWS/SYSTEM/DEJAVUSA.TTF");
  return folder;
}

TEST(TextRun, Type1WordTypedBackspacedFilledAndUndone) {
  const std::string folder = program_with_fonts();
  std::string script = kChooseText;
  script +=
      "type 2\nclick 641 444\nanswer OK\nidle\ntype 301\nclick 641 444\nanswer OK\nidle\n"
      "type 48\nclick 402 396\nanswer file fonts/NIMBUSSA.PFB\nidle\nshot size_dialog.png\nclick 641 444\nidle\n"
      "click 60 300\nidle\ntype Hello o\nidle\nkey backspace\nidle\nshot typed.png\n"
      "menu Effects Fill\nidle\nshot filled.png\nmenu Edit Undo\nidle\nshot undone.png\n";
  script += kCloseWithoutSaving;
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Sizes 2 and 301 are refused and the dialog stays; 48 is taken.
  size_t refused = 0;
  for (size_t at = run.log.find("answer: alert 6: [OK] The number is out of range."); at != std::string::npos;
       at = run.log.find("answer: alert 6: [OK] The number is out of range.", at + 1))
    ++refused;
  EXPECT_EQ(refused, 2u) << run.log;
  // The dialog names the font read from the file.
  EXPECT_TRUE(has_text(run.log, "Open a Type 1 font:")) << run.log;
  EXPECT_EQ(screen_colours(folder + "/size_dialog.png", "(443, 354), (440, 354)"), "0,0,0 255,255,255\n");  // the N of "Nimbus Sans"
  // H's stem and the o's ring filled, the o's counter and the o Backspace took away left.
  const std::string points = "(66, 290), (150, 290), (161, 290), (190, 290), (120, 240)";
  EXPECT_EQ(screen_colours(folder + "/filled.png", points), "0,0,0 0,0,0 255,255,255 255,255,255 255,255,255\n");
  EXPECT_EQ(screen_colours(folder + "/undone.png", points),
            "255,255,255 255,255,255 255,255,255 255,255,255 255,255,255\n");
}

TEST(TextRun, TrueTypeWordFromAnInstalledFace) {
  const std::string folder = program_with_fonts();
  std::string script = kChooseText;
  script +=
      "type 40\nclick 521 396\nanswer manual\nidle\nshot truetype_dialog.png\nclick 641 414\nidle\n"
      "click 641 444\nidle\nclick 60 200\nidle\ntype Hello o\nidle\nwait 40\nidle\nshot typed.png\n"
      "wait 40\nidle\nshot blinked.png\n"
      "menu Effects Fill\nidle\nshot filled.png\n";
  script += kCloseWithoutSaving;
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "dialog 66")) << run.log;
  // The pop-up shows the face's family name in black.
  EXPECT_NE(screen_colours(folder + "/truetype_dialog.png", "(520, 356)"), "255,255,255\n");
  // H's stem, an l, the o's ring and its counter, and the paper above.
  // The caret: a bar at the pen from the glyph size above the baseline to a
  // quarter of it below, blinking.
  const std::string caret = "(205, 165), (205, 208), (205, 216)";
  EXPECT_EQ(screen_colours(folder + "/typed.png", caret), "0,0,0 0,0,0 255,255,255\n");
  EXPECT_EQ(screen_colours(folder + "/blinked.png", caret), "255,255,255 255,255,255 255,255,255\n");
  const std::string points = "(65, 188), (121, 188), (182, 188), (190, 188), (120, 240)";
  EXPECT_EQ(screen_colours(folder + "/filled.png", points), "0,0,0 0,0,0 0,0,0 255,255,255 255,255,255\n");
}

}  // namespace

namespace {

// Typing is recorded as the frisket selection each character leaves, so a
// played session fills the same letters in a new picture without the font.
TEST(TextRun, TypedWordsRecordAndPlayBack) {
  const std::string folder = program_with_fonts();
  std::string s = kChooseText;
  s += "type 40\nclick 521 396\nanswer manual\nidle\nclick 641 414\nidle\nclick 641 444\nidle\n";
  s += "menu Stroke Record Session\nidle\n";
  s += "click 60 200\nidle\ntype Hello o\nidle\nmenu Effects Fill\nidle\n";
  s += "move 1000 700\nshot recorded.png\n";
  s += "answer manual\nmenu Stroke Stop Recording\ntype Words\nkey return\nidle\n";
  // The typed picture goes first, so the new one is the only picture.
  s += "menu File Close\nanswer Don't Save\nidle\nmenu File New\nanswer 1\nidle\nmove 1000 700\nshot blank.png\n";
  s += "answer manual\nmenu Stroke Session Manager\nidle\nclick 400 297\nidle\nclick 668 484\nidle\n";
  s += "move 1000 700\nshot played.png\n";
  s += "menu File Quit\nanswer Don't Save\nidle\n";
  ProgramRun run = run_program(folder, s);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "session: playback ended")) << run.log;
  // H's stem, an l, the o's ring and its counter, and the paper above.
  const std::string probes = "(65, 188), (121, 188), (182, 188), (190, 188), (120, 240)";
  const std::string recorded = screen_colours(folder + "/recorded.png", probes);
  EXPECT_EQ(recorded, "0,0,0 0,0,0 0,0,0 255,255,255 255,255,255\n");
  EXPECT_NE(screen_colours(folder + "/blank.png", probes), recorded);
  EXPECT_EQ(screen_colours(folder + "/played.png", probes), recorded);
}

}  // namespace
