// Block copies and fills of bytes and of 32-bit values. Every copy is
// overlap-safe: a block moved onto itself shifted either way keeps its
// content. Counts of zero or below do nothing.
#pragma once
#include "platform/base/mactypes.h"

void copy_bytes(void* dest, const void* src, SInt32 count);
void copy_huge_block(void* dest, const void* src, SInt32 count);
void fill_bytes(void* dest, SInt32 count, UInt8 value);
void fill_huge_block(void* dest, SInt32 count, UInt8 value);

// Counts are of 32-bit values.
void move_longs(void* dest, const void* src, SInt32 count);
void move_longs_huge(void* dest, const void* src, SInt32 count);
void fill_longs_near(void* dest, SInt32 count, UInt32 value);
void fill_longs(void* dest, SInt32 count, UInt32 value);
