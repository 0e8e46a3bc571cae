/*
 * Supplies the two tables of the dye blend: the log table turns a channel byte into a density, and
 * the exp table turns a summed density back into a byte. Both lie in one block that is allocated
 * once and then reused. ensure_density_tables computes them by formula, while load_blend_tables
 * reads them from resources and checks their shape. Either sets density_tables_loaded as its last
 * step, after which ensure_density_tables leaves the contents alone.
 */
#include "color/model/density_tables.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

UInt8* density_exp_table = nullptr;
SInt16* density_log_table = nullptr;
Boolean density_tables_loaded = false;

namespace {
constexpr ResType kDensityType = FOURCC("DTAB");

bool allocate_block() {
  // The two pointers are set together, so testing one answers for both.
  if (density_exp_table) return true;
  // The byte table comes first, so kDensityExpEntries must be even to keep the 16-bit entries
  // behind it aligned.
  Ptr block = NewPtrClear(kDensityExpEntries + kDensityLogEntries * 2);
  if (!block) return false;
  density_exp_table = reinterpret_cast<UInt8*>(block);
  density_log_table = reinterpret_cast<SInt16*>(block + kDensityExpEntries);
  return true;
}

// The log table falls from black to white and ends at 0; the exp table
// starts at white and never rises.
bool log_table_is_sound(const SInt16* t) {
  if (t[255] != 0) return false;
  for (int c = 1; c < kDensityLogEntries; ++c)
    if (t[c] > t[c - 1] || t[c] < 0) return false;
  return true;
}

bool exp_table_is_sound(const UInt8* t) {
  if (t[0] != 255) return false;
  for (int d = 1; d < kDensityExpEntries; ++d)
    if (t[d] > t[d - 1]) return false;
  return true;
}
}  // namespace

void generate_density_tables(SInt16* log_table, UInt8* exp_table) {
  // k makes black (c = 0) come out at kDensityMax and white at 0. Using c + 1 avoids dividing by
  // zero.
  const double k = double(kDensityMax) / std::log(256.0);
  for (int c = 0; c < kDensityLogEntries; ++c)
    log_table[c] = SInt16(std::lround(k * std::log(256.0 / double(c + 1))));
  for (int d = 0; d < kDensityExpEntries; ++d) {
    // The - 1 undoes the c + 1 of the log table: byte 127 has density kDensityMax / 8 before
    // rounding, and 256 / 2 - 1 gives 127 back.
    long v = std::lround(256.0 * std::exp(-double(d) / k)) - 1;
    exp_table[d] = UInt8(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

std::vector<UInt8> density_log_resource_data() {
  SInt16 log_table[kDensityLogEntries];
  std::vector<UInt8> exp_table(kDensityExpEntries);
  generate_density_tables(log_table, exp_table.data());
  std::vector<UInt8> out(kDensityLogEntries * 2);
  for (int c = 0; c < kDensityLogEntries; ++c) put_be16(&out[c * 2], UInt16(log_table[c]));
  return out;
}

std::vector<UInt8> density_exp_resource_data() {
  SInt16 log_table[kDensityLogEntries];
  std::vector<UInt8> exp_table(kDensityExpEntries);
  generate_density_tables(log_table, exp_table.data());
  return exp_table;
}

void ensure_density_tables() {
  if (density_tables_loaded) return;
  if (!allocate_block()) return;
  generate_density_tables(density_log_table, density_exp_table);
  density_tables_loaded = true;
}

Boolean load_blend_tables() {
  if (!allocate_block()) {
    show_message(res::message::out_of_memory);
    return false;
  }
  Handle log_res = GetResource(kDensityType, 1);
  Handle exp_res = GetResource(kDensityType, 2);
  if (!log_res || !exp_res) {
    show_message(res::message::out_of_memory);
    return false;
  }
  // Longer resources are accepted; the entries past the table sizes are ignored.
  if (GetHandleSize(log_res) < kDensityLogEntries * 2 || GetHandleSize(exp_res) < kDensityExpEntries) {
    show_message(res::message::out_of_memory);
    return false;
  }
  // The log words arrive in native order from the resource type's byte-swap
  // routine, which also puts the word-swapped byte table right. Tables read
  // without that routine (tools, a file from elsewhere) are put right here.
  const UInt8* log_bytes = reinterpret_cast<const UInt8*>(*log_res);
  std::memcpy(density_log_table, log_bytes, kDensityLogEntries * 2);
  if (!log_table_is_sound(density_log_table)) {
    // The words are read again from the resource itself, so this has to come before
    // ReleaseResource.
    for (int c = 0; c < kDensityLogEntries; ++c) density_log_table[c] = SInt16(get_be16(log_bytes + c * 2));
  }
  std::memcpy(density_exp_table, *exp_res, kDensityExpEntries);
  if (!exp_table_is_sound(density_exp_table)) {
    // Exchanging bytes 0 and 1, 2 and 3 and so on undoes a word swap.
    for (int d = 0; d + 1 < kDensityExpEntries; d += 2) std::swap(density_exp_table[d], density_exp_table[d + 1]);
  }
  ReleaseResource(log_res);
  ReleaseResource(exp_res);
  // Data that has the right shape in neither byte order is refused here, before the flag is set.
  if (!log_table_is_sound(density_log_table) || !exp_table_is_sound(density_exp_table)) {
    show_message(res::message::out_of_memory);
    return false;
  }
  density_tables_loaded = true;
  return true;
}
