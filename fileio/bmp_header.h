// The Windows bitmap file's headers: the 14-byte file header and the first
// 40 bytes of the information header, little-endian.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/record_fields.h"

constexpr SInt32 kBmpHeadSize = 54;

struct BmpHeader {
  UInt16 magic;  // "BM"
  UInt32 file_size;
  UInt32 data_offset;
  UInt32 info_size;
  SInt32 width;
  SInt32 height;
  UInt16 planes;
  UInt16 bits;
  UInt32 compression;
  UInt32 image_size;
  SInt32 x_pixels_per_metre;
  SInt32 y_pixels_per_metre;
  UInt32 colors_used;
  UInt32 colors_important;
};

inline constexpr Field kBmpHeaderFields[] = {
    field<&BmpHeader::magic>("magic", 0),
    field<&BmpHeader::file_size>("file size", 2),
    long_at("reserved", 6),
    field<&BmpHeader::data_offset>("data offset", 10),
    field<&BmpHeader::info_size>("header size", 14),
    field<&BmpHeader::width>("width", 18),
    field<&BmpHeader::height>("height", 22),
    field<&BmpHeader::planes>("planes", 26),
    field<&BmpHeader::bits>("bits", 28),
    field<&BmpHeader::compression>("compression", 30),
    field<&BmpHeader::image_size>("image size", 34),
    field<&BmpHeader::x_pixels_per_metre>("x pixels per metre", 38),
    field<&BmpHeader::y_pixels_per_metre>("y pixels per metre", 42),
    field<&BmpHeader::colors_used>("colours used", 46),
    field<&BmpHeader::colors_important>("important colours", 50),
};
inline constexpr RecordFields<BmpHeader> kBmpHeaderTable{kBmpHeaderFields};
constexpr UInt16 kBmpMagic = 'B' | 'M' << 8;  // as the little-endian word reads

// Bytes of a stored row: padded to a multiple of 4.
constexpr SInt32 bmp_row_bytes(SInt32 width, SInt32 bits) { return ((width * bits + 31) / 32) * 4; }
