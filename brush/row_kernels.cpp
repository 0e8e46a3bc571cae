#include "brush/row_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/paper_grain.h"
#include "picture/pixel_sampling.h"
#include "picture/tile_types.h"

namespace {

constexpr SInt32 kLast = kTileSide - 1;

inline SInt32 wrap(SInt32 v, SInt32 n) {
  const SInt32 r = v % n;
  return r < 0 ? r + n : r;
}

// Without a loaded paper the grain is an even middle grey.
UInt8 flat_grain[kTileSide];
bool flat_grain_made = false;

// One clipped run: tile column `x`, coverage from `cov`, `count` pixels.
struct Run {
  SInt32 row;  // tile row
  SInt32 x;    // tile column of the first pixel
  const UInt8* cov;
  SInt32 count;
};

// Calls f(run) for every run of the mask inside the tile, rows top to bottom
// (bottom_up reverses them), optionally clipped to a target rectangle.
template <typename F>
inline void for_each_run(const UInt8* m, SInt32 dv, SInt32 dh, SInt32 tile_left, SInt32 tile_top, const Rect* clip,
                         bool bottom_up, F f) {
  const SInt32 rows = dabmask::rows(m), cols = dabmask::columns(m);
  if (dh > kLast || dh + cols <= 0 || dv > kLast || dv + rows <= 0) return;
  SInt32 r0 = std::max<SInt32>(dv, 0) - dv, r1 = std::min<SInt32>(dv + rows - 1, kLast) - dv;
  SInt32 x_lo = 0, x_hi = kTileSide;  // tile columns allowed, [lo, hi)
  if (clip) {
    r0 = std::max<SInt32>(r0, clip->top - tile_top - dv);
    r1 = std::min<SInt32>(r1, clip->bottom - 1 - tile_top - dv);
    x_lo = std::max<SInt32>(x_lo, clip->left - tile_left);
    x_hi = std::min<SInt32>(x_hi, clip->right - tile_left);
    if (x_lo >= x_hi) return;
  }
  for (SInt32 k = 0; k <= r1 - r0; ++k) {
    const SInt32 r = bottom_up ? r1 - k : r0 + k;
    const UInt8* run = m + dabmask::row_offset(m, r);
    const SInt32 runs = dabmask::row_runs(m, r);
    for (SInt32 j = 0; j < runs; ++j) {
      const SInt32 first = dabmask::u16(run + 2), count = dabmask::u16(run + 4);
      const SInt32 s = dh + first;
      const SInt32 a = std::max(s, x_lo), b = std::min(s + count, x_hi);
      if (b > a) f(Run{dv + r, a, run + 6 + (a - s), b - a});
      run += dabmask::u16(run);
    }
  }
}

}  // namespace

const UInt8* dab_grain_run(SInt32 row, SInt32 column, SInt32 count, UInt8* scratch) {
  if (!grain_data || grain_width <= 0 || grain_height <= 0) {
    if (!flat_grain_made) {
      std::memset(flat_grain, 128, sizeof flat_grain);
      flat_grain_made = true;
    }
    if (count <= kTileSide) return flat_grain;
    std::memset(scratch, 128, size_t(count));
    return scratch;
  }
  const UInt8* src = grain_row_table[wrap(row + dab_grain_v, grain_height)];
  SInt32 c = wrap(column + dab_grain_h, grain_width);
  if (c + count <= grain_row_length) return src + c;
  UInt8* out = scratch;
  while (count > 0) {
    const SInt32 n = std::min<SInt32>(count, grain_width - c);
    std::memcpy(out, src + c, size_t(n));
    out += n;
    count -= n;
    c = 0;
  }
  return scratch;
}

void row_kernel_plain(const UInt8* m, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32*, SInt32 tile_left,
                      SInt32 tile_top, const SpanContext& ctx) {
  const SpanPlain span = current_span_routine.plain;
  for_each_run(m, dv, dh, tile_left, tile_top, nullptr, false,
               [&](const Run& r) { span(tile + r.row * kTileSide + r.x, r.cov, r.count, ctx); });
}

void row_kernel_grain(const UInt8* m, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32*, SInt32 tile_left,
                      SInt32 tile_top, const SpanContext& ctx) {
  const SpanGrain span = current_span_routine.grain;
  UInt8 scratch[kTileSide];
  for_each_run(m, dv, dh, tile_left, tile_top, nullptr, false, [&](const Run& r) {
    const UInt8* g = dab_grain_run(tile_top + r.row, tile_left + r.x, r.count, scratch);
    span(tile + r.row * kTileSide + r.x, r.cov, g, r.count, ctx);
  });
}

namespace {
inline const UInt32* clone_source_at(SInt32 y, SInt32 x) {
  return dab_source_buffer + size_t(y - clone_dab_rect.top) * size_t(dab_source_stride) + (x - clone_dab_rect.left);
}
}  // namespace

void row_kernel_clone(const UInt8* m, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32*, SInt32 tile_left,
                      SInt32 tile_top, const SpanContext& ctx) {
  const SpanClone span = current_span_routine.clone;
  for_each_run(m, dv, dh, tile_left, tile_top, &clone_dab_rect, false, [&](const Run& r) {
    span(tile + r.row * kTileSide + r.x, r.cov, clone_source_at(tile_top + r.row, tile_left + r.x), r.count, ctx);
  });
}

void row_kernel_clone_grain(const UInt8* m, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32*, SInt32 tile_left,
                            SInt32 tile_top, const SpanContext& ctx) {
  const SpanCloneGrain span = current_span_routine.clone_grain;
  UInt8 scratch[kTileSide];
  for_each_run(m, dv, dh, tile_left, tile_top, &clone_dab_rect, false, [&](const Run& r) {
    const SInt32 y = tile_top + r.row, x = tile_left + r.x;
    span(tile + r.row * kTileSide + r.x, r.cov, clone_source_at(y, x), dab_grain_run(y, x, r.count, scratch),
         r.count, ctx);
  });
}

void row_kernel_clone_smear(const UInt8* m, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32*, SInt32 tile_left,
                            SInt32 tile_top, const SpanContext& ctx) {
  PictureRecord* source = clone_source_picture;
  if (!source) return;
  // The pull per coverage level along the dab angle: L / 255 with L = penetration x size.
  const int64_t L = (int64_t(ctx.penetration.value) * ctx.dab_size) >> 16;
  const double a = double(current_dab_block.base_angle) / 65536.0;
  const int64_t step_v = int64_t(double(L) * std::sin(a)) / 255, step_h = int64_t(double(L) * std::cos(a)) / 255;
  for_each_run(m, dv, dh, tile_left, tile_top, &clone_dab_rect, true, [&](const Run& r) {
    UInt32* px = tile + r.row * kTileSide + r.x;
    const SInt32 y = tile_top + r.row + clone_offset.v;
    for (SInt32 i = 0; i < r.count; ++i) {
      const SInt32 x = tile_left + r.x + i + clone_offset.h;
      const int64_t c = r.cov[i];
      const Fixed sy = Fixed((int64_t(y) << 16) + 0x8000 - c * step_v);
      const Fixed sx = Fixed((int64_t(x) << 16) + 0x8000 - c * step_h);
      px[i] = (px[i] & 0xFF000000u) | (sample_bilinear(source, sx, sy) & 0x00FFFFFFu);
    }
  });
}

void row_kernel_wet(const UInt8* m, SInt32 dv, SInt32 dh, UInt32* wet_tile, const UInt32* picture_tile,
                    SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx) {
  const SpanWet span = current_span_routine.wet;
  UInt8 scratch[kTileSide];
  for_each_run(m, dv, dh, tile_left, tile_top, nullptr, false, [&](const Run& r) {
    const SInt32 at = r.row * kTileSide + r.x;
    span(wet_tile + at, picture_tile + at, r.cov, dab_grain_run(tile_top + r.row, tile_left + r.x, r.count, scratch),
         r.count, ctx);
  });
}
