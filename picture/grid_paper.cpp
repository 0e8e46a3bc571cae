#include <algorithm>

#include "color/model/colour_maths.h"
#include "picture/canvas_scroll.h"
#include "picture/grid.h"
#include "picture/grid_render.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"

void render_grid_row(SInt32 row, SInt32 left, SInt32 count, UInt32* buffer) {
  const Rect block{SInt16(row), SInt16(left), SInt16(row + 1), SInt16(left + count)};
  render_grid_rows(grid_paper_settings, buffer, block);
}

void apply_grid_paper(SInt16 replaying) {
  PictureRecord* p = current_picture;
  if (!p || (p->current_floater && p->current_floater->is_group)) return;
  if (!replaying) {
    if (!run_grid_options_dialog(&grid_paper_settings, false)) return;
  } else if (!grid_settings_valid(grid_paper_settings)) {
    return;  // recorded settings the dialog would not accept
  }
  grid_paper_settings.transparent = false;
  Boolean rectangular = false, floater = false;
  get_selection_bounds(p, &rectangular, &floater);
  const bool on_floater = floater && p->current_floater;
  if (!rectangular && !floater) {
    p->selection_rect = p->mask_bounds;
    map_selection_to_window(p);
  }
  Rect r = on_floater ? Rect{0, 0, p->current_floater->height, p->current_floater->width} : p->selection_rect;
  PictureRecord* target = on_floater ? p->current_floater : p;
  if (!clip_to_record(target, &r)) return;
  const SInt32 w = r.right - r.left;
  PixelRow grid(w), pixels(w);
  if (!grid || !pixels) {
    show_message(res::message::out_of_memory);
    return;
  }
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::filling);
  begin_progress(title);
  if (on_floater) {
    save_floater_for_undo(p);
  } else {
    save_rect_for_undo(p, &r);
    show_watch_cursor();
  }
  const bool blend = !on_floater && !rectangular;
  const SInt32 h = r.bottom - r.top;
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    // A floater's grid lies in its own coordinates, the picture's in the picture's.
    render_grid_row(y, r.left, w, grid.get());
    UInt32* px = pixels.get();
    tile_grid_read_row(&target->pixel_grid, y, r.left, w, px);
    for (SInt32 x = 0; x < w; ++x) {
      const UInt32 m = px[x] >> 24, g = grid.get()[x] & 0x00FFFFFFu;
      if (!blend || m == 0)
        px[x] = (px[x] & 0xFF000000u) | g;
      else if (m != 255)
        px[x] = (px[x] & 0xFF000000u) | blend_pixels(px[x], g, UInt16(65535 - m * 257));
    }
    tile_grid_write_row(&target->pixel_grid, y, r.left, w, px);
    update_progress(SInt32(SInt64(y - r.top + 1) * 65536 / h));
  }
  end_progress();
  p->changed = true;
  invalidate_window_rect(p, &p->selection_window_rect);
  menus_changed();
  if (session_recording) {
    const GridSettings& s = grid_paper_settings;
    record_grid_paper(GridPaperValues{s.offset_h, s.offset_v, s.spacing_h, s.spacing_v, s.thickness, s.line_colour,
                                      s.background_colour, s.kind, s.spacing_h_unit, s.spacing_v_unit,
                                      s.thickness_unit, s.transparent});
  }
}
