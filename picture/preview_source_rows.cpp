/*
 * Supplies the effect preview pane with pixel rows through hooks set at registration. The pane can
 * ask for a floater's origin, for raw rows of a picture's own grid, or for rows of the current
 * picture composited for display; the last kind needs the row buffer that the begin hook allocates
 * and the end hook frees.
 */
#include "picture/preview_source_rows.h"

#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "shell/framework/preview_pane.h"

namespace {

// On false the origin is left unwritten, so the result must be tested first.
Boolean floater_origin(PictureRecord* source, Point* origin) {
  if (!source || !is_floater(source)) return false;
  *origin = Point{source->selection_rect.top, source->selection_rect.left};
  return true;
}

Boolean picture_row(PictureRecord* source, SInt32 y, SInt32 x, SInt32 count, UInt32* dst) {
  return tile_grid_read_row(&source->pixel_grid, y, x, count, dst);
}

Boolean display_row(SInt32 y, SInt32 x, SInt32 count, UInt32* dst, PictureRecord* floater, const UInt32* row) {
  // Without a current picture this reports failure and dst is left alone.
  return current_picture && composite_row_for_display(current_picture, y, x, count, dst, floater, row);
}

Boolean display_rows_begin() { return current_picture && alloc_floater_row_buffer(current_picture); }

}  // namespace

void register_preview_source_rows() {
  preview_floater_origin.set(floater_origin);
  preview_picture_row.set(picture_row);
  preview_display_row.set(display_row);
  preview_display_rows_begin.set(display_rows_begin);
  preview_display_rows_end.add(free_floater_row_buffer);
}
