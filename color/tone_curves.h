// The tables of the two tone-table effects: brightness/contrast's curve
// and equalize's black point, white point and midtone.
#pragma once
#include "platform/base/mactypes.h"

constexpr Fixed kToneValueLimit = 90832;  // about 1.386: e^x still fits 16.16

// The curve at x (16.16, 0..1.0) for contrast k = e^contrast and g = e^-brightness.
Fixed tone_curve_value(Fixed x, Fixed k, Fixed g, Fixed kg);
// Fills the table; answers whether it is the identity (both values 0).
// Values beyond the limits are clamped.
Boolean fill_brightness_contrast_table(Fixed brightness, Fixed contrast, UInt8 table[256]);

struct EqualizeLevels {
  SInt16 black = 0;          // B
  SInt16 white = 255;        // W
  SInt16 midtone = 89;       // p, pixels along the gamma slider's track
  SInt16 track_length = 178; // Wd
};
// Brings levels into 0 <= B < W <= 255, Wd >= 2, 0 <= p <= Wd - 1.
EqualizeLevels clamp_equalize_levels(EqualizeLevels v);
// The midtone level m in B + 1 .. W - 1 (B when W - B - 1 is 0).
SInt16 equalize_midtone_level(const EqualizeLevels& v);
void fill_equalize_table(const EqualizeLevels& v, UInt8 table[256]);

// B and W at 1 % tails of a luminance histogram of 256 counts.
void measure_equalize_levels(const UInt32 histogram[256], SInt16* black, SInt16* white);
// The luminance level of a pixel the histogram counts.
inline UInt8 equalize_level_of(UInt32 p) {
  return UInt8((30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF) + 50) / 100);
}
