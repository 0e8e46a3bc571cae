/*
 * Fills the pad's point buffer while a stroke is drawn; points beyond its capacity are dropped
 * silently.
 */
#include "brush/sample_pad_recording.h"

#include "brush/sample_stroke_pad.h"

void reset_sample_stroke() { sample_stroke_count = 0; }

void append_sample_stroke_point(const StrokePoint& p) {
  if (!sample_stroke_points || sample_stroke_count >= sample_stroke_capacity) return;
  sample_stroke_points[sample_stroke_count++] = p;
}

void end_sample_stroke() {}
