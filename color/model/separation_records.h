// The separation setup ('QVEP') and its colour cube ('QVMX') as the
// separation tables read them: the fields in use, taken from the records in
// machine order (the resource byte-order hook has converted them). Other
// fields keep their place in the stored records and are not read.
#pragma once
#include <cstdint>

#include "color/model/colorimetry.h"
#include "platform/base/mactypes.h"

constexpr SInt32 kSeparationSetupSize = 4400;
constexpr SInt32 kColorCubeHeaderSize = 1436;  // the cells follow
constexpr int kMaxCurveSamples = 21;
constexpr int kCubeCorners = 16;

// Setup flags.
constexpr UInt16 kSetupFourInks = 1 << 3;
constexpr UInt16 kSetupInkOwnCurves = 1 << 4;  // each ink its own curve and coverage table
// Cube flags.
constexpr UInt16 kCubeBrightestNotWhite = 1 << 1;
constexpr UInt16 kCubeRelativeLuminance = 1 << 2;
constexpr UInt16 kCubeGammaOutput = 1 << 4;

struct InkCurve {
  SInt16 count = 0;
  long double start = 0, step = 0;
  long double samples[kMaxCurveSamples] = {};
};

struct SeparationSetup {
  UInt16 flags = 0;
  SInt16 ink_limits[8] = {};  // (lowest, highest) percentages, inks 1 to 4
  SInt16 coverage[4 * 256] = {};  // 15-bit coverage of each 8-bit ink value, inks 1 to 4
  unsigned char cube_name[256] = {};  // Pascal string
  InkCurve curves[4];
};

struct ColorCube {
  UInt16 flags = 0;
  SInt16 size = 0;      // grid points per axis
  Yxy corners[kCubeCorners];  // measured colour of each ink combination
  Yxy display[4];       // red, green and blue primaries, then the white point
  long double gamma = 1;
};

// Offset of the record's stored name of the colour cube (zero-terminated text).
constexpr SInt32 kSetupCubeNameOffset = 350;
constexpr SInt32 kSetupCubeNameLength = 128;
// Offsets of one ink curve (inks 0 to 3) and its fields.
constexpr SInt32 setup_curve_offset(int ink) { return 1174 + 294 * ink; }
constexpr SInt32 kCurveStart = 2, kCurveStep = 26, kCurveSamples = 42;
constexpr SInt32 setup_coverage_offset(int ink) { return 2350 + 512 * ink; }
constexpr SInt32 kSetupInkLimitsOffset = 104;
constexpr SInt32 cube_corner_offset(int k) { return 204 + 36 * k; }
constexpr SInt32 cube_display_offset(int k) { return 780 + 36 * k; }
constexpr SInt32 kCubeGammaOffset = 932;
constexpr SInt64 cube_record_size(SInt32 size) { return kColorCubeHeaderSize + SInt64(8) * size * size * size; }

// Each reader answers false, leaving the record half read, when the bytes
// cannot be a usable record: a setup shorter than its fixed size, a curve in
// use with fewer than 2 or more than 21 samples or a zero or non-finite step;
// a cube with fewer than 2 grid points, cells that do not all lie inside it,
// a non-finite colour, no positive gamma where the gamma is applied or no
// spread of luminance between its brightest and darkest combinations.
Boolean read_separation_setup(const uint8_t* bytes, SInt32 size, SeparationSetup* setup);
Boolean read_color_cube(const uint8_t* bytes, SInt32 size, int inks, ColorCube* cube);

// The machine-order writers the separation file's maker uses: every field
// the readers take, into a record of the stored size (other bytes stay).
void write_separation_setup(const SeparationSetup& setup, uint8_t* bytes);
void write_color_cube(const ColorCube& cube, uint8_t* bytes);
