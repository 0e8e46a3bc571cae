// The 516-byte 'QVVG' brush variant record, described once as field tables:
// the dab block at 0 (114 bytes), the stroke block at 114 (112 bytes), 14
// colour cells of 16 bytes at 226, a flags word at 450 and the name (a
// Pascal string of up to 63 characters) at 452. The ranges are the ones the
// engine relies on: method 1..32, dab type 1..6, sizes above 0 (max not
// below min, radius small enough for a 16-bit mask), size step above 1.0,
// thinness at least 0.01, multi-stroke count 2..30.
#pragma once
#include "shell/framework/brush_variant_blocks.h"
#include "shell/framework/color_cell.h"
#include "shell/framework/record_fields.h"

constexpr SInt32 kVariantRecordSize = 516;
constexpr SInt32 kVariantNameOffset = 452;
constexpr SInt32 kVariantNameMax = 63;

extern const RecordFields<BrushDabSettings> kDabBlockFields;        // offsets from the block's start
extern const RecordFields<BrushStrokeSettings> kStrokeBlockFields;  // from the block's start
extern const RecordFields<ColorCell> kColorCellFields;              // from the cell's start

// Where each part lies in the record (groups of one item, or 14 cells).
extern const Field kDabBlock;
extern const Field kStrokeBlock;
extern const Field kColorCells;
extern const Field kVariantFlags;  // a word
extern const Field kVariantName;   // a string in 64 bytes
// The dab block's stored table word: no member (the table pointer is never
// stored); 0 in a library, the table's offset in a packed table.
extern const Field kDabTableWord;

// The whole record: what the byte-order conversion of 'QVVG' goes through.
extern const FieldList kVariantRecordFields;
