// The 516-byte 'QVVG' BrushVariant record. In a library it is big-endian;
// the Resource Manager's swap hook turns it into machine order on reading, so
// the routines here read and write the machine-order bytes of a record (the
// same bytes that head a packed dab table). The layout and the ranges are
// the field tables of shell/framework/brush_variant_fields.h; each routine
// here is one of the tables' loops.
#pragma once
#include "brush/brush_settings.h"
#include "color/model/color_block.h"
#include "platform/base/mactypes.h"
#include "shell/framework/brush_variant_fields.h"

constexpr OSType kVariantType = FOURCC("QVVG");
constexpr UInt16 kVariantLastUsed = 0x0001;
constexpr SInt16 kStrokeVersion = 3;
constexpr SInt16 kFirstUserVariantId = 1024;

// Blocks from and to machine-order record bytes (of kVariantRecordSize).
// The dab block's run-time fields (dab_count, dab_table) are read but
// callers decide what to keep; writing stores `stored_table_word` in place
// of the table pointer.
void read_dab_block(const uint8_t* record, BrushDabSettings* out);
void write_dab_block(const BrushDabSettings& block, UInt32 stored_table_word, uint8_t* record);
UInt32 read_dab_table_word(const uint8_t* record);
void read_stroke_block(const uint8_t* record, BrushStrokeSettings* out);
void write_stroke_block(const BrushStrokeSettings& block, uint8_t* record);
void read_color_cell(const uint8_t* record, int index, ColorCell* out);
void write_color_cell(const ColorCell& cell, int index, uint8_t* record);
UInt16 read_variant_flags(const uint8_t* record);
void write_variant_flags(UInt16 flags, uint8_t* record);
// The name, its length cut to 63 when a damaged record claims more.
void read_variant_name(const uint8_t* record, Str63 out);
void write_variant_name(ConstStringPtr name, uint8_t* record);

// Brings settings read from a library into the tables' ranges (method 1..32,
// dab type 1..6, sizes above 0 with max not below min and a radius small
// enough for a 16-bit mask, size step above 1.0, thinness at least 0.01,
// multi-stroke count 2..30). Answers true when something was changed.
bool validate_dab_block(BrushDabSettings* block);
bool validate_stroke_block(BrushStrokeSettings* block);

// Version-0 records number their methods by an older list; selecting the
// method maps it (and marks the live copy version 1).
void upgrade_version0_method(BrushStrokeSettings* block);
