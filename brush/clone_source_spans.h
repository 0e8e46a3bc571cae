// Reading runs of the clone source picture: with the clone offset added
// (outside pixels 0, or the source's paper colour), or at source
// coordinates with the source's floaters composited in. A wrapping source
// repeats in both directions.
#pragma once
#include "platform/base/mactypes.h"

void read_clone_source_span(SInt32 row, SInt32 column, SInt32 count, UInt32* destination);
void read_clone_source_span_filled(SInt32 row, SInt32 column, SInt32 count, UInt32* destination);
void read_clone_source_span_composited(SInt32 row, SInt32 column, SInt32 count, UInt32* destination);
// The composited reader uses the shared floater row buffer
// (set_floater_row_buffer lends one).
