// The stored layouts of the program's own resource types, one field table
// per type (brush_variant_fields.h has 'QVVG'). The byte-order conversion
// goes through them; a type with an empty table has no conversion.
#pragma once
#include "shell/framework/record_fields.h"

// The table of a type; empty for one without conversion or not ours.
FieldList own_record_layout(OSType type);

// The two layouts whose length a count inside the record gives.
extern const Field kEncvCount;       // 'ENCV': entries
extern const Field kEncvEntries;     // 18-byte entries from 4 (kCountFromRecord)
extern const Field kCubeSize;        // 'QVMX': n, for n x n x n cells
extern const Field kCubeCells;       // 8-byte cells from 1436 (kCountFromRecord)
