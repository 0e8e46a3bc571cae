#include "tools/make_libraries/process_inks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/model/colorimetry.h"
#include "color/model/separation_engine.h"

namespace {

constexpr long double kInk[4][3] = {
    {0.04L, 0.45L, 0.85L},  // cyan
    {0.80L, 0.06L, 0.40L},  // magenta
    {0.95L, 0.85L, 0.04L},  // yellow
    {0.03L, 0.03L, 0.03L},  // black
};

UInt32 pack(const int* inks) {
  return UInt32(inks[0]) << 24 | UInt32(inks[1]) << 16 | UInt32(inks[2]) << 8 | UInt32(inks[3]);
}

// Squared distance of the printed colour of the inks from the target.
long error(const int* inks, const int* target) {
  const UInt32 packed = pack(inks);
  UInt32 rgb;
  inks_to_rgb(&packed, &rgb, 1);
  long e = 0;
  for (int ch = 0; ch < 3; ++ch) {
    const long d = long((rgb >> (16 - 8 * ch)) & 0xFF) - target[ch];
    e += d * d;
  }
  return e;
}

// Cyan, magenta and yellow (black fixed) by a shrinking pattern search.
void solve_three(int* inks, const int* target) {
  long best = error(inks, target);
  for (int step = 64; step >= 1; step /= 2) {
    for (bool moved = true; moved;) {
      moved = false;
      for (int i = 0; i < 3; ++i)
        for (int dir : {-1, 1}) {
          int trial[4] = {inks[0], inks[1], inks[2], inks[3]};
          trial[i] = std::clamp(trial[i] + dir * step, 0, 255);
          const long e = error(trial, target);
          if (e < best) {
            best = e;
            std::copy(trial, trial + 4, inks);
            moved = true;
          }
        }
    }
  }
}

SInt16 ink_cell(int byte) { return SInt16(byte >= 255 ? 4096 : byte * 16 + 8); }

}  // namespace

SeparationSetup process_setup(const unsigned char* cube_name) {
  SeparationSetup s;
  s.flags = kSetupFourInks;
  for (int i = 0; i < 4; ++i) {
    s.ink_limits[2 * i] = 0;
    s.ink_limits[2 * i + 1] = 100;
    InkCurve& c = s.curves[i];
    c.count = kMaxCurveSamples;
    c.start = 0;
    c.step = 1.0L / (kMaxCurveSamples - 1);
    for (int k = 0; k < kMaxCurveSamples; ++k) c.samples[k] = k * c.step;
    for (int v = 0; v < 256; ++v) {
      const long double x = v / 255.0L;
      s.coverage[i * 256 + v] = SInt16(std::lround((x + 0.48L * x * (1 - x)) * 32767));
    }
  }
  std::memcpy(s.cube_name, cube_name, size_t(cube_name[0]) + 1);
  return s;
}

ColorCube process_cube() {
  ColorCube c;
  c.flags = kCubeRelativeLuminance | kCubeGammaOutput;
  c.size = kProcessCubeSize;
  const ColorimetryState display;
  c.display[0] = display.red;
  c.display[1] = display.green;
  c.display[2] = display.blue;
  c.display[3] = display.white;
  colorimetry = display;
  build_rgb_xyz_matrix();
  for (int k = 0; k < kCubeCorners; ++k) {
    long double rgb[3] = {1, 1, 1};
    for (int i = 0; i < 4; ++i)
      if (k & (1 << i))
        for (int ch = 0; ch < 3; ++ch) rgb[ch] *= kInk[i][ch];
    c.corners[k] = rgb_to_yxy(rgb[0], rgb[1], rgb[2]);
  }
  c.gamma = 2.2L;
  return c;
}

std::vector<SInt16> invert_process_cells() {
  const int l = kProcessCubeSize;
  std::vector<SInt16> cells(size_t(l) * l * l * 4);
  for (int r = 0; r < l; ++r)
    for (int g = 0; g < l; ++g)
      for (int b = 0; b < l; ++b) {
        const int target[3] = {r * 255 / (l - 1), g * 255 / (l - 1), b * 255 / (l - 1)};
        int inks[4] = {255 - target[0], 255 - target[1], 255 - target[2], 0};
        solve_three(inks, target);
        const long double m = std::min({inks[0], inks[1], inks[2]}) / 255.0L;
        if (m > 0.35L) {
          const int k = int(std::lround(255 * std::pow((m - 0.35L) / 0.65L, 1.4L)));
          inks[3] = std::clamp(k, 0, 255);
          solve_three(inks, target);
        }
        SInt16* cell = &cells[size_t((r * l + g) * l + b) * 4];
        for (int i = 0; i < 4; ++i) cell[i] = ink_cell(inks[i]);
      }
  return cells;
}
