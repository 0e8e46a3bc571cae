// Auto-painting: auto clone over a rectangle and random dabs from the
// recorded stroke (auto playback).
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

// Both paint over `area` (picture coordinates) until a click, or `replay_count`
// times when `replay` is set, answer the number of strokes or dabs painted
// and give the changed rectangle in `dirty` (empty when none).
SInt32 auto_paint(const Rect& area, Rect* dirty, SInt16 replay, SInt32 replay_count);
SInt32 paint_random_dabs(const Rect& area, Rect* dirty, SInt16 replay, SInt32 replay_count);

// A clone source and a cloning method or the clone colour.
Boolean is_cloning_active();
// The area grown by the dab's extent; true when the tiles it meets (of the
// target, and of the clone source when cloning) fit in memory with 10 to spare.
Boolean auto_paint_bounds(const Rect& area, Rect* out);
// True when a mouse-down is waiting. The waiting mouse and key events are
// taken out either way; a key alone does not interrupt.
Boolean user_interrupt_pending();
// Cell (row, column) of the area cut into columns x rows cells, the last
// ones cut at the area's edges.
Rect auto_paint_cell(const Rect& area, SInt16 columns, SInt16 rows, SInt16 row, SInt16 column);
