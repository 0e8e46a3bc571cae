// Bitmap printing: the picture resampled to device resolution a strip of
// a few lines at a time, each strip copied into the printer's bands.
#include <algorithm>

#include "color/model/row_resampler.h"
#include "fileio/print_settings.h"
#include "fileio/printing.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/progress.h"

namespace {

constexpr SInt32 kStripBytes = 65536;
constexpr SInt32 kMostStripLines = 8;

struct StripWalk {
  TPPrPort port;
  PictureRecord* picture;
  const PrintPlacement* g;
  bool vertical;        // strips of columns
  bool use_bands;
  bool grey;
  PixMapHandle strip;
  SInt32 depth;         // lines a strip holds
  SInt32 lines_in;      // lines in the strip now
  SInt32 line;          // the next resampled line (0 = the image's first)
  SInt32 skip;          // lines before the page's edge
  SInt32 lines;         // resampled lines in all
  SInt32 length;        // dots along a line
  SInt32 along_skip;    // dots of each line before the page's edge
  Rect band;
  bool page_ended;
  bool shape_changed;
  bool stopped;
  SInt32 source_line;   // rows (or columns) of the picture read
  SInt32 band_index, band_count;
  UInt32* column;       // a picture column for vertical strips
};

bool band_vertical(const Rect& b) { return (b.bottom - b.top) > (b.right - b.left); }

// The band after the current one that takes graphics, or the page's end.
void next_band(StripWalk& w) {
  SInt16 kind;
  do {
    ASI_PROPENPAGEBAND(w.port, false);
    kind = ASI_BANDINFO(w.port, &w.band);
  } while (kind == kBandNoGraphics && PrError() == 0);
  if (kind == kBandEmpty || EmptyRect(&w.band)) w.page_ended = true;
  else if (band_vertical(w.band) != w.vertical) w.shape_changed = true;
}

void copy_strip(StripWalk& w, const Rect& source, const Rect& destination) {
  CopyBits(reinterpret_cast<const BitMap*>(*w.strip), &w.port->gPort.portBits, &source, &destination, ditherCopy,
           nullptr);
}

// The strip's lines onto the page: clipped to the band, and on through the
// bands it reaches.
void flush_strip(StripWalk& w) {
  if (w.lines_in == 0) return;
  const PrintPlacement& g = *w.g;
  const SInt32 first = w.line - w.lines_in - w.skip;  // first line's place past the page edge
  const SInt32 left = std::max<SInt32>(g.left, 0), top = std::max<SInt32>(g.top, 0);
  Rect source{0, 0, SInt16(w.lines_in), SInt16(w.length - w.along_skip)};
  Rect destination{SInt16(top + first), SInt16(left), SInt16(top + first + w.lines_in),
                   SInt16(left + w.length - w.along_skip)};
  if (w.vertical) {
    source = Rect{0, 0, SInt16(w.length - w.along_skip), SInt16(w.lines_in)};
    destination = Rect{SInt16(top), SInt16(left + first), SInt16(top + w.length - w.along_skip),
                       SInt16(left + first + w.lines_in)};
  }
  w.lines_in = 0;
  if (!w.use_bands) {
    copy_strip(w, source, destination);
    return;
  }
  for (;;) {
    copy_strip(w, source, destination);
    const bool reaches_end = w.vertical ? destination.right >= w.band.right : destination.bottom >= w.band.bottom;
    if (!reaches_end) return;
    next_band(w);
    ++w.band_index;
    if (w.page_ended || w.shape_changed) return;
  }
}

void report_progress(StripWalk& w) {
  const SInt32 count = std::max<SInt32>(1, w.band_count);
  const int64_t done = int64_t(w.line) * 65536 / (int64_t(std::max<SInt32>(1, w.lines)) * count);
  update_progress(SInt32(done + int64_t(std::min(w.band_index, count - 1)) * 65536 / count));
}

void strip_source(void* context, UInt32* buffer) {
  auto& w = *static_cast<StripWalk*>(context);
  const Rect& r = w.g->image_rect;
  if (w.vertical) {
    composite_floaters_into_column(w.picture, r.top, r.left + w.source_line, w.g->rows, buffer);
  } else {
    composite_floaters_into_row(w.picture, r.top + w.source_line, r.left, w.g->columns, buffer);
  }
  ++w.source_line;
}

SInt16 strip_sink(void* context, const UInt32* buffer) {
  auto& w = *static_cast<StripWalk*>(context);
  const SInt32 at = w.line++;
  if (at < w.skip) return 0;  // above or left of the page
  PixMap& pm = **w.strip;
  const SInt32 row_bytes = pm.rowBytes & 0x3FFF;
  const UInt32* from = buffer + w.along_skip;
  const SInt32 n = w.length - w.along_skip;
  if (w.grey) {
    auto* base = reinterpret_cast<UInt8*>(pm.baseAddr);
    for (SInt32 i = 0; i < n; ++i) {
      const UInt32 p = from[i];
      const UInt8 v = UInt8((77 * ((p >> 16) & 255) + 151 * ((p >> 8) & 255) + 28 * (p & 255)) >> 8);
      if (w.vertical) base[i * row_bytes + w.lines_in] = v;
      else base[w.lines_in * row_bytes + i] = v;
    }
  } else {
    auto* base = reinterpret_cast<UInt8*>(pm.baseAddr);
    if (w.vertical) {
      for (SInt32 i = 0; i < n; ++i) reinterpret_cast<UInt32*>(base + i * row_bytes)[w.lines_in] = from[i];
    } else {
      std::copy(from, from + n, reinterpret_cast<UInt32*>(base + w.lines_in * row_bytes));
    }
  }
  ++w.lines_in;
  const bool last = w.line == w.lines;
  if (w.lines_in == w.depth || last) {
    flush_strip(w);
    report_progress(w);
    const SInt16 error = PrError();
    if (user_cancelled() || error == iPrAbort) cancel_requested = true;
    if (cancel_requested || error != 0) {
      w.stopped = true;
      return 1;
    }
    if (w.page_ended || w.shape_changed) return 1;
  }
  return 0;
}

// One pass over the image in strips of the current band's direction.
bool print_scaled_image(StripWalk& w) {
  const PrintPlacement& g = *w.g;
  w.line = 0;
  w.lines_in = 0;
  w.source_line = 0;
  w.shape_changed = false;
  // A negative offset skips what falls outside the page's top left.
  const SInt32 skip_rows = std::max<SInt32>(0, -g.top), skip_columns = std::max<SInt32>(0, -g.left);
  w.lines = w.vertical ? g.width : g.height;
  w.length = w.vertical ? g.height : g.width;
  w.skip = w.vertical ? skip_columns : skip_rows;
  w.along_skip = w.vertical ? skip_rows : skip_columns;
  const SInt32 line_length = std::max<SInt32>(1, w.length - w.along_skip);
  SInt32 depth = w.grey ? (kStripBytes / line_length) & ~1 : kStripBytes / (line_length * 4);
  depth = std::clamp<SInt32>(std::min<SInt32>(depth, w.lines - w.skip), 1, kMostStripLines);
  w.depth = depth;
  const SInt16 h = SInt16(w.vertical ? line_length : depth), wd = SInt16(w.vertical ? depth : line_length);
  w.strip = w.grey ? new_pixmap_grey8(h, wd) : new_pixmap_32(h, wd);
  if (!w.strip) {
    show_message(res::message::out_of_memory);
    return false;
  }
  const SInt32 source_rows = w.vertical ? g.columns : g.rows, source_columns = w.vertical ? g.rows : g.columns;
  SInt16 r = resample_rows(true, source_rows, source_columns, w.lines, w.length, strip_source, &w, strip_sink, &w,
                           false);
  dispose_pixmap_with_pixels(w.strip);
  w.strip = nullptr;
  if (r == kResampleNoMemory) {
    show_message(res::message::out_of_memory);
    return false;
  }
  return !w.stopped;
}

}  // namespace

Boolean print_bitmap_page(TPPrPort port, const PrintPlacement& placement, PictureRecord* picture, Boolean use_bands,
                          SInt32 progress_bands) {
  if (placement.width <= 0 || placement.height <= 0) return true;
  if (!alloc_floater_row_buffer(picture)) {
    show_message(res::message::out_of_memory);
    return false;
  }
  StripWalk w{};
  w.port = port;
  w.picture = picture;
  w.g = &placement;
  w.use_bands = use_bands;
  w.grey = print_greyscale;
  w.band_count = progress_bands;
  bool ok = true;
  if (use_bands) {
    ASI_BANDINFO(port, &w.band);
    w.vertical = band_vertical(w.band);
    for (;;) {
      ok = print_scaled_image(w);
      if (!ok || w.page_ended || !w.shape_changed) break;
      // The bands turned: the rest of the page takes strips the other way.
      w.vertical = !w.vertical;
    }
  } else {
    ok = print_scaled_image(w);
  }
  free_floater_row_buffer();
  return ok;
}
