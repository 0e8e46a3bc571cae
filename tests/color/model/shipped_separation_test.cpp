// The separation file the program ships: its setup (message 190) loads, and
// colours the inks can print come back through the cube nearly unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "color/model/separation_engine.h"
#include "color/model/separation_tables.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/headless_screen.h"

namespace {

class ShippedSeparation : public ProgramResourcesTest {
 protected:
  void SetUp() override {
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    separation_resource_file = open_program_file("SEPARATE.SEP");
    ASSERT_GT(separation_resource_file, 0);
    UseResFile(resources_);
    Str255 name;
    separation_setup_name(name);
    ASSERT_TRUE(load_separation_setup(name));
  }
  void TearDown() override {
    free_separation_tables();
    CloseResFile(separation_resource_file);
    separation_resource_file = 0;
  }
};

int channel_error(UInt32 a, UInt32 b) {
  int worst = 0;
  for (int s : {16, 8, 0}) worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return worst;
}

TEST_F(ShippedSeparation, PrintableColoursComeBackThroughTheCube) {
  EXPECT_EQ(current_separation_tables()->inks, 4);
  // Colours the inks print, from random ink combinations (black kept light,
  // as the cube's black generation uses it), round-tripped through the cube.
  std::mt19937 rng(12);
  double sum = 0;
  int worst = 0, n = 0, within4 = 0;
  for (int i = 0; i < 4000; ++i) {
    const UInt32 inks = (rng() & 0xFFFFFF00u) | (rng() % 64);
    UInt32 printed;
    inks_to_rgb(&inks, &printed, 1);
    UInt32 again = printed;
    preview_separated_color(&again);
    const int e = channel_error(printed, again);
    sum += e;
    worst = std::max(worst, e);
    within4 += e <= 4;
    ++n;
  }
  std::printf("round trip of printable colours: mean %.2f, worst %d, %.1f %% within 4 levels\n", sum / n, worst,
              100.0 * within4 / n);
  EXPECT_LT(sum / n, 1.5);
  EXPECT_GT(within4, n * 97 / 100);
  EXPECT_LE(worst, 12);
}

TEST_F(ShippedSeparation, PaperGreysAndBlackPrintAsThemselves) {
  UInt32 white = 0x00FFFFFFu, inks;
  rgb_to_inks(&white, &inks, 1);
  EXPECT_EQ(inks, 0u);  // paper: no ink
  preview_separated_color(&white);
  EXPECT_EQ(white, 0x00FFFFFFu);
  for (UInt32 v : {32u, 96u, 160u, 224u}) {
    UInt32 grey = v * 0x010101u;
    preview_separated_color(&grey);
    EXPECT_LE(channel_error(grey, v * 0x010101u), 6) << v;
  }
  UInt32 black = 0;
  rgb_to_inks(&black, &inks, 1);
  EXPECT_GT(inks & 0xFF, 128u);  // black carries the darkest colours
  // A saturated display blue prints as a duller colour of the same family.
  UInt32 blue = 0x000000FFu;
  preview_separated_color(&blue);
  EXPECT_GT(blue & 0xFF, (blue >> 16) & 0xFF);
  EXPECT_GT(blue & 0xFF, (blue >> 8) & 0xFF);
}

}  // namespace
