#include "brush/colour_samplers.h"

#include "brush/stroke_engine.h"
#include "color/model/density_tables.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"

namespace {

constexpr Fixed kOnePointBelow = 0x18000;  // sizes below 1.5 read one pixel

using Reader = UInt32 (*)(PictureRecord*, SInt32, SInt32);

// The five points: centre last, so "none of the other four" is known when it comes.
int sample_points(SInt32 x, SInt32 y, Fixed size, SInt32 px[5], SInt32 py[5]) {
  const SInt32 d = SInt32((SInt64(size / 2) + 0x8000) >> 16);
  px[0] = x - d, py[0] = y;
  px[1] = x + d, py[1] = y;
  px[2] = x, py[2] = y - d;
  px[3] = x, py[3] = y + d;
  px[4] = x, py[4] = y;
  return 5;
}

// The mask byte decides whether a point counts toward a masked average.
bool counts(const PictureRecord* r, UInt32 mask_pixel) {
  const UInt32 m = mask_pixel >> 24;
  return r->mask_limit_outside ? m < 255 : m > 0;
}

UInt32 mask_pixel_at(PictureRecord* r, SInt32 x, SInt32 y) {
  const Boolean wet = stroke_reads_wet;
  stroke_reads_wet = false;
  const UInt32 p = get_canvas_pixel(r, x, y);
  stroke_reads_wet = wet;
  return p;
}

// Plain or masked 5-point average; `to_density` averages in density.
UInt32 average(PictureRecord* r, SInt32 x, SInt32 y, Fixed size, Reader read, bool to_density) {
  if (size < kOnePointBelow) return read(r, x, y) & 0x00FFFFFF;
  SInt32 px[5], py[5];
  sample_points(x, y, size, px, py);
  const bool masked = r == stroke_target && r->mask_limit_on;
  SInt32 sum[3] = {0, 0, 0};
  int n = 0;
  for (int i = 0; i < 5; ++i) {
    if (masked) {
      const bool ok = counts(r, stroke_reads_wet ? mask_pixel_at(r, px[i], py[i]) : read(r, px[i], py[i]));
      if (!ok && !(i == 4 && n == 0)) continue;
    }
    const UInt32 c = read(r, px[i], py[i]);
    for (int k = 0; k < 3; ++k) {
      const SInt32 ch = SInt32((c >> (16 - 8 * k)) & 0xFF);
      sum[k] += to_density ? density_log_table[ch] : ch;
    }
    ++n;
  }
  UInt32 out = 0;
  for (int k = 0; k < 3; ++k) {
    SInt32 v = masked ? (sum[k] + (n + 1) / 2) / n : (sum[k] + 3) / 5;
    if (to_density) v = density_exp_table[clamp_density_index(v)];
    out |= UInt32(v & 0xFF) << (16 - 8 * k);
  }
  return out;
}

}  // namespace

UInt32 sample_layer_colour(PictureRecord* record, SInt32 x, SInt32 y, Fixed size) {
  return average(record, x, y, size, get_canvas_pixel, false);
}

UInt32 sample_source_colour(PictureRecord* record, SInt32 x, SInt32 y, Fixed size) {
  return average(record, x, y, size, pixel_with_floaters_at, false);
}

UInt32 sample_layer_colour_masked(PictureRecord* record, SInt32 x, SInt32 y, Fixed size) {
  return average(record, x, y, size, get_canvas_pixel, true);
}

UInt32 sample_layer_colour_flagged(PictureRecord* record, SInt32 x, SInt32 y, Fixed size) {
  const Boolean wet = stroke_reads_wet;
  stroke_reads_wet = true;
  UInt32 out;
  if (size < kOnePointBelow) {
    out = get_canvas_pixel(record, x, y);
  } else {
    SInt32 px[5], py[5];
    sample_points(x, y, size, px, py);
    SInt32 sum[3] = {0, 0, 0};
    int empty = 0;
    for (int i = 0; i < 5; ++i) {
      const UInt32 c = get_canvas_pixel(record, px[i], py[i]);
      if (c == 0xFFFFFFFFu) ++empty;
      for (int k = 0; k < 3; ++k) sum[k] += SInt32((c >> (16 - 8 * k)) & 0xFF);
    }
    out = 0;
    for (int k = 0; k < 3; ++k) out |= UInt32(((sum[k] + 3) / 5) & 0xFF) << (16 - 8 * k);
    if (empty == 5) out = 0xFFFFFFFFu;
  }
  stroke_reads_wet = wet;
  return out;
}
