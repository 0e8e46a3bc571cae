#include "brush/stroke_input.h"

#include "platform/base/pending.h"
#include "platform/events/events.h"

Boolean brush_stroke_active = false;
Boolean stroke_source_mode = false;
Boolean straight_line_mode = false;
Boolean line_anchor_set = false;
Boolean rubber_band_shown = false;
Boolean line_marker_shown = false;
Point line_anchor_window_point = {0, 0};
Point line_end_window_point = {0, 0};

Boolean begin_brush_stroke(const EventRecord*) {
  VX_PENDING("brush strokes");
  return false;
}
void track_brush_stroke(const EventRecord*) { VX_PENDING("brush strokes"); }
void end_brush_stroke(const EventRecord*) {
  VX_PENDING("brush strokes");
  brush_stroke_active = false;
}
void finish_straight_line(const EventRecord* event) {
  clear_straight_line_marker();
  end_brush_stroke(event);
}
void clear_straight_line_marker() {
  VX_PENDING("straight-line marker");
  line_anchor_set = false;
  line_marker_shown = false;
}
void constrain_to_45_degrees(Point, Point*) { VX_PENDING("45-degree constraint"); }
