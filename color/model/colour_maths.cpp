/*
 * Builds the HLS reciprocal table at compile time and packs HLS results into whole pixels,
 * carrying the top byte across.
 */
#include "color/model/colour_maths.h"

namespace {
constexpr HlsReciprocals make_reciprocals() {
  HlsReciprocals t{};
  // Entry 0 stays zero; the HLS forms never divide by 0.
  for (SInt32 d = 1; d < kHlsDivisors; ++d) t.r[d] = UInt32((1ull << 31) / UInt64(d) + 1);
  return t;
}
}  // namespace

constinit const HlsReciprocals hls_reciprocals = make_reciprocals();

UInt32 rgb_to_hls(UInt32 pixel) {
  const UInt32 hs = UInt32(hls_hue_saturation(pixel));
  return (hs << 16) | (UInt32(hls_lightness(pixel)) << 8) | (pixel >> 24);
}

UInt32 hls_to_rgb(UInt32 hls) {
  return ((hls & 0xFF) << 24) | hls_compose(SInt32(hls >> 24), SInt32((hls >> 16) & 0xFF), SInt32((hls >> 8) & 0xFF));
}
