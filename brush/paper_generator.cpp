#include "brush/paper_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "brush/paper_record.h"
#include "picture/tile_lending.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

float generator_spacing = 5.0f;
float generator_angle = 0.0f;
SInt16 generator_cell_type = 1;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = 3.14159265f;

// Half away from zero, as the screen's corners need: 2.5 and -2.5 both move out.
SInt32 round_away(double x) { return SInt32(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5)); }

// Floor division and the remainder that goes with it (0 .. d - 1), d > 0.
struct FloorDiv {
  int64_t quotient, remainder;
};
FloorDiv floor_div(int64_t a, int64_t d) {
  int64_t q = a / d, r = a % d;
  if (r < 0) {
    r += d;
    --q;
  }
  return {q, r};
}

// A quotient and remainder kept in step while the dividend moves by a step
// no larger than the divisor, so one correction per move suffices.
struct SteppedDiv {
  int64_t quotient, remainder, divisor;
  void add(int64_t step) {
    remainder += step;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    } else if (remainder < 0) {
      remainder += divisor;
      --quotient;
    }
  }
};

struct CellRecord {
  UInt32 cell;
  float value;
  float angle;
};

// Values within 0.001 of each other tie and go by angle. That is no strict
// weak ordering (ties do not chain), so only a merge sort, which compares
// each pair it meets once and never runs past its halves, may use it.
bool goes_after(const CellRecord& a, const CellRecord& b) {
  if (std::fabs(a.value - b.value) < 0.001f) return a.angle > b.angle;
  return a.value > b.value;
}

// Bottom-up stable merge sort; `work` has room for `count` records.
void merge_sort(CellRecord* items, CellRecord* work, SInt32 count) {
  CellRecord* from = items;
  CellRecord* to = work;
  for (SInt32 width = 1; width < count; width *= 2) {
    for (SInt32 lo = 0; lo < count; lo += 2 * width) {
      const SInt32 mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
      SInt32 a = lo, b = mid, k = lo;
      while (a < mid && b < hi) to[k++] = goes_after(from[a], from[b]) ? from[b++] : from[a++];
      while (a < mid) to[k++] = from[a++];
      while (b < hi) to[k++] = from[b++];
    }
    std::swap(from, to);
  }
  if (from != items) std::memcpy(items, from, sizeof(CellRecord) * size_t(count));
}

// Blocks from the Memory Manager, so the heap budget bounds them; all freed
// together when the build ends, whichever way.
struct WorkBlocks {
  Ptr blocks[4] = {};
  int count = 0;
  void* take(int64_t bytes) {
    if (bytes <= 0 || bytes > std::numeric_limits<Size>::max()) return nullptr;
    Ptr p = NewPtr(Size(bytes));
    if (p) blocks[count++] = p;
    return p;
  }
  ~WorkBlocks() {
    for (int i = 0; i < count; ++i) DisposePtr(blocks[i]);
  }
};

// The estimate of what a tile needs, in 64 bits: a large tile must fail the
// check, never wrap round into a small number.
bool memory_allows(const GeneratorScreen& s, SInt32 rows, SInt32 columns) {
  const int64_t q2 = int64_t(rows) * columns;
  const int64_t need = 5 * q2 + 21 * int64_t(s.n) + 128000 - FreeMem();
  if (need <= 0) return true;
  if (int64_t(lendable_tile_memory()) < need - 64000) return false;
  release_tile_memory(SInt32(std::min<int64_t>(need, std::numeric_limits<SInt32>::max())));
  return true;
}

// The angle whose tile is the smallest near `a`; false when none is left to try.
bool fallback_angle(double* a) {
  const double x = *a;
  if (x == 0 || x == kPi / 2) return false;
  if (x == kPi / 4) *a = 0;
  else if (x == 3 * kPi / 4) *a = kPi / 2;
  else if (x < kPi / 8) *a = 0;
  else if (x < 3 * kPi / 8) *a = kPi / 4;
  else if (x < 5 * kPi / 8) *a = kPi / 2;
  else *a = 3 * kPi / 4;
  return true;
}

}  // namespace

GeneratorScreen generator_screen(double spacing, double angle) {
  GeneratorScreen s;
  s.g = round_away(spacing * std::cos(angle));
  s.h = round_away(spacing * std::sin(angle));
  if (s.g == 0 && s.h == 0) s.g = 1;
  s.n = s.g * s.g + s.h * s.h;
  s.m = std::gcd(std::abs(s.g), std::abs(s.h));
  s.q = s.n / s.m;
  return s;
}

float generator_cell_value(SInt16 type, float u, float v) {
  const float au = std::fabs(u), av = std::fabs(v);
  switch (type) {
    case 1: return (std::sin(kPiF * u) + std::sin(kPiF * v)) / 2.0f;
    case 2: {
      const float r = std::sqrt(u * u + v * v) - 1.0f;
      if (r > -0.1f) {
        const float eu = 1.0f - au, ev = 1.0f - av;
        return 1.1f - std::sqrt(eu * eu + ev * ev);
      }
      return r;
    }
    case 3: return 1.0f - av;
    case 4: return 1.0f - (au + av) / 2.0f;
    case 5: return 1.0f - std::min(au, av);
    case 6: return 1.0f - std::sqrt(u * u + v * v);
    case 7: return (0.9f * std::sin(kPiF * u) + 1.1f * std::sin(kPiF * v)) / 2.0f;
    default: return u + v;
  }
}

Handle build_generated_texture(double spacing, double angle, SInt16 type, SInt16 max_rows, SInt16 max_columns) {
  const GeneratorScreen s = generator_screen(spacing, angle);
  const SInt32 q = s.q, n = s.n, m = s.m;
  const SInt32 rows = max_rows > 0 ? std::min<SInt32>(q, max_rows) : q;
  const SInt32 columns = max_columns > 0 ? std::min<SInt32>(q, max_columns) : q;
  if (rows > 0x7FFF || columns > 0x7FFF) return nullptr;  // a paper's sides are 16-bit
  if (!memory_allows(s, rows, columns)) return nullptr;
  const int64_t g = s.g, h = s.h;
  const int64_t gp = g / m, hp = h / m, big_m = gp * gp + hp * hp;

  WorkBlocks work;
  auto* local = static_cast<SInt16*>(work.take(int64_t(n) * 4));
  auto* records = static_cast<CellRecord*>(work.take(int64_t(n) * 2 * SInt32(sizeof(CellRecord))));
  auto* levels = static_cast<UInt8*>(work.take(int64_t(n) + 1));
  if (!local || !records || !levels) return nullptr;
  Handle record = new_grey_paper(SInt16(columns), SInt16(rows));
  if (!record) return nullptr;

  // Each cell's local position, from its first pixel in row order. The
  // first rows meet every cell, so the scan stops once all are found.
  const int64_t d = (gp + hp) / 2, e = gp - d - 1;
  std::vector<uint8_t> seen(size_t(n), 0);
  SInt32 found = 0;
  for (SInt32 i = 0; i < q && found < n; ++i) {
    const int64_t p0 = m * d + int64_t(i) * g, q0 = m * e - int64_t(i) * h;
    const FloorDiv pa = floor_div(p0, n), qb = floor_div(q0, n), ta = floor_div(e - int64_t(i) * hp, big_m);
    SteppedDiv a{pa.quotient, pa.remainder, n}, b{qb.quotient, qb.remainder, n}, t{ta.quotient, ta.remainder, big_m};
    for (SInt32 j = 0; j < q && found < n; ++j) {
      int64_t c = a.remainder;
      if (m != 1) c += floor_div(t.quotient, m).remainder;
      if (!seen[size_t(c)]) {
        seen[size_t(c)] = 1;
        ++found;
        local[2 * c] = SInt16(j - (h * a.quotient + g * b.quotient));
        local[2 * c + 1] = SInt16(i - (g * a.quotient - h * b.quotient));
      }
      a.add(h);
      b.add(g);
      t.add(gp);
    }
  }
  // Each cell's value and angle at its position, rotated into the cell's frame.
  const float phi = std::atan2(float(h), float(g));
  const float root = std::sqrt(float(n));
  const float cu = std::cos(phi) / root, sv = std::sin(phi) / root;
  for (SInt32 c = 0; c < n; ++c) {
    const float vx = float(local[2 * c]) + 0.5f, vy = float(local[2 * c + 1]) + 0.5f;
    const float u = (cu * vx - sv * vy) * 2.0f - 1.0f, v = (sv * vx + cu * vy) * 2.0f - 1.0f;
    records[c] = CellRecord{UInt32(c), generator_cell_value(type, u, v),
                            (u == 0.0f && v == 0.0f) ? 0.0f : std::atan2(v, u)};
  }
  merge_sort(records, records + n, n);

  // The cell at sorted place k gets level floor(256 (k + 1) / (n + 1)).
  for (SInt32 k = 0; k < n; ++k)
    levels[records[k].cell] = UInt8((int64_t(256) * (k + 1)) / (int64_t(n) + 1));
  // Each pixel's cell again, row by row, straight into the tile: the cell
  // index moves by h along a row (and the t term by g'), one wrap at most.
  UInt8* grain = reinterpret_cast<UInt8*>(*record) + kPaperHeaderSize;
  // The step is taken modulo n so that it stays in 0 .. n - 1 for any angle.
  const SInt32 n32 = n, h32 = SInt32(floor_div(h, n).remainder), gp32 = SInt32(gp), m32 = m, big_m32 = SInt32(big_m);
  for (SInt32 i = 0; i < rows; ++i) {
    UInt8* row = grain + size_t(i) * size_t(columns);
    SInt32 c = SInt32(floor_div(m * d + int64_t(i) * g, n).remainder);
    if (m32 == 1) {
      // Four interleaved walks a quarter of the row's step apart, so the
      // additions do not wait on one another.
      SInt32 c4[4];
      for (int k = 0; k < 4; ++k) {
        c4[k] = c;
        c += h32;
        if (c >= n32) c -= n32;
      }
      const SInt32 step4 = SInt32((int64_t(h32) * 4) % n32);
      SInt32 j = 0;
      for (; j + 4 <= columns; j += 4) {
        for (int k = 0; k < 4; ++k) {
          row[j + k] = levels[c4[k]];
          c4[k] += step4;
          if (c4[k] >= n32) c4[k] -= n32;
        }
      }
      for (int k = 0; j < columns; ++j, ++k) row[j] = levels[c4[k]];
      continue;
    }
    const FloorDiv ta = floor_div(e - int64_t(i) * hp, big_m);
    SInt32 t_rem = SInt32(ta.remainder), t_mod = SInt32(floor_div(ta.quotient, m).remainder);
    for (SInt32 j = 0; j < columns; ++j) {
      row[j] = levels[c + t_mod];
      c += h32;
      if (c >= n32) c -= n32;
      t_rem += gp32;
      if (t_rem >= big_m32) {
        t_rem -= big_m32;
        if (++t_mod == m32) t_mod = 0;
      } else if (t_rem < 0) {
        t_rem += big_m32;
        if (--t_mod < 0) t_mod = m32 - 1;
      }
    }
  }
  return record;
}

Handle generate_paper_texture(double spacing, double angle, SInt16 type) {
  for (;;) {
    if (Handle record = build_generated_texture(spacing, angle, type, 0, 0)) return record;
    if (!fallback_angle(&angle)) break;
  }
  show_message(res::message::out_of_memory);
  return nullptr;
}
