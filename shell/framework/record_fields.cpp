/*
 * Walks field tables to move integers between stored bytes and record members, to check or repair
 * the members, and to reverse byte order in place. Reading and writing go through each field's get
 * and set and convert on the way; swapping works on the raw bytes alone and descends into groups.
 * Byte access is gated by inside(), since get_integer and put_integer do not check bounds
 * themselves.
 */
#include "shell/framework/record_fields.h"

#include <algorithm>
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/kit/byteswap.h"

namespace {

bool inside(int64_t at, int64_t length, SInt32 size) { return at >= 0 && at + length <= size; }

// Items of `f` in a record of `size` bytes, the field's first item at `at`.
int64_t items_of(const Field& f, int64_t at, SInt32 size) {
  if (f.count >= 0) return f.count;
  // With size 23, offset 10 and width 4 this gives 3 items; the odd last byte is left out.
  if (f.count == kToRecordEnd) return size > at && f.width > 0 ? (size - at) / f.width : 0;
  return 0;  // kCountFromRecord: the record's own step
}

uint32_t get_integer(const uint8_t* p, SInt32 width, ByteOrder order) {
  const bool big = order == ByteOrder::kStored;
  switch (width) {
    case 1: return p[0];
    case 2: return big ? get_be16(p) : get_le16(p);
    case 4: return big ? get_be32(p) : get_le32(p);
    default: return 0;
  }
}

void put_integer(uint8_t* p, SInt32 width, ByteOrder order, uint32_t v) {
  const bool big = order == ByteOrder::kStored;
  switch (width) {
    case 1: p[0] = uint8_t(v); break;
    case 2: big ? put_be16(p, uint16_t(v)) : put_le16(p, uint16_t(v)); break;
    case 4: big ? put_be32(p, v) : put_le32(p, v); break;
    default: break;
  }
}

// Declared ahead because the two functions call each other to descend into groups.
void swap_item(const Field& f, uint8_t* p, SInt32 size, int64_t at);

// Offsets add up from the record's start: group offset 20, stride 6, item 2 and inner offset 4
// give byte 36. since_size is compared with the whole record's size, inside groups too.
void swap_at(FieldList fields, uint8_t* p, SInt32 size, int64_t base) {
  for (const Field& f : fields) {
    if (size < f.since_size) continue;
    const int64_t first = base + f.offset;
    for (int64_t i = 0, n = items_of(f, first, size); i < n; ++i) swap_item(f, p, size, first + i * f.width);
  }
}

void swap_item(const Field& f, uint8_t* p, SInt32 size, int64_t at) {
  switch (f.kind) {
    case FieldKind::kInteger:
      if (f.machine_order) break;
      if (f.width == 2 && inside(at, 2, size)) ASI_BYTESWAPWORD(p + at);
      if (f.width == 4 && inside(at, 4, size)) ASI_BYTESWAPLONG(p + at);
      break;
    case FieldKind::kRect:
      if (inside(at, 8, size)) ASI_BYTESWAPRECT(p + at);
      break;
    case FieldKind::kExtended:
      if (inside(at, 12, size)) ASI_BYTESWAP881(p + at);
      break;
    case FieldKind::kGroup: swap_at(f.items, p, size, at); break;
    case FieldKind::kBytes:
    case FieldKind::kString: break;  // stays as it is
  }
}

ByteOrder order_of(const Field& f, ByteOrder order) { return f.machine_order ? ByteOrder::kMachine : order; }

int64_t lower_bound(const Field& f, const void* record, int item) {
  return f.lo_of ? std::max(f.lo, f.lo_of(record, item)) : f.lo;
}

}  // namespace

namespace record_fields_detail {

// Members whose bytes are missing keep their value, so defaults have to be in the record before
// the call.
void read(FieldList fields, ByteOrder order, const uint8_t* bytes, SInt32 size, void* record) {
  for (const Field& f : fields) {
    if (!f.set || size < f.since_size) continue;
    for (int64_t i = 0, n = items_of(f, f.offset, size); i < n; ++i) {
      const int64_t at = f.offset + i * f.width;
      // get_integer zero-extends: a stored FFFF arrives as 65535, and the setter's cast makes it
      // -1 again in a signed 2-byte member.
      if (inside(at, f.width, size)) f.set(record, int(i), get_integer(bytes + at, f.width, order_of(f, order)));
    }
  }
}

void write(FieldList fields, ByteOrder order, const void* record, uint8_t* bytes, SInt32 size) {
  for (const Field& f : fields) {
    if (!f.get || size < f.since_size) continue;
    for (int64_t i = 0, n = items_of(f, f.offset, size); i < n; ++i) {
      const int64_t at = f.offset + i * f.width;
      if (inside(at, f.width, size)) put_integer(bytes + at, f.width, order_of(f, order), uint32_t(f.get(record, int(i))));
    }
  }
}

// The result points into the table, not to a copy. A negative special count runs no loop, so such
// a field is never reported.
const Field* first_bad(FieldList fields, const void* record) {
  for (const Field& f : fields) {
    if (!f.get) continue;
    for (int i = 0; i < f.count; ++i) {
      const int64_t v = f.get(record, i);
      if (v < lower_bound(f, record, i) || v > f.hi) return &f;
    }
  }
  return nullptr;
}

bool repair(FieldList fields, void* record) {
  bool changed = false;
  for (const Field& f : fields) {
    if (!f.get || !f.set) continue;
    for (int i = 0; i < f.count; ++i) {
      const int64_t v = f.get(record, i), lo = lower_bound(f, record, i);
      if (v < lo) {
        // A bound taken from another member wins over the below value, since a fixed value could
        // lie under it: with lo_of giving 40, 25 becomes 40.
        f.set(record, i, f.lo_of || f.below == Field::kUnset ? lo : f.below);
        changed = true;
      } else if (v > f.hi) {
        f.set(record, i, f.above == Field::kUnset ? f.hi : f.above);
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace record_fields_detail

void swap_fields(FieldList fields, uint8_t* bytes, SInt32 size) {
  if (bytes && size > 0) swap_at(fields, bytes, size, 0);
}

// The count must already be in machine order. Each field is checked on its own, so an item cut off
// by the record's end still has its complete fields reversed.
void swap_group_items(const Field& group, uint8_t* bytes, SInt32 size, int64_t count) {
  if (!bytes || size <= 0) return;
  for (int64_t i = 0; i < count; ++i) swap_at(group.items, bytes, size, group.offset + i * group.width);
}

int64_t whole_items(const Field& f, SInt32 size) {
  return size > f.offset && f.width > 0 ? (size - f.offset) / f.width : 0;
}

uint32_t field_value(const Field& f, ByteOrder order, const uint8_t* bytes, SInt32 size, int item) {
  const int64_t at = item_offset(f, item);
  return bytes && inside(at, f.width, size) ? get_integer(bytes + at, f.width, order_of(f, order)) : 0;
}

void put_field_value(const Field& f, ByteOrder order, uint8_t* bytes, SInt32 size, uint32_t value, int item) {
  const int64_t at = item_offset(f, item);
  if (bytes && inside(at, f.width, size)) put_integer(bytes + at, f.width, order_of(f, order), value);
}

// out starts as an empty string and stays so when the run does not fit. With width 32, a length
// byte of 200 is cut to 31.
void read_string_field(const Field& f, const uint8_t* bytes, SInt32 size, unsigned char* out) {
  out[0] = 0;
  if (!bytes || !inside(f.offset, f.width, size) || f.width < 1) return;
  const int length = std::min<int>(bytes[f.offset], f.width - 1);
  out[0] = uint8_t(length);
  std::memcpy(out + 1, bytes + f.offset + 1, size_t(length));
}

void write_string_field(const Field& f, ConstStringPtr text, uint8_t* bytes, SInt32 size) {
  if (!bytes || !inside(f.offset, f.width, size) || f.width < 1) return;
  // Clearing leaves no old bytes behind a shorter text; null text is stored as an empty string.
  std::memset(bytes + f.offset, 0, size_t(f.width));
  const int length = text ? std::min<int>(text[0], f.width - 1) : 0;
  bytes[f.offset] = uint8_t(length);
  if (length) std::memcpy(bytes + f.offset + 1, text + 1, size_t(length));
}
