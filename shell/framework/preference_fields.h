// The 424-byte 'PTRP' preference record, described once as a field table:
// version and flags bytes, the cursor choice word at 2, the startup paper
// library name (64 bytes) at 4, the options word at 68, 62 reserved bytes,
// the temporary volume's name (32 bytes, length-prefixed) at 132, the
// brush, frisket, portfolio and colour-set names (64 bytes each) from 164,
// and the selection margin (16.16) at 420. The file keeps the record in the
// 16-bit program's machine order except the cursor word, which is stored
// big-endian: the options word and the margin are never converted.
// Ranges: cursor choice 1 ... 33 (1 in place of any other), margin
// 0 ... 50.0.
#pragma once
#include "shell/framework/preferences.h"
#include "shell/framework/record_fields.h"

extern const RecordFields<PreferenceRecord> kPreferenceRecordFields;
