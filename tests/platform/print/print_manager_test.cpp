// The Print Manager over the printers of the stand-in's WIN.INI: the print
// record, the job and page calls, picture comments spooled as PostScript,
// raster pages built from their bands, the dialogs answered by the host.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/print/printing.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/win/module.h"
#include "platform/win/winres.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/wm/definitions.h"
#include "platform/wm/windows.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

Png read_png(const std::string& path) {
  Png out;
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&im, path.c_str())) return out;
  im.format = PNG_FORMAT_RGB;
  out.width = int(im.width);
  out.height = int(im.height);
  out.rgb.resize(PNG_IMAGE_SIZE(im));
  if (!png_image_finish_read(&im, nullptr, out.rgb.data(), 0, nullptr)) out = Png{};
  return out;
}

class PrintManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    vx_events_reset();
    InitGraf(&qd);
    vx_wm_reset();
    vx_forget_dialogs();
    vx_definitions_reset();
    InitWindows();
    host_clear_answers();
    host_clear_unanswered();
    vx_log_clear();
    scratch_ = vx_scratch_dir();
    root_ = scratch_ + "/win";
    fs::remove_all(root_);
    fs::create_directories(root_ + "/WINDOWS");
    vx_win_set_root(root_);
    spool_ = root_ + "/spool";
    setenv("VELMORIX_SPOOL", spool_.c_str(), 1);
    vx_print_reset();
    record_ = reinterpret_cast<THPrint>(NewHandle(sizeof(TPrint)));
    ASSERT_NE(record_, nullptr);
  }
  void TearDown() override {
    DisposeHandle(reinterpret_cast<Handle>(record_));
    unsetenv("VELMORIX_SPOOL");
    vx_print_reset();
    host_clear_answers();
    vx_wm_reset();
    vx_forget_dialogs();
    vx_events_reset();
    vx_winres_reset();
    vx_drive_stop();
  }
  void printer(const std::string& settings) {
    std::ofstream(root_ + "/WINDOWS/WIN.INI") << "[windows]\ndevice=Test Printer,TEST,LPT1:\n\n[Test Printer]\n"
                                              << settings;
  }
  std::vector<std::string> spooled() const {
    std::vector<std::string> names;
    if (fs::exists(spool_))
      for (const auto& e : fs::directory_iterator(spool_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void comment_line(const std::string& text) {
    Handle h = NewHandle(Size(text.size()));
    std::memcpy(*h, text.data(), text.size());
    PicComment(192, SInt16(text.size()), h);
    DisposeHandle(h);
  }
  // A PostScript page holding `text` between the comments that open and close PostScript.
  void postscript_page(TPPrPort port, const std::string& text) {
    PrOpenPage(port, nullptr);
    PicComment(190, 0, nullptr);
    comment_line(text);
    PicComment(191, 0, nullptr);
    PrClosePage(port);
  }
  std::string scratch_, root_, spool_;
  THPrint record_ = nullptr;
};

TEST_F(PrintManagerTest, TheRecordDescribesThePrinterOfWinIni) {
  struct Case {
    const char* settings;
    UInt8 kind;
    SInt16 hres, vres;
    SInt16 page_right, page_bottom;  // printable area: paper less a quarter inch all round
  } cases[] = {
      {"Kind=PostScript\nResolution=300\n", kPrDevPostScript, 300, 300, 2400, 3150},
      {"Kind=Raster\nResolution=150x75\nPaper=A4\n", kPrDevRaster, 150, 75, 1167, 841},
      {"Kind=Raster\nResolution=100\nOrientation=Landscape\n", kPrDevRaster, 100, 100, 1050, 800},
      {"Resolution=0\n", kPrDevPostScript, 300, 300, 2400, 3150},  // a resolution of 0 keeps the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    printer(c.settings);
    PrOpen();
    PrintDefault(record_);
    EXPECT_EQ(PrError(), 0);
    const auto* bytes = reinterpret_cast<const UInt8*>(*record_);
    // The device kind is the high byte of the word at offset 24 (stored in machine order).
    SInt16 word24;
    std::memcpy(&word24, bytes + 24, 2);
    EXPECT_EQ(UInt8(UInt16(word24) >> 8), c.kind);
    EXPECT_EQ((**record_).prInfo.iHRes, c.hres);
    EXPECT_EQ((**record_).prInfo.iVRes, c.vres);
    EXPECT_EQ((**record_).prInfo.rPage.right, c.page_right);
    EXPECT_EQ((**record_).prInfo.rPage.bottom, c.page_bottom);
    EXPECT_EQ(bytes[68], bSpoolLoop);
    EXPECT_FALSE(PrValidate(record_)) << "a fresh record fits its printer";
    PrClose();
  }
  // Another printer in WIN.INI: the record is made to fit it.
  printer("Kind=Raster\nResolution=72\n");
  EXPECT_TRUE(PrValidate(record_));
  EXPECT_EQ((**record_).prInfo.iHRes, 72);
  EXPECT_FALSE(PrValidate(record_));
}

TEST_F(PrintManagerTest, PostScriptJobIsOneFileThatGhostscriptRenders) {
  printer("Kind=PostScript\nResolution=100\nPaper=2x3\nSpool=0\n");
  PrOpen();
  PrintDefault(record_);
  ASI_SETPRINTFILENAME("My (first) picture.rif");
  TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
  ASSERT_NE(port, nullptr);
  // Device dots, y down: a black box in the printable area's top-left quarter.
  postscript_page(port, "0 setgray newpath 0 0 moveto 75 0 rlineto 0 125 rlineto -75 0 rlineto closepath fill\r\n");
  postscript_page(port, "0.5 setgray newpath 0 0 moveto 150 0 rlineto 0 250 rlineto -150 0 rlineto closepath fill\r\n");
  // Text outside the comments does not reach the job.
  comment_line("this is not PostScript\r\n");
  PrCloseDoc(port);
  PrClose();
  ASSERT_EQ(PrError(), 0);
  EXPECT_EQ(spooled(), std::vector<std::string>{"MYFIRSTPICTURE-1.PS"});
  const std::string text = slurp(spool_ + "/MYFIRSTPICTURE-1.PS");
  EXPECT_EQ(text.find("not PostScript"), std::string::npos);
  size_t pages = 0;
  for (size_t at = 0; (at = text.find("showpage", at)) != std::string::npos; ++at) ++pages;
  EXPECT_EQ(pages, 2u);
  const std::string out = scratch_ + "/page%d.pgm";
  ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r100 -sOutputFile='" + out + "' '" +
                         spool_ + "/MYFIRSTPICTURE-1.PS' >/dev/null 2>&1")
                            .c_str()),
            0);
  // Page 1 at 100 dpi: 200 x 300 dots of paper, the box from (25, 25) to (100, 150).
  std::string pgm = slurp(scratch_ + "/page1.pgm");
  ASSERT_GT(pgm.size(), 200u * 300u);
  const uint8_t* pixels = reinterpret_cast<const uint8_t*>(pgm.data() + pgm.size() - 200 * 300);
  auto grey = [&](int x, int y) { return int(pixels[y * 200 + x]); };
  EXPECT_LT(grey(30, 30), 10);
  EXPECT_LT(grey(95, 145), 10);
  EXPECT_GT(grey(110, 30), 245);
  EXPECT_GT(grey(30, 160), 245);
  EXPECT_GT(grey(10, 10), 245) << "the quarter-inch margin stays blank";
}

TEST_F(PrintManagerTest, RasterPageIsBuiltFromItsBands) {
  struct Case {
    const char* settings;
    std::vector<SInt16> kinds;  // the walk's bands
  } cases[] = {
      {"Bands=Rows 40\n", {kBandGraphics, kBandGraphics, kBandGraphics, kBandEmpty}},
      {"Bands=Columns 60\nWholePageFirst=1\n", {kBandNoGraphics, kBandGraphics, kBandGraphics, kBandEmpty}},
      {"Bands=Rows 40\nNoGraphicsBand=2\n", {kBandGraphics, kBandNoGraphics, kBandGraphics, kBandEmpty}},
      {"Bands=Empty\n", {kBandEmpty}},
  };
  int job = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // 1.5 by 1.5 inches at 100 dpi: a printable area of 100 by 100 dots.
    printer(std::string("Kind=Raster\nResolution=100\nPaper=1.5x1.5\nSpool=0\n") + c.settings);
    PrOpen();
    PrintDefault(record_);
    ASI_SETPRINTFILENAME("bands");
    TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(ASI_PROPENPAGEBAND(port, true), 0);
    std::vector<SInt16> kinds;
    // Each band paints the whole page red through CopyBits; only the part inside the band lands.
    std::vector<UInt32> red(100 * 100, 0x00FF0000u);
    PixMap src{};
    src.baseAddr = reinterpret_cast<Ptr>(red.data());
    src.rowBytes = 400 | kPixMapFlag;
    src.bounds = Rect{0, 0, 100, 100};
    src.pixelType = kPixTypeDirect;
    src.pixelSize = 32;
    src.cmpCount = 3;
    src.cmpSize = 8;
    for (int i = 0; i < 10; ++i) {
      Rect band;
      SInt16 kind = ASI_BANDINFO(port, &band);
      kinds.push_back(kind);
      if (kind == kBandEmpty) break;
      Rect r{0, 0, 100, 100};
      CopyBits(reinterpret_cast<const BitMap*>(&src), &port->gPort.portBits, &r, &r, ditherCopy, nullptr);
      ASI_PROPENPAGEBAND(port, false);
    }
    PrClosePage(port);
    PrCloseDoc(port);
    PrClose();
    EXPECT_EQ(kinds, c.kinds);
    ++job;
    const std::string file = spool_ + "/BANDS-" + std::to_string(job) + "-1.PNG";
    const Png page = read_png(file);
    ASSERT_EQ(page.width, 100) << file;
    ASSERT_EQ(page.height, 100);
    // Rows 40 to 79 took no graphics in the third case; an empty walk prints nothing.
    const bool third = c.kinds.size() == 4 && c.kinds[1] == kBandNoGraphics && c.kinds[0] == kBandGraphics;
    const bool empty = c.kinds.size() == 1;
    EXPECT_EQ(page.at(50, 10), empty ? 0xFFFFFFu : 0xFF0000u);
    EXPECT_EQ(page.at(50, 60), empty || third ? 0xFFFFFFu : 0xFF0000u);
    EXPECT_EQ(page.at(99, 99), empty ? 0xFFFFFFu : 0xFF0000u);
  }
}

TEST_F(PrintManagerTest, SpooledJobWaitsForPrPicFileAndAFailedOneLeavesNothing) {
  printer("Kind=PostScript\nResolution=100\nPaper=2x2\n");
  PrOpen();
  PrintDefault(record_);
  ASI_SETPRINTFILENAME("spool");
  TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
  postscript_page(port, "%page\r\n");
  PrCloseDoc(port);
  EXPECT_EQ(spooled(), std::vector<std::string>{"SPOOL-1.PS.part"});
  TPrStatus status;
  PrPicFile(record_, nullptr, nullptr, nullptr, &status);
  EXPECT_EQ(spooled(), std::vector<std::string>{"SPOOL-1.PS"});
  EXPECT_EQ(status.iTotPages, 1);
  PrClose();
  // A job that never gets to PrPicFile (cancelled) is dropped at PrClose.
  PrOpen();
  port = PrOpenDoc(record_, nullptr, nullptr);
  postscript_page(port, "%page\r\n");
  PrCloseDoc(port);
  PrClose();
  EXPECT_EQ(spooled(), std::vector<std::string>{"SPOOL-1.PS"});
}

TEST_F(PrintManagerTest, InjectedErrorArrivesAfterTheRowsAndDropsTheJob) {
  for (const char* error : {"128", "-27"}) {
    SCOPED_TRACE(error);
    printer(std::string("Kind=PostScript\nResolution=100\nPaper=2x2\nSpool=0\nFailAfterRows=3\nFailError=") + error +
            "\n");
    PrOpen();
    PrintDefault(record_);
    TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
    PrOpenPage(port, nullptr);
    PicComment(190, 0, nullptr);
    int rows = 0;
    for (; rows < 10 && PrError() == 0; ++rows) comment_line("00FF00FF\r\n");
    PicComment(191, 0, nullptr);
    PrClosePage(port);
    EXPECT_EQ(rows, 4) << "the fourth row finds the error";
    EXPECT_EQ(PrError(), std::atoi(error));
    PrCloseDoc(port);
    PrClose();
    EXPECT_TRUE(spooled().empty());
  }
}

TEST_F(PrintManagerTest, PrGeneralAnswersTheOrientation) {
  for (const char* orientation : {"Portrait", "Landscape"}) {
    printer(std::string("Orientation=") + orientation + "\n");
    PrintDefault(record_);
    TGetRotnBlk rotn;
    rotn.iOpCode = getRotnOp;
    rotn.hPrint = record_;
    PrGeneral(reinterpret_cast<Ptr>(&rotn));
    EXPECT_EQ(rotn.iError, 0);
    EXPECT_EQ(rotn.fLandscape, std::strcmp(orientation, "Landscape") == 0);
  }
  TGnlData unknown;
  unknown.iOpCode = 99;
  PrGeneral(reinterpret_cast<Ptr>(&unknown));
  EXPECT_EQ(unknown.iError, kPrGeneralOpNotImpl);
}

TEST_F(PrintManagerTest, PageSetupTurnsThePageAndTheJobDialogTakesItsAnswers) {
  printer("Resolution=100\nPaper=2x3\n");
  PrintDefault(record_);
  HostAnswer a;
  std::string why;
  ASSERT_TRUE(host_parse_answer("\"&Landscape\"", &a, &why)) << why;
  host_queue_answer(a);
  ASSERT_TRUE(host_parse_answer("OK", &a, &why));
  host_queue_answer(a);
  EXPECT_TRUE(PrStlDialog(record_));
  EXPECT_EQ((**record_).prInfo.rPage.right, 250) << "the long side runs across";
  EXPECT_EQ((**record_).prInfo.rPage.bottom, 150);
  ASSERT_TRUE(host_parse_answer("cancel", &a, &why));
  host_queue_answer(a);
  EXPECT_FALSE(PrStlDialog(record_));
  // The kit's own print dialog when no hook asks for the program's template.
  ASSERT_TRUE(host_parse_answer("OK", &a, &why));
  host_queue_answer(a);
  EXPECT_TRUE(PrJobDialog(record_));
  std::string log;
  for (const std::string& l : vx_log_lines()) log += l + "\n";
  EXPECT_NE(log.find("dialog: PRINT: Print"), std::string::npos) << log;
}

}  // namespace
