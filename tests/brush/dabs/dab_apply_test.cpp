/*
 * Paints single dabs with known masks onto small pictures in a tile pool and compares the
 * resulting pixels with exact values. State passes mostly through globals: a test sets colours,
 * mask limit, penetration, concentration and clone or smear state, then chooses a method, which
 * publishes the routines the dab runs with. The mask limit and the ramp colours are read at that
 * choice, so they must be set before it or the method chosen again. Dab routines take the row
 * before the column, while the pixel readers take x before y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brush/dab_apply.h"
#include "brush/row_kernels.h"
#include "picture/tile_grid.h"
#include "platform/base/log.h"
#include "platform/osutils/clock.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"

namespace {

constexpr UInt32 kGrey = 0xFF808080u;

// Puts x in the second byte and y in the lowest, so a misplaced clone shows which coordinate is
// off: x = 30, y = 20 gives 0xFF001E14.
UInt32 source_pixel(SInt32 x, SInt32 y) { return 0xFF000000u | UInt32(x & 0xFF) << 8 | UInt32(y & 0xFF); }

class Dabs : public PoolTest {
 protected:
  // The engine's buffer pointers are saved before they are redirected to this fixture's vectors:
  // 64 rows of 64 source pixels and one row of 64. The vectors must not be resized afterwards, or
  // the globals would point at freed storage.
  void SetUp() override {
    reset_dab_globals();
    make_pool(40);
    saved_source_ = dab_source_buffer;
    saved_rows_ = dab_source_rows;
    saved_stride_ = dab_source_stride;
    saved_row_ = dab_row_buffer;
    saved_row_pixels_ = dab_row_buffer_pixels;
    source_.assign(64 * 64, 0);
    row_.assign(64, 0);
    dab_source_buffer = source_.data();
    dab_source_rows = dab_source_stride = 64;
    dab_row_buffer = row_.data();
    dab_row_buffer_pixels = 64;
  }
  void TearDown() override {
    dab_source_buffer = saved_source_;
    dab_source_rows = saved_rows_;
    dab_source_stride = saved_stride_;
    dab_row_buffer = saved_row_;
    dab_row_buffer_pixels = saved_row_pixels_;
    for (Handle h : masks_) DisposeHandle(h);
    reset_dab_globals();
    vx_clock_set_virtual(false);
    PoolTest::TearDown();
  }

  // Takes ownership of the handle: TearDown disposes it, so a test must not.
  Handle mask(Handle h) {
    masks_.push_back(h);
    return h;
  }
  void fill(PictureRecord* p, UInt32 colour) {
    std::vector<UInt32> row(size_t(p->width), colour);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row.data());
  }
  static UInt32 at(TileGrid* g, SInt32 x, SInt32 y) {
    UInt32 v = 0;
    tile_grid_read_row(g, y, x, 1, &v);
    return v;
  }
  static UInt32 at(PictureRecord* p, SInt32 x, SInt32 y) { return at(&p->pixel_grid, x, y); }
  void choose(SInt16 method) {
    current_stroke_block.method = method;
    select_dab_method();
  }
  // Takes the width first but hands new_picture_record the height first. Each pixel spells its own
  // position, so an expected clone is source_pixel of the place it should come from.
  PictureRecord* source_picture(SInt16 w, SInt16 h) {
    PictureRecord* s = new_picture_record(h, w, nullptr);
    list_insert_after(open_pictures.prev, &s->link);
    std::vector<UInt32> row(static_cast<size_t>(w));
    for (SInt32 y = 0; y < h; ++y) {
      for (SInt32 x = 0; x < w; ++x) row[x] = source_pixel(x, y);
      tile_grid_write_row(&s->pixel_grid, y, 0, w, row.data());
    }
    return s;
  }

  std::vector<UInt32> source_, row_;
  std::vector<Handle> masks_;
  UInt32* saved_source_ = nullptr;
  SInt16 saved_rows_ = 0, saved_stride_ = 0;
  UInt32* saved_row_ = nullptr;
  SInt16 saved_row_pixels_ = 0;
};

TEST_F(Dabs, MethodTableChoosesApplicatorKernelAndSpan) {
  struct Want {
    SInt16 method;
    DabRoutine dab;
    RowKernel kernel;
  };
  const Want wants[] = {
      {1, apply_dab, row_kernel_plain},        {4, apply_dab, row_kernel_grain},
      {11, apply_clone_dab, row_kernel_clone}, {12, apply_clone_dab, row_kernel_clone_grain},
      {17, apply_smear_dab, nullptr},          {18, apply_clone_dab, row_kernel_clone_smear},
      {22, apply_wet_dab, row_kernel_wet},     {26, apply_smear_dab, nullptr},
      {29, apply_dab, row_kernel_plain},       {32, apply_dab, row_kernel_grain},
  };
  for (const Want& w : wants) {
    choose(w.method);
    EXPECT_EQ(current_dab_routine, w.dab) << w.method;
    if (w.kernel) {
      EXPECT_EQ(current_row_kernel, w.kernel) << w.method;
    }
    EXPECT_EQ(current_stroke_block.wet_paint, w.method >= 22 && w.method <= 24) << w.method;
  }
  // Outside 1..32 nothing changes.
  choose(2);
  const SpanPlain before = current_span_routine.plain;
  choose(33);
  EXPECT_EQ(current_span_routine.plain, before);
  EXPECT_EQ(current_dab_routine, apply_dab);

  // The mask state picks the set, but only when the method is chosen again.
  PictureRecord* p = open_picture(100, 100);
  ASSERT_NE(p, nullptr);
  choose(2);
  EXPECT_EQ(current_span_routine.plain, span_cover_colour_dab);
  p->mask_limit_on = true;
  EXPECT_EQ(current_span_routine.plain, span_cover_colour_dab);
  select_dab_method();
  EXPECT_EQ(current_span_routine.plain, span_cover_colour_dab_by_mask);
  p->mask_limit_outside = true;
  select_dab_method();
  EXPECT_EQ(current_span_routine.plain, span_cover_colour_dab_by_inverse_mask);
  // The limit is still on and set to outside here, yet method 29 paints the mask channel itself
  // and keeps its plain span routine.
  choose(29);
  EXPECT_EQ(current_span_routine.plain, span_mask_channel);
}

TEST_F(Dabs, VersionZeroMethodsAreUpgraded) {
  struct Case {
    SInt16 method;
    UInt16 flags;
    SInt16 want;
  };
  for (const Case& c : {Case{3, 1, 9}, Case{12, 0, 12}, Case{1, 0, 2}, Case{3, 0, 1}, Case{4, 1, 8}}) {
    // The version has to go back to 0 for each case, because choosing a method raises it to 1. The
    // flags decide the result too: method 3 becomes 9 with flags 1 but 1 with flags 0.
    current_stroke_block.stroke_version = 0;
    current_stroke_block.stroke_flags = c.flags;
    choose(c.method);
    EXPECT_EQ(current_stroke_block.method, c.want) << c.method << "/" << c.flags;
    EXPECT_EQ(current_stroke_block.stroke_version, 1);
  }
}

// One full-coverage 5 x 5 dab of every method on a grey picture whose mask
// is 255, at full penetration and concentration with black paint.
TEST_F(Dabs, EveryMethodPaintsItsDab) {
  DensityTables tables;
  FlatGrain grain(255);
  struct Case {
    SInt16 method;
    UInt32 want;
  };
  // The picked point is row 20, column 30 and the dab lands on row 60, column 60, so the offset is
  // -40 and -30 and the centre reads source x = 30, y = 20.
  const UInt32 cloned = 0xFF000000u | source_pixel(30, 20);
  // Black paint keeps mask 255 in the cover methods. Method 15 takes the paper colour instead, and
  // 28 to 32 leave the colour and drive the mask to 0, the low byte of the black paint. Smear
  // methods 17 and 25 to 27 and wet methods 22 to 24 have tests of their own.
  const Case cases[] = {
      {1, 0xFF000000}, {2, 0xFF000000}, {3, 0xFF000000}, {4, 0xFF000000}, {5, 0xFF000000},
      {6, 0xFF000000}, {7, 0xFF000000}, {8, 0xFF000000}, {9, 0xFF070707}, {10, 0xFF070707},
      {11, cloned},    {12, cloned},    {13, cloned},    {14, cloned},    {15, 0xFF336699},
      {16, 0xFF000000}, {18, cloned},   {19, 0xFFFFFFFF}, {20, 0xFF404040}, {21, 0xFF000000},
      {28, 0x00808080}, {29, 0x00808080}, {30, 0x00808080}, {31, 0x00808080}, {32, 0x00808080},
  };
  Handle m = mask(square_mask(5, 255));
  PictureRecord* src = source_picture(120, 120);
  for (const Case& c : cases) {
    PictureRecord* p = open_picture(240, 240);
    ASSERT_NE(p, nullptr);
    fill(p, kGrey);
    p->picture_paper_color = 0x00336699;
    // A clone dab clears clone_source_set when it takes the picked point, so the point is armed
    // again for each case.
    clone_source_picture = src;
    clone_source_point = {20, 30};
    clone_source_set = true;
    set_dab_span_params(c.method == 18 ? 0 : kOne, kOne);
    choose(c.method);
    current_dab_routine(m, 60, 60, p);
    EXPECT_EQ(at(p, 60, 60), c.method == 18 || (c.method >= 11 && c.method <= 14) ? cloned : c.want)
        << "method " << c.method << " got 0x" << std::hex << at(p, 60, 60);
    EXPECT_EQ(at(p, 63, 60), kGrey) << "method " << c.method << " outside the dab";
    EXPECT_EQ(at(p, 58, 62) == kGrey, false) << "method " << c.method << " corner of the dab";
    EXPECT_TRUE(p->changed);
    close_picture(p);
  }
}

// Smears pull paint from behind along the stroke; all samples see the
// picture as it was before the dab. Left of column 50 black, from it white.
TEST_F(Dabs, SmearsReadEveryPixelBeforeWriting) {
  FlatGrain grain(255);
  Handle m = mask(square_mask(5, 255));
  for (SInt16 method : {17, 25, 26, 27}) {
    PictureRecord* p = open_picture(120, 120);
    std::vector<UInt32> row(120);
    for (SInt32 x = 0; x < 120; ++x) row[x] = x < 50 ? 0xFF000000u : 0xFFFFFFFFu;
    for (SInt32 y = 0; y < 120; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 120, row.data());
    set_dab_span_params(kOne, 0);  // no tint toward the colour
    dab_size = 2 * kOne;           // pulls from 2 pixels behind at full coverage
    choose(method);
    // Without a direction there is no "behind" to pull from, so this first dab must leave the
    // picture as it is for the real one below.
    stroke_direction = kNoStrokeDirection;
    current_dab_routine(m, 60, 51, p);
    EXPECT_EQ(at(p, 51, 60), 0xFFFFFFFFu) << method << ": no direction yet, nothing changes";
    stroke_direction = 0;  // along +h
    ASSERT_TRUE(begin_undo(p, false));
    current_dab_routine(m, 60, 51, p);
    // The dab covers columns 49 to 53 and each takes the paint two columns back: 50 and 51 read
    // black from 48 and 49, while 52 and 53 read white from 50 and 51. Column 51 itself turns
    // black, so writing in place from left to right would make 53 black.
    EXPECT_EQ(at(p, 50, 60), 0xFF000000u) << method;
    EXPECT_EQ(at(p, 51, 60), 0xFF000000u) << method;
    EXPECT_EQ(at(p, 52, 60), 0xFFFFFFFFu) << method;
    EXPECT_EQ(at(p, 53, 60), 0xFFFFFFFFu) << method << ": read the new pixel 51";
    undo_swap();
    EXPECT_EQ(at(p, 50, 60), 0xFFFFFFFFu) << method << ": undo restores";
    clear_undo();
    close_picture(p);
  }
}

// With the inverse mask, pixels of mask 255 keep their paint; mask 0 smears.
TEST_F(Dabs, SmearRespectsTheMaskState) {
  Handle m = mask(square_mask(5, 255));
  PictureRecord* p = open_picture(120, 120);
  std::vector<UInt32> row(120);
  for (SInt32 x = 0; x < 120; ++x) row[x] = (x < 50 ? 0x00000000u : 0x00FFFFFFu) | (x == 52 ? 0xFF000000u : 0);
  for (SInt32 y = 0; y < 120; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 120, row.data());
  p->mask_limit_on = p->mask_limit_outside = true;
  set_dab_span_params(kOne, 0);
  dab_size = 2 * kOne;
  choose(26);
  stroke_direction = 0;
  current_dab_routine(m, 60, 51, p);
  // m' = 255: the amount c x 255 pulls a little under 2 pixels, rounding to 2.
  EXPECT_EQ(at(p, 51, 60), 0x00000000u);
  EXPECT_EQ(at(p, 52, 60), 0xFFFFFFFFu) << "protected by the mask";
}

TEST_F(Dabs, SmearTintsTowardTheColourByConcentration) {
  Handle m = mask(square_mask(5, 255));
  PictureRecord* p = open_picture(120, 120);
  fill(p, 0xFFFFFFFF);
  primary_color = 0;
  set_dab_span_params(0, kOne);
  choose(26);
  stroke_direction = 0;
  current_dab_routine(m, 60, 60, p);
  // Weight c x C257 = 65535: all of the colour.
  EXPECT_EQ(at(p, 60, 60), 0xFF000000u);
  close_picture(p);
}

TEST_F(Dabs, TilesAreSavedForUndoBeforeTheyChange) {
  // Side 6 has its origin at 3, so a dab at 120 covers 117 to 122, three rows and columns on each
  // side of 120.
  Handle m = mask(square_mask(6, 255));
  PictureRecord* p = open_picture(240, 240);
  paint(&p->pixel_grid, 240, 240, 7);
  ASSERT_TRUE(begin_undo(p, false));
  choose(1);
  apply_dab(m, 120, 120, p);  // meets all four tiles
  for (auto [x, y] : {std::pair{117, 117}, {122, 117}, {117, 122}, {122, 122}})
    EXPECT_EQ(at(p, x, y), test_pixel(x, y, 7) & 0xFF000000u) << x << "," << y;
  // The swap can bring the pattern back only if each tile was saved before its first painted
  // pixel.
  undo_swap();
  EXPECT_EQ(check(&p->pixel_grid, 240, 240, 7), "");
}

TEST_F(Dabs, MaskLimitsWherePaintGoes) {
  Handle m = mask(square_mask(5, 255));
  // Columns below 60 carry mask 0, from 60 on mask 255.
  PictureRecord* p = open_picture(120, 120);
  std::vector<UInt32> row(120);
  for (SInt32 x = 0; x < 120; ++x) row[x] = x < 60 ? 0x00808080u : 0xFF808080u;
  for (SInt32 y = 0; y < 120; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 120, row.data());
  primary_color = 0;
  p->mask_limit_on = true;
  choose(2);
  apply_dab(m, 60, 60, p);
  EXPECT_EQ(at(p, 59, 60), 0x00808080u);
  EXPECT_EQ(at(p, 60, 60), 0xFF000000u);
  // Outside: 0 paints, 255 protects.
  for (SInt32 y = 0; y < 120; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 120, row.data());
  p->mask_limit_outside = true;
  // Needed because the outside flag changed after the method was chosen; without it the dab would
  // still run the routine for the other mask state.
  select_dab_method();
  apply_dab(m, 60, 60, p);
  EXPECT_EQ(at(p, 59, 60), 0x00000000u);
  EXPECT_EQ(at(p, 60, 60), 0xFF808080u);
}

TEST_F(Dabs, DabsOutsideThePictureDoNothing) {
  Handle m = mask(square_mask(5, 255));
  PictureRecord* p = open_picture(120, 120);
  fill(p, kGrey);
  choose(1);
  p->changed = false;
  apply_dab(m, 300, 60, p);
  apply_dab(m, 60, -10, p);
  EXPECT_FALSE(p->changed);
  apply_dab(m, 0, 0, p);  // the corner: only the part inside
  EXPECT_EQ(at(p, 0, 0), 0xFF000000u);
  EXPECT_EQ(at(p, 2, 2), 0xFF000000u);
  EXPECT_EQ(at(p, 3, 0), kGrey);
}

TEST_F(Dabs, MissingTileIsReportedAndSkipped) {
  Handle m = mask(square_mask(5, 255));
  PictureRecord* p = open_picture(240, 240);
  choose(1);
  // Every tile of the pool locked: nothing can be loaded for the dab.
  PictureRecord* q = open_picture(720, 960);
  paint(&q->pixel_grid, 960, 720, 3);
  current_picture = p;
  for_each_pool_tile([](Handle t) { tile_header(t)->flags |= kTileLocked; });
  vx_log_clear();
  apply_dab(m, 60, 60, p);
  EXPECT_TRUE(vx_log_contains("debugstr", "Tile pointer is null"));
  for_each_pool_tile([](Handle t) { tile_header(t)->flags &= ~UInt32(kTileLocked); });
  apply_dab(m, 60, 60, p);
  EXPECT_EQ(at(p, 60, 60), 0x00000000u);
}

TEST_F(Dabs, CloneFromANonWrappingSourcePaintsOnlyWhereItExists) {
  Handle m = mask(square_mask(5, 255));
  PictureRecord* src = source_picture(100, 100);
  PictureRecord* p = open_picture(240, 240);
  fill(p, kGrey);
  clone_source_picture = src;
  clone_source_set = true;
  clone_offset_pending = true;  // the offset becomes (0, 0)
  choose(13);
  // Covers rows and columns 96 to 100, while the source ends at 99. Row and column 100 have
  // nothing to copy from until wrapping is on, when they read source 0.
  apply_clone_dab(m, 98, 98, p);
  EXPECT_EQ(at(p, 99, 99), source_pixel(99, 99));
  EXPECT_EQ(at(p, 96, 97), source_pixel(96, 97));
  EXPECT_EQ(at(p, 100, 98), kGrey);
  EXPECT_EQ(at(p, 98, 100), kGrey);
  // A wrapping source repeats from its opposite edge.
  clone_source_wraps = true;
  apply_clone_dab(m, 98, 98, p);
  EXPECT_EQ(at(p, 100, 98), source_pixel(0, 98));
  EXPECT_EQ(at(p, 100, 100), source_pixel(0, 0));
}

TEST_F(Dabs, CloneOffsetFollowsThePickedPointAndJitters) {
  Handle m = mask(square_mask(3, 255));
  PictureRecord* src = source_picture(200, 200);
  PictureRecord* p = open_picture(240, 240);
  clone_source_picture = src;
  clone_source_point = {10, 20};
  clone_source_set = true;
  choose(13);
  apply_clone_dab(m, 50, 50, p);
  // The offset is the picked point minus the dab centre: 10 - 50 = -40 down and 20 - 50 = -30
  // across, so pixel (50, 50) reads source x = 20, y = 10.
  EXPECT_EQ(clone_offset.v, -40);
  EXPECT_EQ(clone_offset.h, -30);
  EXPECT_EQ(at(p, 50, 50) & 0x00FFFFFFu, source_pixel(20, 10) & 0x00FFFFFFu);
  EXPECT_FALSE(clone_source_set);

  vx_clock_set_virtual(true);
  vx_clock_set_ticks(1000);
  current_stroke_block.clone_jitter_amount = 10;
  current_stroke_block.clone_jitter_time = 5;
  int moves = 0;
  Point last = clone_offset;
  for (int i = 0; i < 200; ++i) {
    apply_clone_dab(m, 50, 50, p);
    // Measured from the base offset, so jitter that added up from dab to dab would leave the
    // range. An amount of 10 allows the ten values -5 to 4.
    const int dv = clone_offset.v - clone_base_offset.v, dh = clone_offset.h - clone_base_offset.h;
    EXPECT_GE(dv, -5);
    EXPECT_LE(dv, 4);
    EXPECT_GE(dh, -5);
    EXPECT_LE(dh, 4);
    if (clone_offset.v != last.v || clone_offset.h != last.h) ++moves;
    last = clone_offset;
    vx_clock_advance(2);  // every third dab may jitter (more than 5 ticks)
  }
  // Time advances by 2 ticks and a jitter needs more than 5, so dabs 0, 3, 6 and so on up to 198
  // may move the offset, 67 in all. A draw that repeats the previous offset is not counted, hence
  // the loose lower bound.
  EXPECT_GT(moves, 20);
  EXPECT_LE(moves, 68);
}

TEST_F(Dabs, CloneDabLargerThanTheSourceBufferIsRefused) {
  Handle m = mask(square_mask(9, 255));
  PictureRecord* src = source_picture(120, 120);
  PictureRecord* p = open_picture(120, 120);
  fill(p, kGrey);
  clone_source_picture = src;
  clone_offset_pending = clone_source_set = true;
  // Only the declared size shrinks, to 8 rows of 8, which a 9 x 9 dab exceeds; TearDown puts the
  // earlier values back.
  dab_source_rows = dab_source_stride = 8;
  choose(11);
  vx_log_clear();
  apply_clone_dab(m, 60, 60, p);
  EXPECT_EQ(at(p, 60, 60), kGrey);
}

TEST_F(Dabs, WetMethodsPaintTheWetLayerOnly) {
  DensityTables tables;
  FlatGrain grain(255);
  Handle m = mask(square_mask(5, 255));
  PictureRecord* p = open_picture(240, 240);
  fill(p, kGrey);
  choose(22);
  apply_wet_dab(m, 60, 60, p);  // no wet layer yet
  EXPECT_EQ(at(p, 60, 60), kGrey);
  ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 240, 240, kGridWithClearedTiles));
  p->wet_layer_on = true;
  ASSERT_TRUE(begin_undo(p, false));
  current_stroke_block.post_diffuse_steps = 0;  // the paint is fixed at once
  apply_wet_dab(m, 60, 60, p);
  EXPECT_TRUE(undo_of_wet_layer);
  // The wet top byte holds the coverage with bit 1 replaced by the mark: coverage 255 gives 0xFF
  // with the mark set, as here with no diffusion steps, and 0xFD without it, as in the dabs with 3
  // steps below.
  EXPECT_EQ(at(&p->wet_grid, 60, 60), 0xFF000000u);
  EXPECT_EQ(at(&p->wet_grid, 63, 60), 0u);
  EXPECT_EQ(at(p, 60, 60), kGrey);

  choose(23);
  current_stroke_block.post_diffuse_steps = 3;
  // Centred two columns further right, it covers 60 to 64: column 62 was painted by the first dab
  // and 64 is still empty.
  apply_wet_dab(m, 60, 62, p);
  EXPECT_EQ(at(&p->wet_grid, 62, 60), 0xFDFFFFFFu);  // lightened, mark cleared
  EXPECT_EQ(at(&p->wet_grid, 64, 60), 0u);           // never into an empty wet pixel

  choose(24);
  apply_wet_dab(m, 120, 120, p);
  EXPECT_EQ(at(&p->wet_grid, 120, 120), 0xFD000000u);
  free_tile_grid(&p->wet_grid);
}

TEST_F(Dabs, RampPaintsByEachPixelsMask) {
  Handle m = mask(square_mask(3, 255));
  PictureRecord* p = open_picture(120, 120);
  std::vector<UInt32> row(120);
  for (SInt32 x = 0; x < 120; ++x) row[x] = x < 60 ? 0x00808080u : 0xFF808080u;
  for (SInt32 y = 0; y < 120; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 120, row.data());
  primary_color = 0x00FF0000;
  secondary_color = 0x00FFFFFF;
  // Builds the ramp from the two colours, secondary at index 0 and primary at 255, so both must be
  // set first.
  choose(16);
  ASSERT_NE(colour_ramp, nullptr);
  EXPECT_EQ(colour_ramp[0], 0x00FFFFFFu);
  EXPECT_EQ(colour_ramp[255], 0x00FF0000u);
  apply_dab(m, 60, 60, p);
  EXPECT_EQ(at(p, 59, 60), 0x00FFFFFFu);  // mask 0: white
  EXPECT_EQ(at(p, 60, 60), 0xFFFF0000u);  // mask 255: red
}

TEST_F(Dabs, GrainFollowsTheOffsetAndWraps) {
  std::vector<uint8_t> cells;
  FlatGrain grain(0, 10, 4);
  // Each cell spells its place: tens for the column within the width of 10, units for the row.
  for (SInt16 r = 0; r < 4; ++r)
    for (SInt32 j = 0; j < grain_row_length; ++j) grain_row_table[r][j] = UInt8((j % 10) * 10 + r);
  UInt8 scratch[300];
  dab_grain_h = dab_grain_v = 0;
  // With height 4 and width 10, row 5 wraps to 1 and column 13 to 3, giving 31.
  EXPECT_EQ(dab_grain_run(5, 13, 1, scratch)[0], 31);
  dab_grain_h = 2;
  dab_grain_v = 1;
  // The offsets are added before wrapping: row 6 becomes 2 and column 15 becomes 5, giving 52. In
  // the next check -1 plus the offsets gives row 0 and column 1, so 10.
  EXPECT_EQ(dab_grain_run(5, 13, 1, scratch)[0], 52);
  EXPECT_EQ(dab_grain_run(-1, -1, 1, scratch)[0], 10);
  // A run longer than the extended row wraps through the scratch buffer.
  const UInt8* g = dab_grain_run(0, 9, 299, scratch);
  for (int i = 0; i < 299; ++i) ASSERT_EQ(g[i], ((9 + 2 + i) % 10) * 10 + 1) << i;
}

}  // namespace

#include "picture/picture_globals.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"

namespace {

// The mask made from an outline limits painting exactly as a mask written
// by hand does: the outline's inside carries mask 0.
TEST_F(Dabs, MaskFromAnOutlineLimitsWherePaintGoes) {
  Handle m = mask(square_mask(5, 255));
  PictureRecord* p = open_picture(120, 120);
  fill(p, 0xFF808080u);
  OutlineRecord* left = new_outline(4);
  // Points are 16.16 fixed, horizontal first: the shape is the left half, columns 0 to 59 over the
  // full height.
  OutlinePoint pts[4] = {{0, 0}, {0, 120 << 16}, {60 << 16, 120 << 16}, {60 << 16, 0}};
  set_outline_points(left, pts, 4);
  left->flags |= kOutlineSelected;
  append_outline(&p->outlines, left);
  PictureRecord* saved = current_picture;
  current_picture = p;
  rasterize_selected_outlines(&p->outlines);
  current_picture = saved;
  // Checks the mask edge before painting, so a wrong mask is not mistaken for a wrong dab.
  ASSERT_EQ(at(p, 59, 60) >> 24, 0u);
  ASSERT_EQ(at(p, 60, 60) >> 24, 255u);
  primary_color = 0;
  p->mask_limit_on = true;
  choose(2);
  apply_dab(m, 60, 60, p);
  EXPECT_EQ(at(p, 59, 60), 0x00808080u);
  EXPECT_EQ(at(p, 60, 60), 0xFF000000u);
}

}  // namespace
