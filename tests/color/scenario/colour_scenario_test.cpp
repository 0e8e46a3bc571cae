// The colour palette and the tone effects worked as a person would: a
// colour picked in the triangle paints the stroke and the eyedropper takes
// it back; brightness/contrast shows live while a slider is dragged,
// Escape shows the picture unchanged, OK then Undo restores every pixel;
// equalize inside a selection leaves the pixels outside it alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/program_scenario.h"

namespace fs = std::filesystem;

namespace {

// The screen's pixels in a box of a screenshot, as one text ("" unreadable).
std::string box_pixels(const std::string& png, int left, int top, int right, int bottom) {
  char cmd[600];
  std::snprintf(cmd, sizeof cmd,
                "/usr/bin/python3 -c \"import sys, hashlib; from PIL import Image; "
                "im=Image.open(sys.argv[1]).convert('RGB').crop((%d,%d,%d,%d)); "
                "print(hashlib.sha1(im.tobytes()).hexdigest())\" '%s'",
                left, top, right, bottom, png.c_str());
  FILE* pipe = popen(cmd, "r");
  if (!pipe) return "";
  char buf[128] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}

// The palette sits where the shipped layout puts it: hue track from 718 to
// 826 at 197, the triangle's point at (836, 145), its grey edge at 706, the
// primary swatch at (820, 105). The stroke runs from (100, 200) to (400, 260).
constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "menu Window Colors\nidle\n"
    "click 754 217\nidle\nclick 836 145\nidle\n"
    "drag 100 200 400 260 20\nidle\nshot stroke.png\n"
    "click 706 144\nidle\nshot grey.png\n"
    "click 491 206\nidle\nclick 250 230\nidle\nmove 1010 750\nidle\nshot dropped.png\n"
    "menu Effects Tonal Control > Brightness/Contrast\nidle\nshot bc_open.png\n"
    "drag 549 395 620 395 10\nidle\nshot bc_drag.png\n"
    "key escape\nidle\nshot bc_cancel.png\n"
    "menu Effects Tonal Control > Brightness/Contrast\nidle\n"
    "drag 549 395 600 395 10\ndrag 549 363 500 363 10\nidle\nkey return\nidle\nshot bc_ok.png\n"
    "menu Edit Undo\nidle\nmove 1010 750\nidle\nshot undo.png\n"
    "click 513 206\nidle\ndrag 80 180 300 280 10\nidle\n"
    "menu Effects Tonal Control > Equalize\nidle\nshot eq_open.png\n"
    "key return\nidle\nmove 1010 750\nidle\nshot eq_ok.png\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

TEST(ColourScenario, PickPaintTakeBackAndTheToneEffectsLiveOnTheCanvas) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  const char* kStrokeAndSwatch = "(250, 230), (820, 105)";

  // The stroke has the picked colour, a red from the triangle's point.
  const std::string stroke = at("stroke.png", "(250, 230)");
  EXPECT_EQ(stroke, "248,0,0\n");
  EXPECT_NE(at("grey.png", "(820, 105)"), "248,0,0\n") << "the primary became grey";
  // The eyedropper on the stroke makes its colour the primary again.
  EXPECT_EQ(at("dropped.png", kStrokeAndSwatch), "248,0,0 248,0,0\n");

  // A dragged brightness slider shows on the canvas before OK.
  EXPECT_NE(at("bc_drag.png", "(250, 230)"), stroke);
  EXPECT_EQ(at("bc_open.png", "(250, 230)"), stroke) << "the dialog opens on the unchanged picture";
  // Escape: the unchanged picture again.
  EXPECT_EQ(at("bc_cancel.png", "(250, 230)"), stroke);
  // OK changes it; Undo restores every pixel of the canvas.
  EXPECT_NE(at("bc_ok.png", "(250, 230)"), stroke);
  const std::string before = box_pixels(run.folder + "/dropped.png", 0, 84, 630, 560);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(box_pixels(run.folder + "/undo.png", 0, 84, 630, 560), before);

  // Equalize inside the rectangle (80, 180)-(300, 280): the stroke inside
  // changes (live before OK too), the part outside keeps every pixel.
  EXPECT_NE(at("eq_open.png", "(250, 230)"), stroke);
  EXPECT_NE(at("eq_ok.png", "(250, 230)"), stroke);
  EXPECT_EQ(at("eq_ok.png", "(350, 250), (350, 249), (350, 251)"), at("undo.png", "(350, 250), (350, 249), (350, 251)"));
  // Above and below the tool palette, whose current tool changed meanwhile.
  const int boxes[2][4] = {{310, 84, 630, 182}, {310, 220, 630, 300}};
  for (const auto& box : boxes)
    EXPECT_EQ(box_pixels(run.folder + "/eq_ok.png", box[0], box[1], box[2], box[3]),
              box_pixels(run.folder + "/undo.png", box[0], box[1], box[2], box[3]));
  for (const char* shot : {"stroke.png", "bc_open.png", "bc_drag.png", "eq_open.png"})
    EXPECT_TRUE(fs::exists(run.folder + "/" + shot)) << shot;
}

}  // namespace
