#include "picture/display_kernels.h"

#include "color/model/colour_maths.h"
#include "picture/tile_types.h"

UInt32 mask_display_color = 0x00FF0000u;

namespace {

struct IdentityTable {
  UInt8 v[256];
  IdentityTable() {
    for (int i = 0; i < 256; ++i) v[i] = UInt8(i);
  }
};
const IdentityTable kIdentity;

enum Source { kPlain, kTone, kTracing };
enum Tint { kTintMask, kTintMaskHalf, kTintInverse, kTintInverseHalf, kNoTint, kToneLimited };

inline UInt32 tone(UInt32 p, const UInt8* t) {
  return (p & 0xFF000000u) | (UInt32(t[(p >> 16) & 0xFF]) << 16) | (UInt32(t[(p >> 8) & 0xFF]) << 8) | t[p & 0xFF];
}

inline UInt32 half_mix(UInt32 src, UInt32 k) { return ((src & 0xFEFEFEu) >> 1) + ((k & 0xFEFEFEu) >> 1); }

inline UInt32 toward(UInt32 c, UInt32 k, SInt32 t) {
  SInt32 r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  r -= ((r - SInt32((k >> 16) & 0xFF)) * t + 0x4000) >> 15;
  g -= ((g - SInt32((k >> 8) & 0xFF)) * t + 0x4000) >> 15;
  b -= ((b - SInt32(k & 0xFF)) * t + 0x4000) >> 15;
  return (UInt32(r & 0xFF) << 16) | (UInt32(g & 0xFF) << 8) | UInt32(b & 0xFF);
}

template <int T>
inline UInt32 tint(UInt32 src, UInt32 m, UInt32 k) {
  constexpr bool inverse = T == kTintInverse || T == kTintInverseHalf;
  constexpr bool half = T == kTintMaskHalf || T == kTintInverseHalf;
  UInt32 x = inverse ? 255 - m : m;
  UInt32 rgb;
  if (x == 0)
    rgb = src & 0x00FFFFFFu;
  else if (x == 255)
    rgb = half ? half_mix(src, k) : (k & 0x00FFFFFFu);
  else
    rgb = toward(src, k, SInt32(half ? (x * 257) >> 2 : (x * 257) >> 1));
  return (m << 24) | rgb;
}

template <int S, int T>
void run_kernel(Handle tile, Handle second, UInt32* dst, SInt32 advance, SInt32 dst_row, SInt32 step,
                const Rect* part) {
  if (!tile || step <= 0) return;
  const UInt32* cells = tile_cells(tile);
  const UInt32* other = (S == kTracing && second) ? tile_cells(second) : nullptr;
  const UInt8* tt = display_tone_table ? display_tone_table : kIdentity.v;
  const UInt32 k = mask_display_color;
  SInt32 rows = (part->bottom - part->top) / step, cols = (part->right - part->left) / step;
  const SInt32 start = part->top * kTileSide + part->left;
  UInt32* out = dst + (part->top / step) * dst_row + part->left / step;
  for (SInt32 y = 0; y < rows; ++y) {
    const SInt32 base = start + y * advance;
    for (SInt32 x = 0; x < cols; ++x) {
      const SInt32 at = base + x * step;
      UInt32 p = cells[at];
      UInt32 src;
      if constexpr (S == kTone)
        src = tone(p, tt);
      else if constexpr (S == kTracing)
        src = tracing_average(p, other ? other[at] : p);
      else
        src = p;
      UInt32 m = p >> 24;
      if constexpr (T == kNoTint) {
        out[x] = src;
      } else if constexpr (T == kToneLimited) {
        if (m == 0)
          out[x] = src;
        else if (m == 255)
          out[x] = p;
        else
          out[x] = (m << 24) | toward(src, p, SInt32((m * 257) >> 1));
      } else {
        out[x] = tint<T>(src, m, k);
      }
    }
    out += dst_row;
  }
}

}  // namespace

const UInt8* display_tone_table = nullptr;

UInt32 tint_pixel(UInt32 source, UInt32 m, bool inverse, bool half, UInt32 color) {
  if (inverse) return half ? tint<kTintInverseHalf>(source, m, color) : tint<kTintInverse>(source, m, color);
  return half ? tint<kTintMaskHalf>(source, m, color) : tint<kTintMask>(source, m, color);
}

#define VX_DISPLAY_KERNEL(name, S, T)                                                                      \
  void name(Handle a, Handle b, UInt32* d, SInt32 adv, SInt32 row, SInt32 step, const Rect* part) { \
    run_kernel<S, T>(a, b, d, adv, row, step, part);                                                    \
  }
VX_DISPLAY_KERNEL(tint_by_mask_kernel, kPlain, kTintMask)
VX_DISPLAY_KERNEL(tint_by_mask_half_kernel, kPlain, kTintMaskHalf)
VX_DISPLAY_KERNEL(tint_by_inverse_mask_kernel, kPlain, kTintInverse)
VX_DISPLAY_KERNEL(tint_by_inverse_mask_half_kernel, kPlain, kTintInverseHalf)
VX_DISPLAY_KERNEL(tone_tint_by_mask_kernel, kTone, kTintMask)
VX_DISPLAY_KERNEL(tone_tint_by_mask_half_kernel, kTone, kTintMaskHalf)
VX_DISPLAY_KERNEL(tone_tint_by_inverse_mask_kernel, kTone, kTintInverse)
VX_DISPLAY_KERNEL(tone_tint_by_inverse_mask_half_kernel, kTone, kTintInverseHalf)
VX_DISPLAY_KERNEL(tracing_tint_by_mask_kernel, kTracing, kTintMask)
VX_DISPLAY_KERNEL(tracing_tint_by_mask_half_kernel, kTracing, kTintMaskHalf)
VX_DISPLAY_KERNEL(tracing_tint_by_inverse_mask_kernel, kTracing, kTintInverse)
VX_DISPLAY_KERNEL(tracing_tint_by_inverse_mask_half_kernel, kTracing, kTintInverseHalf)
VX_DISPLAY_KERNEL(tone_kernel, kTone, kNoTint)
VX_DISPLAY_KERNEL(tone_limited_by_mask_kernel, kTone, kToneLimited)
VX_DISPLAY_KERNEL(tracing_kernel, kTracing, kNoTint)
#undef VX_DISPLAY_KERNEL

void downsample_tile(const UInt32* cells, UInt32* destination, SInt32 f) {
  if (f <= 0) return;
  SInt32 n = kTileSide / f;
  for (SInt32 r = 0; r < n; ++r)
    for (SInt32 c = 0; c < n; ++c) destination[r * n + c] = cells[(r * f) * kTileSide + c * f];
}

void average_spans(UInt32* destination, const UInt32* source, SInt32 count, UInt16 weight) {
  if (weight == 0x8000) {
    for (SInt32 i = 0; i < count; ++i)
      destination[i] = ((destination[i] >> 1) & 0x7F7F7F7Fu) + ((source[i] >> 1) & 0x7F7F7F7Fu);
  } else {
    for (SInt32 i = 0; i < count; ++i) destination[i] = blend_pixels(destination[i], source[i], weight);
  }
}
