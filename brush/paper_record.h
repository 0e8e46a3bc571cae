// PaperRecord: a 22-byte header (its field table is in
// shell/framework/paper_header_fields.h), then the grain row after row.
// 'QVPG' (grey, one byte per cell) is converted to machine order by the swap
// hook when read; 'QVFP' (colour, 0x00RRGGBB per cell) has no conversion, so
// its header is read as stored, big-endian.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/paper_header_fields.h"

constexpr OSType kGreyPaperType = FOURCC("QVPG");
constexpr OSType kColourPaperType = FOURCC("QVFP");
// Reads the header of a record of `size` bytes; false when the record is
// shorter than its header, a field is out of its table's range, or the grain
// does not fit in the record (a damaged paper).
bool read_paper_header(const uint8_t* record, SInt32 size, bool colour, PaperHeader* out);
// Writes a grey record's header in machine order.
void write_grey_paper_header(const PaperHeader& h, uint8_t* record);

// A new grey record (header and width x height zero cells); none without memory.
Handle new_grey_paper(SInt16 width, SInt16 height);
