// The record stream of a recorded session or a brush look: records of a
// 4-byte header and a payload, big-endian, cut into chunk resources of at
// most 64 KB with consecutive ids (the first chunk carries the name).
#pragma once
#include "platform/base/mactypes.h"

constexpr SInt32 kSessionChunkSize = 65536;

constexpr OSType kSessionFirstChunkType = FOURCC("RECS");
constexpr OSType kSessionNextChunkType = FOURCC("RECC");
constexpr OSType kLookFirstChunkType = FOURCC("BLKS");
constexpr OSType kLookNextChunkType = FOURCC("BLKC");

enum SessionStreamKind : SInt16 {
  kSessionStreamRecorded = 1,  // the session library: 'RECS' / 'RECC'
  kSessionStreamLook = 2,      // the look library: 'BLKS' / 'BLKC'
};

// How an item is converted between memory and the stream.
enum SessionItemKind : SInt16 {
  kItemRaw = 0,       // bytes as they are
  kItemShorts = 1,    // 16-bit values
  kItemColors = 2,    // 32-bit 0x00RRGGBB values
  kItemLongs = 3,     // 32-bit integers or 16.16 values
  kItemFloats = 4,    // 32-bit IEEE floats
  kItemReal = 5,      // one double, stored as a 12-byte extended real
  kItemHeader = 6,    // a SessionRecordHeader (4 bytes)
  kItemDistort = 7,   // a SessionDistortBlock, stored in 400 bytes
};

constexpr SInt32 kStoredRealSize = 12;
constexpr SInt32 kStoredDistortSize = 400;
constexpr int kDistortValues = 33;

// In memory; stored as opcode, sub-code and the big-endian length.
struct SessionRecordHeader {
  UInt8 opcode;
  UInt8 subcode;
  UInt16 length;  // total bytes including the header; 0xFFFF: a 32-bit total follows
};
constexpr UInt16 kLongRecordLength = 0xFFFF;
constexpr SInt32 kRecordHeaderSize = 4;
constexpr SInt32 kLongRecordPrefixSize = 8;  // header and the 32-bit total

// The distort block: four lead bytes (stored as zero) and 33 reals.
struct SessionDistortBlock {
  UInt8 lead[4];
  double values[kDistortValues];
};

// Bytes a length-prefixed string takes in the stream: even, pad byte included.
inline SInt32 stored_pstring_size(ConstStringPtr s) { return (SInt32(s[0]) + 2) & ~1; }
