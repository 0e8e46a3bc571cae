// Fills and row blends that respect a mask: the hole of a float, the
// current floater's colour fill, and the effects' confinement to the
// selection.
#include <algorithm>

#include "color/model/colour_maths.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

// Mask byte 0 gives b, 255 gives a.
inline UInt16 mask_weight(UInt32 m) { return UInt16(65535 - m * 257); }

}  // namespace

void fill_floater_colour(PictureRecord* picture, UInt32 colour) {
  if (!picture || !picture->current_floater) return;
  PictureRecord* f = picture->current_floater;
  // The rectangle is in the floater's own pixels, starting at (0, 0), not at its place in the
  // picture.
  const Rect whole{0, 0, f->height, f->width};
  if (!fill_image_rect(f, &whole, colour, false, false)) show_message(res::message::out_of_memory);
}

// Paints colour where the mask byte is 0, leaves pixels at 255 alone and blends between. With
// whole_pixels the colour's top byte is written as well; without it, each pixel's mask byte
// survives the fill.
void fill_rect_through_mask(PictureRecord* record, const Rect* rect, UInt32 colour, Boolean whole_pixels,
                            Boolean with_progress) {
  if (!record || !rect) return;
  Rect r = *rect;
  if (!clip_to_record(record, &r)) return;
  const SInt32 w = r.right - r.left, h = r.bottom - r.top;
  PixelRow buffer(w);
  if (!buffer) return;
  show_watch_cursor();
  // Small fills skip the progress display: 400 by 250 pixels just reaches the threshold, 399 by
  // 250 doesn't. The area is multiplied in 64 bits to avoid overflow.
  const bool progress = with_progress && SInt64(w) * h >= 100000;
  if (progress) {
    Str255 title;
    GetIndString(title, res::string_list::message, res::message::filling);
    begin_progress(title);
  }
  UInt32* row = buffer.get();
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&record->pixel_grid, y, r.left, w, row);
    if (whole_pixels) {
      for (SInt32 i = 0; i < w; ++i) {
        const UInt32 m = row[i] >> 24;
        if (m == 0)
          row[i] = colour;
        else if (m != 255)
          row[i] = blend_pixels_with_mask(row[i], colour, mask_weight(m));
      }
    } else {
      for (SInt32 i = 0; i < w; ++i) {
        const UInt32 m = row[i] >> 24;
        if (m == 0)
          row[i] = (row[i] & 0xFF000000u) | (colour & 0x00FFFFFFu);
        else if (m != 255)
          row[i] = (row[i] & 0xFF000000u) | blend_pixels(row[i], colour, mask_weight(m));
      }
    }
    tile_grid_write_row(&record->pixel_grid, y, r.left, w, row);
    if (progress) update_progress(SInt32(SInt64(y - r.top) * 65536 / h));
  }
  if (progress) end_progress();
  show_arrow_cursor();
}

// The result replaces row a. The mask byte comes from the chosen row and is kept in the result: 0
// takes b's colour, 255 keeps a's.
void composite_row_by_mask(UInt32* a, const UInt32* b, SInt32 count, Boolean mask_from_a) {
  if (mask_from_a) {
    for (SInt32 i = 0; i < count; ++i) {
      const UInt32 m = a[i] >> 24;
      a[i] = (a[i] & 0xFF000000u) | blend_pixels(a[i], b[i], mask_weight(m));
    }
  } else {
    for (SInt32 i = 0; i < count; ++i) {
      const UInt32 m = b[i] >> 24;
      a[i] = (b[i] & 0xFF000000u) | blend_pixels(a[i], b[i], mask_weight(m));
    }
  }
}

// Here the mask is the low byte instead of the top one. It is read before a[i] is overwritten and
// put back afterwards, so blending doesn't alter it.
void composite_row_by_mask_row(UInt32* a, const UInt32* b, SInt32 count, Boolean mask_from_a) {
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 keep = (mask_from_a ? a[i] : b[i]) & 0xFFu;
    a[i] = (blend_pixels_with_mask(a[i], b[i], mask_weight(keep)) & ~0xFFu) | keep;
  }
}

// Confines a finished change to the mask by mixing the saved pixels back in. The undo grid must
// already hold the picture from before the change; if its layout differs or memory is short, the
// picture stays as it is.
void apply_through_mask(PictureRecord* picture, const Rect* rect) {
  if (!picture || !rect) return;
  Rect r = *rect;
  if (!clip_to_record(picture, &r)) return;
  TileGrid* saved = &picture->undo_grid;
  // The saved pixels must lie in a grid of the picture's own layout.
  if (!saved->entries || saved->grid_columns != tiles_for_pixels(picture->width) ||
      saved->grid_rows != tiles_for_pixels(picture->height))
    return;
  const SInt32 w = r.right - r.left;
  PixelRow before(w), after(w);
  if (!before || !after) return;
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&picture->pixel_grid, y, r.left, w, after.get());
    tile_grid_read_row(saved, y, r.left, w, before.get());
    // The saved row is a and the changed row is b, with the mask taken from b: 0 keeps the change,
    // 255 restores the saved colour. The mixed row ends up in before, which is why that buffer is
    // written back.
    composite_row_by_mask(before.get(), after.get(), w, false);
    tile_grid_write_row(&picture->pixel_grid, y, r.left, w, before.get());
  }
}
