// The kernel filters' row engine: a ring of source rows, one per kernel
// row, each kept with running (prefix) sums along it, so an output pixel
// costs two lookups per kernel row whatever the span lengths. Soften and
// motion blur average colour; highpass and sharpen work on the lightness of
// the HLS form.
#pragma once
#include "color/model/kernel_shape.h"
#include "platform/base/mactypes.h"

enum KernelKind : SInt16 { kKernelSoften = 0, kKernelHighpass = 1, kKernelSharpen = 2, kKernelMotionBlur = 3 };

// Fills `count` pixels of source row `row` from column `first`, rows and
// columns outside the source repeating its edges.
using KernelRowReader = void (*)(void* context, SInt32 row, SInt32 first, SInt32 count, UInt32* out);

struct KernelFilter {
  SInt16 kind = kKernelSoften;
  KernelShape shape;
  SInt32 highlight = 256, shadow = 256;  // sharpen's weights in 1/256
  SInt32 top = 0, bottom = 0, left = 0, width = 0;
  SInt32 ring_width = 0;   // pixels of a ring row
  SInt32 planes = 3;       // running-sum planes per ring row
  SInt32 next_row = 0;     // the output row kernel_filter_row makes next
  SInt32 ring_top = 0;     // ring slot of the kernel's first row
  UInt64 divide = 0;       // 2^48 / N + 1: the rounded mean without a division
  UInt32* raw = nullptr;   // ring rows as read (HLS form for the lightness kinds)
  SInt32* sums = nullptr;  // per ring row, `planes` planes of ring_width + 1 sums
  SInt32* acc = nullptr;   // per output column, `planes` totals
  Ptr block = nullptr;
  KernelRowReader reader = nullptr;
  void* context = nullptr;
};

// The kernel for the kind's settings: second and third are highlight and
// shadow for sharpen, angle and thinness for motion blur.
void kernel_shape_for(KernelShape* shape, SInt16 kind, float radius, float second, float third);
// Bytes kernel_filter_start allocates for this shape and width.
SInt64 kernel_filter_bytes(const KernelShape& shape, SInt16 kind, SInt32 width);
// Output rows top..bottom-1 of columns left..left+width-1; false when
// memory is short. Each source row is read once.
Boolean kernel_filter_start(KernelFilter* f, SInt16 kind, float radius, float second, float third, SInt32 top,
                            SInt32 bottom, SInt32 left, SInt32 width, KernelRowReader reader, void* context);
// The next output row (width pixels, RGB, the centre pixel's mask byte).
void kernel_filter_row(KernelFilter* f, UInt32* out);
void kernel_filter_end(KernelFilter* f);
