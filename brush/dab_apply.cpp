#include "brush/dab_apply.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/paper_grain.h"
#include "brush/row_kernels.h"
#include "brush/span_context.h"
#include "color/model/painting_colours.h"
#include "color/model/colour_maths.h"
#include "picture/floater_walk.h"
#include "picture/internal_check.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/pixel_sampling.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/osutils.h"
#include "brush/clone_source_spans.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/random.h"

namespace {

inline const UInt8* mask_bytes(Handle mask) { return mask && *mask ? reinterpret_cast<const UInt8*>(*mask) : nullptr; }

void mark_changed(PictureRecord* target) {
  target->changed = true;
  if (current_picture) current_picture->changed = true;
}

void set_dab_grain_offset() {
  if (current_stroke_block.stroke_flags & kStrokeRandomGrain) {
    dab_grain_h = SInt16((SInt64(random_fraction()) * grain_width) >> 16);
    dab_grain_v = SInt16((SInt64(random_fraction()) * grain_height) >> 16);
  } else {
    dab_grain_h = grain_origin_h;
    dab_grain_v = grain_origin_v;
  }
}

// The dab's rectangle in target coordinates; false when it misses the target.
bool dab_rect(const UInt8* m, SInt32 v, SInt32 h, const PictureRecord* target, Rect* r) {
  const SInt32 top = v - dabmask::origin_v(m), left = h - dabmask::origin_h(m);
  const SInt32 bottom = top + dabmask::rows(m), right = left + dabmask::columns(m);
  if (top >= target->height || bottom < 0 || left >= target->width || right < 0) return false;
  *r = {SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
  return true;
}

void show_crosshair(SInt32 v, SInt32 h) {
  if (clone_crosshair_wanted && !stroke_replaying) draw_clone_cursor(v + clone_offset.v, h + clone_offset.h);
}

// Steps 1-5 shared by apply_dab, apply_wet_dab and apply_smear_dab.
bool common_start(const UInt8* m, SInt32 v, SInt32 h, PictureRecord* target, Rect* r) {
  if (current_stroke_block.use_clone_color && clone_source_set) fix_clone_offset(v, h);
  set_dab_grain_offset();
  if (!dab_rect(m, v, h, target, r)) return false;
  if (current_stroke_block.use_clone_color) show_crosshair(v, h);
  mark_changed(target);
  return true;
}

struct TileSpan {
  SInt32 row0, row1, col0, col1;
};
TileSpan tiles_of(const Rect& r, const TileGrid& g) {
  return {std::max<SInt32>(r.top / kTileSide, 0), std::min<SInt32>((r.bottom - 1) / kTileSide, g.grid_rows - 1),
          std::max<SInt32>(r.left / kTileSide, 0), std::min<SInt32>((r.right - 1) / kTileSide, g.grid_columns - 1)};
}

// The resident tile of an entry after touching; the check is reported and
// the tile skipped when it is missing.
UInt32* touched_cells(TileGrid* g, SInt32 column, SInt32 row) {
  Handle t = grid_entry(g, column, row)->tile;
  if (!t || !*t) {
    report_internal_check("Tile pointer is null");
    return nullptr;
  }
  return tile_cells(t);
}

// Tiles of `r`; the mask's top-left corner lies at (top, left).
void walk_tiles(Handle mask, const Rect& r, SInt32 top, SInt32 left, PictureRecord* target, const SpanContext& ctx) {
  TileGrid* g = &target->pixel_grid;
  if (!g->entries) return;
  const TileSpan s = tiles_of(r, *g);
  const RowKernel kernel = current_row_kernel;
  for (SInt32 tr = s.row0; tr <= s.row1; ++tr) {
    for (SInt32 tc = s.col0; tc <= s.col1; ++tc) {
      touch_tile_for_undo(target, tc, tr);
      UInt32* cells = touched_cells(g, tc, tr);
      const UInt8* m = mask_bytes(mask);  // re-read: touching may move blocks
      if (!cells || !m) continue;
      const SInt32 tl = tc * kTileSide, tt = tr * kTileSide;
      kernel(m, top - tt, left - tl, cells, nullptr, tl, tt, ctx);
    }
  }
}

}  // namespace

void apply_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  const UInt8* m = mask_bytes(mask);
  Rect r;
  if (!m || !target || !current_row_kernel || !common_start(m, v, h, target, &r)) return;
  const SpanContext ctx = dab_span_context();
  walk_tiles(mask, r, r.top, r.left, target, ctx);
}

void apply_wet_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  wet_mark = current_stroke_block.post_diffuse_steps <= 0 ? 0x02 : 0;
  const UInt8* m = mask_bytes(mask);
  // Wet paint goes on the picture itself, never on a floater.
  if (!m || !target || is_floater(target) || !target->wet_layer_on || !target->wet_grid.entries ||
      !target->pixel_grid.entries || !current_row_kernel)
    return;
  Rect r;
  if (!common_start(m, v, h, target, &r)) return;
  undo_of_wet_layer = true;
  const SpanContext ctx = dab_span_context();
  const TileSpan s = tiles_of(r, target->pixel_grid);
  const RowKernel kernel = current_row_kernel;
  for (SInt32 tr = s.row0; tr <= s.row1; ++tr) {
    for (SInt32 tc = s.col0; tc <= s.col1; ++tc) {
      Handle pic = load_tile(&target->pixel_grid, tc, tr);
      if (pic) tile_header(pic)->flags |= kTileLocked;
      touch_wet_tile_for_undo(target, tc, tr);
      if (pic) tile_header(pic)->flags &= ~UInt32(kTileLocked);
      UInt32* wet = touched_cells(&target->wet_grid, tc, tr);
      UInt32* cells = touched_cells(&target->pixel_grid, tc, tr);
      m = mask_bytes(mask);
      if (!wet || !cells || !m) continue;
      const SInt32 tl = tc * kTileSide, tt = tr * kTileSide;
      kernel(m, r.top - tt, r.left - tl, wet, cells, tl, tt, ctx);
    }
  }
}

void apply_clone_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  const UInt8* m = mask_bytes(mask);
  PictureRecord* source = clone_source_picture;
  if (!m || !target || !dab_source_buffer || !source || !dab_row_buffer || !current_row_kernel) return;
  if (clone_source_set) fix_clone_offset(v, h);

  // Jitter moves the source around the fixed offset, at most every
  // clone_jitter_time ticks.
  const SInt32 a = current_stroke_block.clone_jitter_amount;
  const UInt32 now = TickCount();
  const UInt32 period = UInt32(std::max<SInt16>(current_stroke_block.clone_jitter_time, 0));
  if (a > 0 && (clone_jitter_tick == 0 || now - clone_jitter_tick > period)) {
    clone_jitter_tick = now ? now : 1;  // 0 means no jitter yet
    const UInt32 r1 = UInt16(Random());
    (void)Random();
    const UInt32 r2 = UInt16(Random());
    const SInt32 jh = SInt32((r1 * UInt32(a)) >> 16) - a / 2;
    const SInt32 jv = SInt32((r2 * UInt32(a)) >> 16) - a / 2;
    clone_offset = {SInt16(clone_base_offset.v + jv), SInt16(clone_base_offset.h + jh)};
  }

  set_dab_grain_offset();
  Rect r;
  if (!dab_rect(m, v, h, target, &r)) return;
  const bool random_cloning = (current_stroke_block.stroke_flags & kStrokeRandomCloning) != 0;
  if (!random_cloning) {
    if (!clone_source_wraps) {
      // Keep the part whose source lies inside the source picture.
      const SInt32 top = std::max<SInt32>(r.top, -clone_offset.v);
      const SInt32 left = std::max<SInt32>(r.left, -clone_offset.h);
      const SInt32 bottom = std::min<SInt32>(r.bottom, source->height - clone_offset.v);
      const SInt32 right = std::min<SInt32>(r.right, source->width - clone_offset.h);
      if (top >= bottom || left >= right) return;
      r = {SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
    }
    show_crosshair(v, h);
  }
  mark_changed(target);

  const SInt32 rows = r.bottom - r.top, cols = r.right - r.left;
  if (rows > dab_source_rows || cols > dab_source_stride || cols > dab_row_buffer_pixels) {
    show_message(res::message::brush_too_large);
    return;
  }
  SInt32 src_top = r.top + clone_offset.v, src_left = r.left + clone_offset.h;
  if (random_cloning && source->width > cols && source->height > rows) {
    src_left = SInt32((SInt64(random_fraction()) * (source->width - cols)) >> 16);
    src_top = SInt32((SInt64(random_fraction()) * (source->height - rows)) >> 16);
  }
  // The row buffer is lent to floater compositing for these reads only, so
  // no reference to it outlives a rebuild of the dab table.
  set_floater_row_buffer(dab_row_buffer, dab_row_buffer_pixels);
  for (SInt32 i = 0; i < rows; ++i)
    read_clone_source_span_composited(src_top + i, src_left, cols, dab_source_buffer + size_t(i) * dab_source_stride);
  set_floater_row_buffer(nullptr, 0);

  clone_dab_rect = r;
  const SpanContext ctx = dab_span_context();
  walk_tiles(mask, r, v - dabmask::origin_v(m), h - dabmask::origin_h(m), target, ctx);
}

void apply_smear_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  const UInt8* m = mask_bytes(mask);
  if (!m || !target || !dab_source_buffer || stroke_direction == kNoStrokeDirection) return;
  Rect r;
  if (!common_start(m, v, h, target, &r)) return;
  TileGrid* g = &target->pixel_grid;
  if (!g->entries) return;

  // All tiles are saved for undo before any pixel changes.
  const TileSpan s = tiles_of(r, *g);
  for (SInt32 tr = s.row0; tr <= s.row1; ++tr)
    for (SInt32 tc = s.col0; tc <= s.col1; ++tc) touch_tile_for_undo(target, tc, tr);
  m = mask_bytes(mask);
  if (!m) return;

  const SInt16 method = current_stroke_block.method;
  const bool grainy = method == 25 || method == 27;
  const bool bilinear = method == 17 || method == 25;
  const MaskState state = selected_mask_state;
  const SpanContext ctx = dab_span_context();
  const SInt64 D = state == kMaskPlain ? (grainy ? 65025 : 65280) : (grainy ? 64770 : 65025);
  // Displacement per unit amount in 16.16 pixels with 16 more fraction bits.
  const double L = double((SInt64(ctx.penetration.value) * ctx.dab_size) >> 16);
  const double dir = double(stroke_direction) / 65536.0;
  const SInt64 dv_unit = SInt64(std::llround(L * std::sin(dir) * 65536.0 / double(D)));
  const SInt64 dh_unit = SInt64(std::llround(L * std::cos(dir) * 65536.0 / double(D)));
  const UInt32 c257 = ctx.concentration.x257, c258 = ctx.concentration.x258;
  const bool tint = ctx.concentration.value != 0;
  const UInt32 colour = ctx.colour;

  const SInt32 rows = dabmask::rows(m);
  const SInt32 mtop = v - dabmask::origin_v(m), mleft = h - dabmask::origin_h(m);
  if (rows > dab_source_rows || dabmask::columns(m) > dab_source_stride) return;
  std::vector<UInt8> grain_scratch(grainy ? size_t(dabmask::columns(m)) : 0);

  auto for_runs = [&](auto fn) {
    for (SInt32 mr = 0; mr < rows; ++mr) {
      const SInt32 y = mtop + mr;
      if (y < 0 || y >= target->height) continue;
      const UInt8* run = m + dabmask::row_offset(m, mr);
      const SInt32 runs = dabmask::row_runs(m, mr);
      for (SInt32 j = 0; j < runs; ++j) {
        const SInt32 first = dabmask::u16(run + 2), count = dabmask::u16(run + 4);
        const SInt32 x0 = std::max<SInt32>(mleft + first, 0);
        const SInt32 x1 = std::min<SInt32>(mleft + first + count, target->width);
        if (x1 > x0) fn(y, x0, x1 - x0, run + 6 + (x0 - mleft - first), dab_source_buffer + size_t(mr) * dab_source_stride + (x0 - mleft));
        run += dabmask::u16(run);
      }
    }
  };

  for_runs([&](SInt32 y, SInt32 x0, SInt32 n, const UInt8* cov, UInt32* buf) {
    tile_grid_read_row(g, y, x0, n, buf);
    const UInt8* gr = nullptr;
    if (grainy) {
      gr = dab_grain_run(y, x0, n, grain_scratch.data());
    }
    for (SInt32 i = 0; i < n; ++i) {
      const UInt32 c = cov[i], px = buf[i];
      UInt32 amount;
      if (state == kMaskPlain) {
        amount = grainy ? c * gr[i] : c * 256;
      } else {
        const UInt32 mp = state == kMaskLimit ? px >> 24 : 255 - (px >> 24);
        if (mp == 0) continue;
        amount = grainy ? (c * gr[i] * mp) >> 8 : c * mp;
      }
      const SInt64 half = bilinear ? 0x8000 : 0;
      const Fixed sv = Fixed((SInt64(y) << 16) + half - ((SInt64(amount) * dv_unit) >> 16));
      const Fixed sh = Fixed((SInt64(x0 + i) << 16) + half - ((SInt64(amount) * dh_unit) >> 16));
      UInt32 out = bilinear ? sample_bilinear(target, sh, sv)
                            : get_canvas_pixel(target, (sh + 0x8000) >> 16, (sv + 0x8000) >> 16);
      if (tint) {
        const UInt32 w = grainy ? (amount * c258) >> 8 : c * c257;
        out = blend_pixels(out, colour, UInt16(std::min<UInt32>(w, 0xFFFF)));
      }
      buf[i] = (px & 0xFF000000u) | (out & 0x00FFFFFFu);
    }
  });
  for_runs([&](SInt32 y, SInt32 x0, SInt32 n, const UInt8*, UInt32* buf) { tile_grid_write_row(g, y, x0, n, buf); });
}
