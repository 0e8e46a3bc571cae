// The flat form of a list of outline trees (an 'QVKT' block): 32-bit values,
// native order in memory; whoever stores a block swaps it to big-endian.
#pragma once
#include "selection/model/outline.h"

constexpr SInt32 kOutlineSetMagic = SInt32(FOURCC("QVKT"));

Handle build_outline_set(ListHead* list, bool selectedOnly);
// Appends the block's outlines to `dst`; a damaged block adds nothing.
bool parse_outline_set(ListHead* dst, Handle block, bool select);

SInt32 outline_set_record_size(const OutlineRecord* o);
SInt32 write_outline_set_record(const OutlineRecord* o, char* at, SInt32 offset);
// Reads the record at `offset` of a block of `blockSize` bytes (checked), or none.
OutlineRecord* read_outline_set_record(const char* block, SInt32 blockSize, SInt32 offset);

// Converts every 32-bit value of a block between memory and stored order.
void swap_outline_set(Handle block);
