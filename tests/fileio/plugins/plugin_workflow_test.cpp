// The program with its own plug-ins: a PNG brought in, blurred inside a
// selection and undone, exported and acquired back, the blur recorded and
// replayed; and TWAIN Acquire through the PNG file source's window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_scenario.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

std::string pgin(const std::string& dosFolder) {
  std::string field(128, '\0');
  field[0] = char(dosFolder.size());
  field.replace(1, dosFolder.size(), dosFolder);
  return field;
}

// A short temporary folder (the settings keep 127 characters of the plug-ins folder).
std::string short_folder() {
  std::string pattern = fs::temp_directory_path().string() + "/vxwfXXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Stripes and a ramp, so a blur changes every edge.
bool make_png(const std::string& path) {
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.new('RGB',(300,200)); "
                          "px=im.load()\nfor y in range(200):\n for x in range(300): px[x,y]=((x//10%2)*255, "
                          "(y*255)//199, ((x+y)//16%2)*200)\nim.save(sys.argv[1])\" '" + path + "'";
  return std::system(cmd.c_str()) == 0;
}

// The plug-ins folder lies outside the scratch folder: it goes when the test does, failed or not.
struct Workspace {
  std::string folder, plugins, pictures;
  Workspace() = default;
  Workspace(Workspace&& o) noexcept : folder(std::move(o.folder)), plugins(std::move(o.plugins)), pictures(std::move(o.pictures)) {
    o.plugins.clear();
  }
  ~Workspace() {
    std::error_code ec;
    if (!plugins.empty()) fs::remove_all(plugins, ec);
  }
};

Workspace prepare() {
  Workspace s;
  s.folder = copy_program_folder(vx_scratch_dir());
  s.plugins = short_folder();
  s.pictures = s.folder + "/PICTURES";
  fs::create_directories(s.pictures);
  for (const auto& e : fs::directory_iterator(s.folder + "/PLUGINS")) fs::copy_file(e.path(), s.plugins + "/" + e.path().filename().string());
  EXPECT_TRUE(make_png(s.pictures + "/stripes.png"));
  std::ofstream(s.plugins + "/PNGFILE.INI") << "[PNG]\nfile=" << s.pictures << "/stripes.png\n";
  // A stored folder that is gone: start-up asks for a module in the folder.
  EXPECT_TRUE(replace_resource_in_file(s.folder + "/VELMORIX.SET", FOURCC("PGIN"), 0, pgin("D:\\GONE\\"), ""));
  return s;
}

// The picture's pixels as the window shows them at 100 %, below its title
// bar, and those inside the selection's marquee.
constexpr const char* kContent = "0,90,290,280";
constexpr const char* kInside = "52,122,149,219";

std::string crop_compare(const std::string& a, const std::string& b, const char* box = kContent) {
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; box=tuple(int(v) for v in "
                          "sys.argv[3].split(',')); A=Image.open(sys.argv[1]).convert('RGB').crop(box); "
                          "B=Image.open(sys.argv[2]).convert('RGB').crop(box); d=ImageChops.difference(A,B).getbbox(); "
                          "print('same' if d is None else 'differ %s' % (d,))\" '" + a + "' '" + b + "' " + box;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buf[256] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}

// The bounding box of the pixels where two PNG files differ ("none" when
// alike), within the box `crop` ("x0,y0,x1,y1"; "" for all).
std::string difference_box(const std::string& a, const std::string& b, const std::string& crop = "") {
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops; "
                          "A=Image.open(sys.argv[1]).convert('RGB'); B=Image.open(sys.argv[2]).convert('RGB'); "
                          "c=sys.argv[3:]; A,B=(A.crop(tuple(int(v) for v in c[0].split(','))),B.crop(tuple(int(v) for v in "
                          "c[0].split(',')))) if c else (A,B); d=ImageChops.difference(A,B).getbbox(); "
                          "print('none' if d is None else '%d %d %d %d' % d)\" '" + a + "' '" + b + "' " + crop;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  char buf[256] = {};
  std::string got;
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  pclose(pipe);
  return got;
}

TEST(PluginWorkflow, BlurExportAcquireReplayAndScan) {
  Workspace s = prepare();
  fs::create_directories(s.folder + "/WINROOT/WINDOWS");
  std::ofstream(s.folder + "/WINROOT/WINDOWS/TWAIN.DLL") << "VXBUILTIN TWAIN\n";
  const std::string shot = "idle\nmove 1000 700\nshot ";
  const std::string select = "click 470 206\nidle\nclick 514 206\nidle\ndrag 50 120 150 220\nidle\n";
  const std::string script =
      "answer file " + s.plugins + "/BLUR.8BF\nidle\nmenus\n"
      "menu File Acquire > PNG File\n" + shot + "acquired.png\n" + select +
      "menu Stroke Record Session\nidle\n"
      "menu Effects Plug-in Filters > Blur\n" + shot + "blurred.png\n"
      "answer manual\nmenu Stroke Stop Recording\ntype Blurred\nkey return\nidle\n"
      "menu Edit Undo\n" + shot + "undone.png\n"
      "menu Edit Redo\n" + shot + "redone.png\n"
      "menu File Export > PNG File\nidle\n"
      "menu File Close\nanswer Don't Save\nidle\n"
      "menu File Acquire > PNG File\n" + shot + "back.png\n"
      "menu File Close\nanswer Don't Save\nidle\n"
      "menu File TWAIN Acquire\n" + shot + "source.png\n"
      "click 500 485\nidle\ntype " + s.pictures + "/stripes.png\nidle\nclick 565 523\nidle\n" + shot +
      "scanned.png\n" +
      select + "answer manual\nmenu Stroke Session Manager\nidle\nclick 400 297\nidle\nclick 668 484\n" + shot +
      "replayed.png\n"
      "menu File Quit\nanswer Don't Save\nanswer Don't Save\nidle\n";
  ProgramRun run = run_program(s.folder, script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string f = s.folder + "/";
  // Only the selection changed, and Undo and Redo take the blur back and forth.
  const std::string box = crop_compare(f + "acquired.png", f + "blurred.png");
  EXPECT_EQ(box.rfind("differ", 0), 0u) << box;
  EXPECT_EQ(difference_box(f + "acquired.png", f + "blurred.png", "0,84,300,284"), "50 36 151 137\n");
  EXPECT_EQ(crop_compare(f + "acquired.png", f + "undone.png"), "same\n");
  EXPECT_EQ(crop_compare(f + "blurred.png", f + "redone.png", kInside), "same\n");
  // The export holds the blurred picture: it differs from the file brought
  // in inside the selection only, and acquired back it looks the same.
  ASSERT_TRUE(fs::exists(f + "stripes.png")) << run.log;
  EXPECT_EQ(difference_box(s.pictures + "/stripes.png", f + "stripes.png"), "50 36 151 137\n");
  EXPECT_EQ(crop_compare(f + "blurred.png", f + "back.png", kInside), "same\n");
  // The source's window showed with an active title bar (and white field
  // below it), and went once it had scanned the file: its pixels, then the
  // replayed blur.
  EXPECT_EQ(screen_colours(f + "source.png", "(690, 430), (690, 480)"), "0,0,128 255,255,255\n");
  EXPECT_EQ(screen_colours(f + "scanned.png", "(690, 430)"), "192,192,192\n");
  EXPECT_EQ(crop_compare(f + "acquired.png", f + "scanned.png"), "same\n");
  EXPECT_EQ(crop_compare(f + "blurred.png", f + "replayed.png", kInside), "same\n");
}

}  // namespace
