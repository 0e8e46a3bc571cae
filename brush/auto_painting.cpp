#include "brush/auto_painting.h"

#include <algorithm>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/dab_placement.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/painting_colour_forms.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/tile_types.h"
#include "picture/undo_level.h"
#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/random.h"

namespace {

constexpr UInt32 kRefreshTicks = 300;
constexpr UInt32 kSpareTiles = 10;
constexpr SInt16 kInterruptEvents = mDownMask | mUpMask | keyDownMask;  // 14

struct Cursors {
  Cursors() {
    if (watch_cursor) SetCursor(*watch_cursor);
  }
  ~Cursors() { SetCursor(&qd.arrow); }
};

// Both commands start here: a clone source picked but whose offset is not
// fixed yet paints nothing.
bool clone_offset_ready() {
  if (is_cloning_active()) {
    if (clone_offset_pending) {
      clone_offset = clone_base_offset = {0, 0};
    } else if (clone_source_set) {
      SysBeep(1);
      return false;
    }
  }
  clone_source_set = false;
  return true;
}

Fixed random_between(SInt16 lo, SInt16 hi) {
  return (Fixed(lo) << 16) + Fixed((SInt64(random_fraction()) * (hi - lo)));
}

// The rows the next dab will cover, asked of the memory while this one is
// painted: over a picture much larger than the caches each dab otherwise
// waits for its rows one after another. The next point is drawn from a copy
// of the generator; a guess the dab does not confirm costs nothing.
void prefetch_next_dab(const Rect& r, const Rect& reach) {
  if (!stroke_target) return;
  const SInt32 saved = random_seed;
  const SInt32 x = random_between(r.left, r.right) >> 16;
  const SInt32 y = random_between(r.top, r.bottom) >> 16;
  random_seed = saved;
  TileGrid* g = &stroke_target->pixel_grid;
  if (!g->entries || x < 0 || y < 0) return;
  const SInt32 tc = x / kTileSide, tr = y / kTileSide;
  if (tc >= g->grid_columns || tr >= g->grid_rows) return;
  const Handle tile = grid_entry(g, tc, tr)->tile;
  if (!tile) return;
  const UInt32* cells = tile_cells(tile);
  const SInt32 ox = x - tc * kTileSide, oy = y - tr * kTileSide;
  const SInt32 left = std::max<SInt32>(0, ox + reach.left), right = std::min<SInt32>(kTileSide - 1, ox + reach.right);
  const SInt32 top = std::max<SInt32>(0, oy + reach.top), bottom = std::min<SInt32>(kTileSide - 1, oy + reach.bottom);
  for (SInt32 row = top; row <= bottom; ++row) {
    __builtin_prefetch(cells + row * kTileSide + left, 1);
    __builtin_prefetch(cells + row * kTileSide + right, 1);
  }
}

// One dab at a random point of r; its angle and size fractions follow.
void random_dab(const Rect& r, Rect* painted, const Rect& reach) {
  const Fixed x = random_between(r.left, r.right);
  const Fixed y = random_between(r.top, r.bottom);
  const Fixed angle = random_fraction();
  const Fixed size = random_fraction();
  prefetch_next_dab(r, reach);
  const StrokePoint p{x, y, SInt32(TickCount()), 0x10000, 0, 0};
  Rect dab;
  paint_dab_at_point(p, &dab, size, angle, false);
  if (!EmptyRect(&dab)) UnionRect(painted, &dab, painted);
}

void redraw_picture_rect(const Rect& r) {
  if (current_picture && current_picture->window) draw_canvas_rect(current_picture, &r, nullptr);
}

}  // namespace

Rect auto_paint_cell(const Rect& A, SInt16 columns, SInt16 rows, SInt16 row, SInt16 column) {
  const SInt16 w = SInt16((A.right - A.left) / columns), h = SInt16((A.bottom - A.top) / rows);
  return Rect{SInt16(A.top + row * h), SInt16(A.left + column * w),
              std::min<SInt16>(SInt16(A.top + (row + 1) * h), A.bottom),
              std::min<SInt16>(SInt16(A.left + (column + 1) * w), A.right)};
}

Boolean is_cloning_active() {
  if (!clone_source_picture) return false;
  const SInt16 m = current_stroke_block.method;
  return current_stroke_block.use_clone_color != 0 || (m >= 11 && m <= 14);
}

Boolean user_interrupt_pending() {
  StillDown();  // lets the kit take in what is waiting
  EventRecord event;
  // EventAvail brings in what the host holds; the queue is then looked through.
  bool mouse_down = EventAvail(mDownMask, &event);
  for (EvQEl* e = GetEvQHdr()->qHead; e && !mouse_down; e = e->qLink)
    if (e->evtQWhat == mouseDown) mouse_down = true;
  // Keys and releases typed while the command runs are dropped with the
  // click, or alone: left waiting they would act on the picture afterwards.
  while (GetNextEvent(kInterruptEvents, &event)) {
  }
  return mouse_down;
}

Boolean auto_paint_bounds(const Rect& area, Rect* out) {
  Rect b;
  dab_mask_bounds(&b);
  *out = {SInt16(area.top + b.top - 1), SInt16(area.left + b.left - 1), SInt16(area.bottom + b.bottom + 1),
          SInt16(area.right + b.right + 1)};
  if (!stroke_target) return true;
  Rect r = *out;
  if (current_picture && stroke_target != current_picture)
    OffsetRect(&r, SInt16(-current_picture->selection_rect.left), SInt16(-current_picture->selection_rect.top));
  SInt32 n = count_tiles_in_rect(stroke_target, &r);
  if (is_cloning_active()) {
    Rect s = r;
    OffsetRect(&s, clone_base_offset.h, clone_base_offset.v);
    n += count_tiles_in_rect(clone_source_picture, &s);
  }
  return n <= SInt32(tiles_allocated) - SInt32(kSpareTiles);
}

SInt32 paint_random_dabs(const Rect& A, Rect* dirty, SInt16 replay, SInt32 replay_count) {
  if (dirty) *dirty = Rect{0, 0, 0, 0};
  if (!current_picture || stroke_buffer_point_count() == 0) return 0;
  if (!clone_offset_ready()) return 0;
  Cursors cursors;
  Rect E;
  stroke_dirty_rect(&E);
  const Rect out{SInt16(A.top + E.top - 1), SInt16(A.left + E.left - 1), SInt16(A.bottom + E.bottom + 1),
                 SInt16(A.right + E.right + 1)};
  save_rect_for_undo(current_picture, &out);
  if (dirty) *dirty = out;
  const Boolean saved_mode = stroke_source_mode;
  stroke_source_mode = true;
  stroke_undo_held = true;  // every copy goes into the one level saved above
  SInt32 count = 0;
  // A recorded count of 0 or less paints nothing: playback never loops on it.
  while (replay ? count < replay_count : !user_interrupt_pending()) {
    const Fixed x = random_between(A.left, A.right);
    const Fixed y = random_between(A.top, A.bottom);
    paint_buffered_stroke(FixedPoint{x, y}, true);
    ++count;
  }
  stroke_source_mode = saved_mode;
  stroke_undo_held = false;
  return count;
}

SInt32 auto_paint(const Rect& A, Rect* dirty, SInt16 replay, SInt32 N) {
  if (dirty) *dirty = Rect{0, 0, 0, 0};
  PictureRecord* p = current_picture;
  if (!p) return 0;
  if (current_stroke_block.wet_paint && !p->wet_layer_on) {
    stop_alert(res::alert::no_wet_layer);
    return 0;
  }
  if (!clone_offset_ready()) return 0;
  Cursors cursors;
  sync_painting_colour_forms();
  stroke_target = p->current_floater ? p->current_floater : p;
  stroke_target_offset = {0, 0};
  Rect out;
  const bool fits = auto_paint_bounds(A, &out);
  Rect P = A;
  if (stroke_target == p) {
    begin_undo(p, false);
  } else {
    if (begin_floater_undo(p, false)) undo_floater_painted = true;
    OffsetRect(&P, SInt16(-p->selection_rect.left), SInt16(-p->selection_rect.top));
    stroke_target_offset = {SInt16(-p->selection_rect.top), SInt16(-p->selection_rect.left)};
  }
  Rect painted{0, 0, 0, 0};
  Rect reach;
  dab_mask_bounds(&reach);
  SInt32 count = 0;
  const auto finish = [&] {
    if (dirty) *dirty = out;
    stroke_target = nullptr;
    return count;
  };

  if (fits) {
    UInt32 refresh = TickCount() + kRefreshTicks;
    for (;;) {
      if (replay && count >= N) break;  // the count is tested before each dab
      random_dab(P, &painted, reach);
      ++count;
      if (TickCount() > refresh) {
        redraw_picture_rect(A);
        refresh = TickCount() + kRefreshTicks;
      }
      if (!replay && user_interrupt_pending()) break;
    }
    redraw_picture_rect(A);
    return finish();
  }

  // Cells that each fit in memory, in picture coordinates; painted in the target's.
  const TileGrid& g = stroke_target->pixel_grid;
  SInt16 j = 1, k = 1;
  const SInt16 width = SInt16(A.right - A.left), height = SInt16(A.bottom - A.top);
  auto cell = [&](SInt16 r, SInt16 c) { return auto_paint_cell(A, j, k, r, c); };
  auto all_fit = [&] {
    for (SInt16 r = 0; r < k; ++r)
      for (SInt16 c = 0; c < j; ++c) {
        Rect grown;
        if (!auto_paint_bounds(cell(r, c), &grown)) return false;
      }
    return true;
  };
  while (!all_fit()) {
    const SInt16 w = SInt16(width / j), h = SInt16(height / k);
    if (w > h && j < g.grid_columns) ++j;
    else if (k < g.grid_rows) ++k;
    else if (j < g.grid_columns) ++j;
    else break;  // even one cell per tile does not fit: the cells stay as they are
  }
  const SInt32 per_cell = replay ? N / (SInt32(j) * k) : 0;
  SInt32 m = -1;  // dabs per cell, set by the first cell
  for (;;) {
    for (SInt16 r = 0; r < k; ++r)
      for (SInt16 c = 0; c < j; ++c) {
        Rect grown;
        auto_paint_bounds(cell(r, c), &grown);
        Rect here = cell(r, c);
        OffsetRect(&here, SInt16(P.left - A.left), SInt16(P.top - A.top));
        const UInt32 until = TickCount() + kRefreshTicks;
        const bool first = m < 0;
        bool interrupted = false;
        SInt32 in_cell = 0;
        for (;;) {
          if (replay) {
            if (in_cell >= per_cell) break;
          } else if (first ? TickCount() > until : in_cell >= m) {
            break;
          }
          random_dab(here, &painted, reach);
          ++in_cell;
          ++count;
          if (!replay && user_interrupt_pending()) {
            interrupted = true;
            break;
          }
        }
        if (first) m = in_cell;
        redraw_picture_rect(grown);
        if (interrupted) return finish();
      }
    // A count paints one pass; without one the passes go on until a click.
    if (replay || m <= 0) break;
  }
  return finish();
}
