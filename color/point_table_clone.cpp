/*
 * Repaints the current picture with dabs laid at the points of a stored table, repeated over a
 * grid of cells. The mask bytes serve as scratch space: they take the clone source's luminance,
 * are blurred, and their gradient then turns each dab. Afterwards the original mask bytes return
 * from the undo copy, so that copy must exist before the mask is touched and last until the
 * restore. The loaded table and stroke_target are held only for the run.
 */
#include "color/point_table_clone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brush/brush_settings.h"
#include "brush/clone_source_spans.h"
#include "brush/dab_placement.h"
#include "brush/stroke_engine.h"
#include "color/effect_commands.h"
#include "color/model/painting_colour_forms.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/memory/memory.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/own_record_layouts.h"
#include "shell/framework/program_env.h"
#include "shell/framework/progress.h"

namespace {

constexpr SInt32 kPointSize = 12;
constexpr SInt32 kLeastContrast = 15;

TablePoint* loaded_table = nullptr;
SInt32 loaded_count = 0;

// Coordinates off the picture are clamped, so a sample past the border repeats the edge pixel.
UInt8 mask_at(PictureRecord* p, SInt32 x, SInt32 y) {
  UInt32 c = 0;
  tile_grid_read_row(&p->pixel_grid, std::clamp<SInt32>(y, 0, p->height - 1), std::clamp<SInt32>(x, 0, p->width - 1),
                     1, &c);
  return UInt8(c >> 24);
}

void begin_titled_progress(SInt16 title_item) {
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, title_item);
  begin_progress(title);
}

// Every row's mask byte replaced by the clone source's luminance at the clone offset.
void luminance_into_mask(PictureRecord* p, UInt32* row, UInt32* source) {
  for (SInt32 y = 0; y < p->height; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row);
    read_clone_source_span(y, 0, p->width, source);
    for (SInt32 x = 0; x < p->width; ++x) {
      const UInt32 c = source[x];
      // The weights add up to 100 and the 50 rounds to nearest, so the result fits a byte: white
      // gives 25550 / 100 = 255, pure red 7700 / 100 = 77.
      const UInt32 l = (30 * ((c >> 16) & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF) + 50) / 100;
      row[x] = (row[x] & 0x00FFFFFFu) | (l << 24);
    }
    tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row);
  }
}

// The mask bytes put back from the saved copy; the colours stay as painted.
void restore_mask(PictureRecord* p, UInt32* row, UInt32* saved) {
  // The saved grid of another picture would hold the wrong mask bytes, so nothing is written from
  // it.
  if (!undo_available || undo_grid_owner != p) return;
  for (SInt32 y = 0; y < p->height; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row);
    tile_grid_read_row(&p->undo_grid, y, 0, p->width, saved);
    for (SInt32 x = 0; x < p->width; ++x) row[x] = (row[x] & 0x00FFFFFFu) | (saved[x] & 0xFF000000u);
    tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row);
  }
}

// The dabs over the cells, in table order; answers the union of their rectangles.
void paint_points(PictureRecord* p, const TablePoint* table, SInt32 n, const PointGrid& g, Rect* dirty) {
  stroke_target = p;
  stroke_target_offset = {0, 0};
  begin_titled_progress(res::message::painting_point_table);
  const SInt64 total = g.q * g.q * n;
  SInt64 step = 0;
  // The search radius stays below half the width; a picture under 6 pixels wide gets no search,
  // and its dabs take angle 0.
  const SInt32 most_radius = p->width / 2;
  Boolean first = true;
  for (SInt64 j = 0; j < g.q; ++j)
    for (SInt64 k = 0; k < g.q; ++k)
      for (SInt32 i = 0; i < n; ++i, ++step) {
        update_progress(total > 0 ? SInt32((step << 16) / total) : 0);
        // Each cell is the table scaled by 1/E. When E is not whole the last cells hang over the
        // edge and their outer points are dropped: with E = 2.5, x = 0.6 in column 2 lands at 0.24
        // + 0.8 = 1.04.
        const double px = table[i].x / g.E + double(k) / g.E, py = table[i].y / g.E + double(j) / g.E;
        if (px >= 1 || py >= 1) continue;
        SInt32 gx = 0, gy = 0;
        Boolean found = false;
        for (SInt32 radius = 2; !found && radius < most_radius; ++radius)
          found = sample_clone_area(p, px, py, &gx, &gy, radius);
        const Fixed angle = found ? point_dab_angle(gx, gy) : 0;
        const StrokePoint at{Fixed((p->width * px) * 65536.0 + 0.5), Fixed((p->height * py) * 65536.0 + 0.5),
                             SInt32(TickCount()), 0x10000, 0, 0};
        Rect r;
        paint_dab_at_point(at, &r, 0, angle, true);
        if (EmptyRect(&r)) continue;
        if (first) *dirty = r;
        else UnionRect(dirty, &r, dirty);
        first = false;
      }
  end_progress();
  stroke_target = nullptr;
}

}  // namespace

void free_point_table(TablePoint** table, SInt32* count) {
  if (*table) DisposePtr(reinterpret_cast<Ptr>(*table));
  *table = nullptr;
  *count = 0;
}

// The old table is released before anything else, so *table must be null or a live pointer on
// entry. Each early return leaves it null with a count of 0.
void load_point_table(Handle h, TablePoint** table, SInt32* count) {
  free_point_table(table, count);
  if (!h || !*h) return;
  const FieldList layout = own_record_layout(FOURCC("PST2"));
  if (layout.size() < 2) return;
  const SInt32 size = SInt32(GetHandleSize(h));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*h);
  // No more points than the record holds.
  const SInt32 n = std::min<SInt32>(SInt32(field_value(layout[0], ByteOrder::kMachine, bytes, size)),
                                    size >= 2 ? (size - 2) / kPointSize : 0);
  // The size caps the count: a 38-byte record yields at most (38 - 2) / 12 = 3 points. A zero or
  // negative count leaves the table empty.
  if (n <= 0) return;
  *table = reinterpret_cast<TablePoint*>(NewPtr(Size(n) * Size(sizeof(TablePoint))));
  if (!*table) return;
  // Coordinates are stored as fractions of 2^32: 1073741824 becomes 0.25. The third value of each
  // point is skipped.
  for (SInt32 k = 0; k < n; ++k) {
    (*table)[k].x = field_value(layout[1], ByteOrder::kMachine, bytes, size, 3 * k) / 4294967296.0;
    (*table)[k].y = field_value(layout[1], ByteOrder::kMachine, bytes, size, 3 * k + 1) / 4294967296.0;
  }
  *count = n;
}

Boolean sample_clone_area(PictureRecord* p, double px, double py, SInt32* gx, SInt32* gy, SInt32 radius) {
  SInt32 x = SInt32(p->width * px), y = SInt32(p->height * py);
  if (x >= p->width) x = p->width - 1;
  if (y >= p->height) y = p->height - 1;
  // Subtracting the centre serves the contrast sum; the Sobel weights add up to zero, so it
  // cancels out of gx and gy.
  const SInt32 m = mask_at(p, x, y);
  const SInt32 nw = mask_at(p, x - radius, y - radius) - m, n = mask_at(p, x, y - radius) - m;
  const SInt32 ne = mask_at(p, x + radius, y - radius) - m, w = mask_at(p, x - radius, y) - m;
  const SInt32 e = mask_at(p, x + radius, y) - m, sw = mask_at(p, x - radius, y + radius) - m;
  const SInt32 s = mask_at(p, x, y + radius) - m, se = mask_at(p, x + radius, y + radius) - m;
  *gy = sw + 2 * s + se - nw - 2 * n - ne;
  *gx = ne + 2 * e + se - nw - 2 * w - sw;
  const SInt32 contrast = std::abs(nw) + std::abs(n) + std::abs(ne) + std::abs(w) + std::abs(e) + std::abs(sw) +
                          std::abs(s) + std::abs(se);
  // A lone bright dot has contrast but no gradient, and is refused too. An edge with ne, e and se
  // 5 above the centre just passes: contrast 15, gx 20, gy 0.
  return contrast >= kLeastContrast && (*gx != 0 || *gy != 0);
}

Fixed point_dab_angle(SInt32 gx, SInt32 gy) {
  // Half a turn of gradient spans the whole 16.16 fraction, so opposite gradients agree: (20, 0)
  // gives 0.5, or 0x8000, and (-20, 0) gives -0.5, which the masking also turns into 0x8000.
  const double a = 0.5 - std::atan2(double(gy), double(gx)) / M_PI;
  return Fixed(SInt64(std::floor(a * 65536.0 + 0.5)) & 0xFFFF);
}

// The caller supplies 2 floor(radius) + 1 entries. Row m from the top lies radius - m from the
// centre, which leaves a half-width of sqrt(radius^2 - (radius - m)^2). Radius 2 gives spans 0, 1,
// 2, 1, 0 and 1 + 3 + 5 + 3 + 1 = 13 pixels.
SInt32 circular_kernel_spans(double radius, SInt32* spans) {
  const SInt32 R = SInt32(std::floor(radius));
  SInt32 total = 2 * R + 1;
  spans[R] = R;
  for (SInt32 m = 0; m < R; ++m) {
    const SInt32 v = SInt32(std::floor(std::sqrt((2 * radius - m) * m)));
    spans[m] = spans[2 * R - m] = v;
    total += 2 * (2 * v + 1);
  }
  return total;
}

// Running sums along each row turn a kernel row into one subtraction, so a pixel costs 2R + 1 of
// them however wide the circle is. Passes must run in order from 0: the first opens the progress
// display and the last closes it.
Boolean blur_mask_circular(PictureRecord* p, const Rect& r, double radius, SInt16 pass, SInt16 passes) {
  const SInt32 R = std::max<SInt32>(0, SInt32(std::floor(radius)));
  const SInt32 width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return true;
  const SInt32 rows = 2 * R + 1, wide = width + 2 * R;
  // The kernel's spans, a ring of source rows (mask bytes, as running sums
  // along the row) and the output row.
  SInt32* spans = reinterpret_cast<SInt32*>(NewPtr(Size(rows) * 4));
  SInt32* sums = reinterpret_cast<SInt32*>(NewPtr(Size(rows) * Size(wide + 1) * 4));
  UInt32* line = reinterpret_cast<UInt32*>(NewPtr(Size(wide) * 4));
  UInt32* out = reinterpret_cast<UInt32*>(NewPtr(Size(width) * 4));
  if (!spans || !sums || !line || !out) {
    for (void* q : {static_cast<void*>(spans), static_cast<void*>(sums), static_cast<void*>(line),
                    static_cast<void*>(out)})
      if (q) DisposePtr(reinterpret_cast<Ptr>(q));
    show_message(res::message::out_of_memory);
    return false;
  }
  const SInt32 N = circular_kernel_spans(radius, spans);
  std::vector<const SInt32*> starts(static_cast<size_t>(rows)), ends(static_cast<size_t>(rows));
  // Source row y with its edges repeated, as running sums of its mask bytes.
  auto fill = [&](SInt32 slot, SInt32 y) {
    const SInt32 yy = std::clamp<SInt32>(y, 0, p->height - 1);
    const SInt32 from = std::max<SInt32>(0, r.left - R), to = std::min<SInt32>(p->width, r.right + R);
    tile_grid_read_row(&p->pixel_grid, yy, from, to - from, line + (from - (r.left - R)));
    for (SInt32 i = 0; i < from - (r.left - R); ++i) line[i] = line[from - (r.left - R)];
    for (SInt32 i = to - (r.left - R); i < wide; ++i) line[i] = line[to - (r.left - R) - 1];
    SInt32* s = sums + SInt64(slot) * (wide + 1);
    s[0] = 0;
    for (SInt32 i = 0; i < wide; ++i) s[i + 1] = s[i] + SInt32(line[i] >> 24);
  };
  if (pass == 0) begin_titled_progress(res::message::blurring_luminance);
  for (SInt32 k = 0; k < rows; ++k) fill(k, r.top - R + k);
  SInt32 oldest = 0;  // the ring slot of the top kernel row
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, r.left, width, out);
    // Each kernel row's running sums, placed at its span's two ends for column 0.
    for (SInt32 k = 0; k < rows; ++k) {
      const SInt32* s = sums + SInt64((oldest + k) % rows) * (wide + 1);
      // s[b + 1] - s[a] is the sum of bytes a to b. Column 0 sits at index R of the line, so its
      // span runs from R - spans[k] to R + spans[k], and adding i to both ends slides it along.
      ends[k] = s + R + spans[k] + 1;
      starts[k] = s + R - spans[k];
    }
    for (SInt32 i = 0; i < width; ++i) {
      SInt32 total = 0;
      for (SInt32 k = 0; k < rows; ++k) total += ends[k][i] - starts[k][i];
      out[i] = (out[i] & 0x00FFFFFFu) | (UInt32((N / 2 + total) / N) << 24);
    }
    // Writing in place works because the ring holds unblurred rows: each row that still counts is
    // fetched before it is overwritten.
    tile_grid_write_row(&p->pixel_grid, y, r.left, width, out);
    // The top row's slot takes the next source row.
    fill(oldest, y + R + 1);
    oldest = (oldest + 1) % rows;
    update_progress(SInt32((SInt64(pass) * height + (y - r.top)) * 65536 / (SInt64(passes) * height)));
  }
  if (pass == passes - 1) end_progress();
  for (void* q : {static_cast<void*>(spans), static_cast<void*>(sums), static_cast<void*>(line),
                  static_cast<void*>(out)})
    DisposePtr(reinterpret_cast<Ptr>(q));
  return true;
}

// E squared is the number of table copies whose dabs together have density times the picture's
// area. With density 1, 1000 x 1000 pixels, 1000 points and a round dab of size 20 (type other
// than 4), area is 314.16, wanted 3183, E 1.78 and q 2.
Boolean point_grid_for(double density, SInt32 width, SInt32 height, SInt32 points, Fixed size, Fixed thinness,
                       SInt16 dab_type, PointGrid* g) {
  const double s = size / 65536.0, t = thinness / 65536.0;
  const double r = s * (dab_type == 4 ? 0.75 : 0.5);
  const double area = t * M_PI * r * r;
  if (!(area > 0) || points <= 0) return false;  // a dab of no area paints nothing
  const double wanted = density * double(width) * double(height) / area;
  g->E = std::sqrt(wanted / points);
  if (!(g->E > 0)) return false;
  g->q = std::max<SInt64>(1, SInt64(std::ceil(std::min(g->E, 1e6))));
  return true;
}

Boolean run_point_table_clone(double density, double radius, SInt16 passes, Rect* dirty) {
  *dirty = Rect{0, 0, 0, 0};
  PictureRecord* p = current_picture;
  if (!p || !clone_source_picture) return false;
  if (current_stroke_block.wet_paint) {
    show_message(res::message::command_unusable_here);
    return false;
  }
  Boolean rectangular = false, floater = false;
  // It repaints the whole picture: any selection or floater ends it.
  if ((p->current_floater && p->current_floater->is_group) || get_selection_kind(p, &rectangular, &floater))
    return false;
  // Points the lookup at the program's own resource file and puts the current file back at once.
  // The table is a copy, so the handle can be released before the points are used.
  const SInt16 saved_file = CurResFile();
  if (app_resource_file > 0) UseResFile(app_resource_file);
  Handle h = Get1Resource(FOURCC("PST2"), 1);
  UseResFile(saved_file);
  load_point_table(h, &loaded_table, &loaded_count);
  if (h) ReleaseResource(h);
  if (!loaded_table) return false;
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(Size(std::max<SInt16>(p->width, 1)) * 4));
  UInt32* other = reinterpret_cast<UInt32*>(NewPtr(Size(std::max<SInt16>(p->width, 1)) * 4));
  if (!row || !other) {
    if (row) DisposePtr(reinterpret_cast<Ptr>(row));
    if (other) DisposePtr(reinterpret_cast<Ptr>(other));
    free_point_table(&loaded_table, &loaded_count);
    show_message(res::message::out_of_memory);
    return false;
  }
  const Rect whole{0, 0, p->height, p->width};
  save_rect_for_undo(p, &whole);
  // The mask comes back from the saved copy: without one nothing is changed.
  if (!undo_available || undo_grid_owner != p) {
    DisposePtr(reinterpret_cast<Ptr>(row));
    DisposePtr(reinterpret_cast<Ptr>(other));
    free_point_table(&loaded_table, &loaded_count);
    return false;
  }
  if (watch_cursor) SetCursor(*watch_cursor);
  // From here the mask byte holds luminance, so every path below has to reach restore_mask, a
  // failed blur included.
  luminance_into_mask(p, row, other);
  Boolean blurred = true;
  for (SInt16 pass = 0; pass < passes && blurred; ++pass) blurred = blur_mask_circular(p, whole, radius, pass, passes);
  if (blurred) {
    const BrushDabSettings& b = current_dab_block;
    PointGrid g;
    sync_painting_colour_forms();
    if (point_grid_for(density, p->width, p->height, loaded_count, b.max_size, b.thinness, b.dab_type, &g))
      paint_points(p, loaded_table, loaded_count, g, dirty);
  } else {
    end_progress();
  }
  free_point_table(&loaded_table, &loaded_count);
  restore_mask(p, row, other);
  DisposePtr(reinterpret_cast<Ptr>(row));
  DisposePtr(reinterpret_cast<Ptr>(other));
  SetCursor(&qd.arrow);
  return !EmptyRect(dirty);
}
