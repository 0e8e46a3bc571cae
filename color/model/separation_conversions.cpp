// The per-pixel conversions of the separation engine: integer lookups only,
// with a one-entry cache per routine for runs of equal colours.
#include <algorithm>

#include "color/model/separation_engine.h"
#include "color/model/separation_tables.h"

extern SeparationTables* separation_tables_in_use;

namespace {

inline SInt32 lerp15(SInt32 a, SInt32 b, SInt32 f) { return a + ((f * (b - a)) >> 15); }

inline UInt8 ink_byte(SInt32 r) { return r < 0 ? 0 : r < 4096 ? UInt8(r >> 4) : 255; }

// Ink `ink` of the colour, interpolated in the cube.
inline SInt32 interpolate(const SeparationTables& t, SInt32 base, SInt32 fr, SInt32 fg, SInt32 fb, int ink) {
  const SInt16* c = t.cells + base + ink;
  const SInt32 sr = t.stride[0], sg = t.stride[1], sb = t.stride[2];
  const SInt32 x00 = lerp15(c[0], c[sr], fr);
  const SInt32 x10 = lerp15(c[sg], c[sg + sr], fr);
  const SInt32 x01 = lerp15(c[sb], c[sb + sr], fr);
  const SInt32 x11 = lerp15(c[sg + sb], c[sg + sb + sr], fr);
  return lerp15(lerp15(x00, x10, fg), lerp15(x01, x11, fg), fb);
}

struct Lookup {
  SInt32 base, fr, fg, fb;
};
inline Lookup lookup(const SeparationTables& t, UInt32 p) {
  const UInt32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return Lookup{t.index[0][r] + t.index[1][g] + t.index[2][b], t.fraction[r], t.fraction[g], t.fraction[b]};
}

// Weight factors of a coverage: full and none are exact (1 and 0 on the
// 32,768 scale) so that a single ink combination comes back unchanged.
inline SInt32 present(SInt32 c) { return c >= 32767 ? 32768 : c; }
inline SInt32 absent(SInt32 c) { return c <= 0 ? 32768 : 32767 - c; }

UInt32 inks_to_rgb_one(const SeparationTables& t, UInt32 packed) {
  const int n = t.inks;
  SInt32 cov[4];
  if (n == 4) {
    cov[0] = t.coverage[0][packed >> 24];
    cov[1] = t.coverage[1][(packed >> 16) & 0xFF];
    cov[2] = t.coverage[2][(packed >> 8) & 0xFF];
    cov[3] = t.coverage[3][packed & 0xFF];
  } else {
    cov[0] = t.coverage[2][packed >> 24];
    cov[1] = t.coverage[1][(packed >> 16) & 0xFF];
    cov[2] = t.coverage[0][(packed >> 8) & 0xFF];
    cov[3] = 0;
  }
  // Weight of corner k (ink i present when bit i of k is set): ink 3's
  // factor split by ink 2's, then ink 1's, then (four inks) ink 4's, each
  // product shifted back to 15 bits. The weights add up to at most 32,768,
  // so a channel's sum stays inside 32 bits.
  const SInt32 c1 = present(cov[2]), c0 = absent(cov[2]), b1 = present(cov[1]), b0 = absent(cov[1]);
  const SInt32 a1 = present(cov[0]), a0 = absent(cov[0]);
  const SInt32 cb[4] = {(c0 * b0) >> 15, (c0 * b1) >> 15, (c1 * b0) >> 15, (c1 * b1) >> 15};
  SInt32 w[16] = {};
  for (int j = 0; j < 4; ++j) {
    w[2 * j] = (cb[j] * a0) >> 15;
    w[2 * j + 1] = (cb[j] * a1) >> 15;
  }
  if (n == 4) {
    const SInt32 d1 = present(cov[3]), d0 = absent(cov[3]);
    for (int k = 0; k < 8; ++k) {
      w[k + 8] = (w[k] * d1) >> 15;
      w[k] = (w[k] * d0) >> 15;
    }
  }
  // Sixteen products a channel (the unused corners are 0), which vectorise.
  UInt32 out = 0;
  for (int ch = 0; ch < 3; ++ch) {
    SInt32 sum = 0;
    for (int k = 0; k < 16; ++k) sum += w[k] * t.corner_channels[ch][k];
    out = (out << 8) | separation_output_byte(t, sum >> 15);
  }
  return out;
}

}  // namespace

void rgb_to_inks(const UInt32* source, UInt32* destination, SInt32 count) {
  SeparationTables* t = separation_tables_in_use;
  if (!t) return;
  auto& cache = t->to_inks;
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = source[i] & 0x00FFFFFFu;
    if (!cache.valid || cache.in != p) {
      const Lookup l = lookup(*t, p);
      UInt32 packed = 0;
      for (int ink = 0; ink < 4; ++ink) {
        const UInt32 v = ink < t->inks ? ink_byte(interpolate(*t, l.base, l.fr, l.fg, l.fb, ink)) : 0;
        packed |= v << (24 - 8 * ink);
      }
      cache = {true, p, packed};
    }
    destination[i] = cache.out;
  }
}

void rgb_to_ink_plane(const UInt32* source, UInt8* destination, SInt32 count, SInt16 plate) {
  SeparationTables* t = separation_tables_in_use;
  if (!t || plate < 0 || plate > 3) return;
  auto& cache = t->plane[plate];
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = source[i] & 0x00FFFFFFu;
    if (!cache.valid || cache.in != p) {
      UInt32 v = 0;
      if (plate < t->inks) {
        const Lookup l = lookup(*t, p);
        v = ink_byte(interpolate(*t, l.base, l.fr, l.fg, l.fb, plate));
      }
      cache = {true, p, v};
    }
    destination[i] = UInt8(cache.out);
  }
}

void inks_to_rgb(const UInt32* source, UInt32* destination, SInt32 count) {
  SeparationTables* t = separation_tables_in_use;
  if (!t) return;
  auto& cache = t->to_rgb;
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 packed = source[i];
    if (!cache.valid || cache.in != packed) cache = {true, packed, inks_to_rgb_one(*t, packed)};
    destination[i] = cache.out;
  }
}

void preview_separated_color(UInt32* colour) {
  if (!separation_tables_in_use || !colour) return;
  UInt32 inks;
  rgb_to_inks(colour, &inks, 1);
  inks_to_rgb(&inks, colour, 1);
}
