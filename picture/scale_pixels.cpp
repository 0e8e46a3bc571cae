/*
 * Makes a resized floater from an existing one. scale_floater_pixels checks the new size,
 * allocates the result and drives resample_rows, which is handed scale_source_row to fetch rows
 * and scale_sink_row to store them; each side counts its own rows in a RowFeed. Outlines are
 * carried over only after the pixels have succeeded, so a failed run has just the new record to
 * dispose of.
 */
#include "picture/scale_pixels.h"

#include <cmath>

#include "color/model/row_resampler.h"
#include "picture/floater_replace.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/transform_outlines.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/model/outline_transform.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

struct RowFeed {
  PictureRecord* floater;
  SInt32 row = 0;
  SInt32 rows = 0;
};

void scale_source_row(void* c, UInt32* buffer) {
  auto* s = static_cast<RowFeed*>(c);
  tile_grid_read_row(&s->floater->pixel_grid, s->row++, 0, s->floater->width, buffer);
}

SInt16 scale_sink_row(void* c, const UInt32* buffer) {
  auto* s = static_cast<RowFeed*>(c);
  if (!tile_grid_write_row(&s->floater->pixel_grid, s->row++, 0, s->floater->width, buffer)) return 1;
  // The row counter has already moved on, so the last row reports the full 65536; with 200 rows,
  // the 50th reports 16384. The product needs 64 bits, since 32 would overflow from row 32768.
  update_progress(SInt32(SInt64(s->row) * 65536 / s->rows));
  return 0;
}

Fixed to_fixed(double v) { return Fixed(std::trunc(v * 65536.0 + 0.5)); }

}  // namespace

SInt32 scaled_size(double factor, SInt32 size) {
  const double v = std::trunc(factor * size + 0.5);
  // The range test comes before the conversion because a double outside SInt32 has no defined
  // result there.
  return v >= 0 && v <= 1e9 ? SInt32(v) : -1;
}

PictureRecord* scale_floater_pixels(PictureRecord* f, double sx, double sy, Boolean keep_mask) {
  if (!f || !std::isfinite(sx) || !std::isfinite(sy)) return nullptr;
  const SInt32 W = f->width, H = f->height;
  const SInt32 W2 = scaled_size(sx, W), H2 = scaled_size(sy, H);
  if (!transform_size_fits(H2, W2)) {
    show_message(res::message::no_memory_for_floater);
    return nullptr;
  }
  PictureRecord* n = new_floater_record(SInt16(H2), SInt16(W2));
  if (!n) {
    show_message(res::message::no_memory_for_floater);
    return nullptr;
  }
  SInt16 result;
  {
    CountedWhileFilled counted(n);
    Str255 title;
    GetIndString(title, res::string_list::message, res::message::scaling);
    begin_progress(title);
    RowFeed from{f, 0, H}, to{n, 0, H2};
    result = resample_rows(true, H, W, H2, W2, scale_source_row, &from, scale_sink_row, &to, false);
    end_progress();
  }
  if (result != kResampleDone) {
    dispose_floater_record(n);
    show_message(res::message::out_of_memory);
    return nullptr;
  }
  const Fixed fx = to_fixed(sx), fy = to_fixed(sy);
  // Shifting by 15 instead of 16 gives half the size in 16.16, the centre: a width of 101 becomes
  // 50.5.
  const Fixed cx = Fixed(W) << 15, cy = Fixed(H) << 15, nx = Fixed(W2) << 15, ny = Fixed(H2) << 15;
  carry_outlines(f, n, keep_mask, [&](ListHead* list) { apply_outline_matrix(list, cx, cy, fx, fy, nx, ny); });
  return n;
}
