// The "S" key in a document: set colours take their second colours, the
// mask bytes stay, other pixels are untouched, and Undo puts every pixel back.
#include <gtest/gtest.h>

#include <vector>

#include "color/color_sets.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "shell/framework/text_tokenizer.h"
#include "tests/support/document_fixture.h"

namespace {

// Fills a 20 by 30 document with known pixels, sends an 'S' key-down through handle_document_key
// and compares whole-picture reads taken before, after and once undone. The colour set and the
// undo level are global. The set is therefore built before the key is sent, and TearDown frees
// both ahead of the base teardown.
class ColorSetKey : public DocumentTest {
 protected:
  void TearDown() override {
    clear_undo();
    free_color_set();
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, p->width, &out[size_t(y) * p->width]);
    return out;
  }
};

TEST_F(ColorSetKey, SMapsSetColoursAndUndoRestoresThem) {
  init_token_classes();
  ASSERT_TRUE(build_color_set({"R:200,G:30,B:30 AR:30,AG:30,AB:200 Red to blue", "R:30,G:200,B:30 Green"}));
  PictureRecord* p = open_doc(20, 30);
  ASSERT_NE(p, nullptr);
  std::vector<UInt32> row(30);
  for (SInt32 y = 0; y < 20; ++y) {
    // Columns 0-9 hold 200,30,30 with the column number as mask byte. Columns 10-19 hold the
    // second entry's green, which has no AR part and so maps to itself; the rest are test pixels
    // with a zero mask.
    for (SInt32 x = 0; x < 30; ++x)
      row[size_t(x)] = x < 10 ? (UInt32(x) << 24) | 0xC81E1Eu : x < 20 ? 0x001EC81Eu : test_pixel(x, y, 1) & 0x00FFFFFFu;
    tile_grid_write_row(&p->pixel_grid, y, 0, 30, row.data());
  }
  const auto before = all(p);
  p->changed = false;
  EventRecord key{};
  key.what = keyDown;
  key.message = 'S';
  handle_document_key(&key);
  const auto after = all(p);
  for (SInt32 y = 0; y < 20; ++y)
    for (SInt32 x = 0; x < 30; ++x) {
      const UInt32 was = before[size_t(y * 30 + x)], now = after[size_t(y * 30 + x)];
      if (x < 10) EXPECT_EQ(now, (was & 0xFF000000u) | 0x1E1EC8u) << x << "," << y;
      else EXPECT_EQ(now, was) << x << "," << y;
    }
  EXPECT_TRUE(p->changed);
  ASSERT_TRUE(undo_available);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

}  // namespace
