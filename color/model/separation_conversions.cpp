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
  // Weight of corner k: ink i present when bit i of k is set. Start from
  // ink 3, then split by ink 2, ink 1 and (four inks) ink 4.
  SInt32 w[16] = {};
  w[0] = absent(cov[2]);
  w[4] = present(cov[2]);
  // Splits every corner formed so far (those within `formed`) by ink `bit`.
  auto split = [&w](int bit, SInt32 c, int formed) {
    const SInt32 on = present(c), off = absent(c);
    for (int k = 0; k < 16; ++k) {
      if (k & ~formed) continue;
      w[k | (1 << bit)] = (w[k] * on) >> 15;
      w[k] = (w[k] * off) >> 15;
    }
  };
  split(1, cov[1], 0x4);
  split(0, cov[0], 0x6);
  if (n == 4) split(3, cov[3], 0x7);
  const int corners = 1 << n;
  UInt32 out = 0;
  for (int ch = 0; ch < 3; ++ch) {
    SInt64 sum = 0;
    for (int k = 0; k < corners; ++k) sum += SInt64(w[k]) * t.corner[k][ch];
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
