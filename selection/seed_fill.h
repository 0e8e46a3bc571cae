// The seed fill: the 1-bit region mask of the fill target, the span stack
// and the region tests (exact colour, colour ranges, mask above a
// threshold). Shared by the paint bucket and the colour-range mask.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

enum RegionTest : SInt16 { kTestExactColour = 1, kTestColourRanges = 2, kTestMaskAbove = 3 };

struct RegionMask {
  UInt8* bits = nullptr;  // bit x % 8 of byte x / 8, rows of row_bytes
  SInt32 row_bytes = 0;
  SInt16 width = 0, height = 0;
  Rect bounds{0, 0, 0, 0};  // smallest rectangle holding every set bit
  bool marked(SInt32 x, SInt32 y) const { return (bits[y * row_bytes + (x >> 3)] >> (x & 7)) & 1; }
};

struct SpanStackEntry {
  SInt16 left, right, parent_left, parent_right, row, step;
};

struct SeedFillState {
  PictureRecord* target = nullptr;
  Rect search{0, 0, 0, 0};
  RegionTest test = kTestExactColour;
  UInt32 seed_colour = 0;
  UInt8 threshold = 0;
  Boolean overflow = false;  // the stack could not grow: part of the region is left out
  Boolean cancelled = false;
  RegionMask mask;
  SpanStackEntry* stack = nullptr;
  SInt32 stack_count = 0, stack_capacity = 0;
};

extern SeedFillState seed_fill;

// Search bounds = the whole current picture, colour-range test.
void prepare_region_search();
// The region mask (cleared) and the first block of the span stack for the
// target; tiles are lent when the heap runs short. False: out of memory.
Boolean alloc_fill_mask(PictureRecord* target);
void free_fill_mask();
// Marks the connected region around the point; the overflow flag tells
// when memory for pending spans ran out.
void seed_fill_from(SInt32 x, SInt32 y);
// Marks every pixel of the search bounds that passes the colour ranges
// (connected or not); the mask's bounds become those of the marks.
void mark_colour_range_pixels();
// Sets the mask byte of every marked pixel to 0, keeping its colour.
void mask_region_to_frisket();
