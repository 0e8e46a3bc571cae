#include "picture/composite_kernels.h"

// The row kernels are the hot loops of every redraw and flattening: let the
// compiler vectorise them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
// Wider vectors where the processor has them, chosen once at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VX_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define VX_ROW_KERNEL
#endif

#include "color/model/colour_maths.h"
#include "color/model/density_gather.h"
#include "picture/picture_record.h"

CompositeRowKernel composite_row_kernel = nullptr;
UInt16 composite_opacity = 0xFFFF;

namespace {

void ensure_tables() {
  ensure_density_tables();
}

// The factors that apply to one pixel: the floater's own mask and the
// picture's mask. 255 is full.
template <int Own>
inline UInt32 own_factor(UInt32 s) {
  UInt32 m = s >> 24;
  return Own == kOwnMask ? 255 - m : m;
}
template <int Back>
inline UInt32 back_factor(UInt32 d) {
  UInt32 m = d >> 24;
  return Back == kBackInside ? m : 255 - m;
}

// Coverage W; `Full` is the normal method at full opacity, whose weights
// leave the opacity out.
template <int Own, int Back, bool Full>
inline UInt32 coverage(UInt32 s, UInt32 d, UInt32 opacity) {
  if constexpr (Own == kOwnNone && Back == kBackNone) {
    return Full ? 0xFFFF : opacity;
  } else if constexpr (Own == kOwnNone || Back == kBackNone) {
    UInt32 x = Own != kOwnNone ? own_factor<Own>(s) : back_factor<Back>(d);
    return Full ? x * 257 : (x * 257 * opacity) >> 16;
  } else {
    UInt32 ab = own_factor<Own>(s) * back_factor<Back>(d);
    return Full ? ab : (ab * opacity) >> 16;
  }
}

// The 15-bit weight of the normal method. At full opacity with both factors
// full it is the whole weight, so that the colour is copied outright.
template <int Own, int Back, bool Full>
inline UInt32 normal_weight(UInt32 s, UInt32 d, UInt32 opacity) {
  if constexpr (Full && Own != kOwnNone && Back != kBackNone) {
    UInt32 a = own_factor<Own>(s), b = back_factor<Back>(d);
    return (a & b) == 255 ? 32767 : (a * b) >> 1;
  } else {
    return coverage<Own, Back, Full>(s, d, opacity) >> 1;
  }
}

// Each channel becomes d - (((d - s) x w + 0x4000) >> 15), written in the
// equal unsigned form (d (32768 - w) + s w + 16383) >> 15 so that rows
// vectorise; w = 32767 gives s exactly and w = 0 leaves d.
inline UInt32 normal_pixel(UInt32 d, UInt32 s, UInt32 w) {
  UInt32 v = 32768 - w;
  UInt32 r = (((d >> 16) & 0xFF) * v + ((s >> 16) & 0xFF) * w + 16383) >> 15;
  UInt32 g = (((d >> 8) & 0xFF) * v + ((s >> 8) & 0xFF) * w + 16383) >> 15;
  UInt32 b = ((d & 0xFF) * v + (s & 0xFF) * w + 16383) >> 15;
  return (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

void kernel_nothing(UInt32*, const UInt32*, SInt32) {}

template <int Own, int Back, bool Full>
VX_ROW_KERNEL void kernel_normal(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  if constexpr (Own == kOwnNone && Back == kBackNone && Full) {
    for (SInt32 i = 0; i < n; ++i) d[i] = (d[i] & 0xFF000000u) | (s[i] & 0x00FFFFFFu);
  } else {
    for (SInt32 i = 0; i < n; ++i) d[i] = normal_pixel(d[i], s[i], normal_weight<Own, Back, Full>(s[i], d[i], op));
  }
}

template <int Method>
inline UInt32 method_pixel(UInt32 d, UInt32 s, UInt32 w) {
  if constexpr (Method == kCompositeGel) {
    return table_blend_pixel(d, s, UInt16(w));
  } else if constexpr (Method == kCompositeColorize) {
    // The floater's hue and saturation at the picture's lightness.
    const SInt32 hs = hls_hue_saturation(s);
    return blend_pixels(d, hls_compose(hs >> 8, hs & 0xFF, hls_lightness(d)), UInt16(w));
  } else if constexpr (Method == kCompositeReverseOut) {
    return blend_pixels(d, ~d, UInt16(w));
  } else if constexpr (Method == kCompositeMultiply) {
    UInt32 t = ((((d >> 16) & 0xFF) * ((s >> 16) & 0xFF) >> 8) << 16) |
               ((((d >> 8) & 0xFF) * ((s >> 8) & 0xFF) >> 8) << 8) | (((d & 0xFF) * (s & 0xFF)) >> 8);
    return blend_pixels(d, t, UInt16(w));
  } else {
    UInt32 t = blend_pixels(d, s, UInt16(w));
    return pixel_luminance_sum(s) > pixel_luminance_sum(d) ? t : d;
  }
}

template <int Method, int Own, int Back>
VX_ROW_KERNEL void kernel_method(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  for (SInt32 i = 0; i < n; ++i) {
    UInt32 dp = d[i], sp = s[i];
    UInt32 w = coverage<Own, Back, false>(sp, dp, op);
    d[i] = (dp & 0xFF000000u) | (method_pixel<Method>(dp, sp, w) & 0x00FFFFFFu);
  }
}

// Gel reads the density tables through locals, so that the stores into
// the row are not taken to change them and every lookup stays in a register.
template <int Own, int Back>
VX_ROW_KERNEL void kernel_gel(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  const SInt16* __restrict lg = density_log_table;
  const UInt8* __restrict ex = density_exp_table;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 dp = d[i], sp = s[i];
    const SInt32 w = SInt32(coverage<Own, Back, false>(sp, dp, op));
    UInt32 out = dp & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
      const SInt32 x = lg[(dp >> sh) & 0xFF] + ((SInt32(lg[(sp >> sh) & 0xFF]) * w) >> 16);
      out |= UInt32(ex[clamp_density_index(x)]) << sh;
    }
    d[i] = out;
  }
}

// The vector types are internal to this file, always inlined: their calling
// convention does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

// Colorize eight pixels at a time in the compiler's vector types: the hue
// and saturation of the floater's pixel at the lightness of the picture's.
// Its two divisions are done in float, exactly: each quotient is below 257
// with a divisor below 1,531, so the rounding error never reaches the next
// whole number and the truncated quotient is the integer one.
typedef SInt32 V8i __attribute__((vector_size(32)));
typedef UInt32 V8u __attribute__((vector_size(32)));
typedef float V8f __attribute__((vector_size(32)));

// Inlined into each clone of the row kernel, so that the vectors stay in
// that clone's registers.
#define VX_VECTOR_INLINE inline __attribute__((always_inline))

VX_VECTOR_INLINE V8i vmin(V8i a, V8i b) { return a < b ? a : b; }
VX_VECTOR_INLINE V8i vmax(V8i a, V8i b) { return a > b ? a : b; }
VX_VECTOR_INLINE V8i vquot(V8i n, V8i d) {
  return __builtin_convertvector(__builtin_convertvector(n, V8f) / __builtin_convertvector(d, V8f), V8i);
}

template <int Own, int Back>
VX_VECTOR_INLINE V8u coverage8(V8u s, V8u d, UInt32 opacity) {
  const V8u own = Own == kOwnMask ? 255 - (s >> 24) : (s >> 24);
  const V8u back = Back == kBackInside ? (d >> 24) : 255 - (d >> 24);
  if constexpr (Own == kOwnNone && Back == kBackNone) {
    return V8u{} + opacity;
  } else if constexpr (Own == kOwnNone) {
    return (back * 257 * opacity) >> 16;
  } else if constexpr (Back == kBackNone) {
    return (own * 257 * opacity) >> 16;
  } else {
    return (own * back * opacity) >> 16;
  }
}

// The floater's hue and saturation and the picture's lightness of eight
// pixels, and their 15-bit weights.
struct Colorize8 {
  V8u dp;
  V8i h, sat, l, w15;
};

template <int Own, int Back>
VX_VECTOR_INLINE Colorize8 colorize_inputs8(const UInt32* __restrict d, const UInt32* __restrict s, UInt32 op) {
  Colorize8 c;
  V8u sp;
  __builtin_memcpy(&c.dp, d, 32);
  __builtin_memcpy(&sp, s, 32);
  const V8u dp = c.dp;
  c.w15 = V8i(coverage8<Own, Back>(sp, dp, op) >> 1);
  // The floater's hue and saturation.
  const V8i r = V8i((sp >> 16) & 0xFF), g = V8i((sp >> 8) & 0xFF), b = V8i(sp & 0xFF);
  const V8i mx = vmax(vmax(r, g), b), mn = vmin(vmin(r, g), b);
  const V8i range = mx - mn, grey = range == 0;  // -1 where grey
  const V8i ls = (mx + mn + 1) >> 1;
  const V8i q = (ls <= 128 ? mx + mn : 511 - mx - mn) - grey;
  c.sat = vmin(vquot(range << 8, q), V8i{} + 255);
  const V8i rmax = r == mx, gmax = g == mx;
  const V8i delta = rmax ? g - b : gmax ? b - r : r - g;
  const V8i base = rmax ? V8i{} + 85 : gmax ? V8i{} + 171 : V8i{};
  c.h = (vquot(delta * 256, 6 * range - grey) + base) & 0xFF & ~grey;
  // The picture's lightness.
  const V8i dr = V8i((dp >> 16) & 0xFF), dg = V8i((dp >> 8) & 0xFF), db = V8i(dp & 0xFF);
  c.l = (vmax(vmax(dr, dg), db) + vmin(vmin(dr, dg), db) + 1) >> 1;
  return c;
}

// The blend of the picture's pixels toward the colour R, G, B.
VX_VECTOR_INLINE void colorize_blend8(UInt32* __restrict d, const Colorize8& c, V8i R, V8i G, V8i B) {
  const V8u dp = c.dp;
  const V8u v = V8u(32768 - c.w15), w = V8u(c.w15);
  const V8u br = (((dp >> 16) & 0xFF) * v + V8u(R) * w + 0x4000) >> 15;
  const V8u bg = (((dp >> 8) & 0xFF) * v + V8u(G) * w + 0x4000) >> 15;
  const V8u bb = ((dp & 0xFF) * v + V8u(B) * w + 0x4000) >> 15;
  const V8u out = (dp & 0xFF000000u) | (br << 16) | (bg << 8) | bb;
  __builtin_memcpy(d, &out, 32);
}

template <int Own, int Back>
VX_VECTOR_INLINE void colorize8(UInt32* __restrict d, const UInt32* __restrict s, UInt32 op) {
  const Colorize8 c = colorize_inputs8<Own, Back>(d, s, op);
  const V8i h = c.h, sat = c.sat, l = c.l;
  // Back to RGB.
  V8i m2 = l <= 128 ? ((sat + 256) * l) >> 8 : sat + l - ((sat * l) >> 8);
  V8i m1 = 2 * l - m2;
  const V8i k = 6 * (m2 - m1);
  m2 = vmin(m2, V8i{} + 255);
  m1 = vmin(m1, V8i{} + 255);
  const V8i sx = -((h > 42) + (h > 84) + (h > 127) + (h > 170) + (h > 212));
  const V8i cx = 85 * ((sx + 1) >> 1) + ((sx == 4) & 1);
  const V8i x = (sx & 1) != 0 ? cx - h : h - cx;
  const V8i ramp = vmin(vmax(m1 + ((x * k) >> 8), V8i{}), V8i{} + 255);
  const V8i R = ((sx == 0) | (sx == 3)) ? ramp : ((sx == 1) | (sx == 2)) ? m2 : m1;
  const V8i G = ((sx == 2) | (sx == 5)) ? ramp : ((sx == 3) | (sx == 4)) ? m2 : m1;
  const V8i B = ((sx == 1) | (sx == 4)) ? ramp : ((sx == 0) | (sx == 5)) ? m2 : m1;
  colorize_blend8(d, c, R, G, B);
}

template <int Own, int Back>
VX_ROW_KERNEL void kernel_colorize(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  SInt32 i = 0;
  for (; i + 8 <= n; i += 8) colorize8<Own, Back>(d + i, s + i, op);
  if (i < n) {  // the tail through a whole group
    UInt32 dt[8] = {}, st[8] = {};
    const SInt32 rest = n - i;
    for (SInt32 j = 0; j < rest; ++j) dt[j] = d[i + j], st[j] = s[i + j];
    colorize8<Own, Back>(dt, st, op);
    for (SInt32 j = 0; j < rest; ++j) d[i + j] = dt[j];
  }
}

#ifdef VX_HAVE_DENSITY_GATHER
// Gel eight pixels at a time where the processor has AVX2.
template <int Own, int Back>
__attribute__((target("avx2"))) void kernel_gel_avx2(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  const UInt32* pairs = density_pairs;
  const UInt8* ex = density_exp_table;
  SInt32 i = 0;
  for (; i + 8 <= n; i += 8) {
    V8u dv, sv;
    __builtin_memcpy(&dv, d + i, 32);
    __builtin_memcpy(&sv, s + i, 32);
    const __m256i w = __m256i(coverage8<Own, Back>(sv, dv, op));
    const __m256i a = __m256i(dv), b = __m256i(sv);
    __m256i out = _mm256_and_si256(a, _mm256_set1_epi32(SInt32(0xFF000000u)));
    out = _mm256_or_si256(out, density_channel8(pairs, ex, a, b, w, 16, 16));
    out = _mm256_or_si256(out, density_channel8(pairs, ex, a, b, w, 8, 16));
    out = _mm256_or_si256(out, density_channel8(pairs, ex, a, b, w, 0, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  if (i < n) kernel_gel<Own, Back>(d + i, s + i, n - i);
}
template <int O, int B>
struct GelAvx2Set {
  static constexpr CompositeRowKernel k = kernel_gel_avx2<O, B>;
};
#endif

#ifdef VX_HAVE_DENSITY_GATHER
// The blends eight pixels at a time in 16-bit lanes where the processor has
// AVX2: a + ((w (b - a) + 0x4000) >> 15) is exactly the rounded high half
// of the product (b - a) w, which one instruction gives for 16 channels.
// The normal method rounds with 0x3FFF instead: its result is one less
// where the low 15 bits of the product are exactly 0x4000.
#define VX_AVX2_KERNEL __attribute__((target("avx2")))
#define VX_AVX2_ALWAYS inline __attribute__((always_inline, target("avx2")))

// The 15-bit weight of each pixel, in every 16-bit channel lane of the
// pixel as the low (`high` false) or high byte unpacking lays them out.
VX_AVX2_ALWAYS __m256i lane_weights(__m256i w15, bool high) {
  const __m256i pair = _mm256_or_si256(w15, _mm256_slli_epi32(w15, 16));
  return high ? _mm256_unpackhi_epi32(pair, pair) : _mm256_unpacklo_epi32(pair, pair);
}

template <int Method>
VX_AVX2_ALWAYS __m256i method_target16(__m256i d16, __m256i s16) {
  if constexpr (Method == kCompositeMultiply) {
    return _mm256_srli_epi16(_mm256_mullo_epi16(d16, s16), 8);
  } else if constexpr (Method == kCompositeReverseOut) {
    return _mm256_sub_epi16(_mm256_set1_epi16(255), d16);
  } else {
    return s16;
  }
}

template <int Method, bool Normal>
VX_AVX2_ALWAYS __m256i blend16(__m256i d16, __m256i s16, __m256i w) {
  const __m256i diff = _mm256_sub_epi16(method_target16<Method>(d16, s16), d16);
  __m256i step = _mm256_mulhrs_epi16(diff, w);
  if constexpr (Normal) {
    const __m256i low = _mm256_and_si256(_mm256_mullo_epi16(diff, w), _mm256_set1_epi16(0x7FFF));
    step = _mm256_add_epi16(step, _mm256_cmpeq_epi16(low, _mm256_set1_epi16(0x4000)));
  }
  return _mm256_add_epi16(d16, step);
}

// Eight pixels: the floater's colour (through the method) blended over the
// picture's by each pixel's weight; the picture's mask byte is kept.
template <int Method, bool Normal>
VX_AVX2_ALWAYS __m256i blend8(__m256i dv, __m256i sv, __m256i w15) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = blend16<Method, Normal>(_mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(sv, zero),
                                             lane_weights(w15, false));
  const __m256i hi = blend16<Method, Normal>(_mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(sv, zero),
                                             lane_weights(w15, true));
  const __m256i out = _mm256_packus_epi16(lo, hi);
  return _mm256_blendv_epi8(out, dv, _mm256_set1_epi32(SInt32(0xFF000000u)));
}

VX_AVX2_ALWAYS V8i luminance_sum8(V8u p) {
  return V8i(30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF));
}

template <int Method, int Own, int Back>
VX_AVX2_KERNEL void kernel_blend_avx2(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  SInt32 i = 0;
  for (; i + 8 <= n; i += 8) {
    V8u dv, sv;
    __builtin_memcpy(&dv, d + i, 32);
    __builtin_memcpy(&sv, s + i, 32);
    const __m256i w15 = __m256i(coverage8<Own, Back>(sv, dv, op) >> 1);
    __m256i out = blend8<Method, Method == kCompositeNormal>(__m256i(dv), __m256i(sv), w15);
    if constexpr (Method == kCompositeLighter) {  // only where the floater is the lighter
      const __m256i lighter = __m256i(luminance_sum8(sv) > luminance_sum8(dv));
      out = _mm256_blendv_epi8(__m256i(dv), out, lighter);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  if (i == n) return;
  if constexpr (Method == kCompositeNormal)
    kernel_normal<Own, Back, false>(d + i, s + i, n - i);
  else
    kernel_method<Method, Own, Back>(d + i, s + i, n - i);
}
template <int M>
struct BlendAvx2Set {
  template <int O, int B>
  struct P {
    static constexpr CompositeRowKernel k = kernel_blend_avx2<M, O, B>;
  };
};
#endif

#ifdef VX_HAVE_DENSITY_GATHER
// Colorize sixteen pixels at a time where the processor has AVX2: the hue,
// saturation and lightness come in eight-pixel halves (their divisions need
// 32 bits), the way back to RGB runs in 16-bit lanes. Its products are taken
// as high halves: (a l) >> 8 is the high half of a x (l << 8), and
// (x k) >> 8 that of (x << 8) x k, exactly.
VX_AVX2_ALWAYS __m256i lanes_equal(__m256i x, short v) { return _mm256_cmpeq_epi16(x, _mm256_set1_epi16(v)); }
// A channel is the ramp in two sextants, m2 in two, m1 in the others.
VX_AVX2_ALWAYS __m256i pick_channel(__m256i m1, __m256i m2, __m256i ramp, __m256i on_ramp, __m256i on_m2) {
  return _mm256_blendv_epi8(_mm256_blendv_epi8(m1, m2, on_m2), ramp, on_ramp);
}

template <int Own, int Back>
VX_AVX2_KERNEL void kernel_colorize_avx2(UInt32* __restrict d, const UInt32* __restrict s, SInt32 n) {
  const UInt32 op = composite_opacity;
  SInt32 i = 0;
  for (; i + 16 <= n; i += 16) {
    const Colorize8 a = colorize_inputs8<Own, Back>(d + i, s + i, op);
    const Colorize8 b = colorize_inputs8<Own, Back>(d + i + 8, s + i + 8, op);
    const __m256i h = _mm256_packs_epi32(__m256i(a.h), __m256i(b.h));
    const __m256i sat = _mm256_packs_epi32(__m256i(a.sat), __m256i(b.sat));
    const __m256i l = _mm256_packs_epi32(__m256i(a.l), __m256i(b.l));
    const __m256i c255 = _mm256_set1_epi16(255), l8 = _mm256_slli_epi16(l, 8);
    const __m256i dark = _mm256_cmpgt_epi16(_mm256_set1_epi16(129), l);
    const __m256i m2_dark = _mm256_mulhi_epu16(_mm256_add_epi16(sat, _mm256_set1_epi16(256)), l8);
    const __m256i m2_light = _mm256_sub_epi16(_mm256_add_epi16(sat, l), _mm256_mulhi_epu16(sat, l8));
    __m256i m2 = _mm256_blendv_epi8(m2_light, m2_dark, dark);
    __m256i m1 = _mm256_sub_epi16(_mm256_add_epi16(l, l), m2);
    const __m256i k = _mm256_mullo_epi16(_mm256_sub_epi16(m2, m1), _mm256_set1_epi16(6));
    m2 = _mm256_min_epi16(m2, c255);
    m1 = _mm256_min_epi16(m1, c255);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sx = _mm256_sub_epi16(
        zero, _mm256_add_epi16(
                  _mm256_add_epi16(_mm256_cmpgt_epi16(h, _mm256_set1_epi16(42)), _mm256_cmpgt_epi16(h, _mm256_set1_epi16(84))),
                  _mm256_add_epi16(
                      _mm256_add_epi16(_mm256_cmpgt_epi16(h, _mm256_set1_epi16(127)),
                                       _mm256_cmpgt_epi16(h, _mm256_set1_epi16(170))),
                      _mm256_cmpgt_epi16(h, _mm256_set1_epi16(212)))));
    const __m256i s0 = lanes_equal(sx, 0), s1 = lanes_equal(sx, 1), s2 = lanes_equal(sx, 2),
                  s3 = lanes_equal(sx, 3), s4 = lanes_equal(sx, 4), s5 = lanes_equal(sx, 5);
    const __m256i cx = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_set1_epi16(85), _mm256_srai_epi16(_mm256_add_epi16(sx, _mm256_set1_epi16(1)), 1)),
        _mm256_and_si256(s4, _mm256_set1_epi16(1)));
    const __m256i odd = _mm256_cmpeq_epi16(_mm256_and_si256(sx, _mm256_set1_epi16(1)), _mm256_set1_epi16(1));
    const __m256i x = _mm256_blendv_epi8(_mm256_sub_epi16(h, cx), _mm256_sub_epi16(cx, h), odd);
    const __m256i ramp = _mm256_min_epi16(
        _mm256_max_epi16(_mm256_add_epi16(m1, _mm256_mulhi_epi16(_mm256_slli_epi16(x, 8), k)), zero), c255);
    const __m256i R = pick_channel(m1, m2, ramp, _mm256_or_si256(s0, s3), _mm256_or_si256(s1, s2));
    const __m256i G = pick_channel(m1, m2, ramp, _mm256_or_si256(s2, s5), _mm256_or_si256(s3, s4));
    const __m256i B = pick_channel(m1, m2, ramp, _mm256_or_si256(s1, s4), _mm256_or_si256(s0, s5));
    colorize_blend8(d + i, a, V8i(_mm256_unpacklo_epi16(R, zero)), V8i(_mm256_unpacklo_epi16(G, zero)),
                    V8i(_mm256_unpacklo_epi16(B, zero)));
    colorize_blend8(d + i + 8, b, V8i(_mm256_unpackhi_epi16(R, zero)), V8i(_mm256_unpackhi_epi16(G, zero)),
                    V8i(_mm256_unpackhi_epi16(B, zero)));
  }
  if (i < n) kernel_colorize<Own, Back>(d + i, s + i, n - i);
}
template <int O, int B>
struct ColorizeAvx2Set {
  static constexpr CompositeRowKernel k = kernel_colorize_avx2<O, B>;
};
#endif

template <template <int, int> class Pick>
CompositeRowKernel pick9(int own, int back) {
  static const CompositeRowKernel table[3][3] = {
      {Pick<0, 0>::k, Pick<0, 1>::k, Pick<0, 2>::k},
      {Pick<1, 0>::k, Pick<1, 1>::k, Pick<1, 2>::k},
      {Pick<2, 0>::k, Pick<2, 1>::k, Pick<2, 2>::k},
  };
  return table[own][back];
}

template <int O, int B>
struct NormalFull {
  static constexpr CompositeRowKernel k = kernel_normal<O, B, true>;
};
template <int O, int B>
struct NormalPartial {
  static constexpr CompositeRowKernel k = kernel_normal<O, B, false>;
};
template <int O, int B>
struct GelSet {
  static constexpr CompositeRowKernel k = kernel_gel<O, B>;
};
template <int O, int B>
struct ColorizeSet {
  static constexpr CompositeRowKernel k = kernel_colorize<O, B>;
};
template <int M>
struct MethodSet {
  template <int O, int B>
  struct P {
    static constexpr CompositeRowKernel k = kernel_method<M, O, B>;
  };
};

}  // namespace

UInt32 composite_coverage(UInt32 s, UInt32 d, UInt16 opacity, CompositeOwnMask own, CompositeBackground back) {
  UInt32 a = own == kOwnMask ? 255 - (s >> 24) : (s >> 24);
  UInt32 b = back == kBackInside ? (d >> 24) : 255 - (d >> 24);
  if (own == kOwnNone && back == kBackNone) return opacity;
  if (own == kOwnNone) return (b * 257 * opacity) >> 16;
  if (back == kBackNone) return (a * 257 * opacity) >> 16;
  return (a * b * opacity) >> 16;
}

CompositeRowKernel composite_kernel_for(SInt16 method, UInt16 opacity, CompositeOwnMask own,
                                        CompositeBackground back) {
  ensure_tables();
  composite_opacity = opacity;
  if (opacity == 0) return kernel_nothing;
  switch (method) {
    case kCompositeGel:
#ifdef VX_HAVE_DENSITY_GATHER
      if (__builtin_cpu_supports("avx2")) {
        ensure_density_pairs();
        return pick9<GelAvx2Set>(own, back);
      }
#endif
      return pick9<GelSet>(own, back);
    case kCompositeColorize:
#ifdef VX_HAVE_DENSITY_GATHER
      if (__builtin_cpu_supports("avx2")) return pick9<ColorizeAvx2Set>(own, back);
#endif
      return pick9<ColorizeSet>(own, back);
    case kCompositeReverseOut:
#ifdef VX_HAVE_DENSITY_GATHER
      if (__builtin_cpu_supports("avx2")) return pick9<BlendAvx2Set<kCompositeReverseOut>::P>(own, back);
#endif
      return pick9<MethodSet<kCompositeReverseOut>::P>(own, back);
    case kCompositeMultiply:
#ifdef VX_HAVE_DENSITY_GATHER
      if (__builtin_cpu_supports("avx2")) return pick9<BlendAvx2Set<kCompositeMultiply>::P>(own, back);
#endif
      return pick9<MethodSet<kCompositeMultiply>::P>(own, back);
    case kCompositeLighter:
#ifdef VX_HAVE_DENSITY_GATHER
      if (__builtin_cpu_supports("avx2")) return pick9<BlendAvx2Set<kCompositeLighter>::P>(own, back);
#endif
      return pick9<MethodSet<kCompositeLighter>::P>(own, back);
    default:
      // Normal, and any number a damaged file may hold.
      if (opacity == 0xFFFF) return pick9<NormalFull>(own, back);
#ifdef VX_HAVE_DENSITY_GATHER
      if (__builtin_cpu_supports("avx2")) return pick9<BlendAvx2Set<kCompositeNormal>::P>(own, back);
#endif
      return pick9<NormalPartial>(own, back);
  }
}

void select_composite_kernel(const PictureRecord* floater) {
  composite_opacity = floater->floater_opacity;
  CompositeOwnMask own = !floater->is_masked ? kOwnNone : floater->is_mask_inverted ? kOwnInverted : kOwnMask;
  CompositeBackground back =
      !floater->mask_limit_on ? kBackNone : floater->mask_limit_outside ? kBackOutside : kBackInside;
  composite_row_kernel = composite_kernel_for(floater->composite_method, composite_opacity, own, back);
}
