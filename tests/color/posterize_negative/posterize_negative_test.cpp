// Posterize's table and engine, and the negative: masks kept, the
// selection's mask limiting the change, twice a negative is the picture.
#include "color/posterize_negative.h"

#include <gtest/gtest.h>

#include <vector>

#include "color/effect_commands.h"
#include "picture/picture_globals.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "tests/support/document_fixture.h"

namespace {

// Tests the table builder by itself, then runs each command on a whole document and compares
// copies of its pixels taken before and after. Because all() keeps the mask in the top byte of
// each pixel, one comparison covers both colour and mask. The level count is a global that
// outlives a test, so it is set just before the run and put back to 8 afterwards.
class PosterizeNegative : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    posterize_levels = 8;
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
  }
};

struct TableCase {
  SInt16 levels;
  int in, out;
};

// A value falls in band levels * value / 256, rounded down, and the entry is band * 255 / (levels
// - 1), so the top band reaches 255. With 8 levels, 31 is in band 0 and gives 0, while 32 is in
// band 1 and gives 255 / 7 = 36.
TEST_F(PosterizeNegative, TheTableQuantisesEachChannel) {
  const TableCase cases[] = {{2, 0, 0},     {2, 127, 0},   {2, 128, 255},  {2, 255, 255}, {8, 31, 0},
                             {8, 32, 36},   {8, 63, 36},   {8, 224, 255},  {128, 3, 2},   {128, 255, 255},
                             {128, 100, 100}, {3, 85, 0},  {3, 86, 127}};
  UInt8 t[256];
  for (const TableCase& c : cases) {
    build_posterize_table(t, c.levels);
    EXPECT_EQ(t[c.in], c.out) << c.levels << " levels, " << c.in;
  }
  for (int i = 0; i < 256; ++i) {
    build_posterize_table(t, 128);
    EXPECT_EQ(t[i], ((128 * i) / 256 * 255) / 127);
  }
}

TEST_F(PosterizeNegative, PosterizeKeepsMasksAndUsesTheTable) {
  PictureRecord* p = open_doc(30, 130);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  posterize_levels = 2;
  run_posterize(1);
  const auto after = all(p);
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i] >> 24, before[i] >> 24);
    // With two levels the band changes at 128, so each colour byte must come out as either 0 or
    // 255.
    for (int s : {0, 8, 16}) EXPECT_EQ((after[i] >> s) & 0xFF, ((before[i] >> s) & 0xFF) >= 128 ? 255u : 0u);
  }
  EXPECT_TRUE(p->changed);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(PosterizeNegative, NegativeTwiceIsThePictureAndKeepsMasks) {
  PictureRecord* p = open_doc(125, 130);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  run_negative(0);
  const auto once = all(p);
  // Flipping the low 24 bits turns each colour byte v into 255 - v and leaves the mask: 0x40102030
  // becomes 0x40EFDFCF.
  for (size_t i = 0; i < once.size(); ++i) EXPECT_EQ(once[i], before[i] ^ 0x00FFFFFFu);
  run_negative(0);
  EXPECT_EQ(all(p), before);
}

TEST_F(PosterizeNegative, ARectangleSelectionLimitsTheNegative) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  // The order is top, left, bottom, right with the last two exclusive, so rows 5 to 19 and columns
  // 6 to 29 change.
  p->selection_rect = Rect{5, 6, 20, 30};
  mark_selection_active();
  run_negative(0);
  const auto after = all(p);
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 50; ++x) {
      const size_t i = size_t(y) * 50 + size_t(x);
      const bool inside = y >= 5 && y < 20 && x >= 6 && x < 30;
      EXPECT_EQ(after[i], inside ? before[i] ^ 0x00FFFFFFu : before[i]) << x << "," << y;
    }
}

}  // namespace
