// The 22-byte 'NEWP' record as stored, described once as a field table:
// width and height (16.16) at 0 and 4, their units at 8 and 10, the
// resolution (16.16 pixels per inch) at 12, its unit at 16 and the paper
// colour at 18. The ranges are the ones a record must have to be used:
// units 1..7, resolution unit 1 or 2, sizes 0 ... 10,000, a resolution of
// 0.2 ... 10,000 per inch or per centimetre (each within 0.0001).
#pragma once
#include "shell/framework/record_fields.h"

struct NewPictureRecord {
  Fixed width = 0;
  Fixed height = 0;
  SInt16 width_unit = 1;
  SInt16 height_unit = 1;
  Fixed resolution = 0;
  SInt16 resolution_unit = 1;
  UInt32 paper_color = 0;
};

extern const RecordFields<NewPictureRecord> kNewPictureRecordFields;
