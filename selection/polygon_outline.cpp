// The polygon outline tool: grid-snapped vertices joined by an XOR rubber
// band, a start marker at the first, closed by Enter, a command or a tool.
#include "brush/stroke_input.h"
#include "picture/floater_list.h"
#include "picture/grid_snap.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/wm/windows.h"
#include "selection/capture_outline.h"
#include "selection/outline_tools.h"

namespace {

bool marker_shown = false;
// True while an XOR line from anchor to current is on the screen. Neither point may change in that
// time without first drawing the line again to remove it.
bool rubber_drawn = false;
FixedPoint vertex = {0, 0};  // the newest vertex, in the picture
Point anchor = {0, 0};       // the vertex before it, in the window
Point current = {0, 0};      // the mouse, snapped

constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kWhite = {65535, 65535, 65535};

// The mouse point moved onto the grid, in the picture and in the window.
FixedPoint snapped(PictureRecord* pic, Point local, Point* window) {
  FixedPoint fp = window_to_image_fixed(pic, local);
  // The window point is derived from the snapped picture point, so the line on the screen ends
  // where the vertex will be stored.
  snap_to_grid(&fp);
  *window = image_fixed_to_window_point(pic, fp);
  return fp;
}

void xor_line(Point a, Point b) {
  // Drawing the same line twice restores the pixels. The pen goes back to patCopy because the
  // lasting edge is drawn without setting a mode.
  PenMode(patXor);
  MoveTo(a.h, a.v);
  LineTo(b.h, b.v);
  PenMode(patCopy);
}

void draw_marker(Point p) {
  // The + 4 allows for the exclusive edge: p.v = 50 gives 47..54, seven rows centred on 50. The
  // cross reaches 6 each way, which erase_lasso_marker must cover.
  Rect r = {SInt16(p.v - 3), SInt16(p.h - 3), SInt16(p.v + 4), SInt16(p.h + 4)};
  RGBForeColor(&kWhite);
  PaintOval(&r);
  RGBForeColor(&kBlack);
  FrameOval(&r);
  MoveTo(SInt16(p.h - 6), p.v);
  LineTo(SInt16(p.h + 6), p.v);
  MoveTo(p.h, SInt16(p.v - 6));
  LineTo(p.h, SInt16(p.v + 6));
}

Point first_vertex_window(PictureRecord* pic) {
  // The capture must hold at least one point; erase_lasso_marker and draw_polygon_lasso check this
  // first.
  const OutlinePoint p0 = outline_points(capture_outline)[0];
  return image_fixed_to_window_point(pic, FixedPoint{p0.x, p0.y});
}

}  // namespace

void add_polygon_lasso_point(const EventRecord* event) {
  PictureRecord* pic = current_picture;
  if (!pic || !current_picture_window || !capture_outline) return;
  SetPort(current_picture_window);
  Point at;
  const FixedPoint fp = snapped(pic, event->where, &at);
  rubber_drawn = false;
  if (polygon_lasso_open) {
    set_outline_tool_cursor();
    // The anchor is worked out again from the stored picture vertex, since the view may have moved
    // since the last click. This must come before vertex takes the new point.
    anchor = image_fixed_to_window_point(pic, vertex);
    current = at;
    vertex = fp;
    if (event->modifiers & shiftKey) {
      // The constraint comes after snapping and works in window points, so a Shift vertex may lie
      // off the grid; it is converted back to keep vertex and current in step.
      constrain_to_45_degrees(anchor, &current);
      vertex = window_to_image_fixed(pic, current);
    }
    polygon_lasso_active = true;
  } else {
    anchor = current = at;
    vertex = fp;
    polygon_lasso_open = true;
    marker_shown = true;
    draw_marker(at);
    // Only the first click's modifiers set the combine mode; on later clicks Shift merely
    // constrains the edge.
    outline_combine_mode = combine_mode_for(event->modifiers, false);
    set_outline_tool_cursor();
    reset_capture_outline();
    begin_capture_at_picture_point(vertex);
  }
  clip_to_picture_content(current_picture_window);
}

void track_polygon_lasso(const EventRecord* event) {
  PictureRecord* pic = current_picture;
  if (!(polygon_lasso_active & 0xFF) || !pic || !current_picture_window) return;
  SetPort(current_picture_window);
  Point mouse;
  // The mouse is read live, not from the event, which may be null here.
  GetMouse(&mouse);
  Point at;
  FixedPoint fp = snapped(pic, mouse, &at);
  if (event && (event->modifiers & shiftKey)) {
    constrain_to_45_degrees(anchor, &at);
    fp = window_to_image_fixed(pic, at);
  }
  // An unmoved mouse redraws nothing, which avoids flicker. The first pass draws even without
  // movement, as there is no line yet.
  if (rubber_drawn && at == current) return;
  if (rubber_drawn) xor_line(anchor, current);
  current = at;
  vertex = fp;
  xor_line(anchor, current);
  rubber_drawn = true;
}

void end_polygon_lasso_click(const EventRecord*) {
  // Cleared before the checks below, so the drag ends even when there is nothing to draw on.
  polygon_lasso_active = false;
  PictureRecord* pic = current_picture;
  unmark_all_floaters();
  if (!pic || !current_picture_window || !capture_outline) return;
  SetPort(current_picture_window);
  // The rubber line is removed first, then the edge is drawn for good with the plain pen.
  if (rubber_drawn) xor_line(anchor, current);
  rubber_drawn = false;
  MoveTo(anchor.h, anchor.v);
  LineTo(current.h, current.v);
  OutlineRecord* cap = capture_outline;
  // A second click on the same vertex adds it once.
  const OutlinePoint* pts = outline_points(cap);
  // The test for an empty capture also keeps the index from becoming -1.
  if (cap->point_count == 0 || pts[cap->point_count - 1].x != vertex.x || pts[cap->point_count - 1].y != vertex.y)
    append_capture_picture_point(vertex);
  clip_to_everything();
}

void finish_polygon_lasso() {
  // The marker's place comes from the capture's first point, so it is erased before the capture is
  // closed into an outline.
  erase_lasso_marker();
  polygon_lasso_open = false;
  finish_freehand_outline(Boolean(false));
}

void erase_lasso_marker() {
  PictureRecord* pic = current_picture;
  if (marker_shown && pic && pic->window && capture_outline && capture_outline->point_count > 0) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(pic->window);
    const Point p = first_vertex_window(pic);
    // This covers the cross arms: 6 on each side plus the centre makes 13 pixels. The marker is
    // not painted over; the window's next update removes it.
    Rect r = {SInt16(p.v - 6), SInt16(p.h - 6), SInt16(p.v + 7), SInt16(p.h + 7)};
    InvalRect(&r);
    SetPort(saved);
  }
  // Both flags drop even when nothing could be invalidated, so calling this alone also ends the
  // open polygon.
  marker_shown = false;
  polygon_lasso_open = false;
}

void draw_polygon_lasso() {
  PictureRecord* pic = current_picture;
  if (!polygon_lasso_open || !pic || !pic->window || !capture_outline || capture_outline->point_count == 0) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(pic->window);
  clip_to_picture_content(pic->window);
  const OutlinePoint* p = outline_points(capture_outline);
  Point w = first_vertex_window(pic);
  MoveTo(w.h, w.v);
  // The edges run from the first vertex to the newest, with no closing edge, since the polygon is
  // still open.
  for (SInt32 i = 1; i < capture_outline->point_count; ++i) {
    w = image_fixed_to_window_point(pic, FixedPoint{p[i].x, p[i].y});
    LineTo(w.h, w.v);
  }
  // Drawn last so that the edges don't cross over it.
  if (marker_shown) draw_marker(first_vertex_window(pic));
  clip_to_everything();
  SetPort(saved);
}
