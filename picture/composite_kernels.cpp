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
    UInt32 t = hls_to_rgb((rgb_to_hls(s) & 0xFFFF0000u) | (rgb_to_hls(d) & 0x0000FFFFu));
    return blend_pixels(d, t, UInt16(w));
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
    case kCompositeGel: return pick9<MethodSet<kCompositeGel>::P>(own, back);
    case kCompositeColorize: return pick9<MethodSet<kCompositeColorize>::P>(own, back);
    case kCompositeReverseOut: return pick9<MethodSet<kCompositeReverseOut>::P>(own, back);
    case kCompositeMultiply: return pick9<MethodSet<kCompositeMultiply>::P>(own, back);
    case kCompositeLighter: return pick9<MethodSet<kCompositeLighter>::P>(own, back);
    default:
      // Normal, and any number a damaged file may hold.
      return opacity == 0xFFFF ? pick9<NormalFull>(own, back) : pick9<NormalPartial>(own, back);
  }
}

void select_composite_kernel(const PictureRecord* floater) {
  composite_opacity = floater->floater_opacity;
  CompositeOwnMask own = !floater->is_masked ? kOwnNone : floater->is_mask_inverted ? kOwnInverted : kOwnMask;
  CompositeBackground back =
      !floater->mask_limit_on ? kBackNone : floater->mask_limit_outside ? kBackOutside : kBackInside;
  composite_row_kernel = composite_kernel_for(floater->composite_method, composite_opacity, own, back);
}
