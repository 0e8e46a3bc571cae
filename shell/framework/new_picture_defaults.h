// The last values of the new-picture dialog: the dispatcher's copy of the
// last answer, and the record 'NEWP' 0 of the settings file from which the
// next New starts.
#pragma once
#include "platform/base/mactypes.h"

struct NewPictureSettings {
  SInt16 width = 640;  // pixels
  SInt16 height = 480;
  double resolution = 75.0;  // pixels per inch
  SInt16 width_unit = 1;  // pixels: 640 in any other unit is past the size limit
  SInt16 height_unit = 1;
  SInt16 resolution_unit = 1;  // 1 pixels per inch, 2 pixels per centimetre
};
extern NewPictureSettings new_picture_settings;
extern UInt32 paper_color;  // 0x00RRGGBB

constexpr SInt32 kNewPictureDefaultsSize = 22;

// As typed: width and height in their units, the resolution in pixels per inch.
struct NewPictureDefaults {
  double width = 0;
  double height = 0;
  SInt16 width_unit = 1;
  SInt16 height_unit = 1;
  double resolution = 0;
  SInt16 resolution_unit = 1;
  UInt32 paper_color = 0x00FFFFFF;
};

// The resource's data as it lies in memory (machine order; the byte-order
// hook stores every field big-endian), through the record's field table
// (new_picture_record.h). Reals become 16.16, rounded.
void encode_new_picture_defaults(const NewPictureDefaults& d, UInt8 out[kNewPictureDefaultsSize]);
// False unless the block is 22 bytes and every field is in its table's
// range: known units, a resolution of 0.2 ... 10,000 and sizes of 0 ... 10,000.
bool decode_new_picture_defaults(const UInt8* data, SInt32 size, NewPictureDefaults* out);

// From the settings file; false when there is no usable record.
bool load_new_picture_defaults(NewPictureDefaults* out);
OSErr save_new_picture_defaults(const NewPictureDefaults& d);
