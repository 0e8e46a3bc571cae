// A TIFF file's header and image directories: the directory of the full
// image found among them, its tag values (with the defaults), and the
// arrays it points at. The bytes come through a source, so the reader
// (through its stream) and the size probe (through direct reads) share it.
#pragma once
#include "platform/base/mactypes.h"

struct TiffSource {
  // False when the bytes are not all in the file.
  bool (*read)(void* context, UInt32 position, void* bytes, UInt32 count);
  void* context;
  UInt32 length;
};

// A tag's field type, count and value field (the four bytes as stored).
struct TiffField {
  UInt16 type = 0;  // 0: the tag was not given
  UInt32 count = 0;
  UInt8 value[4] = {};
};

struct TiffDirectory {
  bool big_endian = false;
  UInt32 new_subfile_type = 0;
  UInt32 subfile_type = 1;
  SInt64 width = -1;
  SInt64 height = -1;
  TiffField bits_per_sample;
  TiffField compression;
  UInt32 photometric = 0;
  UInt32 samples_per_pixel = 0;  // 0: not given
  SInt64 rows_per_strip = -1;    // -1: all rows
  TiffField strip_offsets;
  TiffField strip_byte_counts;
  TiffField x_resolution;
  UInt32 planar_configuration = 1;
  UInt32 resolution_unit = 2;
  UInt32 predictor = 1;
  TiffField color_map;
};

enum TiffDirectoryResult : SInt16 {
  kTiffDirectoryFound = 0,
  kTiffNotTiff,        // the header is not "II"/"MM" and 42
  kTiffNoFullImage,    // no directory of a full-resolution image (or they loop)
};

TiffDirectoryResult find_tiff_directory(const TiffSource* source, TiffDirectory* dir);

// Item i of a SHORT, LONG or BYTE field (from the entry itself when the
// values fit in its four bytes, else from the offset); false when it is
// not in the file.
bool tiff_field_item(const TiffSource* source, const TiffDirectory& dir, const TiffField& f, UInt32 i,
                     UInt32* value);
// Items first..first+n of a field into out; false when any is not in the file.
bool tiff_field_items(const TiffSource* source, const TiffDirectory& dir, const TiffField& f, UInt32 first,
                      UInt32 n, UInt32* out);
// XResolution as numerator / denominator in whole numbers: 72 when absent
// or when either is 0.
UInt32 tiff_x_resolution(const TiffSource* source, const TiffDirectory& dir, bool* given);

// One directory entry (12 bytes) as the writer stores it, little-endian:
// SHORT values stand in the value field from its first byte (two of them
// as first | second << 16).
void put_tiff_entry(UInt8* at, UInt16 tag, UInt16 type, UInt32 count, UInt32 value);
