#include "brush/brush_variant.h"

#include "shell/framework/record_fields.h"

namespace {

constexpr ByteOrder kOrder = ByteOrder::kMachine;  // the swap hook has converted the record

const uint8_t* part(const uint8_t* record, const Field& at, int item = 0) { return record + item_offset(at, item); }
uint8_t* part(uint8_t* record, const Field& at, int item = 0) { return record + item_offset(at, item); }

}  // namespace

void read_dab_block(const uint8_t* p, BrushDabSettings* b) {
  read_fields(kDabBlockFields, kOrder, part(p, kDabBlock), kDabBlock.width, b);
  b->dab_table = nullptr;  // a stored word is never a usable address
}

void write_dab_block(const BrushDabSettings& b, UInt32 stored_table_word, uint8_t* p) {
  write_fields(kDabBlockFields, kOrder, b, part(p, kDabBlock), kDabBlock.width);
  put_field_value(kDabTableWord, kOrder, part(p, kDabBlock), kDabBlock.width, stored_table_word);
}

UInt32 read_dab_table_word(const uint8_t* p) {
  return field_value(kDabTableWord, kOrder, part(p, kDabBlock), kDabBlock.width);
}

void read_stroke_block(const uint8_t* p, BrushStrokeSettings* s) {
  read_fields(kStrokeBlockFields, kOrder, part(p, kStrokeBlock), kStrokeBlock.width, s);
}

void write_stroke_block(const BrushStrokeSettings& s, uint8_t* p) {
  write_fields(kStrokeBlockFields, kOrder, s, part(p, kStrokeBlock), kStrokeBlock.width);
}

void read_color_cell(const uint8_t* p, int index, ColorCell* c) {
  read_fields(kColorCellFields, kOrder, part(p, kColorCells, index), kColorCells.width, c);
}

void write_color_cell(const ColorCell& c, int index, uint8_t* p) {
  write_fields(kColorCellFields, kOrder, c, part(p, kColorCells, index), kColorCells.width);
}

UInt16 read_variant_flags(const uint8_t* p) {
  return UInt16(field_value(kVariantFlags, kOrder, p, kVariantRecordSize));
}
void write_variant_flags(UInt16 flags, uint8_t* p) {
  put_field_value(kVariantFlags, kOrder, p, kVariantRecordSize, flags);
}

void read_variant_name(const uint8_t* p, Str63 out) { read_string_field(kVariantName, p, kVariantRecordSize, out); }

void write_variant_name(ConstStringPtr name, uint8_t* p) {
  write_string_field(kVariantName, name, p, kVariantRecordSize);
}

bool validate_dab_block(BrushDabSettings* b) { return repair_fields(kDabBlockFields, b); }

bool validate_stroke_block(BrushStrokeSettings* s) { return repair_fields(kStrokeBlockFields, s); }

void upgrade_version0_method(BrushStrokeSettings* s) {
  if (s->stroke_version != 0) return;
  static const SInt16 kNewMethod[9] = {0, 2, 3, 1, 1, 5, 6, 9, 8};
  const int k = (s->stroke_flags & kStrokeOldMethodBit) ? s->method + 4 : s->method;
  if (k >= 1 && k <= 8) s->method = kNewMethod[k];
  s->stroke_version = 1;
}
