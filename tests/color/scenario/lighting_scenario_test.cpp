// Lighting worked as a person would: the first light set comes loaded and
// Backspace deletes its light; a drag on the preview adds a light,
// the sliders dim it and bring it closer, the set is saved by name and
// OK lights the picture, brightest about the light. Reopened, the dialog
// lists the set's thumbnail and asks before a save replaces it; the
// settings file keeps the thumbnail as a picture ImageMagick reads, and
// the set's 'LITE' holds the one light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_scenario.h"

namespace {

constexpr const char* kScript =
    "idle\nmenu File New\nanswer button OK\nidle\n"
    "pen 100 300 0.9\npen 300 300 0.9\npen 500 300 0.9\npen-up\nidle\n"
    "menu Effects Surface Control > Apply Lighting\nanswer manual\nidle\nshot loaded.png\n"
    // The first shipped set comes loaded; Backspace deletes its light.
    "key backspace\nidle\nshot open.png\n"
    // A new light on the preview, aimed to the right; dimmer and nearer.
    "drag 330 300 400 300\nidle\n"
    "drag 651 205 600 205\nidle\ndrag 595 227 575 227\nidle\nshot edited.png\n"
    "click 728 417\nanswer manual\nidle\ntype Warm Spot\nkey return\nidle\n"
    "click 739 565\nidle\nmove 1010 750\nidle\nshot applied.png\n"
    "menu Effects Surface Control > Apply Lighting\nanswer manual\nidle\nshot reopened.png\n"
    // Saving under the same name asks first; Cancel keeps the set.
    "click 728 417\nanswer manual\nidle\ntype Warm Spot\nkey return\nanswer button Cancel\nidle\n"
    "click 649 565\nidle\n"
    "menu File Quit\nanswer button \"Don't Save\"\n";

struct Listed {
  std::string type, name, hex;
};

// fontTools' listing, names with blanks kept whole.
std::vector<Listed> listing(const std::string& path) {
  std::vector<Listed> out;
  std::istringstream in(fonttools_listing(path));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> w;
    std::istringstream words(line);
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() < 5) continue;
    std::string name = w[2];
    for (size_t i = 3; i + 2 < w.size(); ++i) name += " " + w[i];
    out.push_back({w[0], name, w.back()});
  }
  return out;
}

std::string bytes_of_hex(const std::string& hex) {
  std::string b;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) b.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return b;
}

// Float k of stored light n of a set's bytes (x, y, distance, vx, vy, vz...).
float light_value(const std::string& set, int n, int k) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(set.data()) + 60 + 80 * n + 4 + 4 * k;
  const uint32_t bits = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

const Listed* find_listed(const std::vector<Listed>& all, const std::string& type, const std::string& name) {
  for (const Listed& r : all)
    if (r.type == type && r.name == name) return &r;
  return nullptr;
}

int brightness(const std::string& rgb) {
  int r = 0, g = 0, b = 0;
  std::sscanf(rgb.c_str(), "%d,%d,%d", &r, &g, &b);
  return r + g + b;
}

TEST(LightingScenario, ALightAddedOnThePreviewIsSavedAsASetAndLightsThePicture) {
  ProgramRun run = run_fresh_program(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_TRUE(has_text(run.log, "alert 89")) << run.log;
  auto at = [&](const char* shot, const char* points) { return screen_colours(run.folder + "/" + shot, points); };
  // The first light set is loaded and listed: its spot lights the preview.
  EXPECT_GT(brightness(at("loaded.png", "(270, 240)")), 3 * 77 + 150);
  EXPECT_NE(at("loaded.png", "(305, 505)"), "255,255,255\n") << "its thumbnail";
  // Without lights the preview shows the paper at the ambient's 30 %.
  EXPECT_EQ(at("open.png", "(300, 250)"), "77,77,77\n");
  // The new light brightens the preview about it.
  EXPECT_GT(brightness(at("edited.png", "(400, 330)")), brightness(at("edited.png", "(270, 250)")) + 150);
  // The picture: toward the light brighter than the ambient-lit far edge.
  const std::string far_edge = at("applied.png", "(5, 90)");
  EXPECT_GT(brightness(at("applied.png", "(213, 288)")), brightness(far_edge) + 150);
  EXPECT_EQ(at("applied.png", "(500, 400)"), "255,255,255\n");
  // Reopened: the new set's cell (after the three shipped ones) shows its
  // lit still life, not a blank cell.
  const std::string cell = at("reopened.png", "(466, 460), (510, 500), (489, 480)");
  EXPECT_NE(cell, "255,255,255 255,255,255 255,255,255\n");

  const auto resources = listing(run.folder + "/VELMORIX.SET");
  const Listed* lite = nullptr;
  const Listed* litp = nullptr;
  for (const Listed& r : resources) {
    if (r.type == "LITE" && r.name == "Warm Spot") lite = &r;
    if (r.type == "LITP" && r.name == "Warm Spot") litp = &r;
  }
  ASSERT_TRUE(lite && litp) << fonttools_listing(run.folder + "/VELMORIX.SET");
  const std::string set = bytes_of_hex(lite->hex);
  ASSERT_EQ(set.size(), 60u + 80u);
  EXPECT_EQ(lite->hex.substr(0, 16), "000000013f800000") << "version 0, one light, exposure 1.0";
  // The new light: at the press, aimed along the drag (to the right) at the
  // elevation slider's 0.5 radian: (cos 0.5, 0, sin 0.5).
  auto value = [&](int k) { return light_value(set, 0, k); };
  EXPECT_NEAR(value(0), (330.0 - 262) / 204, 0.01);  // x of the preview's 204 columns
  EXPECT_NEAR(value(3), std::cos(0.5), 0.01);
  EXPECT_NEAR(value(4), 0.0, 0.01);
  EXPECT_NEAR(value(5), std::sin(0.5), 0.01);

  // The thumbnail as a PICT file: a 512-byte header, then the picture.
  const std::string pct = run.folder + "/thumbnail.pct", ppm = run.folder + "/thumbnail.ppm";
  {
    std::ofstream f(pct, std::ios::binary);
    f << std::string(512, '\0') << bytes_of_hex(litp->hex);
  }
  ASSERT_EQ(std::system(("convert 'PICT:" + pct + "' -depth 8 'ppm:" + ppm + "' > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(w, 65);
  EXPECT_EQ(h, 64);
  std::vector<unsigned char> px(size_t(w) * h * 3);
  in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
  ASSERT_TRUE(in);
  // Lit from the right: the left edge darker than the right.
  const auto pixel_sum = [&](int x, int y) { return px[size_t(y * w + x) * 3] + px[size_t(y * w + x) * 3 + 1]; };
  EXPECT_LT(pixel_sum(1, 5), pixel_sum(60, 5));
}

// The loaded set's light: its marker dragged moves the aim point, then its
// direction handle (16 pixels out along the light's direction) turns it;
// saved, the set keeps both.
TEST(LightingScenario, TheMarkerMovesALightAndItsHandleTurnsIt) {
  ProgramRun run = run_fresh_program(
      "idle\nmenu File New\nanswer button OK\nidle\n"
      "menu Effects Surface Control > Apply Lighting\nanswer manual\nidle\n"
      // Spot Light's aim point at (344, 296), its handle up and left at (333, 285).
      "drag 344 296 400 340\nidle\ndrag 389 329 430 340\nidle\nshot turned.png\n"
      "click 728 417\nanswer manual\nidle\ntype Moved\nkey return\nidle\n"
      "click 649 565\nidle\nmenu File Quit\nanswer button \"Don't Save\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const auto resources = listing(run.folder + "/VELMORIX.SET");
  const Listed* moved = find_listed(resources, "LITE", "Moved");
  ASSERT_TRUE(moved) << fonttools_listing(run.folder + "/VELMORIX.SET");
  const std::string set = bytes_of_hex(moved->hex);
  ASSERT_EQ(set.size(), 60u + 80u) << "one light, not a second one added";
  EXPECT_NEAR(light_value(set, 0, 0), (400.0 - 262) / 204, 0.01);
  EXPECT_NEAR(light_value(set, 0, 1), (340.0 - 235) / 153, 0.01);
  // Turned to the right at the elevation kept: (cos 45, 0, sin 45).
  EXPECT_NEAR(light_value(set, 0, 3), std::sqrt(0.5), 0.02);
  EXPECT_NEAR(light_value(set, 0, 4), 0.0, 0.02);
  EXPECT_NEAR(light_value(set, 0, 5), std::sqrt(0.5), 0.01);
}

}  // namespace
