// The 22-byte header of a paper record, described once as a field table:
// words kind, width, height, word6 and word8 at 0 ... 8, then the
// resolution (16.16), long14 and the grain's offset at 10, 14 and 18. The
// grain follows, row after row. A header is usable with width and height
// not below 0 and the grain not inside the header. Grey papers ('QVPG') are
// converted by the byte-order hook; colour ones ('QVFP') are read as stored.
#pragma once
#include "shell/framework/record_fields.h"

constexpr SInt32 kPaperHeaderSize = 22;

struct PaperHeader {
  SInt16 kind = 2;
  SInt16 width = 0;
  SInt16 height = 0;
  SInt16 word6 = 0;
  SInt16 word8 = 1;
  Fixed resolution = 0x00480000;  // 72.0
  SInt32 long14 = 0;
  SInt32 grain_offset = kPaperHeaderSize;
};

extern const RecordFields<PaperHeader> kPaperHeaderFields;
