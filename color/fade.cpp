/*
 * Blends the last undoable change back toward the state before it, using the tiles the undo level
 * saved. run_fade is the way in: it asks fade_dialog for a percentage, hands it to apply_fade,
 * which rewrites the live tiles, and then records it; replay_fade takes the same way without
 * dialog or record. While the dialog is open, slider_moved has fade_rect build the blended rows
 * for the preview pane and leaves the tiles alone. All of it rests on the undo globals, so the
 * entry points first check that an undo level, its grid owner and its target exist.
 */
#include "color/fade.h"

#include <algorithm>

#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "color/model/colour_maths.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/wet_display.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/fixmath.h"
#include "platform/wm/windows.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"

SInt16 fade_percentage = 50;

namespace {

enum : SInt16 { kItemPane = 3, kItemSlider = 4 };
constexpr UInt32 kMask = 0xFF000000u;
constexpr UInt32 kEmptyWetAsWhite = 0x00FFFFFFu;

DialogPtr g_dialog = nullptr;
SliderControl g_slider{};
Fixed g_value = 0;

// Maps 0..1 to 0..65535 with rounding: 0.5 gives 32768 and 1.0 gives 65535. The clamp keeps the
// result within 16 bits, where a larger fraction would wrap.
UInt16 fade_weight(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  return UInt16(65535.0 * fraction + 0.5);
}

// A floater undo that replaced the floater only holds when the size is the same.
bool floater_changed_size() {
  // Other kinds of undo, and a floater undo that came from painting, count as unchanged here and
  // let the fade go on.
  if (!undo_of_floater || undo_floater_painted || !undo_target) return false;
  return undo_target->width != undo_floater_width || undo_target->height != undo_floater_height;
}

// The grid the change was made in, wet layer or picture. undo_target must not be null, so callers
// check it first.
TileGrid* live_grid() { return undo_of_wet_layer ? &undo_target->wet_grid : &undo_target->pixel_grid; }

// Saved and live tiles are matched by column and row alone, which holds just when both grids have
// the same shape.
bool same_layout(const TileGrid* a, const TileGrid* b) {
  return a->entries && b->entries && a->grid_columns == b->grid_columns && a->grid_rows == b->grid_rows;
}

// The colour moves from live toward saved by w, while the mask byte stays the live one.
inline UInt32 fade_pixel(UInt32 live, UInt32 saved, UInt16 w, bool wet) {
  if (wet) {
    if (live == 0) return 0;  // no paint stays no paint
    // An empty saved cell is 0, whose colour bits are black; taking it as white makes new paint
    // fade out to white instead of darkening.
    if (saved == 0) saved = kEmptyWetAsWhite;
  }
  return (live & kMask) | blend_pixels(live, saved, w);
}

void fade_span(UInt32* live, const UInt32* saved, SInt32 n, UInt16 w, bool wet) {
  for (SInt32 i = 0; i < n; ++i) live[i] = fade_pixel(live[i], saved[i], w, wet);
}

// The row of the undo target before the change: saved tiles from the undo
// grid, the others live.
bool read_saved_row(SInt32 y, SInt32 x, SInt32 n, UInt32* buf) {
  TileGrid* live = live_grid();
  TileGrid* u = &undo_grid_owner->undo_grid;
  // The whole row is read live first, then overwritten where the undo grid has a tile. A blank
  // undo tile means that place was not saved, so its live pixels already are the earlier ones.
  if (!tile_grid_read_row(live, y, x, n, buf)) return false;
  if (!same_layout(live, u)) return true;
  const SInt32 tr = y / kTileSide;
  for (SInt32 at = x; at < x + n;) {
    // Each step ends at a tile border or at the end of the row. With a tile side of 128, say, x =
    // 100 and n = 100 give the pieces 100 to 127 and 128 to 199.
    const SInt32 tc = at / kTileSide, end = std::min<SInt32>(x + n, (tc + 1) * kTileSide);
    if (!entry_is_blank(grid_entry(u, tc, tr)) && !tile_grid_read_row(u, y, at, end - at, buf + (at - x)))
      return false;
    at = end;
  }
  return true;
}

void slider_moved() {
  // Rounds the 16.16 value to a whole percent, 0x8000 giving 50, and previews that rounded figure
  // rather than the raw value, so the pane shows what apply_fade will do with the same percentage.
  fade_percentage = SInt16(std::clamp<SInt32>((SInt64(g_value) * 100 + 0x8000) >> 16, 0, 100));
  fade_rect(fade_percentage / 100.0);
  preview_draw();
}

void begin_titled_progress(SInt16 item) {
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, item);
  begin_progress(title);
}

}  // namespace

Rect changed_tiles_bounds() {
  Rect out{0, 0, 0, 0};
  if (!undo_available || !undo_grid_owner || !undo_target) return out;
  TileGrid* u = &undo_grid_owner->undo_grid;
  if (!u->entries) return out;
  // The limits start reversed, so the first saved tile sets all four; if none is found, bottom
  // stays below top and the empty rectangle is returned.
  SInt32 top = 32767, left = 32767, bottom = -32768, right = -32768;
  for (SInt32 r = 0; r < u->grid_rows; ++r)
    for (SInt32 c = 0; c < u->grid_columns; ++c) {
      if (entry_is_blank(grid_entry(u, c, r))) continue;
      top = std::min(top, r * kTileSide);
      left = std::min(left, c * kTileSide);
      bottom = std::max(bottom, (r + 1) * kTileSide);
      right = std::max(right, (c + 1) * kTileSide);
    }
  if (bottom <= top) return out;
  // A floater's tiles count from its own corner; adding the place of the selection rectangle
  // brings them into the coordinates of the grid owner.
  if (undo_of_floater) {
    top += undo_target->selection_rect.top;
    bottom += undo_target->selection_rect.top;
    left += undo_target->selection_rect.left;
    right += undo_target->selection_rect.left;
  }
  // Tiles at the edges can reach beyond the picture, and a floater can hang over its sides, so the
  // result is cut to the owner's size.
  top = std::max<SInt32>(top, 0);
  left = std::max<SInt32>(left, 0);
  bottom = std::min<SInt32>(bottom, undo_grid_owner->height);
  right = std::min<SInt32>(right, undo_grid_owner->width);
  if (bottom <= top || right <= left) return out;
  return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

void apply_fade(double fraction) {
  if (!undo_available || !undo_grid_owner || !undo_target) return;
  TileGrid* live = live_grid();
  TileGrid* u = &undo_grid_owner->undo_grid;
  // Without matching grids a tile index would pair unrelated places, so nothing is changed.
  if (!same_layout(live, u)) return;
  const UInt16 w = fade_weight(fraction);
  const bool wet = undo_of_wet_layer;
  if (watch_cursor) SetCursor(*watch_cursor);
  begin_titled_progress(res::message::fading);
  const SInt32 total = grid_tile_count(u);
  SInt32 done = 0;
  for (SInt32 r = 0; r < u->grid_rows; ++r)
    for (SInt32 c = 0; c < u->grid_columns; ++c, ++done) {
      update_progress(SInt32((SInt64(done) << 16) / std::max<SInt32>(total, 1)));
      // A tile that was not saved did not change, so there is nothing to blend.
      if (entry_is_blank(grid_entry(u, c, r))) continue;
      Handle lt = load_tile(live, c, r);
      if (!lt) continue;
      TileHeader* lh = tile_header(lt);
      // The earlier lock state is put back after the load, so a tile that was already locked
      // remains so.
      const UInt32 was_locked = lh->flags & kTileLocked;
      lh->flags |= kTileLocked;  // loading the saved tile must not evict it
      Handle ut = load_tile(u, c, r);
      lh->flags = (lh->flags & ~kTileLocked) | was_locked;
      if (!ut) continue;
      // Marked just when both tiles are in memory, right before the cells are rewritten; a tile
      // skipped above is not marked.
      lh->flags |= kTileDirty;
      fade_span(tile_cells(lt), tile_cells(ut), kTileCells, w, wet);
    }
  end_progress();
  SetCursor(&qd.arrow);
  undo_is_redo = !undo_is_redo;
  // Wide enough to cover the window at any scroll position.
  Rect whole{-32767, -32767, 32767, 32767};
  invalidate_window_rect(undo_grid_owner, &whole);
  undo_grid_owner->changed = true;
  menus_changed();
}

// Builds the preview row by row in the pane's own buffer, from the saved and live rows, without
// writing to a tile. It needs a preview begun by fade_dialog and returns if there is no row
// buffer.
void fade_rect(double fraction) {
  if (!undo_available || !undo_grid_owner || !undo_target) return;
  UInt32* out = preview_begin_rows();
  if (!out) return;
  PictureRecord* src;
  Rect r;
  preview_source_rect(&src, &r);
  const UInt16 w = fade_weight(fraction);
  // Rows are cut to the pane's width, as the source rectangle may be wider than the buffer.
  const SInt32 n = std::min<SInt32>(r.right - r.left, preview_row_state.width);
  PixelRow saved(n), wet(n);
  SInt32 done = 0;
  if (n > 0 && saved && wet) {
    for (SInt32 y = r.top; y < r.bottom; ++y, ++done) {
      // Wet paint is blended on its own and then laid over the untouched picture row; blending the
      // combined row instead would not match apply_fade, which changes the wet grid alone.
      if (undo_of_wet_layer) {
        // The faded wet row shown over the picture row.
        if (!read_saved_row(y, r.left, n, saved.get()) ||
            !tile_grid_read_row(&undo_target->wet_grid, y, r.left, n, wet.get()) ||
            !tile_grid_read_row(&undo_target->pixel_grid, y, r.left, n, out))
          break;
        fade_span(wet.get(), saved.get(), n, w, true);
        composite_wet_span(out, wet.get(), n, 1);
      } else {
        if (!read_saved_row(y, r.left, n, saved.get()) || !tile_grid_read_row(live_grid(), y, r.left, n, out))
          break;
        for (SInt32 i = 0; i < n; ++i) out[i] = blend_pixels_with_mask(out[i], saved.get()[i], w);
      }
      // The advance to the next output row comes from preview_get_row, not from n.
      out += preview_get_row(out, n);
    }
  }
  // done counts the finished rows, so after a failed read just those are handed over.
  preview_put_row(out, done);
}

void FA_USERITEMPROC(WindowPtr, SInt16 item) {
  if (item == kItemPane) preview_draw();
  if (item == kItemSlider) redraw_slider(&g_slider);
}

Boolean fade_dialog(PictureRecord* record, const Rect* area, SInt16* percentage) {
  const SInt16 remembered = *percentage;
  SetCursor(&qd.arrow);
  g_dialog = new_dialog_centred(res::dialog::fade, nullptr, vx_in_front());
  if (!g_dialog) return false;
  SetPort(g_dialog);
  // A floater undo previews the floater's rows composited over the picture.
  PictureRecord* shown = undo_of_floater && undo_target ? undo_target : record;
  Rect bounds = *area;
  // The given area is in the picture's coordinates; a floater shown by itself needs its own,
  // starting at 0, 0.
  if (shown != record) bounds = Rect{0, 0, shown->height, shown->width};
  const Rect pane = dialog_item_rect(g_dialog, kItemPane);
  if (!begin_preview(g_dialog, shown, &bounds, &pane)) {
    end_preview();
    DisposeDialog(g_dialog);
    g_dialog = nullptr;
    return false;
  }
  make_user_item(g_dialog, kItemPane, FA_USERITEMPROC);
  make_user_item(g_dialog, kItemSlider, FA_USERITEMPROC);
  Rect r = dialog_item_rect(g_dialog, kItemSlider);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, res::slider_title::fade);
  inset_item_rect(&r, g_dialog, string_width_in_font(title, 3, 9),
                  string_width_in_font(reinterpret_cast<ConstStringPtr>("\x05" "99.00"), 4, 9));
  pstring_to_cstring(title);
  // Percent to 16.16, truncated: 1 gives 655, which slider_moved rounds back to 1.
  g_value = Fixed((SInt64(*percentage) << 16) / 100);
  create_slider(&g_slider, &r, 0, 0x10000, &g_value, g_dialog, slider_moved, reinterpret_cast<char*>(title),
                percent_slider_text, FixRatio(1, 100));
  set_slider_value(&g_slider, g_value);
  // The first preview is built before the window is shown, so the pane opens with its picture
  // ready.
  fade_rect(*percentage / 100.0);
  ShowWindow(g_dialog);
  frame_default_button(g_dialog);
  SInt16 item = 0;
  for (;;) {
    // The loop ends on item 1, which counts as OK, or item 2; a click on the slider is tracked
    // here, and slider_moved redraws the pane meanwhile.
    ModalDialog(PREVIEW_FILTER, &item);
    if (item == 1 || item == 2) break;
    if (item == kItemSlider) {
      Point where;
      GetMouse(&where);
      if (point_in_slider(where, &g_slider)) track_slider(&g_slider, where);
    }
  }
  const Boolean ok = item == 1;
  if (ok) *percentage = fade_percentage;
  else *percentage = remembered;
  remove_slider(&g_slider);
  end_preview();
  DisposeDialog(g_dialog);
  g_dialog = nullptr;
  // The dialog's port is gone by now, so the picture's window becomes the current one.
  if (current_picture && current_picture->window) SetPort(current_picture->window);
  return ok;
}

void run_fade(SInt16 replaying) {
  if (!current_picture || !undo_available || !undo_grid_owner || !undo_target) return;
  // Tiles saved from a floater of another size do not line up with the present one.
  if (floater_changed_size()) return;
  // Playback takes the percentage already in fade_percentage and returns before the dialog and the
  // recording, so a replayed fade is not recorded again.
  if (replaying) {
    apply_fade(fade_percentage / 100.0);
    return;
  }
  const Rect area = changed_tiles_bounds();
  SInt16 pct = fade_percentage;
  if (!fade_dialog(undo_grid_owner, &area, &pct)) {
    menus_changed();
    return;
  }
  fade_percentage = pct;
  apply_fade(fade_percentage / 100.0);
  record_fade(fade_percentage);
}

// Passes the percentage through the global that run_fade reads and then restores it, so playback
// leaves the user's remembered choice as it was.
void replay_fade(SInt16 percentage) {
  // A recorded value past the ends would blend beyond either state.
  const SInt16 kept = fade_percentage;
  fade_percentage = std::clamp<SInt16>(percentage, 0, 100);
  run_fade(1);
  fade_percentage = kept;
}
