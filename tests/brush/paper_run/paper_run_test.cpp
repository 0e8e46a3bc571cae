// Papers in the running program, driven the way a person works: choosing,
// inverting and scaling a paper, painting with its grain, generating one,
// and tearing a paper off into an icon window that comes back at the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/support/program_scenario.h"
#include "tests/support/screen_check.h"
#include "tests/support/stored_resources.h"

namespace {

std::string repeat(const std::string& lines, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += lines;
  return out;
}

// The last paper the log names as current.
std::string last_current_paper(const std::string& log) {
  const std::string key = "paper: current ";
  const size_t at = log.rfind(key);
  if (at == std::string::npos) return "";
  const size_t end = log.find('\n', at);
  return log.substr(at + key.size(), end - at - key.size());
}

TEST(PaperRun, GrainGeneratedPaperAndAnIconWindowThatReturnsInPlace) {
  const std::string first =
      "idle\nmenu Window Papers\nidle\n" + std::string(kNewChalkPicture) +
      "click 750 340\nidle\n"          // Rough Watercolour
      "click 654 431\nidle\n"          // Invert
      "drag 728 453 705 453 6\nidle\n"  // the scale slider, to about 57 %
      + drag_script(100, 420, 500, 420, 20) + "shot stroke.png\n"
      "menu Canvas Make Paper\nanswer manual\nidle\n" +
      repeat("click 496 333\nidle\n", 3) +   // spacing 5 -> 8
      repeat("click 496 359\nidle\n", 30) +  // angle 0 -> 30 degrees
      "move 443 388\ndown\nmove 443 472\nshot generator.png\nup\nidle\n"  // cell type 6, round dots
      "click 686 484\nidle\n"  // OK
      "shot made.png\n"
      // The new paper is current, its cell at the right of the row: drag it out downwards.
      "drag 890 340 890 600 8\nidle\n"
      "shot torn.png\n"
      // Move the icon window by its title bar, 490 left and 100 down.
      "drag 890 559 400 659 8\nidle\n"
      "menu File Quit\nanswer Don't Save\n";
  ProgramRun run = run_fresh_program(first);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string& folder = run.folder;

  // The stroke shows the grain: paint and paper side by side along it.
  const int dark = dark_pixels_in(folder + "/stroke.png", ScreenBox{150, 416, 450, 424});
  EXPECT_GT(dark, 300 * 8 / 10);
  EXPECT_LT(dark, 300 * 8 * 95 / 100);

  // Make Paper stored and chose the new paper.
  const size_t generated = run.log.find("dialog 108");
  ASSERT_NE(generated, std::string::npos);
  EXPECT_NE(run.log.find("paper: current Untitled", generated), std::string::npos);
  // Its preview showed round dots at 30 degrees: dark and light parts.
  const int preview = dark_pixels_in(folder + "/generator.png", ScreenBox{562, 275, 722, 455});
  EXPECT_GT(preview, 160 * 180 / 10);
  EXPECT_LT(preview, 160 * 180 * 9 / 10);

  // The icon window's record holds the place it was dragged to.
  const std::string rec = stored_resource(folder + "/VELMORIX.SET", "BIWR 1");
  ASSERT_EQ(rec.size(), 824u);
  const auto* b = reinterpret_cast<const UInt8*>(rec.data());
  EXPECT_EQ(get_be16(b + 2), 1);  // a paper
  EXPECT_EQ((std::to_string(get_be16s(b + 4)) + " " + std::to_string(get_be16s(b + 6)) + " " +
             std::to_string(get_be16s(b + 8)) + " " + std::to_string(get_be16s(b + 10))),
            "664 365 748 435");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 268)), "Untitled");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 12)), "Velmorix Papers");

  // Next start: the window is back in its place. Another paper is chosen,
  // then a click on the window makes its paper current and marks it.
  const std::string second =
      "idle\nshot restored.png\n"
      "click 750 340\nidle\n"
      "click 400 700\nidle\n"
      "shot clicked.png\n"
      "menu File Quit\n";
  ProgramRun again = run_program(folder, second);
  ASSERT_EQ(again.status, 0) << again.err << again.log;
  EXPECT_GT(dark_pixels_in(folder + "/restored.png", ScreenBox{368, 667, 433, 731}), 200);
  EXPECT_EQ(dark_pixels_in(folder + "/restored.png", ScreenBox{855, 564, 925, 648}), 0);
  EXPECT_EQ(last_current_paper(again.log), "Untitled");
  // The mark: the window's outer two pixels inverted (white to black), the ground inside untouched.
  EXPECT_EQ(screen_colours(folder + "/clicked.png", "(395, 664), (395, 665), (395, 666)"), "0,0,0 0,0,0 255,255,255\n");
  EXPECT_EQ(screen_colours(folder + "/restored.png", "(395, 664), (395, 666)"), "255,255,255 255,255,255\n");
}

}  // namespace

namespace {

// A looks library of three looks whose icons are the default brushes'.
void make_looks_library(const std::string& folder) {
  const SInt16 brushes = vx_open_res_path(folder + "/VELMORIX.BRS", fsRdPerm);
  ASSERT_GT(brushes, 0);
  std::vector<std::string> icons;
  UseResFile(brushes);
  for (SInt16 i = 1; i <= 3; ++i) {
    Handle h = Get1IndResource(FOURCC("PICT"), i);
    ASSERT_NE(h, nullptr);
    icons.emplace_back(*h, size_t(GetHandleSize(h)));
  }
  CloseResFile(brushes);
  const std::string path = folder + "/LOOKS.BLK";
  ASSERT_EQ(vx_create_res_path(path), noErr);
  const SInt16 looks = vx_open_res_path(path, fsRdWrPerm);
  ASSERT_GT(looks, 0);
  UseResFile(looks);
  const char* names[] = {"Soft Chalk", "Wet Charcoal Smudge", "Fine Pen"};
  for (int i = 0; i < 3; ++i) {
    Str255 name;
    name[0] = UInt8(std::strlen(names[i]));
    std::memcpy(name + 1, names[i], name[0]);
    Handle pic = NewHandle(Size(icons[size_t(i)].size()));
    std::memcpy(*pic, icons[size_t(i)].data(), icons[size_t(i)].size());
    AddResource(pic, FOURCC("PICT"), SInt16(400 - i), name);  // stored against their order
    Handle stream = NewHandleClear(16);
    AddResource(stream, FOURCC("BLKS"), SInt16(10 + i), name);
  }
  UpdateResFile(looks);
  CloseResFile(looks);
}

TEST(LooksRun, TheLibraryButtonShowsALibrarysLooksInIconOrder) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  make_looks_library(folder);
  const std::string script =
      "idle\nmenu Window Looks\nidle\n"
      "click 880 652\nanswer file LOOKS.BLK\nidle\n"
      "shot looks.png\n"
      "menu File Quit\n";
  ProgramRun run = run_program(folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Three cells with icons, the row's fourth place empty.
  const std::string png = folder + "/looks.png";
  for (int cell = 0; cell < 3; ++cell)
    EXPECT_GT(dark_pixels_in(png, ScreenBox{644 + 70 * cell, 528, 709 + 70 * cell, 592}), 20) << cell;
  EXPECT_EQ(dark_pixels_in(png, ScreenBox{860, 528, 920, 592}), 0);
}

}  // namespace
