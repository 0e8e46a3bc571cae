// The packed dab table 'PBDF': one little-endian block holding a
// BrushVariant header, the record offsets, and every record with its slots
// and masks, each piece kept inside one 64 KB page of the block. Offsets are
// from the block's start; a loaded block stays as it is and native records
// point into it (locked) while it is the live table.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "brush/brush_library_state.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/dab_table_parts.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/record_fields.h"


namespace {

constexpr uint32_t kTableOffsetsAt = kVariantRecordSize;  // 516

struct PackedState {
  DabRecord* records = nullptr;  // count native records
  Ptr* slots = nullptr;          // native mask addresses, n x n per record
  DabTable table = nullptr;
  int count = 0;
};
PackedState packed;

// A piece whose first and last-plus-one bytes fall in different 64 KB pages
// starts at the next page instead.
inline uint32_t place(uint32_t pos, uint32_t length) {
  if ((pos >> 16) != ((pos + length) >> 16)) pos = ((pos >> 16) + 1) << 16;
  return pos;
}

uint32_t row_run_bytes(const uint8_t* mask, int r) {
  uint32_t at = dabmask::row_offset(mask, r), total = 0;
  for (int k = dabmask::row_runs(mask, r); k > 0; --k) {
    const uint32_t len = dabmask::u16(mask + at);
    total += len;
    at += len;
  }
  return total;
}

// Lays the table out from `start`; with out set, also writes it. Answers the end.
uint32_t lay_out(DabTable table, int count, uint8_t* out) {
  uint32_t pos = kTableOffsetsAt + 4u * uint32_t(count);
  for (int e = 0; e < count; ++e) {
    const DabRecord* r = table[e];
    const int nn = r->phases * r->phases;
    pos = place(pos, kDabRecordBytes + 4u * nn);
    const uint32_t rec_at = pos;
    pos += kDabRecordBytes + 4u * nn;
    if (out) {
      put_le32(out + kTableOffsetsAt + 4 * e, rec_at);
      uint8_t* rp = out + rec_at;
      put_le32(rp, uint32_t(r->size));
      for (int i = 0; i < 4; ++i) put_le32(rp + 4 + 4 * i, uint32_t(r->rotation[i]));
      put_le16(rp + 20, uint16_t(r->dab_type));
      put_le16(rp + 22, uint16_t(r->phases));
      for (int i = 0; i < kMaxDabMasks; ++i) put_le32(rp + 24 + 4 * i, i < nn ? rec_at + kDabRecordBytes + 4u * i : 0);
    }
    for (int i = 0; i < nn; ++i) {
      const uint8_t* m = reinterpret_cast<const uint8_t*>(*r->masks[i]);
      const int n = dabmask::rows(m);
      const uint32_t head = dabmask::runs_start(n);
      pos = place(pos, head);
      const uint32_t mask_at = pos;
      pos += head;
      if (out) {
        put_le32(out + rec_at + kDabRecordBytes + 4 * i, mask_at);
        std::memcpy(out + mask_at, m, head);
      }
      for (int row = 0; row < n; ++row) {
        const uint32_t bytes = row_run_bytes(m, row);
        if (bytes) pos = place(pos, bytes);
        if (out) {
          put_le32(out + mask_at + dabmask::kHeaderBytes + 6 * row, pos - mask_at);
          std::memcpy(out + pos, m + dabmask::row_offset(m, row), bytes);
        }
        pos += bytes;
      }
      if (out) put_le32(out + mask_at + dabmask::kHeaderBytes + 6 * n, pos - mask_at);
    }
  }
  return pos;
}

// Header: the live blocks as a BrushVariant, with the packed flag and the
// table's offset in place of its pointer.
void write_packed_header(uint8_t* p, ConstStringPtr name) {
  std::memset(p, 0, kVariantRecordSize);
  BrushDabSettings dab = current_dab_block;
  dab.dab_flags |= kDabPackedCopy;
  write_dab_block(dab, kTableOffsetsAt, p);
  BrushStrokeSettings stroke = current_stroke_block;
  stroke.stroke_version = kStrokeVersion;
  write_stroke_block(stroke, p);
  ColorCell cell0;  // only its variabilities
  cell0.hue_variability = stroke.hue_variability;
  cell0.saturation_variability = stroke.saturation_variability;
  cell0.value_variability = stroke.value_variability;
  write_color_cell(cell0, 0, p);
  write_variant_flags(0, p);
  write_variant_name(name, p);
}

// The name of the current variant, as its menu item shows it.
void current_variant_name(Str63 name) {
  name[0] = 0;
  if (variant_count <= 0 || current_variant < 1 || current_variant > variant_count) return;
  const SInt16 saved = CurResFile();
  UseResFile(brush_library_file);
  Handle h = Get1Resource(kVariantType, variant_ids[current_variant - 1]);
  if (h && *h && GetHandleSize(h) >= kVariantRecordSize) read_variant_name(reinterpret_cast<uint8_t*>(*h), name);
  UseResFile(saved);
}

bool valid_mask(const uint8_t* base, uint32_t size, uint32_t at) {
  if (uint64_t(at) + dabmask::kHeaderBytes > size) return false;
  const uint8_t* m = base + at;
  const int n = dabmask::rows(m);
  if (n < 1 || n > 32767 || dabmask::columns(m) != n) return false;
  if (uint64_t(at) + dabmask::runs_start(n) > size) return false;
  uint64_t covered = 0;
  for (int r = 0; r < n; ++r) {
    uint64_t pos = uint64_t(at) + dabmask::row_offset(m, r);
    int last_end = 0;
    for (int k = dabmask::row_runs(m, r); k > 0; --k) {
      if (pos + 6 > size) return false;
      const int len = dabmask::u16(base + pos), first = dabmask::u16(base + pos + 2),
                count = dabmask::u16(base + pos + 4);
      if (count < 1 || len != 6 + ((count + 1) & ~1) || first < last_end || first + count > n) return false;
      if (pos + uint64_t(len) > size) return false;
      covered += uint64_t(count);
      last_end = first + count;
      pos += uint64_t(len);
    }
  }
  return dabmask::row_runs(m, n) == 0 && covered == dabmask::covered(m);
}

}  // namespace

Boolean packed_dab_table_valid(Handle block) {
  if (!block || !*block) return false;
  const uint32_t size = uint32_t(std::max<Size>(GetHandleSize(block), 0));
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*block);
  if (size < kTableOffsetsAt) return false;
  BrushDabSettings dab;
  read_dab_block(p, &dab);
  if (!(dab.dab_flags & kDabPackedCopy) || read_dab_table_word(p) != kTableOffsetsAt)
    return false;
  const int count = dab.dab_count;
  if (count < 1 || dab.size_steps < 1 || dab.angle_steps < 1 || dab.size_steps * dab.angle_steps != count) return false;
  if (uint64_t(kTableOffsetsAt) + 4ull * count > size) return false;
  if (first_bad_field(kDabBlockFields, dab)) return false;  // the table was built from settings we would not use
  for (int e = 0; e < count; ++e) {
    const uint32_t at = get_le32(p + kTableOffsetsAt + 4 * e);
    if (uint64_t(at) + kDabRecordBytes > size) return false;
    const int n = dabmask::u16(p + at + 22);
    if (n != 1 && n != 2 && n != 4 && n != 8) return false;
    for (int i = 0; i < n * n; ++i) {
      const uint32_t slot = get_le32(p + at + 24 + 4 * i);
      if (uint64_t(slot) + 4 > size) return false;
      if (!valid_mask(p, size, get_le32(p + slot))) return false;
    }
  }
  return true;
}

void free_packed_dab_table() {
  if (packed.records) DisposePtr(reinterpret_cast<Ptr>(packed.records));
  if (packed.slots) DisposePtr(reinterpret_cast<Ptr>(packed.slots));
  if (packed.table) DisposePtr(reinterpret_cast<Ptr>(packed.table));
  packed = PackedState{};
  if (packed_dab_block) {
    HUnlock(packed_dab_block);
    DisposeHandle(packed_dab_block);
    packed_dab_block = nullptr;
  }
}

Handle pack_dab_table(Boolean* was_live) {
  if (was_live) *was_live = false;
  Str63 name;
  current_variant_name(name);
  if (packed_dab_block) {
    // The live table already is one block: refresh its header.
    Handle h = packed_dab_block;
    write_packed_header(reinterpret_cast<uint8_t*>(*h), name);
    if (was_live) *was_live = true;
    return h;
  }
  DabTable table = current_dab_block.dab_table;
  const int count = current_dab_block.dab_count;
  if (!table || count < 1) return nullptr;
  const uint32_t size = lay_out(table, count, nullptr);
  if (size > uint32_t(INT32_MAX)) return nullptr;
  Handle h = NewHandleClear(SInt32(size));
  if (!h) return nullptr;
  uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  write_packed_header(p, name);
  lay_out(table, count, p);
  return h;
}

Boolean unpack_dab_table(Handle block) {
  if (!packed_dab_table_valid(block)) return false;
  const uint8_t* p0 = reinterpret_cast<const uint8_t*>(*block);
  BrushDabSettings dab;
  read_dab_block(p0, &dab);
  const int count = dab.dab_count;

  // Native records, slots and the pointer array, all or nothing.
  int total_masks = 0;
  for (int e = 0; e < count; ++e) {
    const int n = dabmask::u16(p0 + get_le32(p0 + kTableOffsetsAt + 4 * e) + 22);
    total_masks += n * n;
  }
  Ptr records_mem = NewPtr(SInt32(count * sizeof(DabRecord)));
  Ptr slots_mem = NewPtr(SInt32(std::max(total_masks, 1) * sizeof(Ptr)));
  DabTable table = reinterpret_cast<DabTable>(NewPtrClear(SInt32(count * sizeof(DabRecord*))));
  if (!records_mem || !slots_mem || !table) {
    if (records_mem) DisposePtr(records_mem);
    if (slots_mem) DisposePtr(slots_mem);
    if (table) DisposePtr(reinterpret_cast<Ptr>(table));
    return false;
  }
  DabRecord* records = reinterpret_cast<DabRecord*>(records_mem);
  for (int e = 0; e < count; ++e) new (records + e) DabRecord;
  Ptr* slots = reinterpret_cast<Ptr*>(slots_mem);

  free_live_dab_table();
  HLock(block);
  char* base = *block;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(base);
  int s = 0;
  for (int e = 0; e < count; ++e) {
    const uint32_t at = get_le32(p + kTableOffsetsAt + 4 * e);
    DabRecord& r = records[e];
    r.size = Fixed(get_le32(p + at));
    for (int i = 0; i < 4; ++i) r.rotation[i] = Fixed(get_le32(p + at + 4 + 4 * i));
    r.dab_type = SInt16(dabmask::u16(p + at + 20));
    r.phases = SInt16(dabmask::u16(p + at + 22));
    for (int i = 0; i < r.phases * r.phases; ++i) {
      const uint32_t slot = get_le32(p + at + 24 + 4 * i);
      slots[s] = base + get_le32(p + slot);
      r.masks[i] = &slots[s];
      ++s;
    }
    table[e] = &r;
  }
  packed.records = records;
  packed.slots = slots;
  packed.table = table;
  packed.count = count;
  packed_dab_block = block;

  BrushStrokeSettings stroke;
  read_stroke_block(p, &stroke);
  validate_stroke_block(&stroke);
  if (stroke.expression_resaturation == 0) stroke.expression_resaturation = kExpressionNone;
  if (stroke.expression_bleed == 0) stroke.expression_bleed = kExpressionNone;
  ColorCell cell0;
  read_color_cell(p, 0, &cell0);
  stroke.hue_variability = cell0.hue_variability;
  stroke.saturation_variability = cell0.saturation_variability;
  stroke.value_variability = cell0.value_variability;
  dab.dab_flags &= UInt16(~kDabPackedCopy);
  dab.dab_table = table;
  dab.dab_count = SInt16(count);
  current_dab_block = dab;
  current_stroke_block = stroke;
  remake_dab_buffers_from_table(table, count);
  last_built_dab_block = current_dab_block;
  return true;
}
