#include <algorithm>
#include <cmath>

#include "brush/sampling.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "shell/framework/fixed_math.h"
#include "brush/tablet_driver.h"

Fixed* pressure_table = nullptr;
SInt16 last_pressure_levels = -1;
Fixed pressure_sensitivity = 0x10000;
Fixed pressure_power = 0x16B85;
UInt16* tilt_table = nullptr;
SInt16 tilt_row_offset[kRawTiltValues];
SInt16 tilt_column_index[kRawTiltValues];
UInt16 tilt_fraction[kRawTiltValues];

namespace {

constexpr Fixed kOne = 0x10000;
SInt32 g_pressure_entries = 0;  // entries pressure_table holds

// The table grows when a tablet with more levels than it holds appears.
bool ensure_pressure_table(SInt32 levels) {
  SInt32 want = std::max<SInt32>(levels, 256) + 1;
  if (pressure_table && g_pressure_entries >= levels + 1) return true;
  Fixed* t = reinterpret_cast<Fixed*>(NewPtrClear(want * Size(sizeof(Fixed))));
  if (!t) return false;
  if (pressure_table) DisposePtr(reinterpret_cast<Ptr>(pressure_table));
  pressure_table = t;
  g_pressure_entries = want;
  return true;
}

void build_tilt_tables() {
  if (!tilt_table) tilt_table = reinterpret_cast<UInt16*>(NewPtr(kTiltCells * kTiltCells * Size(sizeof(UInt16))));
  if (!tilt_table) return;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < kTiltCells; ++i)
    for (int j = 0; j < kTiltCells; ++j) {
      double x = (j - 15) * pi / 36, y = (i - 15) * pi / 36;
      double r = std::sqrt(x * x + y * y);
      int tilt = std::clamp(int(r * 12 * 255 / (5 * pi)), 0, 255);
      double b = std::atan2(y, x);
      if (b < 0) b += 2 * pi;
      if (b >= 2 * pi) b -= 2 * pi;
      int bearing = std::clamp(int(b * 255 / (2 * pi)), 0, 255);
      tilt_table[i * kTiltCells + j] = UInt16(tilt * 256 + bearing);
    }
  for (int v = -100; v <= 100; ++v) {
    int f = ((v % 7) + 7) % 7;
    int c = (v - f) / 7;
    if (c < -15) c = -15, f = 0;
    if (c > 15) c = 15, f = 0;
    tilt_row_offset[v + 100] = SInt16((c + 15) * kTiltCells);
    tilt_column_index[v + 100] = SInt16(c + 15);
    tilt_fraction[v + 100] = UInt16(FixRatio(SInt16(f), 7) & 0xFFFF);
  }
}

struct TiltBlend {
  Fixed tilt, bearing;
};

TiltBlend entry(SInt32 cell) {
  UInt16 e = tilt_table[cell];
  return {Fixed(SInt32(e >> 8) << 16), Fixed(SInt32(e & 0xFF) << 16)};
}

// Between two rows the bearing runs on past a full turn rather than back.
TiltBlend blend_rows(SInt32 a, SInt32 b, UInt16 w) {
  SInt32 t0 = tilt_table[a] >> 8, b0 = tilt_table[a] & 0xFF;
  SInt32 t1 = tilt_table[b] >> 8, b1 = tilt_table[b] & 0xFF;
  if (b1 == 0 && b0 > 128) b1 = 256;
  return {Fixed((t0 << 16) + (t1 - t0) * SInt32(w)), Fixed((b0 << 16) + (b1 - b0) * SInt32(w))};
}

TiltBlend blend_columns(SInt32 a, SInt32 b, UInt16 w) {
  SInt32 t0 = tilt_table[a] >> 8, b0 = tilt_table[a] & 0xFF;
  SInt32 t1 = tilt_table[b] >> 8, b1 = tilt_table[b] & 0xFF;
  return {Fixed((t0 << 16) + (t1 - t0) * SInt32(w)), Fixed((b0 << 16) + (b1 - b0) * SInt32(w))};
}

int raw_tilt_index(UInt16 word) { return std::clamp<int>(SInt8(word & 0xFF), -100, 100) + 100; }

}  // namespace

void build_pressure_tables(Boolean force) {
  if (!tablet_present || !tablet_record) return;
  const TabletRecord& r = *tablet_record;
  SInt16 levels = std::max<SInt16>(r.pressure_levels, 0);
  if (levels == last_pressure_levels && !force) return;
  if (!ensure_pressure_table(levels)) return;
  last_pressure_levels = levels;
  if (levels <= 1) {
    pressure_table[0] = pressure_table[1] = kOne;
  } else {
    SInt32 threshold = r.threshold;
    for (SInt32 i = 0; i <= levels; ++i) {
      if (i <= threshold) {
        pressure_table[i] = 0;
        continue;
      }
      Fixed p = FixDiv(FixRatio(SInt16(i - threshold), SInt16(levels - threshold)), pressure_sensitivity);
      p = std::min(p, kOne);
      pressure_table[i] = fixed_power(p, pressure_power);
    }
  }
  if (tablet_has_tilt) build_tilt_tables();
}

void tilt_to_tilt_bearing(UInt16 tilt_x, UInt16 tilt_y, Fixed* tilt, Fixed* bearing) {
  if (!tilt_table) {
    *tilt = *bearing = 0;
    return;
  }
  int ix = raw_tilt_index(tilt_x), iy = raw_tilt_index(tilt_y);
  SInt32 cell = tilt_row_offset[iy] + tilt_column_index[ix];
  UInt16 fx = tilt_fraction[ix], fy = tilt_fraction[iy];
  TiltBlend r;
  if (fx == 0 && fy == 0) r = entry(cell);
  else if (fx == 0) r = blend_rows(cell, cell + kTiltCells, fy);
  else if (fy == 0) r = blend_columns(cell, cell + 1, fx);
  else {
    TiltBlend a = blend_rows(cell, cell + kTiltCells, fy), b = blend_rows(cell + 1, cell + 1 + kTiltCells, fy);
    r = {a.tilt + FixMul(b.tilt - a.tilt, Fixed(fx)), a.bearing + FixMul(b.bearing - a.bearing, Fixed(fx))};
  }
  *tilt = r.tilt;
  *bearing = r.bearing;
}

void free_sample_buffers() {
  if (sample_ring) DisposePtr(reinterpret_cast<Ptr>(sample_ring));
  if (pressure_table) DisposePtr(reinterpret_cast<Ptr>(pressure_table));
  if (tilt_table) DisposePtr(reinterpret_cast<Ptr>(tilt_table));
  sample_ring = nullptr;
  pressure_table = nullptr;
  tilt_table = nullptr;
  g_pressure_entries = 0;
  last_pressure_levels = -1;
  sample_ring_read = sample_ring_write = 0;
}
