// The start of a PICT file's picture (40 bytes after the 512-byte file
// header): its size and frame, and the extended version 2 header's source
// rectangle and resolution.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

constexpr SInt32 kPictFileHeader = 512;
constexpr SInt32 kPictStartSize = 40;

struct PictStart {
  SInt16 height, width;  // the frame's, or the source rectangle's (extended form)
  Rect frame;
  float resolution;      // 0: not given
};

// False when fewer than the 10 bytes of size and frame were read.
bool parse_pict_start(const UInt8* bytes, SInt32 count, PictStart* start);
