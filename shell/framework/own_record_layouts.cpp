/*
 * Describes, as constant tables, which bytes of a resource type are numbers and how wide they are,
 * so that a byte-order conversion can swap them in units of the right size. The tables build up
 * from single fields to repeated groups, whose inner offsets count from the start of each group.
 * own_record_layout picks the table by type code. Bytes that no field covers stay as stored, so a
 * gap between offsets is part of the layout.
 */
#include "shell/framework/own_record_layouts.h"

#include "shell/framework/brush_variant_fields.h"
#include "shell/framework/new_picture_record.h"
#include "shell/framework/paper_header_fields.h"
#include "shell/framework/preference_fields.h"

namespace {

// Byte tables stored so that a word swap brings them out right ('nrct',
// 'DTAB', 'QHUF'), and records of longs ('QVKT', 'ITEM').
constexpr Field kEveryWord[] = {word_at("words", 0, kToRecordEnd)};
// The width matters: bytes 1 2 3 4 swapped as a long give 4 3 2 1, but as two words 2 1 4 3.
constexpr Field kEveryLong[] = {long_at("longs", 0, kToRecordEnd)};

constexpr Field kSliders[] = {word_at("word 0", 0), word_at("word 2", 2)};  // 'SLDS'

// Eighteen rectangles of 8 bytes end at 144 and eighteen flag words end at 180, so the flags count
// only in a record that reaches 180 bytes.
constexpr Field kPaletteLayout[] = {  // 'PLOC'
    rect_at("palette frames", 0, 18),
    word_at("palette flags", 144, 18).since(180),  // the older, shorter layout has none
};

constexpr Field kPresetEntry[] = {long_at("longs", 0, 4)};
constexpr Field kColourPresets[] = {group_at("presets", 0, 16, kToRecordEnd, kPresetEntry)};  // 'ARPL'

// Bytes 12 to 779 have no field and keep their order.
constexpr Field kIconWindow[] = {  // 'BIWR'
    word_at("word 0", 0), word_at("word 2", 2), rect_at("frame", 4), long_at("long 780", 780),
    long_at("longs", 784, 10),
};

// Offsets are within one 18-byte entry, whose first eight and last two bytes have no field.
constexpr Field kEncvEntry[] = {long_at("long 8", 8), word_at("word 12", 12), word_at("word 14", 14)};
constexpr Field kEncvCountField = word_at("entries", 0);
// The number of entries comes from the word at 0: three entries end at 4 + 3 x 18 = 58 bytes.
constexpr Field kEncvEntriesField = group_at("entries", 4, 18, kCountFromRecord, kEncvEntry);
constexpr Field kEncv[] = {kEncvCountField, word_at("word 2", 2), kEncvEntriesField};

constexpr Field kQencRecord[] = {word_at("words", 2, 3), long_at("long 8", 8), long_at("long 12", 12)};
constexpr Field kQenc[] = {group_at("records", 0, 16, kToRecordEnd, kQencRecord)};

constexpr Field kStrokePoint[] = {long_at("point", 0, 6)};
// The parts adjoin: 16 + 9 x 4 = 52, where the 24-byte points begin.
constexpr Field kSampleStroke[] = {  // 'BSDP'
    word_at("words", 0, 4), long_at("longs 8", 8, 2), long_at("longs 16", 16, 9),
    group_at("points", 52, 24, kToRecordEnd, kStrokePoint),
};

// The longs begin at 2, right after the count, and so are not on a four-byte boundary.
constexpr Field kPointTable[] = {word_at("count", 0), long_at("points", 2, kToRecordEnd)};  // 'PST2'

constexpr Field kFiveWords[] = {word_at("words", 0, 5)};  // 'LITP', 'BIWP'

constexpr Field kLight[] = {long_at("light", 0, 20)};
constexpr Field kLightSet[] = {  // 'LITE'
    word_at("word 0", 0), word_at("word 2", 2), long_at("longs 4", 4, 4), long_at("longs 20", 20, 10),
    group_at("lights", 60, 80, kToRecordEnd, kLight),
};

// 'QVEP' curve blocks: an extended triple (a word and three extended
// reals), four bytes that stay, then extended reals.
constexpr Field kSmallCurve[] = {word_at("word", 0), extended_at("triple", 2, 3), extended_at("reals", 42, 11)};
// An extended real takes 12 bytes here: 42 + 21 x 12 = 294, the size of a large curve block, and
// 11 of them give the small one's 174.
constexpr Field kLargeCurve[] = {word_at("word", 0), extended_at("triple", 2, 3), extended_at("reals", 42, 21)};
constexpr Field kTransferTable[] = {word_at("entries", 0, 256)};
// The three runs of four blocks adjoin: 478 + 4 x 174 = 1174, then 1174 + 4 x 294 = 2350, then
// 2350 + 4 x 512 = 4398.
constexpr Field kSeparation[] = {
    word_at("word 0", 0),
    word_at("word 2", 2),
    extended_at("reals", 4, 8),
    word_at("words", 100, 10),
    group_at("small curves", 478, 174, 4, kSmallCurve),
    group_at("large curves", 1174, 294, 4, kLargeCurve),
    group_at("transfer tables", 2350, 512, 4, kTransferTable),
    word_at("word 4398", 4398),
};

constexpr Field kTriple[] = {extended_at("reals", 0, 3)};
constexpr Field kCubeCell[] = {word_at("cell", 0, 4)};
constexpr Field kCubeSizeField = word_at("n", 2);
// The word at 2 is n and the cell count is its cube: n = 3 gives 27 cells, which end at 1436 + 27
// x 8 = 1652.
constexpr Field kCubeCellsField = group_at("cells", 1436, 8, kCountFromRecord, kCubeCell);
constexpr Field kColourCube[] = {  // 'QVMX'
    word_at("word 0", 0),
    kCubeSizeField,
    extended_at("real 68", 68),
    extended_at("real 80", 80),
    extended_at("reals 92", 92, 4),
    group_at("triples", 204, 36, 16, kTriple),
    extended_at("reals 780", 780, 12),
    word_at("words 924", 924, 4),
    extended_at("real 932", 932),
    kCubeCellsField,
};

constexpr Field kAnnotationPoints[] = {word_at("points", 0, 4)};  // the label text stays
constexpr Field kAnnotations[] = {group_at("annotations", 0, 40, kToRecordEnd, kAnnotationPoints)};  // 'ANNO'

constexpr Field kFloater[] = {  // 'FLOT', 'FLO2'
    word_at("word 0", 0),   word_at("word 2", 2),   word_at("word 6", 6), long_at("long 8", 8),
    word_at("word 12", 12), word_at("word 14", 14), word_at("words", 16, kToRecordEnd),
};

constexpr Field kFloaterParams[] = {  // 'IPAR'
    long_at("long 0", 0),   long_at("long 4", 4),  word_at("word 12", 12), word_at("word 14", 14),
    long_at("longs", 16, 3), word_at("word 28", 28), word_at("word 30", 30),
};

constexpr Field kPaperColour[] = {long_at("colour", 0)};  // 'PCOL'

}  // namespace

// These are copies of the fields used in the tables above, so code that sizes a record by its
// count and the conversion itself cannot disagree on offsets.
constinit const Field kEncvCount = kEncvCountField;
constinit const Field kEncvEntries = kEncvEntriesField;
constinit const Field kCubeSize = kCubeSizeField;
constinit const Field kCubeCells = kCubeCellsField;

FieldList own_record_layout(OSType type) {
  struct Layout {
    OSType type;
    FieldList fields;
  };
  static const Layout kLayouts[] = {
      {FOURCC("nrct"), kEveryWord},
      {FOURCC("SLDS"), kSliders},
      {FOURCC("QVKT"), kEveryLong},
      {FOURCC("QVVG"), kVariantRecordFields},
      {FOURCC("QVPG"), kPaperHeaderFields.fields()},  // the grain from 22 stays
      {FOURCC("PLOC"), kPaletteLayout},
      {FOURCC("PTRP"), kPreferenceRecordFields.fields()},
      {FOURCC("NEWP"), kNewPictureRecordFields.fields()},
      {FOURCC("DTAB"), kEveryWord},
      {FOURCC("ARPL"), kColourPresets},
      {FOURCC("BIWR"), kIconWindow},
      {FOURCC("ENCV"), kEncv},
      {FOURCC("QHUF"), kEveryWord},
      {FOURCC("QENC"), kQenc},
      {FOURCC("BSDP"), kSampleStroke},
      {FOURCC("PST2"), kPointTable},
      {FOURCC("LITP"), kFiveWords},
      {FOURCC("LITE"), kLightSet},
      {FOURCC("BIWP"), kFiveWords},
      {FOURCC("QVEP"), kSeparation},
      {FOURCC("QVMX"), kColourCube},
      {FOURCC("ANNO"), kAnnotations},
      {FOURCC("FLOT"), kFloater},
      {FOURCC("FLO2"), kFloater},
      {FOURCC("IPAR"), kFloaterParams},
      {FOURCC("ITEM"), kEveryLong},
      {FOURCC("PCOL"), kPaperColour},
  };
  // 'PGIN', 'PBDF', 'RECS', 'RECC', 'SCRE', 'BLKS', 'BLKC' and 'SVSF' have no conversion.
  if (type != 0)
    for (const Layout& l : kLayouts)
      if (l.type == type) return l.fields;
  return {};
}
