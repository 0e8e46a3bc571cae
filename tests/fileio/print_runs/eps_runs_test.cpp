// Save As .eps from the running program: the main file's binary header,
// PostScript and TIFF preview as outside readers see them (Ghostscript,
// epstool, libtiff's tiffinfo), the four plate files, and an export that
// fails half-way leaving the files that were there before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/mactypes.h"
#include "tests/support/program_run.h"
#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

// The program is driven by a script that paints two strokes and saves them as .eps, and the files
// it leaves are then taken apart. The header is read number by number to cut out the preview,
// while the PostScript and plates are rendered by outside tools and judged by size and dark
// pixels. A second test lets the disk fill during the export and compares the folder with what was
// there before.
bool run(const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0; }

// Error output is merged in, since tools complain there and the caller searches for it. The exit
// status is dropped, and a command that cannot be started gives an empty string.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Reads the lowest byte first: C5 D0 D3 C6 gives 0xC6D3D0C5. The casts to UInt8 keep bytes above
// 0x7F from being sign-extended into the higher ones. Nothing checks the length, so the caller
// must know that four bytes follow.
UInt32 le32(const std::string& b, size_t at) {
  return UInt32(UInt8(b[at])) | UInt32(UInt8(b[at + 1])) << 8 | UInt32(UInt8(b[at + 2])) << 16 |
         UInt32(UInt8(b[at + 3])) << 24;
}

std::string painting() {
  std::string s = kNewChalkPicture;
  s += drag_script(150, 200, 450, 260, 8);
  s += drag_script(200, 400, 380, 150, 8);
  return s;
}

// Dark pixels of a grey PGM that Ghostscript rendered.
long dark_pixels(const std::string& pgm, int* width, int* height) {
  std::string b = read_file(pgm);
  // Ghostscript names itself in a comment line after the magic.
  if (b.size() > 3 && b[3] == '#') b.erase(3, b.find('\n', 3) - 3 + 1);
  int w = 0, h = 0, max = 0;
  size_t at = 0;
  // %zn stores how many characters were read and does not count as a field, so 3 means a full
  // header. It stops at the single white space after the maximum, and the pixels begin one byte
  // later. On -1 the width and height stay as the caller set them.
  if (std::sscanf(b.c_str(), "P5 %d %d %d%zn", &w, &h, &max, &at) < 3) return -1;
  *width = w;
  *height = h;
  long dark = 0;
  for (size_t i = at + 1; i < b.size(); ++i) dark += UInt8(b[i]) < 100;
  return dark;
}

class EpsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = vx_scratch_dir();
    folder_ = copy_program_folder(scratch_);
  }
  std::string scratch_, folder_;
};

TEST_F(EpsRun, MainFilePreviewAndPlatesReadBackOutside) {
  struct Case {
    // The answers given to the export's options, and whether the main file should then hold a
    // printable image of its own. The second case accepts the options as they come up.
    const char* options;
    bool composite;
  } cases[] = {
      {"answer \"Hexadecimal Image Data\"\nanswer \"Composite Image in the Main File\"\nanswer OK\n", true},
      {"answer OK\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Files from the previous case would otherwise pass for the output of an export that wrote
    // nothing.
    for (const char* f : {"PICTURE.EPS", "PICTURE.C", "PICTURE.M", "PICTURE.Y", "PICTURE.K"}) fs::remove(folder_ + "/" + f);
    const std::string script = painting() + "answer manual\nmenu File Save As\ntype PICTURE.EPS\nkey return\n" +
                               c.options + "idle\nmenu File Quit\nanswer Don't Save\nidle\n";
    const ProgramRun r = run_program(folder_, script, {}, 240);
    ASSERT_EQ(r.status, 0) << r.err << r.log;
    const std::string main = folder_ + "/PICTURE.EPS";
    const std::string bytes = read_file(main);
    // The header takes 30 bytes, and the reads below rely on them being there.
    ASSERT_GT(bytes.size(), 30u) << r.log;
    EXPECT_EQ(le32(bytes, 0), 0xC6D3D0C5u);
    EXPECT_EQ(le32(bytes, 4), 30u);
    // The PostScript starts at 30 and the TIFF follows it without a gap up to the end of the file:
    // with 1,000 bytes of PostScript the TIFF would be at 1,030.
    const UInt32 ps_length = le32(bytes, 8), tiff_at = le32(bytes, 20), tiff_length = le32(bytes, 24);
    EXPECT_EQ(tiff_at, 30 + ps_length);
    EXPECT_EQ(tiff_at + tiff_length, bytes.size());
    EXPECT_EQ(le32(bytes, 12) | le32(bytes, 16), 0u) << "no metafile";
    EXPECT_EQ(bytes.substr(30, 23), "%!PS-Adobe-3.0 EPSF-3.0");
    // 640 / 75 * 72 is 614.4 points and 480 / 75 * 72 is 460.8, rounded to 614 and 461.
    EXPECT_NE(bytes.find("%%BoundingBox: 0 0 614 461"), std::string::npos) << "640 by 480 pixels at 75 per inch";
    EXPECT_NE(bytes.find("%%CyanPlate: PICTURE.C"), std::string::npos);
    EXPECT_EQ(bytes.find("colorimage") != std::string::npos, c.composite);
    for (const char* leftover : {"~VXEPS0.TMP", "~VXEPS4.TMP"}) EXPECT_FALSE(fs::exists(folder_ + "/" + leftover));
    // The preview: libtiff reads what the header points at.
    std::ofstream(scratch_ + "/preview.tif", std::ios::binary) << bytes.substr(tiff_at, tiff_length);
    const std::string info = output_of("tiffinfo '" + scratch_ + "/preview.tif'");
    EXPECT_NE(info.find("Image Width: 415 Image Length: 312"), std::string::npos) << info;
    EXPECT_NE(info.find("RGB color"), std::string::npos) << info;
    // Leaving out the first letter finds both "Error" and "error".
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    // epstool is optional and its checks are skipped where it is not installed; tiffinfo and
    // Ghostscript are required.
    if (run("command -v epstool")) {
      const std::string dump = output_of("epstool --dump '" + main + "'");
      EXPECT_NE(dump.find("doseps: ps=30 " + std::to_string(ps_length)), std::string::npos) << dump;
      EXPECT_NE(dump.find("boundingbox 0 0 614 461"), std::string::npos) << dump;
    }
    // Ghostscript renders the main file and each plate at the bounding box's size.
    const std::string files[] = {"PICTURE.EPS", "PICTURE.C", "PICTURE.M", "PICTURE.Y", "PICTURE.K"};
    for (const std::string& f : files) {
      SCOPED_TRACE(f);
      const std::string out = scratch_ + "/" + f + ".pgm";
      // At 72 dots per inch a point is one pixel, so the rendered size equals the bounding box.
      ASSERT_TRUE(run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pgmraw -r72 -sOutputFile='" + out + "' '" +
                      folder_ + "/" + f + "'"));
      int w = 0, h = 0;
      const long dark = dark_pixels(out, &w, &h);
      EXPECT_EQ(w, 614);
      EXPECT_EQ(h, 461);
      // Ink is demanded only of the black plate and of a main file with a composite.
      if (f == "PICTURE.K" || (f == "PICTURE.EPS" && c.composite)) EXPECT_GT(dark, 200) << "the strokes print";
      EXPECT_LT(dark, 614L * 461 / 4) << "the paper stays white";
    }
  }
}

TEST_F(EpsRun, FailedExportKeepsTheFilesThatWereThere) {
  // Two of the five names exist beforehand and three do not, so the test covers both keeping old
  // files and leaving no new ones.
  std::ofstream(folder_ + "/PICTURE.C") << "the old cyan plate";
  std::ofstream(folder_ + "/PICTURE.EPS") << "the old picture";
  const std::string script = painting() + "answer manual\nmenu File Save As\ntype PICTURE.EPS\nkey return\n" +
                             "answer OK\nanswer OK\nanswer cancel\nidle\nmenu File Quit\nanswer Don't Save\nanswer OK\nidle\n";
  // The disk fills once a few hundred kilobytes of the export are written.
  const ProgramRun r = run_program(folder_, script, {"VELMORIX_DISK_FULL_AFTER=300000"}, 240);
  // The failed export must not take the program down: it reports the error and still quits
  // normally.
  ASSERT_EQ(r.status, 0) << r.err << r.log;
  EXPECT_TRUE(has_text(r.log, "message: 20")) << r.log;
  EXPECT_EQ(read_file(folder_ + "/PICTURE.C"), "the old cyan plate");
  EXPECT_EQ(read_file(folder_ + "/PICTURE.EPS"), "the old picture");
  for (const char* f : {"PICTURE.M", "PICTURE.Y", "PICTURE.K", "~VXEPS0.TMP", "~VXEPS1.TMP", "~VXEPS4.TMP"})
    EXPECT_FALSE(fs::exists(folder_ + "/" + f)) << f;
}

}  // namespace
