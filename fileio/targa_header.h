// The Targa file's 18-byte header, little-endian.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/record_fields.h"

constexpr SInt32 kTargaHeadSize = 18;

// The compiler may pad this record, so it is never copied to or from the file as raw bytes. The
// writer fills it by position, so the order of the members matters.
struct TargaHeader {
  UInt8 id_length;
  UInt8 color_map_type;
  UInt8 image_type;
  UInt16 color_map_first;
  UInt16 color_map_length;
  UInt8 color_map_bits;
  UInt16 x_origin, y_origin;
  UInt16 width, height;
  UInt8 pixel_bits;
  UInt8 descriptor;  // bit 4 right to left, bit 5 top to bottom
};

// Byte offsets in the packed file, where 16-bit fields may start at odd places such as 3 and 5.
// The reader, the writer and the size probe share this table, so a change here alters all three.
inline constexpr Field kTargaHeaderFields[] = {
    field<&TargaHeader::id_length>("ID length", 0),
    field<&TargaHeader::color_map_type>("colour-map type", 1),
    field<&TargaHeader::image_type>("image type", 2),
    field<&TargaHeader::color_map_first>("colour-map first index", 3),
    field<&TargaHeader::color_map_length>("colour-map length", 5),
    field<&TargaHeader::color_map_bits>("colour-map entry size", 7),
    field<&TargaHeader::x_origin>("x origin", 8),
    field<&TargaHeader::y_origin>("y origin", 10),
    field<&TargaHeader::width>("width", 12),
    field<&TargaHeader::height>("height", 14),
    field<&TargaHeader::pixel_bits>("pixel depth", 16),
    field<&TargaHeader::descriptor>("image descriptor", 17),
};
inline constexpr RecordFields<TargaHeader> kTargaHeaderTable{kTargaHeaderFields};
