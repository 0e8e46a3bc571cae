// Shared set-up of the dab tests: the density tables, hand-made dab masks,
// a flat paper grain and the per-dab globals put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/paper_grain.h"
#include "brush/span_composite.h"
#include "color/model/painting_colours.h"
#include "color/model/density_tables.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"

constexpr Fixed kOne = 0x10000;

// The density tables as the resource file holds them.
struct DensityTables {
  std::vector<SInt16> log = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp = std::vector<UInt8>(kDensityExpEntries);
  UInt8* saved_exp = density_exp_table;
  SInt16* saved_log = density_log_table;
  DensityTables() {
    generate_density_tables(log.data(), exp.data());
    density_log_table = log.data();
    density_exp_table = exp.data();
  }
  ~DensityTables() {
    density_log_table = saved_log;
    density_exp_table = saved_exp;
  }
};

// A dab mask in the engine's layout from rows of coverage bytes (0 = not
// covered), its origin at (origin_v, origin_h).
inline Handle make_mask(const std::vector<std::vector<UInt8>>& rows, int origin_v, int origin_h) {
  const int n = int(rows.size());
  int cols = 0;
  for (const auto& r : rows) cols = std::max(cols, int(r.size()));
  std::vector<uint8_t> runs;
  std::vector<std::pair<uint32_t, int>> table;
  const uint32_t start = dabmask::runs_start(n);
  for (const auto& r : rows) {
    int count_runs = 0;
    const uint32_t at = start + uint32_t(runs.size());
    for (int j = 0; j < int(r.size());) {
      if (!r[j]) {
        ++j;
        continue;
      }
      int k = j;
      while (k < int(r.size()) && r[k]) ++k;
      const int count = k - j, len = 6 + ((count + 1) & ~1);
      uint8_t head[6];
      put_le16(head, uint16_t(len));
      put_le16(head + 2, uint16_t(j));
      put_le16(head + 4, uint16_t(count));
      runs.insert(runs.end(), head, head + 6);
      runs.insert(runs.end(), r.begin() + j, r.begin() + k);
      if (count & 1) runs.push_back(0);
      ++count_runs;
      j = k;
    }
    table.push_back({at, count_runs});
  }
  table.push_back({start + uint32_t(runs.size()), 0});
  Handle h = NewHandleClear(SInt32(start + runs.size()));
  uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  put_le16(p, uint16_t(n));
  put_le16(p + 2, uint16_t(cols));
  put_le16(p + 4, uint16_t(origin_v));
  put_le16(p + 6, uint16_t(origin_h));
  for (int i = 0; i <= n; ++i) {
    put_le32(p + dabmask::kHeaderBytes + 6 * i, table[i].first);
    put_le16(p + dabmask::kHeaderBytes + 6 * i + 4, uint16_t(table[i].second));
  }
  std::memcpy(p + start, runs.data(), runs.size());
  return h;
}

// A square mask of side n, every cell at coverage c, origin at its centre.
inline Handle square_mask(int n, UInt8 c) {
  return make_mask(std::vector<std::vector<UInt8>>(size_t(n), std::vector<UInt8>(size_t(n), c)), n / 2, n / 2);
}

// A grain of one value everywhere (rows extended as the loader does).
struct FlatGrain {
  std::vector<uint8_t> cells;
  std::vector<uint8_t*> rows;
  explicit FlatGrain(uint8_t value, SInt16 w = 64, SInt16 h = 64) {
    const SInt32 len = std::max<SInt32>(300, w + 100);
    cells.assign(size_t(len) * h, value);
    for (SInt16 r = 0; r < h; ++r) rows.push_back(cells.data() + size_t(r) * len);
    grain_data = cells.data();
    grain_row_table = rows.data();
    grain_width = w;
    grain_height = h;
    grain_row_length = len;
    grain_origin_v = grain_origin_h = 0;
  }
  ~FlatGrain() {
    grain_data = nullptr;
    grain_row_table = nullptr;
    grain_width = grain_height = 0;
    grain_row_length = 0;
  }
};

// Puts the engine's per-dab globals back to a known state.
inline void reset_dab_globals() {
  current_stroke_block = BrushStrokeSettings{};
  current_stroke_block.stroke_version = 3;
  current_dab_block = BrushDabSettings{};
  primary_color = 0;
  secondary_color = 0x00FFFFFF;
  wet_mark = 0;
  dab_grain_h = dab_grain_v = 0;
  dab_size = 2 * kOne;
  stroke_direction = kNoStrokeDirection;
  stroke_replaying = false;
  clone_source_picture = nullptr;
  clone_source_wraps = false;
  clone_source_set = false;
  clone_offset_pending = false;
  clone_offset = clone_base_offset = {0, 0};
  clone_jitter_tick = 0;
  set_dab_span_params(kOne, kOne);
}
