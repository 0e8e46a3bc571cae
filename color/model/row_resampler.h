// Resizing an image while streaming it: source rows are pulled one at a
// time and finished destination rows handed on one at a time, so neither
// image has to be in memory whole. Pixels are four independent bytes.
#pragma once
#include "platform/base/mactypes.h"

// Fills `buffer` with the next source row (source_columns pixels).
using ResampleRowSource = void (*)(void* context, UInt32* buffer);
// Takes the next destination row; answering 1 stops the resampler.
using ResampleRowSink = SInt16 (*)(void* context, const UInt32* buffer);

enum : SInt16 {
  kResampleDone = 0,
  kResampleNoMemory = 1,  // nothing was delivered
  kResampleStopped = 2,   // the sink answered 1
  kResampleCancelled = SInt16(0x8000),
};

// Same sizes copy; fewer rows and no more columns average areas; otherwise
// cubic (smooth) or bilinear interpolation mapping corners to corners.
SInt16 resample_rows(Boolean smooth, SInt32 source_rows, SInt32 source_columns, SInt32 destination_rows,
                     SInt32 destination_columns, ResampleRowSource row_source, void* source_context,
                     ResampleRowSink row_sink, void* sink_context, Boolean poll_cancel);
