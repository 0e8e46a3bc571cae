#include <gtest/gtest.h>

#include "picture/pixel_sampling.h"
#include "picture/tile_grid.h"
#include "selection/model/outline.h"
#include "tests/picture/pool_fixture.h"

namespace {

class Undo : public PoolTest {
 protected:
  // Paints a rectangle the way a brush does: each tile touched for undo first.
  void stroke(PictureRecord* p, Rect r, UInt32 seed) {
    for (SInt32 tr = r.top / kTileSide; tr <= (r.bottom - 1) / kTileSide; ++tr)
      for (SInt32 tc = r.left / kTileSide; tc <= (r.right - 1) / kTileSide; ++tc)
        ASSERT_TRUE(touch_tile_for_undo(p, tc, tr));
    std::vector<UInt32> row(r.right - r.left);
    for (SInt32 y = r.top; y < r.bottom; ++y) {
      for (SInt32 x = r.left; x < r.right; ++x) row[x - r.left] = test_pixel(x, y, seed) & 0x00FFFFFF;
      ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, r.left, r.right - r.left, row.data()));
    }
  }
  // Colour bits of the seed's pattern inside r and of `outside` elsewhere.
  std::string check_colours(PictureRecord* p, Rect r, UInt32 inside, UInt32 outside) {
    std::vector<UInt32> row(p->width);
    for (SInt32 y = 0; y < p->height; ++y) {
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row.data());
      for (SInt32 x = 0; x < p->width; ++x) {
        bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
        UInt32 want = test_pixel(x, y, in ? inside : outside) & 0x00FFFFFF;
        if ((row[x] & 0x00FFFFFF) != want) return std::to_string(x) + "," + std::to_string(y);
      }
    }
    return "";
  }
  void paint_colours(PictureRecord* p, UInt32 seed) {
    std::vector<UInt32> row(p->width);
    for (SInt32 y = 0; y < p->height; ++y) {
      for (SInt32 x = 0; x < p->width; ++x) row[x] = test_pixel(x, y, seed) & 0x00FFFFFF;
      ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row.data()));
    }
  }
};

TEST_F(Undo, SavedRectangleRoundTripsBitExact) {
  make_pool(14);
  PictureRecord* p = open_picture(300, 400);
  ASSERT_NE(p, nullptr);
  paint_colours(p, 1);
  Rect r{50, 100, 250, 330};
  ASSERT_TRUE(save_rect_for_undo(p, &r));
  stroke(p, r, 2);
  std::vector<UInt32> before(400);
  ASSERT_TRUE(read_row_before_change(p, 120, 0, 400, before.data()));
  for (SInt32 x = 0; x < 400; ++x) ASSERT_EQ(before[x] & 0xFFFFFF, test_pixel(x, 120, 1) & 0xFFFFFF) << x;
  undo_swap();
  EXPECT_TRUE(undo_is_redo);
  EXPECT_EQ(check_colours(p, r, 1, 1), "");
  undo_swap();  // redo
  EXPECT_FALSE(undo_is_redo);
  EXPECT_EQ(check_colours(p, r, 2, 1), "");
  undo_swap();
  EXPECT_EQ(check_colours(p, r, 1, 1), "");
  EXPECT_TRUE(p->changed);
}

TEST_F(Undo, CopyOnWriteNeverCopiesUntouchedTiles) {
  make_pool(10);
  PictureRecord* p = open_picture(600, 720);  // 6 x 5 = 30 tiles, three pools
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(swap_file_open);
  paint_colours(p, 3);
  ASSERT_TRUE(begin_undo(p, false));
  Rect r{130, 250, 220, 400};  // tiles (2..3, 1)
  stroke(p, r, 4);
  int saved = 0;
  for (SInt32 i = 0; i < grid_tile_count(&p->undo_grid); ++i) saved += !entry_is_blank(&p->undo_grid.entries[i]);
  EXPECT_EQ(saved, 2);
  // Push every tile of the stroke out, then undo: untouched tiles are not
  // loaded by the exchange.
  for (SInt32 c = 0; c < 6; ++c) ASSERT_NE(load_tile(&p->pixel_grid, c, 4), nullptr);
  for (SInt32 c = 0; c < 4; ++c) ASSERT_NE(load_tile(&p->pixel_grid, c, 3), nullptr);
  ASSERT_EQ(grid_entry(&p->pixel_grid, 0, 0)->tile, nullptr);
  undo_swap();
  EXPECT_EQ(grid_entry(&p->pixel_grid, 0, 0)->tile, nullptr);
  EXPECT_EQ(grid_entry(&p->pixel_grid, 5, 2)->tile, nullptr);
  EXPECT_EQ(check_colours(p, r, 3, 3), "");
  undo_swap();
  EXPECT_EQ(check_colours(p, r, 4, 3), "");
  EXPECT_FALSE(swap_io_error);
}

TEST_F(Undo, MaskOnlyAndColourOnlyExchanges) {
  make_pool(12);
  PictureRecord* p = open_picture(120, 120);
  ASSERT_NE(p, nullptr);
  Rect all{0, 0, 120, 120};
  ASSERT_TRUE(fill_image_rect(p, &all, 0x80102030, true, false));
  // Mask undo: the mask comes back, colours painted later stay.
  ASSERT_TRUE(save_rect_for_undo_with_mode(p, &all, true));
  ASSERT_TRUE(fill_image_rect(p, &all, 0x00AABBCC, true, false));
  undo_swap();
  EXPECT_EQ(get_canvas_pixel(p, 60, 60), 0x80AABBCCu);
  undo_swap();
  EXPECT_EQ(get_canvas_pixel(p, 60, 60), 0x00AABBCCu);
  // Colour undo: the colours come back, the mask stays.
  ASSERT_TRUE(save_rect_for_undo(p, &all));
  ASSERT_TRUE(fill_image_rect(p, &all, 0xFF445566, true, false));
  undo_swap();
  EXPECT_EQ(get_canvas_pixel(p, 5, 100), 0xFFAABBCCu);
}

TEST_F(Undo, DisabledRecordLeavesThePreviousLevel) {
  make_pool(12);
  PictureRecord* a = open_picture(120, 120);
  PictureRecord* b = open_picture(120, 120);
  ASSERT_TRUE(a && b);
  Rect r{0, 0, 10, 10};
  ASSERT_TRUE(save_rect_for_undo(a, &r));
  b->undo_disabled = true;
  EXPECT_FALSE(begin_undo(b, false));
  EXPECT_TRUE(undo_available);
  EXPECT_EQ(undo_target, a);
}

TEST_F(Undo, OnlyTheTargetIsSavedIntoTheLevelsOwnGrid) {
  make_pool(14);
  PictureRecord* a = open_picture(240, 240);
  PictureRecord* b = open_picture(240, 240);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(begin_undo(a, false));
  current_picture = b;  // another window in front: its writes are not a's undo
  ASSERT_TRUE(touch_tile_for_undo(b, 1, 1));
  EXPECT_TRUE(entry_is_blank(grid_entry(&a->undo_grid, 1, 1)));
  EXPECT_TRUE(entry_is_blank(grid_entry(&b->undo_grid, 1, 1)));
  ASSERT_TRUE(touch_tile_for_undo(a, 1, 1));
  EXPECT_FALSE(entry_is_blank(grid_entry(&a->undo_grid, 1, 1)));
}

TEST_F(Undo, FloaterReplacementComesBackWithSizeAndBounds) {
  make_pool(16);
  PictureRecord* p = open_picture(300, 300);
  ASSERT_NE(p, nullptr);
  PictureRecord* f = new_floater_record(100, 150);
  ASSERT_NE(f, nullptr);
  list_insert_after(p->floaters.prev, &f->link);
  f->selection_rect = Rect{20, 30, 120, 180};
  p->current_floater = f;
  p->selection_rect = f->selection_rect;
  paint(&f->pixel_grid, 150, 100, 21);
  ASSERT_TRUE(save_floater_for_undo(p));
  // A transform replaces the floater's pixels with a raster of another size.
  free_tile_grid(&f->pixel_grid);
  ASSERT_TRUE(create_tile_grid(&f->pixel_grid, f, 130, 250, kGridWithTiles));
  f->width = 130;
  f->height = 250;
  f->selection_rect = Rect{20, 30, 270, 160};
  p->selection_rect = f->selection_rect;
  paint(&f->pixel_grid, 130, 250, 22);
  undo_swap();
  EXPECT_EQ(f->width, 150);
  EXPECT_EQ(f->height, 100);
  EXPECT_EQ(f->selection_rect, (Rect{20, 30, 120, 180}));
  EXPECT_EQ(p->selection_rect, f->selection_rect);
  EXPECT_EQ(f->pixel_grid.owner, f);
  EXPECT_EQ(p->undo_grid.owner, p);
  EXPECT_EQ(check(&f->pixel_grid, 150, 100, 21), "");
  undo_swap();
  EXPECT_EQ(f->width, 130);
  EXPECT_EQ(check(&f->pixel_grid, 130, 250, 22), "");
}

TEST_F(Undo, PaintedFloaterExchangesItsTiles) {
  make_pool(16);
  PictureRecord* p = open_picture(300, 300);
  PictureRecord* f = new_floater_record(130, 130);
  ASSERT_TRUE(p && f);
  list_insert_after(p->floaters.prev, &f->link);
  p->current_floater = f;
  paint(&f->pixel_grid, 130, 130, 31);
  ASSERT_TRUE(begin_floater_undo(p, false));
  undo_floater_painted = true;  // the stroke engine paints into the floater
  ASSERT_TRUE(touch_tile_for_undo(f, 0, 0));
  std::vector<UInt32> row(120, 0x00FFFFFF);
  ASSERT_TRUE(tile_grid_write_row(&f->pixel_grid, 7, 0, 120, row.data()));
  undo_swap();
  std::vector<UInt32> back(130);
  ASSERT_TRUE(tile_grid_read_row(&f->pixel_grid, 7, 0, 130, back.data()));
  // Colours come back; the mask bytes written meanwhile stay (a colour undo).
  for (SInt32 x = 0; x < 120; ++x) ASSERT_EQ(back[x], test_pixel(x, 7, 31) & 0x00FFFFFF) << x;
  for (SInt32 x = 120; x < 130; ++x) ASSERT_EQ(back[x], test_pixel(x, 7, 31)) << x;
}

TEST_F(Undo, FreeingTheTargetEndsTheLevel) {
  make_pool(16);
  PictureRecord* p = open_picture(240, 240);
  PictureRecord* f = new_floater_record(50, 50);
  ASSERT_TRUE(p && f);
  list_insert_after(p->floaters.prev, &f->link);
  p->current_floater = f;
  ASSERT_TRUE(save_floater_for_undo(p));
  EXPECT_EQ(undo_target, f);
  list_unlink(&f->link);
  p->current_floater = nullptr;
  dispose_floater_record(f);
  EXPECT_FALSE(undo_available);
  EXPECT_EQ(undo_target, nullptr);
  undo_swap();  // nothing to do, nothing dangling
  // A resize with the drop flag at the same size frees the floaters too.
  PictureRecord* g = new_floater_record(50, 50);
  ASSERT_NE(g, nullptr);
  list_insert_after(p->floaters.prev, &g->link);
  p->current_floater = g;
  ASSERT_TRUE(save_floater_for_undo(p));
  EXPECT_EQ(resize_picture_record(240, 240, nullptr, true), p);
  EXPECT_TRUE(list_is_empty(&p->floaters));
  EXPECT_EQ(undo_target, nullptr);
  // Disposing the document ends a level on it.
  Rect r{0, 0, 10, 10};
  ASSERT_TRUE(save_rect_for_undo(p, &r));
  close_picture(p);
  EXPECT_EQ(undo_grid_owner, nullptr);
}

TEST_F(Undo, WetLayerUndoRestoresBlankCells) {
  make_pool(16);
  PictureRecord* p = open_picture(240, 240);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 240, 240, kGridWithTiles));
  p->wet_layer_on = true;
  // A pixel-level undo does not take wet tiles into its grid.
  ASSERT_TRUE(begin_undo(p, false));
  UInt32 w[3] = {0x41000001, 0x41000002, 0x41000003};
  ASSERT_TRUE(wet_layer_write_row(&p->wet_grid, 10, 10, 3, w));
  EXPECT_TRUE(entry_is_blank(grid_entry(&p->undo_grid, 0, 0)));
  // A wet undo saves each wet tile on its first paint.
  ASSERT_TRUE(begin_undo(p, false));
  undo_of_wet_layer = true;
  ASSERT_TRUE(wet_layer_write_row(&p->wet_grid, 130, 125, 3, w));
  EXPECT_FALSE(entry_is_blank(grid_entry(&p->undo_grid, 1, 1)));
  undo_swap();
  UInt32 back[3];
  ASSERT_TRUE(tile_grid_read_row(&p->wet_grid, 130, 125, 3, back));
  EXPECT_EQ(back[0], 0u);
  EXPECT_EQ(back[2], 0u);
  ASSERT_TRUE(tile_grid_read_row(&p->wet_grid, 10, 10, 3, back));
  EXPECT_EQ(back[1], 0x41000002u);  // painted before this level
  undo_swap();
  ASSERT_TRUE(tile_grid_read_row(&p->wet_grid, 130, 125, 3, back));
  EXPECT_EQ(back[1], 0x41000002u);
}

// Tiles read back clean from the swap file keep their old slot as the
// saved copy (no undo tile taken from the pool); tiles painted since they
// came in are copied. Both come back bit for bit, after the live tiles
// were pushed out to their new slots, through undo, redo and undo.
TEST_F(Undo, CleanTilesFromTheSwapFileSaveTheirSlotAndComeBackExact) {
  make_pool(10);
  PictureRecord* p = open_picture(600, 720);  // 30 tiles, three pools
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(swap_file_open);
  paint_colours(p, 3);
  std::vector<UInt32> row(720);
  // Rows 0..239 read last: tiles of rows 0 and 1 are resident and clean.
  for (SInt32 y = 599; y >= 0; --y) ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, 720, row.data()));
  // One of them painted again, so its swap copy is stale: it must be copied.
  ASSERT_NE(grid_entry(&p->pixel_grid, 1, 0)->tile, nullptr);
  for (SInt32 y = 0; y < 120; ++y) {
    for (SInt32 x = 120; x < 240; ++x) row[size_t(x)] = test_pixel(x, y, 3) & 0x00FFFFFF;
    ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 120, 120, row.data() + 120));
  }
  ASSERT_TRUE(begin_undo(p, false));
  const Rect r{10, 20, 230, 500};  // tiles (0..4, 0..1)
  const TileEntry* clean = grid_entry(&p->pixel_grid, 3, 1);
  ASSERT_NE(clean->tile, nullptr);
  ASSERT_FALSE(entry_is_blank(clean));
  const UInt32 clean_slot = entry_slot_offset(clean);
  stroke(p, r, 4);
  const TileEntry* traded = grid_entry(&p->undo_grid, 3, 1);
  EXPECT_FALSE(entry_is_blank(traded));
  EXPECT_EQ(traded->tile, nullptr) << "no undo tile for a clean one";
  EXPECT_EQ(entry_slot_offset(traded), clean_slot);
  EXPECT_NE(entry_slot_offset(clean), clean_slot);
  int saved = 0;
  for (SInt32 i = 0; i < grid_tile_count(&p->undo_grid); ++i) saved += !entry_is_blank(&p->undo_grid.entries[i]);
  EXPECT_EQ(saved, 10);
  std::vector<UInt32> before(720);
  ASSERT_TRUE(read_row_before_change(p, 130, 0, 720, before.data()));
  for (SInt32 x = 0; x < 720; ++x) ASSERT_EQ(before[size_t(x)] & 0xFFFFFF, test_pixel(x, 130, 3) & 0xFFFFFF) << x;
  // Every tile pushed out and read again.
  for (int pass = 0; pass < 2; ++pass)
    for (SInt32 y = 0; y < 600; ++y) ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, 720, row.data()));
  EXPECT_EQ(check_colours(p, r, 4, 3), "");
  undo_swap();
  EXPECT_EQ(check_colours(p, r, 3, 3), "");
  undo_swap();
  EXPECT_EQ(check_colours(p, r, 4, 3), "");
  undo_swap();
  EXPECT_EQ(check_colours(p, r, 3, 3), "");
  EXPECT_FALSE(swap_io_error);
  // The level given up and made again frees and takes slots alike.
  ASSERT_TRUE(begin_undo(p, false));
  stroke(p, r, 5);
  undo_swap();
  EXPECT_EQ(check_colours(p, r, 3, 3), "");
}

// Tiles never written are saved as zeros, without a slot or a tile; the
// copy brought in by an undo and changed takes a slot when it leaves.
TEST_F(Undo, BlankTilesAreSavedAsZerosAndComeBackThroughTheSwapFile) {
  make_pool(10);
  PictureRecord* p = open_picture(600, 720);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(swap_file_open);
  std::vector<UInt32> row(720);
  auto colours_are = [&](const Rect& r, bool painted) -> std::string {
    for (SInt32 y = 0; y < 600; ++y) {
      if (!tile_grid_read_row(&p->pixel_grid, y, 0, 720, row.data())) return "unreadable row";
      for (SInt32 x = 0; x < 720; ++x) {
        const bool in = painted && y >= r.top && y < r.bottom && x >= r.left && x < r.right;
        const UInt32 want = in ? test_pixel(x, y, 4) & 0x00FFFFFF : 0u;
        if ((row[size_t(x)] & 0x00FFFFFF) != want) return std::to_string(x) + "," + std::to_string(y);
      }
    }
    return "";
  };
  auto push_out = [&] {
    for (int pass = 0; pass < 2; ++pass)
      for (SInt32 y = 599; y >= 0; --y) ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, 720, row.data()));
  };
  ASSERT_TRUE(begin_undo(p, false));
  const Rect r{130, 250, 470, 600};  // tiles (2..4, 1..3)
  stroke(p, r, 4);
  int zeros = 0, saved = 0;
  for (SInt32 i = 0; i < grid_tile_count(&p->undo_grid); ++i) {
    const TileEntry& e = p->undo_grid.entries[i];
    saved += !entry_is_blank(&e);
    zeros += !entry_is_blank(&e) && !e.tile && entry_slot_offset(&e) == 0;
  }
  EXPECT_EQ(saved, 9);
  EXPECT_EQ(zeros, 9);
  std::vector<UInt32> before(720, 1);
  ASSERT_TRUE(read_row_before_change(p, 300, 0, 720, before.data()));
  for (SInt32 x = 0; x < 720; ++x) ASSERT_EQ(before[size_t(x)], 0u) << x;
  push_out();
  EXPECT_EQ(colours_are(r, true), "");
  undo_swap();
  push_out();  // the copies, painted now, are written out to new slots
  EXPECT_EQ(colours_are(r, false), "");
  undo_swap();
  push_out();
  EXPECT_EQ(colours_are(r, true), "");
  undo_swap();
  EXPECT_EQ(colours_are(r, false), "");
  EXPECT_FALSE(swap_io_error);
  EXPECT_FALSE(vx_log_contains("debugstr", "not virtualized"));
  clear_undo();
}

TEST_F(Undo, SavedCopiesAreReadableBeforeTheChange) {
  make_pool(14);
  PictureRecord* p = open_picture(250, 250);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 250, 250, 41);
  Rect all{0, 0, 250, 250};
  ASSERT_TRUE(save_rect_for_undo(p, &all));
  ASSERT_TRUE(fill_image_rect(p, &all, 0, true, false));
  EXPECT_EQ(get_pixel_clamped(p, 300, -4), test_pixel(249, 0, 41));
  EXPECT_EQ(sample_bilinear_undo(p, (17 << 16) + 0x8000, (200 << 16) + 0x8000), test_pixel(17, 200, 41));
}

}  // namespace

namespace {


OutlineRecord* square(Fixed left, Fixed top, Fixed size) {
  OutlineRecord* o = new_outline(8);
  OutlinePoint pts[4] = {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
  if (o) set_outline_points(o, pts, 4);
  if (o) o->flags |= kOutlineSelected;
  return o;
}

class UndoOutlines : public PoolTest {};

TEST_F(UndoOutlines, NoCopyIsKeptForAnEmptyList) {
  make_pool(12);
  PictureRecord* p = open_picture(120, 120);
  ASSERT_NE(p, nullptr);
  Rect all{0, 0, 120, 120};
  ASSERT_TRUE(save_rect_for_undo(p, &all));
  save_friskets_for_undo(p);
  EXPECT_EQ(undo_saved_outlines.next, nullptr);
  append_outline(&p->outlines, square(0, 0, 5 << 16));
  undo_swap();
  EXPECT_EQ(list_count(&p->outlines), 1);  // added outlines stay
}

}  // namespace
