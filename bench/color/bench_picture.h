// The picture the colour benchmarks work on: a W x H pattern of varied
// colours (every channel changes from pixel to pixel), mask byte 255.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"

inline std::vector<UInt32> bench_picture_pixels(SInt32 w, SInt32 h) {
  std::vector<UInt32> v(size_t(w) * size_t(h));
  for (SInt32 y = 0; y < h; ++y)
    for (SInt32 x = 0; x < w; ++x)
      v[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | (UInt32((x * 7 + y) & 0xFF) << 16) |
                                             (UInt32((x ^ y) & 0xFF) << 8) | UInt32((x * y) & 0xFF);
  return v;
}
