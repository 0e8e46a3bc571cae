// The screen a person sees on first use: every dialog drawn whole, an alert
// that waits without spinning while the windows behind it stay painted, a
// closed menu leaving nothing behind, and the file dialogs in front of the
// floating palettes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"

namespace {

struct Box {
  int left, top, right, bottom;
};

// How many dark (text) pixels lie in each box of a screenshot, as "n n n".
std::string dark_counts(const std::string& png, const std::vector<Box>& boxes) {
  std::string list;
  for (const Box& b : boxes)
    list += "(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
            std::to_string(b.bottom) + "),";
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('L');"
      "print(' '.join(str(sum(1 for x in range(l, r) for y in range(t, b) if im.getpixel((x, y)) < 80))"
      " for (l, t, r, b) in [" + list + "]))\" '" + png + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buf[256] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}

// True when the two screenshots hold the same pixels inside the box.
bool same_area(const std::string& a, const std::string& b, const Box& box) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; r=(" + std::to_string(box.left) + "," +
      std::to_string(box.top) + "," + std::to_string(box.right) + "," + std::to_string(box.bottom) +
      "); x=Image.open(sys.argv[1]).convert('RGB').crop(r); y=Image.open(sys.argv[2]).convert('RGB').crop(r);"
      "print(ImageChops.difference(x, y).getbbox())\" '" + a + "' '" + b + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return false;
  char buf[256] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got == "None\n";
}

// A dialog, the script lines that bring it up (answered by the script's own
// keys), and boxes around its labels and button titles on the 1024x768 screen.
struct DialogCase {
  const char* name;
  const char* open;
  std::vector<Box> labels;
  const char* close = "escape";
};

TEST(FirstUseRedraw, EveryDialogDrawsItsLabelsAndButtons) {
  const std::vector<DialogCase> cases = {
      {"about", "drag 8 50 40 70 3\nanswer manual\nidle\n",  // the first menu's title has no text to name it by
       {{348, 302, 496, 320}, {348, 334, 578, 352}, {618, 448, 656, 460}}, "return"},  // name, line, OK
      {"new_picture", "menu File New\nanswer manual\nidle\n",
       {{355, 303, 400, 323}, {515, 446, 570, 465}, {355, 393, 430, 410}}},  // Width:, Cancel, Image size:
      {"preferences", "menu Edit Preferences\nanswer manual\nidle\n",
       {{286, 214, 380, 236}, {588, 528, 640, 550}, {306, 452, 540, 472}}},  // Brush library:, Cancel, a check box
      {"recording_options", "menu Stroke Recording Options\nanswer manual\nidle\n",
       {{352, 338, 626, 358}, {516, 404, 574, 424}, {372, 366, 636, 386}}},  // the prompt, Cancel, the check box
      {"save_variant", "menu Canvas Brushes > Save Variant\nanswer manual\nidle\n",
       {{362, 332, 420, 354}, {496, 404, 556, 424}}},  // Name:, Cancel
      {"session_name", "menu Stroke Record Session\nidle\nanswer manual\nmenu Stroke Stop Recording\nidle\n",
       {{362, 338, 566, 358}, {506, 404, 566, 424}}},  // the prompt, Cancel
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shot = std::string(c.name) + ".png";
    ProgramRun run = run_fresh_program("idle\n" + std::string(c.open) + "shot " + shot +
                                       "\nkey " + c.close + "\nidle\nmenu File Quit\n");
    ASSERT_EQ(run.status, 0) << run.err << run.log;
    EXPECT_TRUE(has_text(run.log, "dialogs: shown dialog")) << run.log;
    const std::string counts = dark_counts(run.folder + "/" + shot, c.labels);
    ASSERT_FALSE(counts.empty());
    int n = 0, at = 0;
    for (const char* p = counts.c_str(); std::sscanf(p, "%d%n", &n, &at) == 1; p += at)
      EXPECT_GE(n, 20) << "a label or button title is missing: " << counts;
  }
}

TEST(FirstUseRedraw, AnAlertWaitsForItsAnswerWithTheWindowsBehindPainted) {
  // A painted picture asks before it closes; the script answers by its keys.
  ProgramRun run = run_fresh_program(
      "idle\nmenu File New\nanswer 1\nidle\ndrag 100 300 300 300 10\nidle\nshot painted.png\n"
      "close\nanswer manual\nidle\nshot alert.png\nkey escape\nidle\nshot after.png\n"
      "menu File Quit\nanswer Don't Save\nidle\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "shown alert")) << run.log;
  const std::string dir = run.folder + "/";
  // The alert's question and buttons are drawn; the stroke and the palettes
  // beside it are as they were.
  const std::string counts = dark_counts(dir + "alert.png", {{400, 340, 640, 368}, {535, 406, 600, 423}});
  int text = 0, cancel = 0;
  ASSERT_EQ(std::sscanf(counts.c_str(), "%d %d", &text, &cancel), 2) << counts;
  EXPECT_GE(text, 100);
  EXPECT_GE(cancel, 20);
  EXPECT_TRUE(same_area(dir + "painted.png", dir + "alert.png", {660, 66, 934, 310}));  // the brush palette, beside the document
  EXPECT_TRUE(same_area(dir + "painted.png", dir + "alert.png", {90, 290, 280, 310}));  // the stroke, left of the pointer
  EXPECT_TRUE(same_area(dir + "painted.png", dir + "after.png", {412, 182, 572, 220}));  // the tool palette
}

TEST(FirstUseRedraw, AClosedMenuLeavesWhatWasBehindIt) {
  ProgramRun run = run_fresh_program(
      "idle\nmenu File New\nanswer 1\nidle\nmove 1000 700\nidle\nshot before.png\n"
      "menu Edit Select All\nidle\nmove 1000 700\nidle\nshot after.png\n"
      "menu File Quit\nanswer Don't Save\nidle\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Under the Edit menu and its frame, away from the new selection's outline.
  EXPECT_TRUE(same_area(run.folder + "/before.png", run.folder + "/after.png", {55, 88, 270, 330}));
}

TEST(FirstUseRedraw, TheFileDialogsLieInFrontOfThePalettes) {
  // Where the tool palette's title bar and buttons lie under each dialog, and
  // a blank place of the dialog they must look like.
  struct Case {
    const char* command;
    const char* under;
    const char* blank;
  } cases[] = {{"menu File Open\n", "(490, 187), (560, 187), (500, 215)", "(500, 150)"},
               {"menu File New\nanswer 1\nidle\nmenu File Save As\n", "(456, 187), (456, 200), (456, 215)",
                "(440, 300)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ProgramRun run = run_fresh_program("idle\n" + std::string(c.command) +
                                       "answer manual\nidle\nshot file.png\nkey escape\nidle\n"
                                       "menu File Quit\nanswer Don't Save\nidle\n");
    ASSERT_EQ(run.status, 0) << run.err << run.log;
    const std::string png = run.folder + "/file.png";
    std::string blank = screen_colours(png, c.blank);
    ASSERT_FALSE(blank.empty());
    blank.pop_back();
    EXPECT_EQ(screen_colours(png, c.under), blank + " " + blank + " " + blank + "\n");
  }
}

}  // namespace
