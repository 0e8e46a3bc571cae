#include "selection/outline_tools.h"

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/pending.h"
#include "selection/model/outline_transform.h"

FixedPoint nudge_vector = {0, 0};

Boolean freehand_outline_active = false;
Boolean polygon_lasso_active = false;
Boolean reshape_stroke_active = false;
UInt8 outline_marquee_state = 0;
Boolean outline_skew_active = false;
Boolean outline_move_active = false;
Boolean outline_rotate_active = false;
Boolean outline_scale_active = false;
Boolean polygon_lasso_open = false;

// Until the outline tools exist their mouse-downs start no mode, so every
// idle step and end finds its flag clear; the ends still clear their flags.
void begin_freehand_outline(const EventRecord*) { VX_PENDING("freehand outline tool"); }
void add_freehand_outline_sample(const EventRecord*) { VX_PENDING("freehand outline samples"); }
void finish_freehand_outline(const EventRecord*) {
  VX_PENDING("closing a freehand outline");
  freehand_outline_active = false;
}
void begin_reshape_stroke(const EventRecord*) { VX_PENDING("reshape stroke"); }
void track_reshape_stroke(const EventRecord*) { VX_PENDING("reshape stroke samples"); }
void finish_reshape_stroke(const EventRecord*) {
  VX_PENDING("splicing a reshape stroke");
  reshape_stroke_active = false;
}
void toggle_reshape_mode() { VX_PENDING("reshape mode splice or smooth"); }

void add_polygon_lasso_point(const EventRecord*) { VX_PENDING("polygon outline tool"); }
void track_polygon_lasso(const EventRecord*) { VX_PENDING("polygon rubber band"); }
void end_polygon_lasso_click(const EventRecord*) {
  VX_PENDING("polygon vertex fixed at the mouse-up");
  polygon_lasso_active = false;
}
void finish_polygon_lasso() {
  VX_PENDING("closing the open polygon into an outline");
  polygon_lasso_open = false;
}
void erase_lasso_marker() { VX_PENDING("erasing the polygon start marker"); }
void draw_polygon_lasso() { VX_PENDING("drawing the open polygon"); }

void click_outline_tool(const EventRecord*) { VX_PENDING("outline adjuster tool"); }
void track_outline_marquee(const EventRecord*) { VX_PENDING("outline marquee"); }
void finish_outline_marquee() {
  VX_PENDING("outline marquee selection");
  outline_marquee_state = 0;
}
void track_outline_skew(const EventRecord*) { VX_PENDING("outline skew"); }
void track_outline_move(const EventRecord*) { VX_PENDING("outline move"); }
void end_outline_move() {
  VX_PENDING("end of an outline move");
  outline_move_active = false;
}
void track_outline_rotation(const EventRecord*) { VX_PENDING("outline rotation"); }
void track_outline_scale(const EventRecord*) { VX_PENDING("outline scale"); }
void end_outline_transform() { VX_PENDING("applying an outline transform"); }
Boolean hit_test_outline_handles(Point, SInt16*) {
  VX_PENDING("outline handle hit test");
  return false;
}
void set_outline_tool_cursor() { VX_PENDING("outline tool cursor while a polygon is open"); }

void ensure_frisket_modes_on() { VX_PENDING("frisket modes switched on for a new frisket"); }
void delete_selected_outlines() { VX_PENDING("deleting the selected outlines"); }
void invalidate_selected_outlines() { VX_PENDING("invalidating the selected outlines"); }
void invalidate_unselected_outlines() { VX_PENDING("invalidating the unselected outlines"); }

void for_each_selected_outline(OutlineRecord* (*fn)(OutlineRecord*)) {
  PictureRecord* p = current_picture;
  if (!p) return;
  for (ListHead* n = p->outlines.prev; n != &p->outlines;) {
    ListHead* before = n->prev;
    OutlineRecord* o = outline_of(n);
    if (o->flags & kOutlineSelected) {
      if (OutlineRecord* r = fn(o); r && r != o) {
        o->flags = UInt16(o->flags & ~kOutlineSelected);
        r->flags = UInt16(r->flags | kOutlineSelected);
      }
    }
    n = before;
  }
}

OutlineRecord* nudge_outline(OutlineRecord* outline) {
  offset_outline(outline, nudge_vector.x, nudge_vector.y);
  return nullptr;
}
