// The composite kernels, the HLS forms and the wet span as they stood before
// their fast forms: the fast ones must give these bytes exactly.
#pragma once
#include <algorithm>

#include "color/model/colour_maths.h"
#include "picture/composite_kernels.h"
#include "picture/wet_display.h"

namespace reference {

// The mask moves from the top byte to the bottom one, and hls_to_rgb moves it back. Hue is centred
// on 85 for red, 171 for green and 0 for blue, with up to 42 steps to either side.
inline UInt32 rgb_to_hls(UInt32 pixel) {
  SInt32 r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  SInt32 mx = std::max({r, g, b}), mn = std::min({r, g, b});
  SInt32 l = (mx + mn + 1) >> 1;
  SInt32 s = 0, h = 0;
  if (mx != mn) {
    // The divisor cannot be 0 once the channels differ: the dark branch has a sum of at least 1,
    // and the light branch at least 511 - 509 = 2.
    SInt32 q = l <= 128 ? mx + mn : 511 - mx - mn;
    // A pure colour reaches (255 << 8) / 255 = 256, one more than a byte holds, hence the limit.
    s = std::min<SInt32>(((mx - mn) << 8) / q, 255);
    SInt32 d6 = 6 * (mx - mn);
    if (r == mx)
      h = ((g - b) * 256) / d6 + 85;
    else if (g == mx)
      h = ((b - r) * 256) / d6 + 171;
    else
      h = ((r - g) * 256) / d6;
    // Brings a negative hue round into the byte, as when green exceeds red in a blue: -2 becomes
    // 254.
    h &= 0xFF;
  }
  return (UInt32(h) << 24) | (UInt32(s) << 16) | (UInt32(l) << 8) | (pixel >> 24);
}

inline UInt32 hls_to_rgb(UInt32 hls) {
  SInt32 h = hls >> 24, s = (hls >> 16) & 0xFF, l = (hls >> 8) & 0xFF;
  SInt32 m2 = l <= 128 ? ((s + 256) * l) >> 8 : s + l - ((s * l) >> 8);
  SInt32 m1 = 2 * l - m2;
  // The slope must be taken before the clamps. With l = 200 and s = 255, m2 is 256 and m1 is 144,
  // so k = 672; clamping first would give 666 and change the ramp.
  SInt32 k = SInt16(6 * (m2 - m1));
  m2 = std::min<SInt32>(m2, 255);
  m1 = std::min<SInt32>(m1, 255);
  // The distance x never exceeds 42, so a ramp stops a little short of m2. Yellow has hue 127, m1
  // = 1 and k = 1,524, and its green comes back as 1 + 250 = 251.
  auto ramp = [&](SInt32 x) { return std::clamp<SInt32>(m1 + ((x * k) >> 8), 0, 255); };
  SInt32 R, G, B;
  if (h <= 42) {
    R = ramp(h), G = m1, B = m2;
  } else if (h <= 84) {
    R = m2, G = m1, B = ramp(85 - h);
  } else if (h <= 127) {
    R = m2, G = ramp(h - 85), B = m1;
  } else if (h <= 170) {
    R = ramp(170 - h), G = m2, B = m1;
  } else if (h <= 212) {
    R = m1, G = m2, B = ramp(h - 171);
  } else {
    R = m1, G = ramp(255 - h), B = m2;
  }
  return ((hls & 0xFF) << 24) | (UInt32(R) << 16) | (UInt32(G) << 8) | UInt32(B);
}

inline UInt32 own_factor(int own, UInt32 s) {
  UInt32 m = s >> 24;
  return own == kOwnMask ? 255 - m : m;
}
inline UInt32 back_factor(int back, UInt32 d) {
  UInt32 m = d >> 24;
  return back == kBackInside ? m : 255 - m;
}

inline UInt32 coverage(int own, int back, bool full, UInt32 s, UInt32 d, UInt32 opacity) {
  // The result is a 16-bit weight. A single mask byte is scaled by 257, so 255 becomes 65,535; two
  // masks multiply to 65,025 at most.
  if (own == kOwnNone && back == kBackNone) return full ? 0xFFFF : opacity;
  if (own == kOwnNone || back == kBackNone) {
    UInt32 x = own != kOwnNone ? own_factor(own, s) : back_factor(back, d);
    return full ? x * 257 : (x * 257 * opacity) >> 16;
  }
  UInt32 ab = own_factor(own, s) * back_factor(back, d);
  return full ? ab : (ab * opacity) >> 16;
}

inline UInt32 normal_weight(int own, int back, bool full, UInt32 s, UInt32 d, UInt32 opacity) {
  if (full && own != kOwnNone && back != kBackNone) {
    UInt32 a = own_factor(own, s), b = back_factor(back, d);
    // The AND is 255 only when both factors are. The plain product would give 32,512 and leave
    // black under white at 253; 32,767 reaches 255.
    return (a & b) == 255 ? 32767 : (a * b) >> 1;
  }
  return coverage(own, back, full, s, d, opacity) >> 1;
}

inline UInt32 normal_pixel(UInt32 d, UInt32 s, UInt32 w) {
  // The two weights add up to 32,768. Adding 16,383 rather than 16,384 sends exact halves down.
  UInt32 v = 32768 - w;
  UInt32 r = (((d >> 16) & 0xFF) * v + ((s >> 16) & 0xFF) * w + 16383) >> 15;
  UInt32 g = (((d >> 8) & 0xFF) * v + ((s >> 8) & 0xFF) * w + 16383) >> 15;
  UInt32 b = ((d & 0xFF) * v + (s & 0xFF) * w + 16383) >> 15;
  return (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

inline UInt32 method_pixel(SInt16 method, UInt32 d, UInt32 s, UInt32 w) {
  switch (method) {
    case kCompositeGel: {
      UInt32 out = 0;
      for (int sh = 0; sh < 24; sh += 8) {
        SInt32 i = density_log_table[(d >> sh) & 0xFF] +
                   ((SInt32(density_log_table[(s >> sh) & 0xFF]) * SInt32(UInt16(w))) >> 16);
        out |= UInt32(density_exp_table[clamp_density_index(i)]) << sh;
      }
      return out;
    }
    case kCompositeColorize: {
      UInt32 t = hls_to_rgb((rgb_to_hls(s) & 0xFFFF0000u) | (rgb_to_hls(d) & 0x0000FFFFu));
      return blend_pixels(d, t, UInt16(w));
    }
    case kCompositeReverseOut: return blend_pixels(d, ~d, UInt16(w));
    case kCompositeMultiply: {
      UInt32 t = ((((d >> 16) & 0xFF) * ((s >> 16) & 0xFF) >> 8) << 16) |
                 ((((d >> 8) & 0xFF) * ((s >> 8) & 0xFF) >> 8) << 8) | (((d & 0xFF) * (s & 0xFF)) >> 8);
      return blend_pixels(d, t, UInt16(w));
    }
    default: {
      UInt32 t = blend_pixels(d, s, UInt16(w));
      // Luminance is compared before blending, and a tie keeps the destination.
      return pixel_luminance_sum(s) > pixel_luminance_sum(d) ? t : d;
    }
  }
}

// One pixel of the kernel composite_kernel_for(method, opacity, own, back).
inline UInt32 composite_pixel(SInt16 method, UInt16 opacity, int own, int back, UInt32 d, UInt32 s) {
  if (opacity == 0) return d;
  if (method >= kCompositeGel && method <= kCompositeLighter) {
    // Full opacity has no shortcut for these methods: a mask of 255 at 0xFFFF gives (65,535 x
    // 65,535) >> 16 = 65,534.
    UInt32 w = coverage(own, back, false, s, d, opacity);
    return (d & 0xFF000000u) | (method_pixel(method, d, s, w) & 0x00FFFFFFu);
  }
  const bool full = opacity == 0xFFFF;
  if (own == kOwnNone && back == kBackNone && full) return (d & 0xFF000000u) | (s & 0x00FFFFFFu);
  return normal_pixel(d, s, normal_weight(own, back, full, s, d, opacity));
}

// The wet span over one destination pixel, with the wet curve already built.
inline UInt32 wet_pixel(UInt32 d, UInt32 w) {
  // Only an entirely zero word is skipped. Black with a nonzero top byte still composites, and
  // colour under a zero top byte uses wet_curve[0].
  if (w == 0) return d;
  SInt32 weight = wet_curve[w >> 24];
  auto channel = [&](int sh) {
    // The weight has 8 fractional bits, so 256 adds the wet colour's density exactly once.
    SInt32 i = density_log_table[(d >> sh) & 0xFF] + ((SInt32(density_log_table[(w >> sh) & 0xFF]) * weight) >> 8);
    return UInt32(density_exp_table[clamp_density_index(i)]) << sh;
  };
  return (d & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

}  // namespace reference
