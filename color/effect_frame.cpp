/*
 * Carries an image effect from the choice of its target to the refresh. find_effect_target settles
 * the record, the rectangle and whether the selection limits the result; run_effect_rows then
 * reads each row, lets the effect's function change it, and writes it back or sends it to the
 * preview pane. The caller owns the row buffers and must save undo before a run that is not a
 * preview, because rows are written straight into the pixels. finish_effect comes last.
 */
#include "color/effect_frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/clone_source_spans.h"
#include "brush/paper_grain.h"
#include "color/model/colour_maths.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/memory_blocks.h"
#include "shell/framework/messages.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"

Boolean find_effect_target(EffectTarget* t) {
  PictureRecord* doc = current_picture;
  if (!doc) return false;
  if (doc->current_floater && doc->current_floater->is_group) return false;
  Boolean whole = true, floater = false;
  get_selection_bounds(doc, &whole, &floater);
  *t = EffectTarget{};
  t->document = doc;
  // Both conditions are needed, because the floater is dereferenced just below.
  t->floater = floater && doc->current_floater;
  t->whole = whole;
  if (t->floater) {
    t->record = doc->current_floater;
    // Floater coordinates start at its own corner: 40 high and 60 wide gives top 0, left 0, bottom
    // 40, right 60.
    t->rect = Rect{0, 0, t->record->height, t->record->width};
  } else {
    if (!whole) {
      // This changes the document itself, before any dialog, and stays changed after a Cancel. The
      // window mapping has to follow the new rectangle.
      doc->selection_rect = doc->mask_bounds;
      map_selection_to_window(doc);
    }
    t->record = doc;
    t->rect = doc->selection_rect;
  }
  // A floater is processed over its full rectangle; only a partial selection in the document needs
  // the blend by mask.
  t->limit_to_selection = !t->floater && !whole;
  return true;
}

Coverage available_coverage(PictureRecord* doc, Coverage wanted) {
  if (wanted == Coverage::clone_luminance && !clone_source_picture) return Coverage::paper_grain;
  if (wanted == Coverage::mask && !(doc && (has_selected_outline(doc) || doc->mask_made_otherwise)))
    return Coverage::paper_grain;
  return wanted;
}

void fill_coverage_row(Coverage source, const UInt32* row, SInt32 r, SInt32 left, SInt32 n, UInt8* out) {
  switch (source) {
    case Coverage::uniform: std::memset(out, 255, size_t(n)); return;
    case Coverage::paper_grain: read_paper_run(r, left, n, out); return;
    case Coverage::mask:
      // The mask is the pixel's top byte, so 0x80FFFFFF gives 128.
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(row[i] >> 24);
      return;
    case Coverage::image_luminance:
      // Dividing by 100 brings the sum down to a byte, rounding down: 12750 gives 127.
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(pixel_luminance_sum(row[i]) / 100);
      return;
    case Coverage::clone_luminance: {
      // The clone source's pixels at the clone offset, through the copy row's room.
      std::vector<UInt32> src(size_t(n > 0 ? n : 0));
      read_clone_source_span(r, left, n, src.data());
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(pixel_luminance_sum(src[i]) / 100);
      return;
    }
  }
}

Boolean alloc_effect_rows(EffectRows* rows, SInt32 width) {
  *rows = EffectRows{};
  // At least one pixel is requested, so a null block below means a failed allocation and not an
  // empty request.
  rows->width = width > 0 ? width : 1;
  rows->row = reinterpret_cast<UInt32*>(NewPtr(Size(rows->width) * 4));
  rows->copy = reinterpret_cast<UInt32*>(NewPtr(Size(rows->width) * 4));
  rows->coverage = reinterpret_cast<UInt8*>(NewPtr(Size(rows->width)));
  if (rows->row && rows->copy && rows->coverage) return true;
  free_effect_rows(rows);
  show_message(res::message::out_of_memory);
  return false;
}

// Accepts rows of which only some were allocated, as alloc_effect_rows passes on failure. The
// reset afterwards makes a second call harmless.
void free_effect_rows(EffectRows* rows) {
  if (rows->row) DisposePtr(reinterpret_cast<Ptr>(rows->row));
  if (rows->copy) DisposePtr(reinterpret_cast<Ptr>(rows->copy));
  if (rows->coverage) DisposePtr(reinterpret_cast<Ptr>(rows->coverage));
  *rows = EffectRows{};
}

void run_effect_rows(const EffectTarget& t, EffectRows* rows, Coverage coverage, EffectRowOp op, void* data,
                     SInt16 progress_title, Boolean preview) {
  Rect r = t.rect;
  if (preview) {
    // The pane shows only its part of the target, at most a pane of rows.
    PictureRecord* shown;
    preview_source_rect(&shown, &r);
    // Without an overlap SectRect yields an empty rectangle, and the size test below returns.
    SectRect(&r, &t.rect, &r);
  }
  // Keeps each row inside the buffers: a target 500 wide with rows made for 300 has only its left
  // 300 columns processed.
  SInt32 n = std::min<SInt32>(r.right - r.left, rows->width);
  if (preview) n = std::min<SInt32>(n, preview_pane.right - preview_pane.left);
  // Returns before the preview rows or the progress display are begun, so neither is left open.
  if (n <= 0 || r.bottom <= r.top) return;
  UInt32* out = nullptr;
  SInt32 done = 0;
  if (preview) {
    out = preview_begin_rows();
    if (!out) return;
  } else {
    if (watch_cursor) SetCursor(*watch_cursor);
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::message, progress_title);
    begin_progress(title);
  }
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&t.record->pixel_grid, y, r.left, n, rows->row);
    // Coverage is computed from the pixels as read, before op changes them, since the mask and
    // luminance sources look at this very row.
    if (coverage != Coverage::uniform) fill_coverage_row(coverage, rows->row, y, r.left, n, rows->coverage);
    UInt32* work = rows->row;
    // op works on the copy so that rows->row still holds the old pixels for the blend by mask.
    if (t.limit_to_selection) {
      move_longs(rows->copy, rows->row, n);
      work = rows->copy;
    }
    op(work, coverage == Coverage::uniform ? nullptr : rows->coverage, n, data);
    // Inside the selection (mask 0) the new pixel wins, outside (255) the old stays.
    if (t.limit_to_selection) composite_row_by_mask(rows->row, rows->copy, n, false);
    if (preview) {
      std::memcpy(out, rows->row, size_t(n) * 4);
      // The advance is whatever preview_get_row returns, so nothing here assumes that the pane's
      // rows lie n pixels apart.
      out += preview_get_row(out, n);
    } else {
      tile_grid_write_row(&t.record->pixel_grid, y, r.left, n, rows->row);
      // Progress is a 16.16 fraction of the rows: row 50 of 200 gives 16384, a quarter. The 64-bit
      // product is needed because 32768 rows shifted by 16 would overflow 32 bits.
      update_progress(SInt32((SInt64(y - r.top) << 16) / (r.bottom - r.top)));
    }
    ++done;
  }
  if (preview) {
    preview_put_row(out, done);
  } else {
    end_progress();
    SetCursor(&qd.arrow);
  }
}

// Must run before the engine writes. The document case relies on selection_rect, which
// find_effect_target has by then narrowed to the mask's bounds when there is a partial selection.
void save_effect_undo(const EffectTarget& t) {
  if (t.floater) save_floater_for_undo(t.document);
  else save_rect_for_undo(t.document, &t.document->selection_rect);
}

void invalidate_effect_selection(PictureRecord* doc) {
  if (!doc || !doc->window) return;
  invalidate_window_rect(doc, &doc->selection_window_rect);
}

void finish_effect(const EffectTarget& t) {
  invalidate_effect_selection(t.document);
  if (!t.floater) {
    t.document->changed = true;
    menus_changed();
  }
  DrawMenuBar();
}
