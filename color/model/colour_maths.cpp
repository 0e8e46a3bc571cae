#include "color/model/colour_maths.h"

#include <algorithm>

UInt32 rgb_to_hls(UInt32 pixel) {
  SInt32 r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  SInt32 mx = std::max({r, g, b}), mn = std::min({r, g, b});
  SInt32 l = (mx + mn + 1) >> 1;
  SInt32 s = 0, h = 0;
  if (mx != mn) {
    SInt32 q = l <= 128 ? mx + mn : 511 - mx - mn;
    s = std::min<SInt32>(((mx - mn) << 8) / q, 255);
    SInt32 d6 = 6 * (mx - mn);
    if (r == mx)
      h = ((g - b) * 256) / d6 + 85;
    else if (g == mx)
      h = ((b - r) * 256) / d6 + 171;
    else
      h = ((r - g) * 256) / d6;
    h &= 0xFF;
  }
  return (UInt32(h) << 24) | (UInt32(s) << 16) | (UInt32(l) << 8) | (pixel >> 24);
}

UInt32 hls_to_rgb(UInt32 hls) {
  SInt32 h = hls >> 24, s = (hls >> 16) & 0xFF, l = (hls >> 8) & 0xFF;
  SInt32 m2 = l <= 128 ? ((s + 256) * l) >> 8 : s + l - ((s * l) >> 8);
  SInt32 m1 = 2 * l - m2;
  SInt32 k = SInt16(6 * (m2 - m1));
  m2 = std::min<SInt32>(m2, 255);
  m1 = std::min<SInt32>(m1, 255);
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
