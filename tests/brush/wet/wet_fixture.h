// A picture with a wet layer on a small tile pool, cell helpers, and an
// optional grain of the test's own.
#pragma once
#include <vector>

#include "brush/dab_state.h"
#include "brush/paper_grain.h"
#include "brush/wet_paint.h"
#include "color/model/density_tables.h"
#include "picture/tile_grid.h"
#include "tests/picture/pool_fixture.h"

class WetTest : public PoolTest {
 protected:
  void SetUp() override {
    ensure_density_tables();
    dab_grain_h = dab_grain_v = 0;
  }
  void TearDown() override {
    if (grain_rows_.size()) {
      grain_data = nullptr;
      grain_row_table = nullptr;
      grain_width = grain_height = 0;
    }
    PoolTest::TearDown();
  }

  PictureRecord* wet_picture(SInt16 height, SInt16 width, UInt32 tiles = 24) {
    make_pool(tiles);
    PictureRecord* p = open_picture(height, width);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    EXPECT_TRUE(create_tile_grid(&p->wet_grid, p, width, height, kGridEntriesOnly));
    p->wet_layer_on = true;
    p->wet_layer_painted = true;
    p->wet_rect = Rect{0, 0, 0, 0};
    return p;
  }
  void set(PictureRecord* p, SInt32 x, SInt32 y, UInt32 v) {
    ASSERT_TRUE(wet_layer_write_row(&p->wet_grid, y, x, 1, &v));
  }
  UInt32 get(PictureRecord* p, SInt32 x, SInt32 y) {
    UInt32 v = 0xDEADBEEF;
    tile_grid_read_row(&p->wet_grid, y, x, 1, &v);
    return v;
  }
  std::vector<UInt32> layer(PictureRecord* p) {
    std::vector<UInt32> all(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->wet_grid, y, 0, p->width, &all[size_t(y) * p->width]);
    return all;
  }
  // Cells that differ between two layers, as x,y pairs.
  static std::vector<std::pair<int, int>> changes(const std::vector<UInt32>& a, const std::vector<UInt32>& b, int width) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) out.push_back({int(i % width), int(i / width)});
    return out;
  }
  static UInt32 grey(int v, UInt32 top = 0x80000000u) { return top | UInt32(v) << 16 | UInt32(v) << 8 | UInt32(v); }
  static UInt32 E(int d) { return density_exp_table[clamp_density_index(d)]; }
  static int D(int v) { return density_log_table[v]; }

  // A grain of the test's own: value(x, y) for each cell, rows extended past their end.
  template <class F>
  void use_grain(int width, int height, F value) {
    grain_row_length = std::max(300, width + 100);
    grain_block_.assign(size_t(grain_row_length) * height, 0);
    grain_rows_.resize(height);
    for (int y = 0; y < height; ++y) {
      for (int j = 0; j < grain_row_length; ++j) grain_block_[size_t(y) * grain_row_length + j] = uint8_t(value(j % width, y));
      grain_rows_[y] = &grain_block_[size_t(y) * grain_row_length];
    }
    grain_data = grain_block_.data();
    grain_row_table = grain_rows_.data();
    grain_width = SInt16(width);
    grain_height = SInt16(height);
  }

  std::vector<uint8_t> grain_block_;
  std::vector<uint8_t*> grain_rows_;
};
