// The row codec of the native picture file: the row transform (plane split,
// horizontal and vertical differences) and the three record codings
// (stored, run-length, Huffman) with their decoder. Pure functions over
// caller buffers, so the container and the tests share them.
#pragma once
#include <cstdint>

#include "platform/base/mactypes.h"

enum : UInt8 { kRowHuffman = 0, kRowStored = 1, kRowRunLength = 2 };
constexpr SInt32 kRowRecordHeader = 4;
// The largest even size the 16-bit record size field holds.
constexpr SInt32 kLargestRowRecord = 65534;

// Record limit M of rows of B bytes.
inline SInt32 row_record_limit(SInt32 row_bytes) { return (row_bytes + 4) & ~1; }

// Plane split of 32-bit pixels (mask, red, green, blue planes) into `out`.
void split_pixel_planes(const UInt32* pixels, SInt32 columns, UInt8* out);
void join_pixel_planes(const UInt8* planes, SInt32 columns, UInt32* pixels);
// byte i -= byte i-1, from the last byte down to byte 1.
void difference_row(UInt8* row, SInt32 count);
// The running sum that undoes difference_row.
void undifference_row(UInt8* row, SInt32 count);

// One code per byte value; length 0 means the byte has no code.
struct HuffmanCodeTable {
  UInt32 bits[256];    // the code in the low `length` bits, most significant first
  UInt8 length[256];
};

// Each coder writes a whole record (header included, padded to even) into
// `record`, which holds at least limit + 4 bytes, and answers its size, or
// 0 when the record would pass `limit` (or a byte has no code).
SInt32 encode_stored_record(const UInt8* row, SInt32 row_bytes, UInt8* record);
SInt32 encode_run_length_record(const UInt8* row, SInt32 row_bytes, SInt32 limit, UInt8* record);
SInt32 encode_huffman_record(const UInt8* row, SInt32 row_bytes, const HuffmanCodeTable& codes, SInt32 limit,
                             UInt8* record);

// Decoder answers.
enum : SInt16 { kRowDecoded = 0, kRowBadCode = 2, kRowBadSize = 3 };

// The decode table: entry i holds two links (bit 0, bit 1); a link with bit
// 15 set is a leaf with the byte in its low half, any other is 4 x the index
// of the next entry.
constexpr int kHuffmanLookupBits = 11;
struct HuffmanDecodeTable {
  UInt16 links[512][2];
  SInt32 entries;  // how many entries links may point at
  // What the next kHuffmanLookupBits bits of a code lead to from the root
  // (see prepare_huffman_lookup); used only while `lookup_ready` holds, so
  // whoever changes the links clears it or prepares again.
  UInt32 lookup[1 << kHuffmanLookupBits];
  // The whole codes (up to four) that the same bits begin with: their bytes
  // in the low 32 bits, first lowest, their total length in bits 32..39 and
  // their count in bits 40..42.
  uint64_t run_lookup[1 << kHuffmanLookupBits];
  Boolean lookup_ready = false;
};

// Fills the table's lookup from its links so that rows decode a code at a
// time instead of a bit at a time; the answers stay those of the links.
void prepare_huffman_lookup(HuffmanDecodeTable* table);

// Decodes bytes 1 to B - 1 of a record of `size` bytes (header included)
// into row[1..]; row[0] takes the header's first byte. Never reads or
// writes outside the record or the row.
SInt16 decode_row_record(const UInt8* record, SInt32 size, SInt32 row_bytes, const HuffmanDecodeTable* table,
                         UInt8* row);

// Up to kRowLanes records of one block decoded at once, each answering in
// results[i] exactly what decode_row_record answers for it; rows[i] has
// room for row_bytes bytes.
constexpr SInt16 kRowLanes = 4;
void decode_row_records(SInt16 n, const UInt8* const* records, const SInt32* sizes, SInt32 row_bytes,
                        const HuffmanDecodeTable* table, UInt8* const* rows, SInt16* results);
