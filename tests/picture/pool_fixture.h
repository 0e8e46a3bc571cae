// A small tile pool under a small heap budget, its swap file in the test's
// scratch folder, and helpers that paint and check recognisable pixels.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch.h"

// A pixel that names its place in a picture (and a seed), so any mix-up of
// tiles shows.
inline UInt32 test_pixel(SInt32 x, SInt32 y, UInt32 seed) {
  UInt32 v = UInt32(x) * 2654435761u ^ UInt32(y) * 40503u ^ seed * 97u;
  return v ^ (v >> 13);
}

class PoolTest : public ::testing::Test {
 protected:
  // Sets the budget so that the pool gets exactly `tiles` tiles.
  void make_pool(UInt32 tiles) {
    vx_files_clear_injected_errors();
    std::string dir = vx_scratch_dir();
    SInt16 vref = 0;
    SInt32 dir_id = 0;
    Str255 name;
    ASSERT_EQ(vx_path_to_location(dir + "/swap", &vref, &dir_id, name), noErr);
    set_swap_file_location(vref, dir_id);
    swap_dir = dir;
    // Each tile costs its block and the heap's per-handle overhead; the pool
    // keeps 200,000 bytes free and has a table of one handle and one stamp
    // per tile.
    uint64_t per_tile = kTileBlockBytes + 32;
    uint64_t extra = 1016 + (tiles + 8) * 12 + 32 + 200000 + 64;
    vx_heap_set_budget(vx_heap_used() + extra + tiles * per_tile);
    ASSERT_TRUE(init_tile_pool(false));
    ASSERT_EQ(tiles_allocated, tiles);
    vx_log_clear();
  }

  PictureRecord* open_picture(SInt16 height, SInt16 width) {
    PictureRecord* p = new_picture_record(height, width, nullptr);
    if (p) {
      ensure_open_pictures_list();
      list_insert_after(open_pictures.prev, &p->link);
      current_picture = p;
    }
    return p;
  }

  void close_picture(PictureRecord* p) {
    if (current_picture == p) current_picture = nullptr;
    list_unlink(&p->link);
    dispose_picture_record(p);
  }

  void paint(TileGrid* g, SInt32 width, SInt32 height, UInt32 seed) {
    std::vector<UInt32> row(width);
    for (SInt32 y = 0; y < height; ++y) {
      for (SInt32 x = 0; x < width; ++x) row[x] = test_pixel(x, y, seed);
      ASSERT_TRUE(tile_grid_write_row(g, y, 0, width, row.data()));
    }
  }

  // One pixel of a picture, and all of them row by row.
  static UInt32 px(PictureRecord* r, SInt32 x, SInt32 y) {
    UInt32 v = 0;
    tile_grid_read_row(&r->pixel_grid, y, x, 1, &v);
    return v;
  }
  static std::vector<UInt32> snapshot(PictureRecord* r) {
    std::vector<UInt32> all(size_t(r->width) * r->height);
    for (SInt32 y = 0; y < r->height; ++y) tile_grid_read_row(&r->pixel_grid, y, 0, r->width, &all[size_t(y) * r->width]);
    return all;
  }

  // An opaque floater over `at`, painted with the pattern of `seed`, put on
  // top of a floater list (a picture's or a group's).
  PictureRecord* add_floater(ListHead* list, Rect at, UInt32 seed) {
    PictureRecord* f = new_floater_record(SInt16(at.bottom - at.top), SInt16(at.right - at.left));
    f->selection_rect = at;
    f->floater_opacity = 0xFFFF;
    paint(&f->pixel_grid, f->width, f->height, seed);
    list_insert_after(list->prev, &f->link);
    return f;
  }
  PictureRecord* add_floater(PictureRecord* doc, Rect at, UInt32 seed) { return add_floater(&doc->floaters, at, seed); }

  // The first mismatching pixel as "x,y", or "" when every pixel matches.
  std::string check(TileGrid* g, SInt32 width, SInt32 height, UInt32 seed) {
    std::vector<UInt32> row(width);
    for (SInt32 y = 0; y < height; ++y) {
      tile_grid_read_row(g, y, 0, width, row.data());
      for (SInt32 x = 0; x < width; ++x)
        if (row[x] != test_pixel(x, y, seed)) return std::to_string(x) + "," + std::to_string(y);
    }
    return "";
  }

  void TearDown() override {
    clear_undo();
    while (open_pictures.next && !list_is_empty(&open_pictures)) close_picture(picture_of_link(open_pictures.next));
    current_picture = nullptr;
    vx_files_clear_injected_errors();
    vx_tile_pool_shutdown();
    vx_heap_set_budget(512ull << 20);
  }

  std::string swap_dir;
};

// A pool suite on a headless screen (640 x 480 unless asked) with the
// program's resource file open, for code that shows alerts or reads
// resources.
template <SInt16 kWidth = 640, SInt16 kHeight = 480>
class ProgramPoolTest : public PoolTest {
 protected:
  static void SetUpTestSuite() {
    start_headless_screen(kWidth, kHeight);
    res_file = open_program_file();
    ASSERT_GT(res_file, 0);
  }
  static void TearDownTestSuite() {
    if (res_file > 0) CloseResFile(res_file);
    res_file = 0;
  }
  static inline SInt16 res_file = 0;
};
