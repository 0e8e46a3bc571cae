#include <algorithm>
#include <cstring>
#include <new>

#include "brush/dab_math.h"
#include "brush/dab_table.h"
#include "brush/dab_table_parts.h"
#include "brush/memory_reserve.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/messages.h"

SInt16 dab_source_rows = 0;
SInt16 dab_source_stride = 0;
UInt32* dab_source_buffer = nullptr;
UInt32* dab_row_buffer = nullptr;
SInt16 dab_row_buffer_pixels = 0;
BrushDabSettings last_built_dab_block;
Handle packed_dab_block = nullptr;

namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kMinAngleStep = 2288;  // about 2 degrees
constexpr int kMaxTableEntries = 32767;  // dab_count is a 16-bit word

// Fixed -> nearest whole number.
inline int32_t round_fixed(Fixed v) { return int32_t((int64_t(v) + 0x8000) >> 16); }

void free_table_array(DabTable table, int count) {
  if (!table) return;
  for (int i = 0; i < count; ++i) free_dab_record(table[i]);
  DisposePtr(reinterpret_cast<Ptr>(table));
}

}  // namespace

void free_live_dab_table() {
  if (packed_dab_block) {
    free_packed_dab_table();
  } else {
    free_table_array(current_dab_block.dab_table, current_dab_block.dab_count);
  }
  current_dab_block.dab_table = nullptr;
  current_dab_block.dab_count = 0;
}

DabRecord* build_dab_record(Fixed size, Fixed angle, const BrushDabSettings& block, int phases,
                            const uint8_t* profile) {
  Ptr mem = NewPtr(SInt32(sizeof(DabRecord)));
  if (!mem) return nullptr;
  DabRecord* rec = new (mem) DabRecord;
  rec->size = size;
  rec->dab_type = block.dab_type;
  rec->phases = SInt16(phases);
  if (block.angle_steps > 1) {
    const Fixed c = FracCos(angle) >> 14, s = FracSin(angle) >> 14;
    rec->rotation[0] = c;
    rec->rotation[1] = fixed_mul(block.thinness, s);
    rec->rotation[2] = -s;
    rec->rotation[3] = fixed_mul(block.thinness, c);
  }
  uint8_t own_profile[kProfileEntries];
  if (block.dab_type == 5 && size < kSmallProfileSize) {
    fill_dab_profile_table(own_profile, size / 65536.0);
    profile = own_profile;
  }
  for (int i = 0; i < phases; ++i) {
    for (int j = 0; j < phases; ++j) {
      const Fixed vphase = Fixed((int64_t(i) << 16) / phases), hphase = Fixed((int64_t(j) << 16) / phases);
      Handle m = build_dab_mask(size, angle, hphase, vphase, block, profile);
      if (!m) {
        free_dab_record(rec);
        return nullptr;
      }
      rec->masks[i * phases + j] = m;
    }
  }
  return rec;
}

void free_dab_record(DabRecord* record) {
  if (!record) return;
  for (Handle& m : record->masks) {
    if (m) DisposeHandle(m);
    m = nullptr;
  }
  DisposePtr(reinterpret_cast<Ptr>(record));
}

namespace {

// Buffers that follow from the largest masks of the table.
void remake_buffers(int rows, int widest) {
  int stride = widest;
  if (int64_t(rows) * stride * 4 > 65536) {
    int p = 2;
    while (p < stride) p <<= 1;
    stride = p;
  }
  if (dab_source_buffer) DisposePtr(reinterpret_cast<Ptr>(dab_source_buffer));
  if (dab_row_buffer) DisposePtr(reinterpret_cast<Ptr>(dab_row_buffer));
  dab_source_buffer = nullptr;
  dab_row_buffer = nullptr;
  const int64_t bytes = int64_t(rows) * stride * 4;
  reserve_memory_unchecked(SInt32(std::min<int64_t>(bytes, INT32_MAX)));
  dab_source_buffer = bytes > 0 ? reinterpret_cast<UInt32*>(NewPtrClear(SInt32(bytes))) : nullptr;
  dab_row_buffer = widest > 0 ? reinterpret_cast<UInt32*>(NewPtrClear(SInt32(widest) * 4)) : nullptr;
  dab_source_rows = dab_source_buffer ? SInt16(rows) : 0;
  dab_source_stride = dab_source_buffer ? SInt16(stride) : 0;
  dab_row_buffer_pixels = dab_row_buffer ? SInt16(widest) : 0;
}

}  // namespace

void remake_dab_buffers_from_table(DabTable table, int count) {
  int rows = 0, widest = 0;
  for (int e = 0; e < count; ++e) {
    const DabRecord* r = table[e];
    if (!r) continue;
    for (int i = 0; i < r->phases * r->phases; ++i) {
      const uint8_t* m = reinterpret_cast<const uint8_t*>(*r->masks[i]);
      rows = std::max(rows, dabmask::rows(m));
      widest = std::max(widest, dabmask::columns(m));
    }
  }
  remake_buffers(rows, widest);
}

namespace {
void build_failed() {
  last_built_dab_block.min_size = 0;
  last_built_dab_block.max_size = 0;
  show_message(res::message::out_of_memory);
  show_arrow_cursor();
}
}  // namespace

void build_dab_table(BrushDabSettings* block) {
  show_watch_cursor();
  free_live_dab_table();
  block->dab_table = nullptr;
  block->dab_count = 0;

  // Sizes: a geometric series from min_size to max_size.
  int size_steps = 1;
  Fixed ratio = kOne;
  if (block->max_size != block->min_size) {
    const Fixed span = ::fixed_log(::fixed_div(block->max_size, block->min_size));
    const int32_t k = round_fixed(::fixed_div(span, ::fixed_log(block->size_step)));
    if (k >= 1 && k < kMaxTableEntries) {
      ratio = ::fixed_exp(::fixed_div(span, Fixed(k) << 16));
      size_steps = k + 1;
    } else if (k >= kMaxTableEntries) {
      build_failed();
      return;
    }
  }
  // Angles: evenly over angle_range, no closer than about 2 degrees.
  int angle_steps = 1;
  Fixed increment = 0;
  if (block->angle_range != 0) {
    const Fixed step = std::max(block->angle_step, kMinAngleStep);
    // A range smaller than half a step still gets its two ends.
    const int32_t k = std::max<int32_t>(1, round_fixed(::fixed_div(block->angle_range, step)));
    if (k >= kMaxTableEntries) {
      build_failed();
      return;
    }
    increment = ::fixed_div(block->angle_range, Fixed(k) << 16);
    angle_steps = k + 1;
  }
  if (int64_t(size_steps) * angle_steps > kMaxTableEntries) {
    build_failed();
    return;
  }
  const int count = size_steps * angle_steps;
  if (!reserve_memory_checked(SInt32(count * sizeof(DabRecord*)))) {
    build_failed();
    return;
  }
  DabTable table = reinterpret_cast<DabTable>(NewPtrClear(SInt32(count * sizeof(DabRecord*))));
  if (!table) {
    build_failed();
    return;
  }
  block->size_steps = SInt16(size_steps);
  block->angle_steps = SInt16(angle_steps);

  uint8_t profile[kProfileEntries];
  if (block->dab_type == 5) fill_dab_profile_table(profile, 6.0);

  for (int a = 0; a < angle_steps; ++a) {
    const Fixed t = block->base_angle + a * increment;
    const Fixed c = FracCos(t) >> 14, s = FracSin(t) >> 14;
    block->angle_matrix[0] = c;
    block->angle_matrix[1] = -s;
    block->angle_matrix[2] = ::fixed_div(s, block->thinness);
    block->angle_matrix[3] = ::fixed_div(c, block->thinness);
    block->inverse_matrix[0] = c;
    block->inverse_matrix[1] = ::fixed_mul(s, block->thinness);
    block->inverse_matrix[2] = -s;
    block->inverse_matrix[3] = ::fixed_mul(c, block->thinness);
    Fixed S = block->min_size;
    for (int si = 0; si < size_steps; ++si) {
      const int phases = S < 2 * kOne ? 8 : S < 10 * kOne ? 4 : S < 30 * kOne ? 2 : 1;
      DabRecord* rec = build_dab_record(S, t, *block, phases, profile);
      if (!rec) {
        free_table_array(table, count);
        build_failed();
        return;
      }
      table[a * size_steps + si] = rec;
      S = ::fixed_mul(S, ratio);
    }
  }
  block->dab_table = table;
  block->dab_count = SInt16(count);
  remake_dab_buffers_from_table(table, count);
  last_built_dab_block = *block;
}

bool dab_needs_build() {
  const BrushDabSettings& a = current_dab_block;
  const BrushDabSettings& b = last_built_dab_block;
  return a.min_size != b.min_size || a.max_size != b.max_size || a.size_step != b.size_step ||
         a.base_angle != b.base_angle || a.angle_range != b.angle_range || a.angle_step != b.angle_step ||
         a.thinness != b.thinness || a.dab_type != b.dab_type ||
         ((a.dab_flags ^ b.dab_flags) & kDabOnePixel) != 0;
}
