#include "selection/feather.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/frisket_palette.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

struct Runs {
  PictureRecord* pic;
  UInt32* in;
  UInt32* out;
};

// Reads a run of pixels along a row (or column) with edge replication: the
// parts outside the picture copy the nearest pixel read.
void read_run(const Runs& r, bool row, SInt32 fixed, SInt32 from, SInt32 n) {
  PictureRecord* p = r.pic;
  SInt32 limit = row ? p->width : p->height;
  SInt32 other = row ? p->height : p->width;
  fixed = std::clamp<SInt32>(fixed, 0, other - 1);
  SInt32 a = std::max<SInt32>(from, 0), b = std::min<SInt32>(from + n, limit);
  if (b <= a) {  // the whole run is outside: repeat the nearest edge pixel
    SInt32 edge = from + n <= 0 ? 0 : limit - 1;
    UInt32 v;
    if (row)
      tile_grid_read_row(&p->pixel_grid, fixed, edge, 1, &v);
    else
      tile_grid_read_column(&p->pixel_grid, edge, fixed, 1, &v);
    std::fill(r.in, r.in + n, v);
    return;
  }
  if (row)
    tile_grid_read_row(&p->pixel_grid, fixed, a, b - a, r.in + (a - from));
  else
    tile_grid_read_column(&p->pixel_grid, a, fixed, b - a, r.in + (a - from));
  std::fill(r.in, r.in + (a - from), r.in[a - from]);
  std::fill(r.in + (b - from), r.in + n, r.in[b - from - 1]);
}

void write_run(const Runs& r, bool row, SInt32 fixed, SInt32 from, SInt32 n) {
  PictureRecord* p = r.pic;
  SInt32 limit = row ? p->width : p->height;
  SInt32 other = row ? p->height : p->width;
  if (fixed < 0 || fixed >= other) return;
  SInt32 a = std::max<SInt32>(from, 0), b = std::min<SInt32>(from + n, limit);
  if (b <= a) return;
  if (row)
    tile_grid_write_row(&p->pixel_grid, fixed, a, b - a, r.out + (a - from));
  else
    tile_grid_write_column(&p->pixel_grid, a, fixed, b - a, r.out + (a - from));
}

// True when the user pressed on the feather slider of the palette that started this.
bool stop_pressed(PictureRecord* pic) {
  EventRecord ev;
  if (!EventAvail(mDownMask, &ev)) return false;
  if (is_floater(pic)) return false;  // the floater palette has no feather slider of its own yet
  return frisket_feather_slider_hit(ev.where);
}

Rect grow(const Rect& r, SInt32 by) {
  return {SInt16(r.top - by), SInt16(r.left - by), SInt16(r.bottom + by), SInt16(r.right + by)};
}

}  // namespace

void feather_mask_row(const UInt32* src, UInt32* dst, SInt32 n, SInt32 c, const UInt8* table) {
  std::memcpy(dst, src, size_t(n) * 4);
  if (c <= 1 || n < c) return;
  UInt32 sum = 0;
  for (SInt32 i = 0; i < c; ++i) sum += src[i] >> 24;
  SInt32 half = c / 2;
  for (SInt32 i = half;; ++i) {
    dst[i] = (dst[i] & 0x00FFFFFFu) | (UInt32(table[sum]) << 24);
    SInt32 enter = i + half + 1;
    if (enter >= n) break;
    sum += (src[enter] >> 24);
    sum -= (src[enter - c] >> 24);
  }
}

void feather_mask(Rect* rect, Fixed radius) {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  SInt32 r = radius >> 16;
  if (r < 0) r = 0;
  SInt32 r1 = r < 3 ? r : (r * 71) / 100;
  SInt32 r2 = r < 3 ? 0 : r1;
  Rect R0 = grow(*rect, r), R1 = grow(R0, r1), R2 = grow(R1, r2);
  auto clip = [&](Rect x) {
    x.top = std::max<SInt16>(x.top, 0);
    x.left = std::max<SInt16>(x.left, 0);
    x.bottom = std::min<SInt16>(x.bottom, pic->height);
    x.right = std::min<SInt16>(x.right, pic->width);
    return x;
  };
  if (r1 == 0) {  // a window of one pixel changes nothing
    *rect = clip(*rect);
    return;
  }
  SInt32 c1 = 2 * r1 + 1;
  SInt32 longest = std::max<SInt32>(R2.right - R2.left, R2.bottom - R2.top);
  Ptr table = NewPtr(256 * c1);
  Ptr in = NewPtr(Size(longest + 16) * 4);
  Ptr out = NewPtr(Size(longest + 16) * 4);
  if (!table || !in || !out) {
    for (Ptr m : {table, in, out})
      if (m) DisposePtr(m);
    show_message(res::message::out_of_memory);
    return;
  }
  auto* t = reinterpret_cast<UInt8*>(table);
  for (SInt32 s = 0; s < 256 * c1; ++s) t[s] = UInt8(std::min<SInt32>(s / c1, 255));
  Runs runs{pic, reinterpret_cast<UInt32*>(in), reinterpret_cast<UInt32*>(out)};

  show_watch_cursor();
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::feathering);
  begin_progress(title);
  SInt32 total = (R0.bottom - R0.top) + (R1.right - R1.left);
  if (r2 > 0) total += (R1.bottom - R1.top) + (R2.right - R2.left);
  SInt32 done = 0;
  bool stopped = false;
  auto step = [&]() {
    ++done;
    update_progress(SInt32(SInt64(done) * 65536 / std::max<SInt32>(total, 1)));
    if (stop_pressed(pic)) stopped = true;
    return !stopped;
  };
  auto rows = [&](const Rect& over, const Rect& span, SInt32 c) {
    SInt32 n = span.right - span.left;
    for (SInt32 y = over.top; y < over.bottom && !stopped; ++y) {
      read_run(runs, true, y, span.left, n);
      feather_mask_row(runs.in, runs.out, n, c, t);
      write_run(runs, true, y, span.left, n);
      if (!step()) break;
    }
  };
  auto columns = [&](const Rect& over, const Rect& span, SInt32 c) {
    SInt32 n = span.bottom - span.top;
    for (SInt32 x = over.left; x < over.right && !stopped; ++x) {
      read_run(runs, false, x, span.top, n);
      feather_mask_row(runs.in, runs.out, n, c, t);
      write_run(runs, false, x, span.top, n);
      if (!step()) break;
    }
  };
  rows(R0, R1, c1);
  columns(R1, R1, c1);
  if (r2 > 0) {
    SInt32 c2 = 2 * r2 + 1;
    rows(R1, R2, c2);
    columns(R2, R2, c2);
  }
  end_progress();
  for (Ptr m : {table, in, out}) DisposePtr(m);
  *rect = clip(R2);
}
