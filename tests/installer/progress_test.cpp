// The progress window's pixels: the bar, its rounding and colours, the
// percentage exclusive-or'ed in green; the palette of the splash.
#include <gtest/gtest.h>

#include "installer/install_app.h"
#include "installer/install_dialogs.h"
#include "installer/install_progress.h"
#include "tests/installer/installer_fixture.h"

namespace {

class ProgressTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    ASSERT_TRUE(init_installer(vx_main_instance()));
    ASSERT_TRUE(register_install_class(vx_main_instance()));
    ASSERT_TRUE(create_install_window(vx_main_instance()));
    ShowWindow(installer().window, SW_SHOW);
  }
  void TearDown() override {
    GlobalUnlock(installer().buffer_handle);
    GlobalFree(installer().buffer_handle);
    InstallerTest::TearDown();
  }
  void show(DWORD copied, DWORD total) {
    installer().progress.total = total;
    installer().progress.copied = copied;
    InvalidateRect(installer().window, nullptr, TRUE);
    UpdateWindow(installer().window);
    POINT o{0, 0};
    ClientToScreen(installer().window, &o);
    origin_ = o;
  }
  // A pixel of the bar row just below its middle's text, in client coordinates.
  uint32_t at(int x, int y) { return vx_drive_pixel(origin_.x + x, origin_.y + y); }
  POINT origin_{};
};

constexpr uint32_t kPurple = 0x7F007F, kWhite = 0xFFFFFF, kBlack = 0;

TEST_F(ProgressTest, BarIsEmptyAtZeroAndFullAtTheTotal) {
  const RECT& bar = installer().progress.bar;
  show(0, 1000);
  for (int x = bar.left + 1; x < bar.right - 1; x++) EXPECT_NE(at(x, bar.top + 2), kPurple) << x;
  EXPECT_EQ(at(bar.left + 1, bar.top + 2), kWhite);
  EXPECT_EQ(at(bar.left, bar.top + 5), kBlack);  // the frame
  show(1000, 1000);
  for (int x = bar.left + 1; x < bar.right - 1; x++) EXPECT_NE(at(x, bar.top + 2), kWhite) << x;
  EXPECT_EQ(at(bar.right - 2, bar.top + 2), kPurple);
  EXPECT_EQ(at(bar.right - 1, bar.top + 5), kBlack);
  // More than the total (a file that grew) stays a full bar.
  show(5000, 1000);
  EXPECT_EQ(at(bar.right - 2, bar.top + 2), kPurple);
  EXPECT_EQ(install_progress_fraction(installer().progress), 1.0f);
}

// Width 320 x fraction, rounded half up: the boundary of the two colours.
TEST_F(ProgressTest, FilledWidthIsRoundedHalfUp) {
  EXPECT_EQ(install_round_half_up(2.5f), 3);
  EXPECT_EQ(install_round_half_up(2.49f), 2);
  EXPECT_EQ(install_round_half_up(0.0f), 0);
  const RECT& bar = installer().progress.bar;
  struct Case {
    DWORD copied, total;
    int width;
  } cases[] = {{1, 64, 5}, {3, 128, 8}, {1, 2, 160}, {1, 3, 107}};  // 5.0, 7.5, 160, 106.67
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    show(c.copied, c.total);
    EXPECT_EQ(at(bar.left + c.width, bar.top + 2), kPurple);
    EXPECT_EQ(at(bar.left + c.width + 1, bar.top + 2), kWhite);
  }
}

// "50%" in green, exclusive-or'ed: green over white shows magenta, over the
// bar's purple a light green; centred in the window.
TEST_F(ProgressTest, PercentageReadsOverBothColours) {
  const RECT& bar = installer().progress.bar;
  show(1, 2);
  int magenta = 0, light = 0, left = 400, right = 0;
  for (int y = bar.top + 1; y < bar.bottom - 1; y++)
    for (int x = bar.left + 1; x < bar.right - 1; x++) {
      uint32_t p = at(x, y);
      uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r == 255 && b == 255 && g < 155) magenta++;  // white with green taken out
      if (r == 127 && b == 127 && g > 100) light++;    // purple with green put in
      if (p != kWhite && p != kPurple) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  EXPECT_GT(magenta, 5);
  EXPECT_GT(light, 5);
  EXPECT_LE(std::abs((left + right) / 2 - 200), 3);
}

TEST_F(ProgressTest, TextsRedrawWhenTheyChange) {
  set_install_progress_status("Copying and expanding program files.", "VELMORIX.EXE");
  std::string shot = root_ + "/progress.png";
  ASSERT_TRUE(vx_drive_screenshot(shot));
  show(0, 10);
  int dark = 0;
  for (int x = 40; x < 300; x++)
    for (int y = 15; y < 30; y++) dark += (at(x, y) & 0xFF) < 0x40;
  EXPECT_GT(dark, 20);  // the status line is written
}

TEST_F(ProgressTest, PaletteIsTheThreeThreeTwoCube) {
  HPALETTE pal = create_install_palette();
  ASSERT_NE(pal, nullptr);
  PALETTEENTRY e[256];
  ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
  for (int i : {0, 1, 7, 8, 63, 64, 200, 255}) {
    EXPECT_EQ(e[i].peRed, (i % 8) * 32);
    EXPECT_EQ(e[i].peGreen, ((i / 8) % 8) * 32);
    EXPECT_EQ(e[i].peBlue, (i / 64) * 64);
    EXPECT_EQ(e[i].peFlags, PC_NOCOLLAPSE);
  }
  DeleteObject(pal);
}

}  // namespace

namespace {

// The splash: a missing file is message 171, a header that does not match
// the file's bytes (or a short file) message 181; a good one is drawn.
TEST_F(ProgressTest, SplashHeaderIsCheckedAgainstTheFile) {
  std::string good = slurp(std::string(VX_SOURCE_DIR) + "/installer/media/VX.BMP");
  ASSERT_GT(good.size(), 1000u);
  HDC dc = GetDC(installer().window);
  EXPECT_FALSE(draw_install_splash(dc, POINT{0, 0}, "A:\\VX.BMP"));
  std::string lying = good;
  lying[22] = char(0x7F);  // height far beyond the bits there are
  spit(disk_ + "/VX.BMP", lying);
  EXPECT_FALSE(draw_install_splash(dc, POINT{0, 0}, "A:\\VX.BMP"));
  spit(disk_ + "/VX.BMP", good.substr(0, good.size() / 2));
  EXPECT_FALSE(draw_install_splash(dc, POINT{0, 0}, "A:\\VX.BMP"));
  EXPECT_EQ(shown_ids(), (std::vector<UINT>{171, 181, 181}));
  EXPECT_EQ(install_messages_shown()[1].text, "The file VX.BMP is bad!");
  spit(disk_ + "/VX.BMP", good);
  EXPECT_TRUE(draw_install_splash(dc, POINT{0, 0}, "A:\\VX.BMP"));
  ReleaseDC(installer().window, dc);
  EXPECT_EQ(shown_ids().size(), 3u);
}

}  // namespace
