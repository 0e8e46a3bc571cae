/*
 * Builds 256-entry tables for brightness and contrast and for equalizing, and derives equalize
 * levels from a histogram. The first bends tone with a power for brightness and an S-curve for
 * contrast in 16.16 fixed point; the second stretches the range between black and white along a
 * power curve through the midtone.
 */
#include "color/tone_curves.h"

#include <algorithm>
#include <cmath>

#include "shell/framework/fixed_math.h"

namespace {
constexpr Fixed kOne = 0x10000;
}

Fixed tone_curve_value(Fixed x, Fixed k, Fixed g, Fixed kg) {
  const Fixed y = x <= 0 ? 0 : fixed_power(x, g);
  if (x == 0 || y > 1999 || g <= kOne) {
    // The two halves mirror each other around 0.5, so contrast leaves the middle in place.
    if (y >= 0x8000) return kOne - fixed_power(2 * (kOne - y), k) / 2;
    return fixed_power(2 * y, k) / 2;
  }
  // Darkening with a very small y: the lower branch straight from x.
  return fixed_mul(fixed_power(2 * kOne, k - kOne), fixed_power(x, kg));
}

Boolean fill_brightness_contrast_table(Fixed brightness, Fixed contrast, UInt8 table[256]) {
  brightness = std::clamp(brightness, -kToneValueLimit, kToneValueLimit);
  contrast = std::clamp(contrast, -kToneValueLimit, kToneValueLimit);
  for (int i = 0; i < 256; ++i) table[i] = UInt8(i);
  if (brightness == 0 && contrast == 0) return true;
  const Fixed k = fixed_exp(contrast), g = fixed_exp(-brightness), kg = fixed_mul(k, g);
  // Entries 0 and 255 stay fixed.
  for (int i = 1; i < 255; ++i) {
    const Fixed v = tone_curve_value(Fixed(i * 257), k, g, kg);
    table[i] = UInt8(std::clamp<SInt64>((SInt64(255) * v + 0x8000) >> 16, 0, 255));
  }
  return false;
}

EqualizeLevels clamp_equalize_levels(EqualizeLevels v) {
  v.white = std::clamp<SInt16>(v.white, 1, 255);
  v.black = std::clamp<SInt16>(v.black, 0, SInt16(v.white - 1));
  v.track_length = std::max<SInt16>(v.track_length, 2);
  v.midtone = std::clamp<SInt16>(v.midtone, 0, SInt16(v.track_length - 1));
  return v;
}

SInt16 equalize_midtone_level(const EqualizeLevels& v) {
  const SInt32 span = v.white - v.black - 1;
  if (span <= 0) return v.black;
  // Rounded division: black 0, white 255, track 101 and midtone 50 give (12700 + 50) / 100 = 127.
  SInt32 m = v.black + (span * v.midtone + (v.track_length - 1) / 2) / (v.track_length - 1);
  if (m <= v.black) m = v.black + 1;
  else if (m >= v.white) m = v.white - 1;
  return SInt16(m);
}

void fill_equalize_table(const EqualizeLevels& levels, UInt8 table[256]) {
  const EqualizeLevels v = clamp_equalize_levels(levels);
  long double c = 1.0L;
  if (v.white - v.black - 1 != 0) {
    const long double f = (long double)(equalize_midtone_level(v) - v.black) / (v.white - v.black);
    // Solves f^c = 0.5, so the midtone level maps to 128.
    c = -1.0L / (std::log(f) / std::log(2.0L));
  }
  for (int i = 0; i < 256; ++i) {
    if (i <= v.black) table[i] = 0;
    else if (i >= v.white) table[i] = 255;
    else {
      // The midtone's 0.5 x 255 + 0.5 is 128 exactly; rounding in pow must not drop it.
      const long double r = std::pow((long double)(i - v.black) / (v.white - v.black), c) * 255.0L + 0.5L + 1e-9L;
      table[i] = UInt8(std::clamp(SInt32(r), 0, 255));
    }
  }
}

void measure_equalize_levels(const UInt32 histogram[256], SInt16* black, SInt16* white) {
  UInt64 total = 0;
  for (int i = 0; i < 256; ++i) total += histogram[i];
  // One percent is ignored at each end: of 10,000 pixels, a level counts once the running sum
  // passes 100.
  const UInt64 t = total / 100;
  SInt16 b = 255, w = 0;
  UInt64 sum = 0;
  for (int i = 0; i < 256; ++i) {
    sum += histogram[i];
    if (sum > t) {
      b = SInt16(i);
      break;
    }
  }
  sum = 0;
  for (int i = 255; i >= 0; --i) {
    sum += histogram[i];
    if (sum > t) {
      w = SInt16(i);
      break;
    }
  }
  if (b == w) {
    if (b != 0) --b;
    else ++w;
  }
  // Reached by an empty histogram, which left 255 and 0; the full range results.
  if (b >= w) {
    b = 0;
    w = 255;
  }
  *black = b;
  *white = w;
}
