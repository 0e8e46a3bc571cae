#include "brush/span_composite.h"

#include <algorithm>

#include "brush/cover_runs.h"
#include "brush/span_context.h"
#include "color/model/colour_maths.h"
#include "color/model/density_tables.h"

UInt32* colour_ramp = nullptr;

namespace {

// Mask states; the masked sets share their formulas and differ only in the
// factor f taken from the mask byte.
enum Mode : int { kPlain = 0, kLimit = 1, kOutside = 2 };

template <int M>
inline UInt32 factor(UInt32 pixel) {
  return M == kLimit ? pixel >> 24 : 255u - (pixel >> 24);
}

constexpr UInt32 kTop = 0xFF000000u;

// Cover step of the three channels toward t with weight w (0..32767).
inline UInt32 cover(UInt32 p, UInt32 t, SInt32 w) {
  const UInt32 r = UInt32(blend_channel((p >> 16) & 0xFF, (t >> 16) & 0xFF, w));
  const UInt32 g = UInt32(blend_channel((p >> 8) & 0xFF, (t >> 8) & 0xFF, w));
  const UInt32 b = UInt32(blend_channel(p & 0xFF, t & 0xFF, w));
  return (p & kTop) | (r << 16) | (g << 8) | b;
}

// Densities of the colour's channels, looked up once per span.
struct Target {
  SInt32 r, g, b;
};
inline Target densities(UInt32 t) {
  return {density_log_table[(t >> 16) & 0xFF], density_log_table[(t >> 8) & 0xFF], density_log_table[t & 0xFF]};
}

inline UInt32 exp_of(SInt32 d) { return density_exp_table[clamp_density_index(d)]; }

// v := E[L[v] + ((a x L[t]) >> shift)] per channel.
template <int Shift>
inline UInt32 density_add(UInt32 p, const Target& t, SInt32 a) {
  const SInt16* L = density_log_table;
  const UInt32 r = exp_of(L[(p >> 16) & 0xFF] + ((a * t.r) >> Shift));
  const UInt32 g = exp_of(L[(p >> 8) & 0xFF] + ((a * t.g) >> Shift));
  const UInt32 b = exp_of(L[p & 0xFF] + ((a * t.b) >> Shift));
  return (p & kTop) | (r << 16) | (g << 8) | b;
}

// v := E[(L[v] x q) >> Shift] per channel.
template <int Shift>
inline UInt32 density_scale(UInt32 p, SInt32 q) {
  const SInt16* L = density_log_table;
  const UInt32 r = exp_of((L[(p >> 16) & 0xFF] * q) >> Shift);
  const UInt32 g = exp_of((L[(p >> 8) & 0xFF] * q) >> Shift);
  const UInt32 b = exp_of((L[p & 0xFF] * q) >> Shift);
  return (p & kTop) | (r << 16) | (g << 8) | b;
}

inline SInt32 soft_weight(UInt32 c, UInt32 c16447) { return SInt32((c * c16447 + 0x40) >> 7); }
inline SInt32 grainy_weight(UInt32 c, UInt32 g, UInt32 c516) { return SInt32((c * g * c516 + 0x200) >> 10); }
// Masked grainy weight: (((c x g) x (C257 x f)) >> 16) >> 1; the product fits 32 bits.
inline SInt32 masked_grainy_weight(UInt32 c, UInt32 g, UInt32 c257f) { return SInt32(((c * g * c257f) >> 16) >> 1); }
// Full concentration where the grain is at or below the paint's reach,
// falling steeply to nothing 32 levels above it; 0 where the pixel stays.
// The reach is on the grain's own 0..255 scale: against g >> 3 every
// penetration above an eighth would cover all the grain and the paper would
// never show.
inline SInt32 threshold_weight(SInt32 reach, UInt32 g, UInt32 c257) {
  if (reach <= 0) return 0;  // no penetration, no paint
  const SInt32 d = reach + 32 - SInt32(g);
  if (d <= 0) return 0;
  const SInt32 s = d >= 32 ? 255 : 8 * d;
  return SInt32((c257 * UInt32(s)) >> 1);
}

// Penetration x coverage for the threshold build-up: (Praw x c) >> 16 plain, (c x f x P257) >> 16 masked.
template <int M>
inline SInt32 pen_level(UInt32 c, UInt32 f, const DabSpanForms& p) {
  return M == kPlain ? SInt32((p.raw * c) >> 16) : SInt32((c * f * p.x257) >> 16);
}

// How far into the grain the paint reaches: penetration x coverage rounded
// up, so full penetration and coverage reach 255 and pass the grain test at
// every level.
template <int M>
inline SInt32 grain_reach(UInt32 c, UInt32 f, const DabSpanForms& p) {
  return M == kPlain ? SInt32((p.raw * c + 0xFFFF) >> 16) : SInt32((c * f * p.x257 + 0xFFFF) >> 16);
}

template <typename Weight>
inline void cover_colour_by(UInt32* px, SInt32 n, UInt32 t, Weight weight) {
  cover_runs::toward_colour(px, t, n, weight);
}

template <typename Weight>
inline void cover_source_by(UInt32* px, const UInt32* src, SInt32 n, Weight weight) {
  cover_runs::toward_source(px, src, n, weight);
}

// ---- Colour methods over the plain kernel ----

template <int M>
inline void cover_colour(UInt32* px, const UInt8*, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour;
  const DabSpanForms C = x.concentration;
  if (M == kPlain) {
    const SInt32 w = SInt32(C.raw >> 1);
    cover_colour_by(px, n, t, [&](SInt32) { return w; });
  } else {
    cover_colour_by(px, n, t, [&](SInt32 i) { return SInt32((C.x257 * factor<M>(px[i])) >> 1); });
  }
}

template <int M>
inline void cover_toward_dab(UInt32* px, const UInt8* cov, SInt32 n, UInt32 t, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  cover_colour_by(px, n, t, [&](SInt32 i) {
    return M == kPlain ? soft_weight(cov[i], C.x16447) : grainy_weight(cov[i], factor<M>(px[i]), C.x516);
  });
}

template <int M>
inline void build_colour_dab(UInt32* px, const UInt8* cov, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 c = cov[i];
    const SInt32 a = M == kPlain ? SInt32((c * 257 * C.raw) >> 16) : SInt32((c * factor<M>(px[i]) * C.x258) >> 8);
    px[i] = density_add<16>(px[i], t, a);
  }
}

template <int M>
inline void build_colour_threshold(UInt32* px, const UInt8* cov, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  for (SInt32 i = 0; i < n; ++i) {
    const SInt32 d = pen_level<M>(cov[i], M == kPlain ? 0 : factor<M>(px[i]), P);
    if (d == 0) continue;
    const SInt32 s = d >= 32 ? 255 : 8 * d;
    px[i] = density_add<16>(px[i], t, SInt32((C.x257 * UInt32(s)) >> 1));
  }
}

template <int M>
inline void cover_ramp_colour_dab(UInt32* px, const UInt8* cov, SInt32 n, const SpanContext& x) {
  const UInt32* ramp = x.ramp;
  if (!ramp) return;
  const DabSpanForms C = x.concentration;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 c = cov[i];
    if (M == kPlain) {
      px[i] = cover(px[i], ramp[px[i] >> 24], soft_weight(c, C.x16447));
    } else {
      const UInt32 f = factor<M>(px[i]);
      px[i] = cover(px[i], ramp[f], grainy_weight(c, f, C.x516));
    }
  }
}

template <int M>
inline void lighten_dab(UInt32* px, const UInt8* cov, SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 c = cov[i];
    UInt32 k;
    if (M == kPlain) {
      k = (c * 257 * C.raw) >> 16;
    } else {
      const UInt32 f = factor<M>(px[i]);
      if (f == 0) continue;
      k = (c * f * C.raw) >> 16;
    }
    px[i] = density_scale<16>(px[i], SInt32(65535 - k));
  }
}

template <int M>
inline void darken_dab(UInt32* px, const UInt8* cov, SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 c = cov[i];
    const UInt32 k = M == kPlain ? (c * 257 * C.raw) >> 16 : (c * factor<M>(px[i]) * C.raw) >> 16;
    px[i] = density_scale<15>(px[i], SInt32(32768 + ((k >> 1) & 0x7FFF)));
  }
}

// ---- Colour methods over the grain kernel ----

template <int M>
inline void cover_colour_grain(UInt32* px, const UInt8*, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour;
  const DabSpanForms C = x.concentration;
  cover_colour_by(px, n, t, [&](SInt32 i) {
    return M == kPlain ? soft_weight(gr[i], C.x16447) : grainy_weight(gr[i], factor<M>(px[i]), C.x516);
  });
}

template <int M>
inline void cover_toward_dab_grain(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, UInt32 t, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  cover_colour_by(px, n, t, [&](SInt32 i) {
    return M == kPlain ? grainy_weight(cov[i], gr[i], C.x516)
                       : masked_grainy_weight(cov[i], gr[i], C.x257 * factor<M>(px[i]));
  });
}

template <int M>
inline void build_colour_dab_grain(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 c = cov[i], g = gr[i];
    const SInt32 a = M == kPlain ? SInt32((c * g * C.x258) >> 8) : SInt32((c * g * (C.x257 * factor<M>(px[i]))) >> 16);
    px[i] = density_add<16>(px[i], t, a);
  }
}

template <int M>
inline void set_colour_grain(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour & 0x00FFFFFFu;
  const DabSpanForms P = x.penetration;
  for (SInt32 i = 0; i < n; ++i) {
    UInt32 f = 0;
    if (M != kPlain) {
      f = factor<M>(px[i]);
      if (f == 0) continue;
    }
    if (grain_reach<M>(cov[i], f, P) >= SInt32(gr[i])) px[i] = (px[i] & kTop) | t;
  }
}

template <int M>
inline void cover_toward_grain_threshold(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, UInt32 t, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  cover_colour_by(px, n, t, [&](SInt32 i) {
    return threshold_weight(grain_reach<M>(cov[i], M == kPlain ? 0 : factor<M>(px[i]), P), gr[i], C.x257);
  });
}

template <int M>
inline void build_colour_grain_threshold(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  for (SInt32 i = 0; i < n; ++i) {
    const SInt32 a = threshold_weight(grain_reach<M>(cov[i], M == kPlain ? 0 : factor<M>(px[i]), P), gr[i], C.x257);
    if (a) px[i] = density_add<16>(px[i], t, a);
  }
}

template <int M>
inline void build_colour_grain_set(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  const SInt32 a = SInt32(C.raw);
  for (SInt32 i = 0; i < n; ++i)
    if (grain_reach<M>(cov[i], M == kPlain ? 0 : factor<M>(px[i]), P) >= SInt32(gr[i]))
      px[i] = density_add<16>(px[i], t, a);
}

// ---- Cloning ----

template <int M>
inline void cover_source_dab(UInt32* px, const UInt8* cov, const UInt32* src, SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  cover_source_by(px, src, n, [&](SInt32 i) {
    return M == kPlain ? soft_weight(cov[i], C.x16447) : grainy_weight(cov[i], factor<M>(px[i]), C.x516);
  });
}

template <int M>
inline void cover_source(UInt32* px, const UInt8*, const UInt32* src, SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  if (M == kPlain) {
    const SInt32 w = SInt32(C.raw >> 1);
    cover_source_by(px, src, n, [&](SInt32) { return w; });
  } else {
    cover_source_by(px, src, n, [&](SInt32 i) { return soft_weight(factor<M>(px[i]), C.x16447); });
  }
}

template <int M>
inline void cover_source_dab_grain(UInt32* px, const UInt8* cov, const UInt32* src, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  cover_source_by(px, src, n, [&](SInt32 i) {
    return M == kPlain ? grainy_weight(cov[i], gr[i], C.x516)
                       : masked_grainy_weight(cov[i], gr[i], C.x257 * factor<M>(px[i]));
  });
}

template <int M>
inline void cover_source_grain_threshold(UInt32* px, const UInt8* cov, const UInt32* src, const UInt8* gr,
                                         SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  cover_source_by(px, src, n, [&](SInt32 i) {
    return threshold_weight(grain_reach<M>(cov[i], M == kPlain ? 0 : factor<M>(px[i]), P), gr[i], C.x257);
  });
}

// ---- Wet paint ----

// The coverage record of a wet pixel touched by methods 22 and 24: an empty
// pixel turns white with n = c; odd (inner) coverage wins over even (edge)
// coverage; then bit 0x02 carries wet_mark. Answers the pixel to paint.
inline UInt32 wet_top_byte(UInt32 w, UInt32 c, UInt32 mark) {
  UInt32 n;
  if (w == 0) {
    w = 0x00FFFFFFu;
    n = c;
  } else {
    n = w >> 24;
    if ((n & 1) == 0) {
      if ((c & 1) || c > n) n = c;
    } else if ((c & 1) && c < n) {
      n = c;
    }
  }
  n = (n & ~0x02u) | mark;
  return (w & 0x00FFFFFFu) | (n << 24);
}

template <int M>
inline void wet_cover_grain(UInt32* wet, const UInt32* pic, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  const UInt32 mark = x.wet_mark;
  const SInt16* L = density_log_table;
  SInt32 cw = SInt32(C.raw >> 1), q = SInt32((C.raw * P.x257) >> 16);
  for (SInt32 i = 0; i < n; ++i) {
    if (M != kPlain) {
      const UInt32 f = factor<M>(pic[i]);
      if (f == 0) continue;
      cw = SInt32((C.raw * f) / 510);
      q = SInt32(((C.raw >> 8) * f * P.x258) >> 16);
    }
    const UInt32 w = wet_top_byte(wet[i], cov[i], mark);
    const SInt32 r = 256 + (((SInt32(gr[i]) - 128) * q) >> 8);
    SInt32 D[3] = {L[(w >> 16) & 0xFF], L[(w >> 8) & 0xFF], L[w & 0xFF]};
    const SInt32 T[3] = {t.r, t.g, t.b};
    for (int k = 0; k < 3; ++k) {
      D[k] += ((T[k] - D[k]) * cw + 0x4000) >> 15;
      D[k] = SInt32(exp_of((D[k] * r) >> 8));
    }
    wet[i] = (w & kTop) | (UInt32(D[0]) << 16) | (UInt32(D[1]) << 8) | UInt32(D[2]);
  }
}

template <int M>
inline void wet_lighten_dab(UInt32* wet, const UInt32* pic, const UInt8* cov, const UInt8*, SInt32 n, const SpanContext& x) {
  const DabSpanForms C = x.concentration;
  const UInt32 mark = x.wet_mark;
  for (SInt32 i = 0; i < n; ++i) {
    UInt32 w = wet[i];
    if (w == 0) continue;
    const UInt32 c = cov[i];
    const UInt32 k = M == kPlain ? (c * 257 * C.raw) >> 16 : (c * factor<M>(pic[i]) * C.raw) >> 16;
    w = (w & ~0x02000000u) | (mark << 24);
    wet[i] = density_scale<16>(w, SInt32(65535 - k));
  }
}

template <int M>
inline void wet_build_grain(UInt32* wet, const UInt32* pic, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const Target t = densities(x.colour);
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  const UInt32 mark = x.wet_mark;
  for (SInt32 i = 0; i < n; ++i) {
    UInt32 f = 0;
    if (M != kPlain) {
      f = factor<M>(pic[i]);
      if (f == 0) continue;
    }
    const UInt32 w = wet_top_byte(wet[i], cov[i], mark);
    const SInt32 u = 256 + (((SInt32(gr[i]) - 128) * SInt32(P.x257)) >> 8);
    const SInt32 a = M == kPlain ? SInt32((UInt32(u) * C.raw) >> 16) : SInt32(((C.x257 * f) * UInt32(u)) >> 16);
    wet[i] = density_add<8>(w, t, a);
  }
}

// ---- The mask channel ----

inline UInt32 cover_top(UInt32 p, UInt32 t, SInt32 w) {
  return (p & 0x00FFFFFFu) | (UInt32(blend_channel(p >> 24, SInt32(t), w)) << 24);
}

}  // namespace

// Each routine below is its method's template in one mask state.
#define VX_SPAN_SET(name, impl, params, call)                                   \
  void name params { impl<kPlain> call; }                                       \
  void name##_by_mask params { impl<kLimit> call; }                             \
  void name##_by_inverse_mask params { impl<kOutside> call; }

#define VX_PLAIN_ARGS (UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx)
#define VX_GRAIN_ARGS (UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx)
#define VX_CLONE_ARGS (UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx)
#define VX_CLONE_GRAIN_ARGS (UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx)
#define VX_WET_ARGS (UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx)

VX_SPAN_SET(span_cover_colour, cover_colour, VX_PLAIN_ARGS, (pixels, coverage, count, ctx))
VX_SPAN_SET(span_cover_colour_dab, cover_toward_dab, VX_PLAIN_ARGS, (pixels, coverage, count, ctx.colour, ctx))
VX_SPAN_SET(span_build_colour_dab, build_colour_dab, VX_PLAIN_ARGS, (pixels, coverage, count, ctx))
VX_SPAN_SET(span_cover_colour_grain, cover_colour_grain, VX_GRAIN_ARGS, (pixels, coverage, grain, count, ctx))
VX_SPAN_SET(span_cover_colour_dab_grain, cover_toward_dab_grain, VX_GRAIN_ARGS,
            (pixels, coverage, grain, count, ctx.colour, ctx))
VX_SPAN_SET(span_build_colour_dab_grain, build_colour_dab_grain, VX_GRAIN_ARGS, (pixels, coverage, grain, count, ctx))
VX_SPAN_SET(span_set_colour_grain, set_colour_grain, VX_GRAIN_ARGS, (pixels, coverage, grain, count, ctx))
VX_SPAN_SET(span_cover_colour_grain_threshold, cover_toward_grain_threshold, VX_GRAIN_ARGS,
            (pixels, coverage, grain, count, ctx.colour, ctx))
VX_SPAN_SET(span_build_colour_grain_threshold, build_colour_grain_threshold, VX_GRAIN_ARGS,
            (pixels, coverage, grain, count, ctx))
VX_SPAN_SET(span_build_colour_threshold, build_colour_threshold, VX_PLAIN_ARGS, (pixels, coverage, count, ctx))
VX_SPAN_SET(span_cover_source_dab, cover_source_dab, VX_CLONE_ARGS, (pixels, coverage, source, count, ctx))
VX_SPAN_SET(span_cover_source_dab_grain, cover_source_dab_grain, VX_CLONE_GRAIN_ARGS,
            (pixels, coverage, source, grain, count, ctx))
VX_SPAN_SET(span_cover_source, cover_source, VX_CLONE_ARGS, (pixels, coverage, source, count, ctx))
VX_SPAN_SET(span_cover_source_grain_threshold, cover_source_grain_threshold, VX_CLONE_GRAIN_ARGS,
            (pixels, coverage, source, grain, count, ctx))
VX_SPAN_SET(span_cover_paper_colour_dab, cover_toward_dab, VX_PLAIN_ARGS, (pixels, coverage, count, ctx.paper_colour, ctx))
VX_SPAN_SET(span_cover_ramp_colour_dab, cover_ramp_colour_dab, VX_PLAIN_ARGS, (pixels, coverage, count, ctx))
VX_SPAN_SET(span_lighten_dab, lighten_dab, VX_PLAIN_ARGS, (pixels, coverage, count, ctx))
VX_SPAN_SET(span_darken_dab, darken_dab, VX_PLAIN_ARGS, (pixels, coverage, count, ctx))
VX_SPAN_SET(span_build_colour_grain_set, build_colour_grain_set, VX_GRAIN_ARGS, (pixels, coverage, grain, count, ctx))
VX_SPAN_SET(span_wet_cover_grain, wet_cover_grain, VX_WET_ARGS, (wet, picture, coverage, grain, count, ctx))
VX_SPAN_SET(span_wet_lighten_dab, wet_lighten_dab, VX_WET_ARGS, (wet, picture, coverage, grain, count, ctx))
VX_SPAN_SET(span_wet_build_grain, wet_build_grain, VX_WET_ARGS, (wet, picture, coverage, grain, count, ctx))

void span_mask_channel_dab(UInt32* px, const UInt8* cov, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour & 0xFF, c16447 = x.concentration.x16447;
  for (SInt32 i = 0; i < n; ++i) px[i] = cover_top(px[i], t, soft_weight(cov[i], c16447));
}

void span_mask_channel(UInt32* px, const UInt8*, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour & 0xFF;
  const SInt32 w = SInt32(x.concentration.raw >> 1);
  for (SInt32 i = 0; i < n; ++i) px[i] = cover_top(px[i], t, w);
}

void span_mask_channel_grain_threshold(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour & 0xFF;
  const DabSpanForms C = x.concentration;
  const DabSpanForms P = x.penetration;
  for (SInt32 i = 0; i < n; ++i) {
    const SInt32 w = threshold_weight(grain_reach<kPlain>(cov[i], 0, P), gr[i], C.x257);
    if (w) px[i] = cover_top(px[i], t, w);
  }
}

void span_mask_channel_grain_set(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const UInt32 t = (x.colour & 0xFF) << 24;
  const DabSpanForms P = x.penetration;
  for (SInt32 i = 0; i < n; ++i)
    if (grain_reach<kPlain>(cov[i], 0, P) >= SInt32(gr[i])) px[i] = (px[i] & 0x00FFFFFFu) | t;
}

void span_mask_channel_dab_grain(UInt32* px, const UInt8* cov, const UInt8* gr, SInt32 n, const SpanContext& x) {
  const UInt32 t = x.colour & 0xFF, c516 = x.concentration.x516;
  for (SInt32 i = 0; i < n; ++i) px[i] = cover_top(px[i], t, grainy_weight(cov[i], gr[i], c516));
}
