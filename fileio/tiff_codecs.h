// The decoders of TIFF strips: CCITT modified Huffman rows, LZW strips,
// PackBits and ThunderScan rows. Every decoder is bounded on both sides: it
// reads only the bytes it is given and writes only the row (or strip) it
// is given room for.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/mactypes.h"

// Bits of a compressed strip, read most significant first.
struct CodeBits {
  const UInt8* data;
  size_t size;      // bytes
  size_t position;  // bits read
};

// A white or black run: the make-up codes and the terminating code summed;
// a bit sequence that is no code ends the run with what was summed. *valid
// is cleared when no code at all could be read.
SInt32 ccitt_white_run(CodeBits* bits, bool* valid);
SInt32 ccitt_black_run(CodeBits* bits, bool* valid);
// One row of `width` pixels into `row` ((width + 7) / 8 bytes, black set),
// starting at the next byte boundary; false when the bits ran out first.
bool ccitt_decode_row(CodeBits* bits, UInt8* row, SInt32 width);

// The LZW decoder's table: 4,096 codes. Every string made in a strip lies
// in that strip's output already, so a code is only where its string was
// made and its length; emitting it is one copy from earlier output.
struct LzwCode {
  UInt32 at;
  UInt32 length;
};
struct LzwTable {
  LzwCode code[4096];
};
void init_lzw_table(LzwTable* table);
// Decodes a whole strip into out (capacity bytes); the bytes made in
// *produced. False on a code out of the table, a table past 4,096 codes
// or output past the capacity.
bool lzw_decode_strip(LzwTable* table, const UInt8* data, size_t size, UInt8* out, size_t capacity,
                      size_t* produced);

// PackBits: fills `row` (bytes) from *at; false when the data run out.
// A run passing the row's end is cut there.
bool packbits_decode_row(const UInt8* data, size_t size, size_t* at, UInt8* row, SInt32 bytes);
// ThunderScan 4-bit: `width` pixels into `row` ((width + 1) / 2 bytes);
// false when the data run out first.
bool thunderscan_decode_row(const UInt8* data, size_t size, size_t* at, UInt8* row, SInt32 width);

// Horizontal differencing undone in place: each byte adds the one
// `stride` bytes before it.
void undo_horizontal_predictor(UInt8* row, SInt32 bytes, SInt32 stride);
