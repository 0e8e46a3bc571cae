// Printing from the running program, driven as a person prints: the spooled
// PostScript of four separation plates rendered by Ghostscript against the
// plates worked out from the saved picture, a banded raster page against
// the picture, and the printing dialogs and page layout window on screen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "color/model/separation_engine.h"
#include "fileio/print_settings.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/headless_screen.h"
#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"
#include "tests/support/screen_check.h"

namespace {

namespace fs = std::filesystem;

struct Grey {
  int width = 0, height = 0, channels = 1;
  std::vector<uint8_t> v;
  int at(int x, int y, int c = 0) const { return v[(size_t(y) * width + x) * channels + c]; }
};

// A binary PGM (P5) or PPM (P6).
Grey read_pnm(const std::string& path) {
  Grey g;
  const std::string bytes = read_file(path);
  if (bytes.size() < 3 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return g;
  g.channels = bytes[1] == '6' ? 3 : 1;
  size_t at = 2;
  int fields[3] = {};
  for (int& f : fields) {
    while (at < bytes.size() && (std::isspace(UInt8(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#') at = bytes.find('\n', at);  // a comment runs to the line's end
      else ++at;
    }
    while (at < bytes.size() && std::isdigit(UInt8(bytes[at]))) f = f * 10 + (bytes[at++] - '0');
  }
  ++at;
  g.width = fields[0];
  g.height = fields[1];
  if (bytes.size() - at < size_t(g.width) * g.height * g.channels) return Grey{};
  g.v.assign(bytes.begin() + long(at), bytes.begin() + long(at + size_t(g.width) * g.height * g.channels));
  return g;
}

bool run(const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0; }

// The picture as the Save As of the script wrote it, through Python's imaging library.
Grey saved_picture(const std::string& tif, const std::string& ppm) {
  EXPECT_TRUE(run("/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB')"
                  ".save(sys.argv[2])\" '" + tif + "' '" + ppm + "'"));
  return read_pnm(ppm);
}

// Every pixel of the 5 x 5 block round (x, y) has the same colour.
bool uniform_round(const Grey& p, int x, int y) {
  if (x < 2 || y < 2 || x + 2 >= p.width || y + 2 >= p.height) return false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      for (int c = 0; c < p.channels; ++c)
        if (p.at(x + dx, y + dy, c) != p.at(x, y, c)) return false;
  return true;
}

UInt32 pixel(const Grey& p, int x, int y) {
  return UInt32(p.at(x, y, 0)) << 16 | UInt32(p.at(x, y, 1)) << 8 | UInt32(p.at(x, y, 2));
}

class PrintRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = vx_scratch_dir();
    fs::create_directories(scratch_ + "/win/WINDOWS");
    folder_ = copy_program_folder(scratch_);
  }
  void printer(const std::string& settings) {
    std::ofstream(scratch_ + "/win/WINDOWS/WIN.INI") << "[windows]\ndevice=Office,OFFICE,LPT1:\n\n[Office]\n"
                                                     << settings;
  }
  ProgramRun go(const std::string& script) {
    return run_program(folder_, script, {"VELMORIX_WINROOT=" + scratch_ + "/win", "VELMORIX_SPOOL=" + spool()}, 240);
  }
  std::string spool() const { return scratch_ + "/spool"; }
  std::string scratch_, folder_;
};

std::string painting() {
  std::string s = kNewChalkPicture;
  s += drag_script(150, 200, 450, 260, 8);
  s += drag_script(200, 400, 380, 150, 8);
  s += drag_script(100, 300, 560, 320, 8);
  return s;
}

// The job takes the picture's file name.
std::string save_tif() { return "answer manual\nmenu File Save As\ntype picture.tif\nkey return\nidle\n"; }
constexpr const char* kQuit = "menu File Quit\nidle\n";

TEST_F(PrintRun, SeparationPlatesRenderAsOurPlatesWithTheirMarks) {
  printer("Kind=PostScript\nResolution=75\nPaper=12x10\n");
  std::string script = painting() + save_tif();
  // Scale to fit, gamma 1.8 and dot gain 15 typed into the options.
  script += "menu File Print Options\nanswer \"Scale to Fit Page\"\nanswer manual\nidle\n";
  script += "type 1.8\nkey tab\ntype 15\nkey return\nidle\n";
  script += "menu File Print\nanswer \"Sepa&rations\"\nanswer OK\nidle\n";
  script += kQuit;
  const ProgramRun r = go(script);
  ASSERT_EQ(r.status, 0) << r.err << r.log;
  const std::string ps = spool() + "/PICTURE-1.PS";
  ASSERT_TRUE(fs::exists(ps)) << r.log;
  ASSERT_TRUE(run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r75 -sOutputFile='" + scratch_ +
                  "/plate%d.pgm' '" + ps + "'"));
  const Grey picture = saved_picture(r.folder + "/picture.tif", scratch_ + "/picture.ppm");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  // Where the image and its marks went, from the page's own lines.
  const std::string text = read_file(ps);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("/vxdpp ([0-9.]+) def")));
  const double dpp = std::stod(m[1]);
  ASSERT_TRUE(std::regex_search(text, m, std::regex("\n(-?[0-9]+) (-?[0-9]+) vxplace")));
  const int left = std::stoi(m[1]), top = std::stoi(m[2]);
  // The printable area: 12 by 10 inches less a quarter inch all round, 864 by 714 dots.
  EXPECT_NEAR(dpp, 75 * std::min((714 / 75.0 - 2) / 480, (864 / 75.0 - 1.5) / 640) * 0.995, 1e-4);
  // Our plates: the ink of each pixel, inverted and through the transfer table.
  start_headless_screen();
  const SInt16 app = open_program_file();
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  separation_resource_file = open_program_file("SEPARATE.SEP");
  ASSERT_GT(separation_resource_file, 0);
  UseResFile(app);
  Str255 name;
  separation_setup_name(name);
  ASSERT_TRUE(load_separation_setup(name));
  print_settings.gamma = 1.8f;
  print_settings.dot_gain = 15;
  build_transfer_table();
  const int margin = 75 / 4;
  for (int plate = 0; plate < 4; ++plate) {
    SCOPED_TRACE(plate);
    const Grey page = read_pnm(scratch_ + "/plate" + std::to_string(plate + 1) + ".pgm");
    ASSERT_EQ(page.width, 900);
    ASSERT_EQ(page.height, 750);
    long compared = 0, off = 0, inked = 0;
    for (int y = top; y < top + int(480 * dpp); ++y)
      for (int x = left; x < left + int(640 * dpp); ++x) {
        const int px = int((x - left + 0.5) / dpp), py = int((y - top + 0.5) / dpp);
        if (!uniform_round(picture, px, py)) continue;
        UInt32 c = pixel(picture, px, py);
        UInt8 ink = 0;
        rgb_to_ink_plane(&c, &ink, 1, SInt16(plate));
        const int want = transfer_table[255 - ink];
        ++compared;
        if (want < 200) ++inked;
        if (std::abs(page.at(x + margin, y + margin) - want) > 2) ++off;
      }
    EXPECT_GT(compared, 100000);
    EXPECT_GT(inked, 500) << "the strokes carry this ink";
    EXPECT_EQ(off, 0) << "of " << compared;
    // The registration marks' centres right and left of the image, and the caption's strip below.
    const int cy = top + int(480 * dpp) / 2 + margin, w = int(0.375 * 75);
    const int right = left + int(640 * dpp + 0.5) + margin;
    EXPECT_LT(page.at(right + w, cy), 128);
    EXPECT_LT(page.at(left + margin - w, cy), 128);
    int caption_ink = 0;
    const int bar_y = top + int(480 * dpp) + margin + int(0.75 * 75);
    for (int x = 0; x < page.width; ++x) caption_ink += page.at(x, bar_y + 3) < 128;
    EXPECT_GT(caption_ink, 10) << "the colour bar";
  }
  free_separation_tables();
  CloseResFile(separation_resource_file);
  separation_resource_file = 0;
  if (app > 0) CloseResFile(app);
}

TEST_F(PrintRun, BandedRasterPageHoldsTheResampledPicture) {
  struct Case {
    const char* bands;
    const char* method;
    bool grey;
  } cases[] = {
      {"Bands=Rows 64\nWholePageFirst=1\n", "&GDI Printing", false},
      {"Bands=Columns 100\nNoGraphicsBand=5\n", "&GDI Printing", false},
      {"Bands=Rows 100\n", "Print Gra&yscale", true},
  };
  int job = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands);
    printer(std::string("Kind=Raster\nResolution=150\nPaper=12x10\n") + c.bands);
    std::string script = painting() + save_tif();
    script += std::string("menu File Print\nanswer \"") + c.method + "\"\nanswer OK\nidle\n";
    script += kQuit;
    fs::remove(folder_ + "/picture.tif");
    const ProgramRun r = go(script);
    ASSERT_EQ(r.status, 0) << r.err << r.log;
    ++job;
    const std::string png = spool() + "/PICTURE-" + std::to_string(job) + "-1.PNG";
    ASSERT_TRUE(fs::exists(png)) << r.log;
    ASSERT_TRUE(run("/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB')"
                    ".save(sys.argv[2])\" '" + png + "' '" + scratch_ + "/page.ppm'"));
    const Grey page = read_pnm(scratch_ + "/page.ppm");
    const Grey picture = saved_picture(r.folder + "/picture.tif", scratch_ + "/picture.ppm");
    // 640 by 480 pixels at 75 per inch, 2 dots a pixel, centred on the
    // printable area: 12 by 10 inches less 37 dots all round.
    ASSERT_EQ(page.width, 1726);
    ASSERT_EQ(page.height, 1426);
    const int left = (1726 - 1280) / 2, top = (1426 - 960) / 2;
    long compared = 0, off = 0, dark = 0;
    const int skipped_band = c.bands[6] == 'C' ? 4 : -1;  // the band taking no graphics stays white
    for (int y = top; y < top + 960; ++y)
      for (int x = left; x < left + 1280; ++x) {
        if (skipped_band >= 0 && x / 100 == skipped_band) {
          off += page.at(x, y, 0) != 255 || page.at(x, y, 1) != 255;
          continue;
        }
        const int px = (x - left) / 2, py = (y - top) / 2;
        if (!uniform_round(picture, px, py)) continue;
        ++compared;
        dark += picture.at(px, py, 0) < 128;
        const int grey = (77 * picture.at(px, py, 0) + 151 * picture.at(px, py, 1) + 28 * picture.at(px, py, 2)) >> 8;
        for (int k = 0; k < 3; ++k) off += std::abs(page.at(x, y, k) - (c.grey ? grey : picture.at(px, py, k))) > 2;
      }
    EXPECT_GT(compared, 1000000);
    EXPECT_GT(dark, 2000) << "the strokes were compared too";
    EXPECT_EQ(off, 0) << "of " << compared;
    EXPECT_EQ(page.at(10, 10, 0), 255) << "outside the image the paper stays white";
  }
}

TEST_F(PrintRun, PrintingDialogsAndThePageLayoutAreShown) {
  printer("Kind=PostScript\nResolution=300\n");
  std::string script = painting();
  script += "menu File Page Setup\nanswer manual\nidle\nshot setup.png\nkey escape\nidle\n";
  script += "menu File Print\nanswer manual\nidle\nshot print.png\nkey escape\nidle\n";
  script += "menu File Print Options\nanswer manual\nidle\nshot options.png\nkey escape\nidle\n";
  script += "move 42 572\ndown\nwait 10\nshot layout.png\nup\nidle\n";
  // Save As .eps asks for the export's options; cancelled, the save dialog comes back.
  script += "answer manual\nmenu File Save As\ntype PICTURE.EPS\nkey return\nanswer manual\nidle\nshot eps.png\n";
  script += "answer cancel\nkey escape\nidle\n";
  script += "menu File Quit\nanswer Don't Save\nidle\n";
  const ProgramRun r = go(script);
  ASSERT_EQ(r.status, 0) << r.err << r.log;
  // The Mac-side options dialog: every label drawn inside its item.
  const std::vector<ShownItem> items = shown_items(r.log, "dialog 112");
  ASSERT_FALSE(items.empty()) << r.log;
  EXPECT_EQ(blank_labels(r.folder + "/options.png", items), "");
  std::vector<ShownItem> eps = shown_items(r.log, "dialog 79");
  ASSERT_FALSE(eps.empty()) << r.log;
  // Without a composite its kind is dimmed: the two radio buttons are drawn grey.
  EXPECT_EQ(blank_labels(r.folder + "/eps.png", eps), "radio 11 radio 12");
  std::erase_if(eps, [](const ShownItem& i) { return i.number == 11 || i.number == 12; });
  EXPECT_EQ(blank_labels(r.folder + "/eps.png", eps), "");
  EXPECT_FALSE(fs::exists(r.folder + "/PICTURE.EPS")) << "a cancelled export writes nothing";
  // The Windows dialogs: their texts are in the log and ink is on the screen where they stand.
  EXPECT_TRUE(has_text(r.log, "dialog: PRINTSETUP item 1057: &Landscape"));
  EXPECT_TRUE(has_text(r.log, "dialog: #1601 item 1063: Sepa&rations"));
  EXPECT_TRUE(has_text(r.log, "dialog: #1601 item 1088: Office (PostScript)"));
  EXPECT_GT(dark_pixels_in(r.folder + "/setup.png", ScreenBox{60, 100, 440, 270}), 500);
  EXPECT_GT(dark_pixels_in(r.folder + "/print.png", ScreenBox{290, 230, 470, 340}), 300) << "the print methods";
  // The page layout: the size lines and the paper with the image on it.
  EXPECT_GT(dark_pixels_in(r.folder + "/layout.png", ScreenBox{50, 350, 130, 400}), 100);
  EXPECT_GT(dark_pixels_in(r.folder + "/layout.png", ScreenBox{200, 380, 360, 540}), 2000);
}

}  // namespace

namespace {

// A printer error part-way: the user's abort (128) ends the job quietly,
// any other error says the picture was not printed; neither leaves a job.
TEST_F(PrintRun, PrinterErrorsEndTheJob) {
  struct Case {
    const char* error;
    bool message;
  } cases[] = {{"128", false}, {"-27", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    printer(std::string("Kind=PostScript\nResolution=75\nPaper=12x10\nFailAfterRows=40\nFailError=") + c.error +
            "\n");
    std::string script = painting() + save_tif();
    script += "menu File Print\nanswer \"Sepa&rations\"\nanswer OK\n";
    if (c.message) script += "answer OK\n";
    script += "idle\n";
    script += kQuit;
    fs::remove_all(spool());
    const ProgramRun r = go(script);
    ASSERT_EQ(r.status, 0) << r.err << r.log;
    EXPECT_EQ(has_text(r.log, "message: 89"), c.message) << r.log;
    EXPECT_TRUE(has_text(r.log, "print: error " + std::string(c.error) + " after 40 rows")) << r.log;
    EXPECT_FALSE(fs::exists(spool()) && !fs::is_empty(spool())) << "the job is dropped";
  }
}

}  // namespace
