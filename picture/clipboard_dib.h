// The bitmap of the system clipboard's picture: a 10-byte picture header
// (low 16 bits of the length, then the frame top, left, bottom, right, each
// 16 bits big-endian) followed by a packed device-independent bitmap, as
// other programs put it there and as Copy exports it.
#pragma once
#include "platform/base/mactypes.h"

constexpr SInt32 kScrapPictureHeader = 10;
constexpr SInt32 kDibInfoHeader = 40;

struct DibInfo {
  SInt32 width = 0, height = 0;  // height positive; top_down says the row order
  UInt16 bits = 0;
  bool top_down = false;
  SInt32 header_size = 0, palette_bytes = 0, row_bytes = 0;
};
// True when the packed bitmap's header, palette and rows lie within `size`
// bytes: header size 40 or more, one plane, 1/4/8/16/24/32 bits
// uncompressed, a palette no longer than the bit count allows, and
// |height| x row bytes inside the block.
bool check_packed_dib(const UInt8* dib, SInt32 size, DibInfo* info);
// Row y (0 = top) of a checked bitmap as 0x00RRGGBB pixels (mask byte 0).
void read_dib_row(const UInt8* dib, const DibInfo& info, SInt32 y, UInt32* out);
// A 40-byte header for a top-down 32-bit bitmap of width x height.
void write_dib32_header(UInt8* dib, SInt32 width, SInt32 height);
