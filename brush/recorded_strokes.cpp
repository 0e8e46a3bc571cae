#include "brush/recorded_strokes.h"

#include "platform/base/pending.h"

Boolean stroke_mode_pending = false;
FixedPoint copy_offset = {0, 0};
FixedPoint copy_jitter = {0, 0};
UInt32 copy_colour = 0;

void alloc_stroke_points() { VX_PENDING("recorded stroke point buffer"); }
void clear_stroke_buffer() { VX_PENDING("the stroke buffer"); }
SInt32 stroke_buffer_point_count() {
  VX_PENDING("the stroke buffer");
  return 0;  // nothing is ever buffered yet
}
void append_stroke_buffer(const StrokePoint&) { VX_PENDING("the stroke buffer"); }
void buffered_stroke_centre() {
  VX_PENDING("the stroke buffer");
  stroke_mode_pending = false;
}
void paint_buffered_stroke(FixedPoint, Boolean) { VX_PENDING("stroke playback"); }
void paint_multiple_strokes(Fixed, Fixed) { VX_PENDING("multiple strokes"); }
