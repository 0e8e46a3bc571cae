#include "color/video_legal.h"

#include <cmath>

#include "platform/memory/memory.h"
#include "shell/framework/fixed_math.h"

VideoLegalTables video_legal;

namespace {

struct SystemConstants {
  double matrix[9];
  double setup, gamma;
};
constexpr SystemConstants kSystems[2] = {
    {{0.2989, 0.5866, 0.1144, 0.5959, -0.2741, -0.3218, 0.2113, -0.5227, 0.3113}, 7.5, 2.2},
    {{0.2989, 0.5866, 0.1144, -0.1473, -0.2891, 0.4364, 0.6149, -0.5145, -0.1004}, 0.0, 2.8},
};

// round(16 x sqrt(t)) for t = 64..255.
struct RootTable {
  UInt8 v[192];
  RootTable() {
    for (int t = 64; t < 256; ++t) v[t - 64] = UInt8(std::lround(16.0 * std::sqrt(double(t))));
  }
};
const RootTable kRoots;

}  // namespace

SInt32 chroma_sqrt(SInt32 value) {
  if (value <= 0) return 0;
  UInt32 v = UInt32(value);
  int n = 0;
  while ((v & 0xC0000000u) == 0) {
    v <<= 2;
    ++n;
  }
  const SInt64 e = (SInt64(kRoots.v[(v >> 24) - 64]) * 256) >> n;
  if (e == 0) return 0;
  return SInt32(e - (e * e - value) / 2 / e);
}

Boolean build_video_legal_tables(SInt16 system) {
  if (system != 1 && system != 2) return false;
  if (!video_legal.tables) {
    video_legal.tables = reinterpret_cast<SInt16*>(NewPtr(9 * 256 * sizeof(SInt16)));
    if (!video_legal.tables) return false;
  }
  const SystemConstants& s = kSystems[system - 1];
  for (int i = 0; i < 256; ++i) {
    const double v = std::pow(i / 255.0, 1.0 / s.gamma) * 8192.0;
    for (int k = 0; k < 9; ++k) video_legal.tables[k * 256 + i] = SInt16(s.matrix[k] * v);
  }
  video_legal.chroma_limit = SInt16(409600.0 / (100.0 - s.setup));
  video_legal.chroma_limit_squared = SInt32(video_legal.chroma_limit) * video_legal.chroma_limit;
  video_legal.level_limit = SInt16((120.0 - s.setup) * 8192.0 / (100.0 - s.setup));
  video_legal.gamma = Fixed(s.gamma * 65536.0 + 0.5);
  return true;
}

void free_video_legal_tables() {
  if (video_legal.tables) DisposePtr(reinterpret_cast<Ptr>(video_legal.tables));
  video_legal.tables = nullptr;
}

void limit_to_video_legal(const UInt32* source, UInt32* destination, SInt32 count) {
  const SInt16* t = video_legal.tables;
  if (!t) return;
  const SInt32 C = video_legal.chroma_limit, C2 = video_legal.chroma_limit_squared, L = video_legal.level_limit;
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = source[i];
    const UInt32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    const SInt32 y = SInt16(t[r] + t[256 + g] + t[512 + b]);
    const SInt32 c1 = SInt16(t[768 + r] + t[1024 + g] + t[1280 + b]);
    const SInt32 c2 = SInt16(t[1536 + r] + t[1792 + g] + t[2048 + b]);
    const SInt32 chroma2 = c1 * c1 + c2 * c2;
    const SInt32 d = L - y;
    SInt32 e, limit;
    if (SInt64(d) * d < C2) {
      if (SInt64(chroma2) <= SInt64(d) * d) {
        destination[i] = p;
        continue;
      }
      e = y + chroma_sqrt(chroma2);
      limit = L;
    } else {
      if (chroma2 <= C2) {
        destination[i] = p;
        continue;
      }
      e = chroma_sqrt(chroma2);
      limit = C;
    }
    if (e <= limit) {
      destination[i] = p;
      continue;
    }
    const Fixed f = fixed_power(fixed_div(limit, e), video_legal.gamma);
    auto scale = [f](UInt32 c) { return UInt32((SInt64(c) * f + 0x8000) >> 16) & 0xFF; };
    destination[i] = (p & 0xFF000000u) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
  }
}
