// The separation engine's working tables: built once from a setup and its
// colour cube, then every conversion is integer lookups (15-bit fractions,
// a 12-bit ink scale, precomputed plane offsets).
#pragma once
#include "color/model/separation_records.h"
#include "platform/base/mactypes.h"

struct SeparationTables {
  SInt16 inks = 3;
  UInt16 setup_flags = 0;
  SInt16 size = 0;          // grid points per axis
  SInt16* cells = nullptr;  // four inks per cell on the 4,096 scale, passed through the ink curves
  // Offsets of a component's grid plane, in 16-bit words (red, green, blue).
  SInt32 index[3][256] = {};
  UInt16 fraction[256] = {};      // 15-bit fraction between a grid point and the next
  SInt16 corner[16][3] = {};      // RGB of each ink combination on the 4,096 scale
  SInt32 corner_channels[3][16] = {};  // the same by channel (0 past the combinations in use), for the sums
  SInt16 coverage[4][256] = {};   // 15-bit coverage of each ink value
  UInt8 output[1025] = {};        // summed channel (1,024 scale) to a component
  SInt16 low_limit[4] = {}, high_limit[4] = {};  // on the 4,096 scale
  SInt16 curve[4][513] = {};
  SInt32 stride[3] = {};          // red, green, blue, in words
  // One-entry caches of the last colour each routine converted.
  struct Cache {
    bool valid = false;
    UInt32 in = 0, out = 0;
  } to_inks, to_rgb, plane[4];
};

// The program's one set, none until built.
const SeparationTables* current_separation_tables();

// Builds the tables from a setup and its cube; `cells` (size cubed cells of
// four words, machine order) are passed through the ink curves in place and
// stay the tables' until they are disposed. False, nothing built, when
// memory is short or the colorimetry of the cube cannot be inverted.
Boolean build_separation_tables(const SeparationSetup& setup, const ColorCube& cube, SInt16* cells);
void dispose_separation_tables();

// A summed channel on the 4,096 scale as a component: through the output
// table at s x 255 / 1,024, from 4,113 up at entry 1,023, below 0 at entry 0.
inline UInt8 separation_output_byte(const SeparationTables& t, SInt64 s) {
  return t.output[s < 0 ? 0 : s >= 4113 ? 1023 : SInt32((s * 255) >> 10)];
}

// The uniform cubic B-spline through the samples, extended linearly past
// either end, at x.
long double evaluate_ink_curve(const InkCurve& curve, long double x);
