// The outline adjuster tool: selecting outlines by click and marquee,
// moving them, and scaling, skewing and rotating them by their handles.
#include <algorithm>
#include <cstdlib>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "selection/capture_outline.h"
#include "selection/mask_render.h"
#include "selection/model/outline_reshape.h"
#include "selection/model/outline_transform.h"
#include "selection/outline_areas.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/program_hooks.h"

namespace {

// Set by each click that does not land on an already selected outline, and read later by
// toggle_outline_selection, so a marquee still knows at its end whether Shift was held at its
// start.
bool extend_selection = false;

// Marquee.
Point marquee_anchor = {0, 0};
// Window coordinates of the frame last drawn. While marquee_drawn is true these exact edges are on
// screen, and XORing them again is what removes them.
Rect marquee_frame = {0, 0, 0, 0};
bool marquee_drawn = false;

// Move.
Point move_window = {0, 0};
// The picture point up to which the outlines have already been moved. It advances together with
// move_window, so each tracking step applies only the difference since the last one.
FixedPoint move_picture = {0, 0};
// Union of the selected outlines' window areas, made when the move begins, shifted along with the
// mouse as drag feedback, and disposed of when the move ends.
RgnHandle move_region = nullptr;
// The selection's window area at the start of the move. It is never offset, because finish_change
// needs it to repaint the place the outlines left.
Rect move_rect = {0, 0, 0, 0};
bool move_drawn = false;
// Stays true after the feedback is erased, where move_drawn does not, and so tells the end of the
// move whether the outlines changed.
bool moved = false;

// Transforms.
enum class Kind { kRotate, kScale, kSkew };
// State of the one transform in progress. The bounds, start point and fixed point stay as they
// were at the press, and every tracking step works out its factors from them afresh, so rounding
// errors do not build up during a drag.
struct Transform {
  Kind kind = Kind::kScale;
  Fixed l = 0, t = 0, r = 0, b = 0;
  FixedPoint start = {0, 0};
  Rect area = {0, 0, 0, 0};
  bool drawn = false;
  bool changed = false;
  // Rotation.
  FixedPoint centre = {0, 0};
  // Rows of a 2 by 2 matrix: m[0] and m[1] give x, m[2] and m[3] give y. It starts as the
  // identity.
  Fixed m[4] = {FIXED_ONE, 0, 0, FIXED_ONE};
  // Scale and skew.
  FixedPoint fixed = {0, 0};
  bool scale_x = true, scale_y = true;
  Fixed sx = FIXED_ONE, sy = FIXED_ONE;
  bool horizontal = true;
  Fixed kx = 0, ky = 0;
  // The picture points of the quad now on screen. They are kept because the parameters have
  // already changed by the time the old quad must be erased.
  FixedPoint drawn_corners[4] = {};
};
Transform tf;

WindowPtr window() { return current_picture ? current_picture->window : nullptr; }

// Makes the window's port current for a scope and puts the caller's port back on every return
// path. With a null window the port is left alone.
struct PortOfPicture {
  GrafPtr saved = nullptr;
  explicit PortOfPicture(WindowPtr w) {
    GetPort(&saved);
    if (w) SetPort(w);
  }
  ~PortOfPicture() { SetPort(saved); }
};

// Numbers the handles from the top left down the left side and on around the bounds. Even numbers
// are corners and odd ones side middles, which click_outline_tool and the tables of fixed points
// depend on. The middles are summed in 64 bits, since two coordinates of 20000.0 would overflow a
// 16.16 Fixed.
void handle_points(const OutlineRecord* o, FixedPoint h[8]) {
  const Fixed mx = Fixed((SInt64(o->left) + o->right) / 2), my = Fixed((SInt64(o->top) + o->bottom) / 2);
  h[0] = {o->left, o->top};
  h[1] = {o->left, my};
  h[2] = {o->left, o->bottom};
  h[3] = {mx, o->bottom};
  h[4] = {o->right, o->bottom};
  h[5] = {o->right, my};
  h[6] = {o->right, o->top};
  h[7] = {mx, o->top};
}

// Drawing the same rectangle a second time restores the pixels, so callers erase with the same
// call.
void xor_frame(const Rect& r) {
  PenMode(patXor);
  FrameRect(&r);
  PenMode(patCopy);
}

// Starts at the last corner so that the four LineTo calls close the quad. Pen mode and pattern are
// put back for later drawing.
void gray_xor_quad(const FixedPoint c[4]) {
  PictureRecord* pic = current_picture;
  PenPat(&qd.gray);
  PenMode(patXor);
  Point w = image_fixed_to_window_point(pic, c[3]);
  MoveTo(w.h, w.v);
  for (int i = 0; i < 4; ++i) {
    w = image_fixed_to_window_point(pic, c[i]);
    LineTo(w.h, w.v);
  }
  PenMode(patCopy);
  PenPat(&qd.black);
}

// Maps a picture point by the current parameters, for both the feedback quad and the final outline
// points, so the result matches the preview.
FixedPoint apply(const Transform& t, FixedPoint p) {
  switch (t.kind) {
    case Kind::kRotate: {
      const Fixed dx = p.x - t.centre.x, dy = p.y - t.centre.y;
      return {t.centre.x + FixMul(dx, t.m[0]) + FixMul(dy, t.m[1]), t.centre.y + FixMul(dx, t.m[2]) + FixMul(dy, t.m[3])};
    }
    case Kind::kScale:
      // The distance from the fixed point is multiplied: with fixed.x 10 and sx 2, a point at 15
      // goes to 20. An axis that is switched off passes through unchanged.
      return {t.scale_x ? t.fixed.x + FixMul(p.x - t.fixed.x, t.sx) : p.x,
              t.scale_y ? t.fixed.y + FixMul(p.y - t.fixed.y, t.sy) : p.y};
    case Kind::kSkew: {
      // The shift grows with the distance from the fixed side, so points on that side stay put and
      // those beyond it move the opposite way.
      const Fixed d = t.horizontal ? p.x - t.fixed.x : p.y - t.fixed.y;
      return {p.x + FixMul(t.kx, d), p.y + FixMul(t.ky, d)};
    }
  }
  return p;
}

void transform_tree(OutlineRecord* o) {
  OutlinePoint* p = outline_points(o);
  // The loop includes index point_count, since the contour's point array holds one entry beyond
  // the count. Leaving it out would tear the contour open at its end.
  for (SInt32 i = 0; i <= o->point_count; ++i) {
    const FixedPoint q = apply(tf, FixedPoint{p[i].x, p[i].y});
    p[i] = {q.x, q.y};
  }
  // The handles, hit tests and window areas read the stored bounds, so these must follow the
  // points. Holes are separate records and get the same transform.
  update_outline_bounds(o);
  for (OutlineRecord* h : OutlineRange{&o->holes}) transform_tree(h);
}

void corners(const Transform& t, FixedPoint c[4]) {
  c[0] = {t.l, t.t};
  c[1] = {t.r, t.t};
  c[2] = {t.r, t.b};
  c[3] = {t.l, t.b};
}

// Harmless when nothing is drawn: the flag prevents an XOR that would leave a quad behind instead
// of removing one.
void erase_feedback() {
  if (tf.drawn) gray_xor_quad(tf.drawn_corners);
  tf.drawn = false;
}

// Transforms the corners of the original bounds, not those of the last quad, and stores them for
// the next erase.
void draw_feedback() {
  FixedPoint c[4];
  corners(tf, c);
  for (FixedPoint& p : c) p = apply(tf, p);
  std::copy(c, c + 4, tf.drawn_corners);
  gray_xor_quad(tf.drawn_corners);
  tf.drawn = true;
}

// Collects the bounds of the selected outlines and resets the parameters. It answers false, with
// the handles untouched, when nothing is selected. On success the handles are hidden, and the
// caller must still set the start point and the fixed point or centre. It needs a current picture.
bool begin_transform(Kind kind) {
  PictureRecord* pic = current_picture;
  bool any = false;
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    const Rect a = outline_window_area(pic, o);
    if (!any) {
      tf.l = o->left, tf.t = o->top, tf.r = o->right, tf.b = o->bottom;
      tf.area = a;
    } else {
      tf.l = std::min(tf.l, o->left), tf.t = std::min(tf.t, o->top);
      tf.r = std::max(tf.r, o->right), tf.b = std::max(tf.b, o->bottom);
      // The window area is gathered now because it can no longer be derived once the points have
      // been transformed.
      UnionRect(&tf.area, &a, &tf.area);
    }
    any = true;
  }
  if (!any) return false;
  toggle_outline_handles(pic);
  tf.kind = kind;
  tf.drawn = tf.changed = false;
  tf.m[0] = tf.m[3] = FIXED_ONE;
  tf.m[1] = tf.m[2] = 0;
  tf.sx = tf.sy = FIXED_ONE;
  tf.kx = tf.ky = 0;
  tf.scale_x = tf.scale_y = true;
  return true;
}

// The outline under the picture point: the nearest edge within 2 window
// pixels, else the first whose bounds and inside hold the point.
OutlineRecord* outline_under(PictureRecord* pic, FixedPoint pt) {
  // Two window pixels expressed in picture units, so the reach on screen is the same at every
  // zoom. The one variable is handed by address to the search of each outline in turn.
  Fixed tol = 2 * zoom_factor_fixed(pic);
  OutlineRecord* owner = nullptr;
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    OutlineRecord* contour = nullptr;
    OutlinePosition at{};
    if (find_nearest_outline_point(OutlinePoint{pt.x, pt.y}, &tol, o, &contour, &at)) owner = o;
  }
  if (owner) return owner;
  // Reached only when no edge was near enough. The bounds are compared first, which spares most
  // outlines the costlier inside test.
  for (OutlineRecord* o : OutlineRange{&pic->outlines})
    if (pt.x >= o->left && pt.x <= o->right && pt.y >= o->top && pt.y <= o->bottom && point_in_outline(pt.x, pt.y, o))
      return o;
  return nullptr;
}

void begin_outline_marquee(Point local) {
  marquee_anchor = local;
  marquee_drawn = false;
  outline_marquee_state = 1;
}

// Prepares the drag without drawing any feedback yet, so a click that never moves shows no region.
// The handles are hidden here and come back through finish_change.
void begin_outline_move(PictureRecord* pic, Point local) {
  move_window = local;
  move_picture = window_to_image_fixed(pic, local);
  toggle_outline_handles(pic);
  if (!move_region) move_region = NewRgn();
  // The region may be left over from an earlier move, so it is emptied before the areas are joined
  // into it.
  SetEmptyRgn(move_region);
  RgnHandle one = NewRgn();
  bool first = true;
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    const Rect a = outline_window_area(pic, o);
    RectRgn(one, &a);
    UnionRgn(move_region, one, move_region);
    if (first)
      move_rect = a;
    else
      UnionRect(&move_rect, &a, &move_rect);
    first = false;
  }
  DisposeRgn(one);
  move_drawn = moved = false;
  outline_move_active = true;
  set_document_cursor(211);
}

void xor_region() {
  PenPat(&qd.gray);
  PenMode(patXor);
  FrameRgn(move_region);
  PenMode(patCopy);
  PenPat(&qd.black);
}

// Ends a move or transform. The old area is invalidated by rectangle and the new one through the
// outlines, which already hold their new places. If nothing changed, the hidden handles are simply
// toggled back. InvalRect works on the current port, so the caller must have set the picture's
// window.
void finish_change(PictureRecord* pic, bool changed, const Rect& old_area) {
  if (changed) {
    Rect r = old_area;
    const Rect content = picture_content_rect(pic->window);
    SectRect(&r, &content, &r);
    if (!EmptyRect(&r)) InvalRect(&r);
    invalidate_selected_outlines();
  } else {
    toggle_outline_handles(pic);
  }
  rebuild_mask_from_outlines();
  menus_changed();
}

}  // namespace

// Without extend_selection this only ever selects; with it, a selected outline is deselected.
// Handles are not redrawn here, so callers toggle them before and after.
void toggle_outline_selection(OutlineRecord* o) {
  if (extend_selection && (o->flags & kOutlineSelected))
    o->flags = UInt16(o->flags & ~kOutlineSelected);
  else
    o->flags |= kOutlineSelected;
}

// Inverts the handle squares, so a second call with the same selection and bounds removes them.
// Anything that alters either must therefore call this once before the change and once after, or
// stray squares stay on screen.
void toggle_outline_handles(PictureRecord* pic) {
  if (!pic || !pic->window) return;
  PortOfPicture port(pic->window);
  clip_to_picture_content(pic->window);
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    if (!(o->flags & kOutlineSelected)) continue;
    FixedPoint h[8];
    handle_points(o, h);
    for (const FixedPoint& p : h) {
      const Point w = image_fixed_to_window_point(pic, p);
      // QuickDraw leaves out the right and bottom edges, so this is a 5 by 5 square centred on the
      // point: 98 to 102 for a point at 100.
      const Rect r = {SInt16(w.v - 2), SInt16(w.h - 2), SInt16(w.v + 3), SInt16(w.h + 3)};
      InvertRect(&r);
    }
  }
  clip_to_everything();
}

// Walks the list from its tail, so where handles overlap the later outline wins. The handle number
// is written only on a hit.
Boolean hit_test_outline_handles(Point point, SInt16* handle) {
  PictureRecord* pic = current_picture;
  if (!pic) return false;
  const Fixed z = zoom_factor_fixed(pic);
  const FixedPoint pt = window_to_image_fixed(pic, point);
  for (ListHead* n = pic->outlines.prev; n != &pic->outlines; n = n->prev) {
    OutlineRecord* o = outline_of(n);
    if (!(o->flags & kOutlineSelected)) continue;
    FixedPoint h[8];
    handle_points(o, h);
    for (SInt16 i = 0; i < 8; ++i) {
      const SInt64 dx = SInt64(pt.x) - h[i].x, dy = SInt64(pt.y) - h[i].y;
      // The same reach as the drawn square, from 2 pixels before the handle to 3 after it, both
      // ends excluded, scaled to picture units.
      if (dx > -2 * SInt64(z) && dx < 3 * SInt64(z) && dy > -2 * SInt64(z) && dy < 3 * SInt64(z)) {
        *handle = i;
        return true;
      }
    }
  }
  return false;
}

void click_outline_tool(const EventRecord* event) {
  PictureRecord* pic = current_picture;
  if (!pic || !pic->window || list_is_empty(&pic->outlines)) return;
  SetPort(pic->window);
  const Point local = event->where;
  const bool shift = (event->modifiers & shiftKey) != 0;
  SInt16 handle = -1;
  // Handles are tested before outlines, since they lie on the bounds and would otherwise lose to
  // an edge beneath them. A plain press scales; with Command, side handles skew and corners
  // rotate.
  if (hit_test_outline_handles(local, &handle)) {
    if (!(event->modifiers & cmdKey))
      begin_outline_scale(handle, local);
    else if (handle & 1)
      begin_outline_skew(handle, local);
    else
      begin_outline_rotation(local);
    return;
  }
  const FixedPoint pt = window_to_image_fixed(pic, local);
  OutlineRecord* hit = outline_under(pic, pt);
  // A plain press on an outline that is already selected keeps the whole selection, so that
  // several outlines can be dragged together.
  const bool keep = hit && (hit->flags & kOutlineSelected) && !shift;
  if (!keep) {
    extend_selection = shift;
    if (!shift) {
      // The handles must go before the deselection, because only those of selected outlines are
      // toggled.
      toggle_outline_handles(pic);
      deselect_outlines(pic);
    }
  }
  if (!hit) {
    begin_outline_marquee(local);
    return;
  }
  if (!keep) {
    toggle_outline_handles(pic);
    toggle_outline_selection(hit);
    toggle_outline_handles(pic);
    menus_changed();
  }
  // A Shift click changes the selection and starts no move, so the mask is rebuilt here. Otherwise
  // the end of the move does it.
  if (shift) {
    rebuild_mask_from_outlines();
    menus_changed();
    return;
  }
  if (event->modifiers & optionKey) {
    // The copy goes right after its outline and takes over its selection.
    for (ListHead* n = pic->outlines.next; n != &pic->outlines;) {
      OutlineRecord* o = outline_of(n);
      // Read before the copy is inserted after this node. Following the link afterwards would
      // reach the selected copy and duplicate it without end.
      ListHead* next = n->next;
      if (o->flags & kOutlineSelected) {
        // If no copy could be made, the original stays selected and is moved itself.
        if (OutlineRecord* copy = copy_outline_tree(o)) {
          list_insert_after(n, &copy->links);
          o->flags = UInt16(o->flags & ~kOutlineSelected);
        }
      }
      n = next;
    }
  }
  begin_outline_move(pic, local);
}

void track_outline_marquee(const EventRecord*) {
  if (!outline_marquee_state || !window()) return;
  PortOfPicture port(window());
  Point m;
  GetMouse(&m);
  // The mouse may be on any side of the anchor, so the edges are sorted; a Rect lists top, left,
  // bottom, right.
  Rect r = {std::min(marquee_anchor.v, m.v), std::min(marquee_anchor.h, m.h), std::max(marquee_anchor.v, m.v),
            std::max(marquee_anchor.h, m.h)};
  if (marquee_drawn && EqualRect(&r, &marquee_frame)) return;
  clip_to_picture_content(window());
  if (marquee_drawn) xor_frame(marquee_frame);
  marquee_drawn = false;
  marquee_frame = r;
  // A drag that is perfectly flat or upright has an empty frame. Nothing is drawn then, and ending
  // there selects nothing.
  if (!EmptyRect(&r)) {
    xor_frame(r);
    marquee_drawn = true;
  }
  clip_to_everything();
}

void finish_outline_marquee() {
  PictureRecord* pic = current_picture;
  if (pic && pic->window && marquee_drawn) {
    PortOfPicture port(pic->window);
    clip_to_picture_content(pic->window);
    xor_frame(marquee_frame);
    clip_to_everything();
    marquee_drawn = false;
    // A Point holds the vertical coordinate first, hence top before left.
    FixedPoint a = window_to_image_fixed(pic, Point{marquee_frame.top, marquee_frame.left});
    FixedPoint b = window_to_image_fixed(pic, Point{marquee_frame.bottom, marquee_frame.right});
    const Fixed l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), bo = std::max(a.y, b.y);
    toggle_outline_handles(pic);
    // Bounds that merely touch the marquee are enough; they need not lie inside it. With Shift,
    // outlines that were already selected are switched off.
    for (OutlineRecord* o : OutlineRange{&pic->outlines})
      if (o->left <= r && o->right >= l && o->top <= bo && o->bottom >= t) toggle_outline_selection(o);
    toggle_outline_handles(pic);
  }
  marquee_drawn = false;
  // Done even without a frame, because the click that began the marquee may have deselected
  // outlines.
  if (pic) rebuild_mask_from_outlines();
  outline_marquee_state = 0;
  menus_changed();
}

void track_outline_move(const EventRecord*) {
  PictureRecord* pic = current_picture;
  if (!outline_move_active || !pic || !pic->window) return;
  PortOfPicture port(pic->window);
  Point w;
  GetMouse(&w);
  const FixedPoint p = window_to_image_fixed(pic, w);
  // Both points must have changed. If the step is skipped, neither stored point advances, so the
  // small motion is carried into the next step and not lost.
  if (w == move_window || (p.x == move_picture.x && p.y == move_picture.y)) return;
  // The outlines themselves move during the drag, by the difference since the last step; the
  // region on screen follows in window pixels.
  move_selected_outlines(&pic->outlines, p.x - move_picture.x, p.y - move_picture.y);
  clip_to_picture_content(pic->window);
  if (move_drawn) xor_region();
  OffsetRgn(move_region, SInt16(w.h - move_window.h), SInt16(w.v - move_window.v));
  xor_region();
  clip_to_everything();
  move_drawn = moved = true;
  move_window = w;
  move_picture = p;
}

void end_outline_move() {
  PictureRecord* pic = current_picture;
  outline_move_active = false;
  if (!pic || !pic->window) return;
  PortOfPicture port(pic->window);
  if (move_drawn) {
    clip_to_picture_content(pic->window);
    xor_region();
    clip_to_everything();
  }
  move_drawn = false;
  if (move_region) {
    DisposeRgn(move_region);
    move_region = nullptr;
  }
  // The outlines are already in place, so this only repaints, or brings the handles back if the
  // mouse never moved them.
  finish_change(pic, moved, move_rect);
}

// Turns the selection about the middle of its joint bounds, not about each outline's own middle.
void begin_outline_rotation(Point local) {
  PictureRecord* pic = current_picture;
  if (!begin_transform(Kind::kRotate)) return;
  tf.start = window_to_image_fixed(pic, local);
  tf.centre = {Fixed((SInt64(tf.l) + tf.r) / 2), Fixed((SInt64(tf.t) + tf.b) / 2)};
  set_document_cursor(217);
  outline_rotate_active = true;
}

void begin_outline_scale(SInt16 handle, Point local) {
  PictureRecord* pic = current_picture;
  if (!begin_transform(Kind::kScale)) return;
  tf.start = window_to_image_fixed(pic, local);
  const Fixed mx = Fixed((SInt64(tf.l) + tf.r) / 2), my = Fixed((SInt64(tf.t) + tf.b) / 2);
  // The corner or side across from the handle stays.
  static const struct {
    // Handle 0, the top left, maps to {2, 2}, so the right bottom corner stays. Handle 1, the left
    // middle, maps to {2, 1}: the right side stays.
    int x, y;  // 0 left/top, 1 middle, 2 right/bottom
  } kFixed[8] = {{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}};
  const Fixed xs[3] = {tf.l, mx, tf.r}, ys[3] = {tf.t, my, tf.b};
  tf.fixed = {xs[kFixed[handle].x], ys[kFixed[handle].y]};
  // A middle index means the handle sits halfway along that axis, so the axis is not scaled. Side
  // handles thus stretch one way only.
  tf.scale_x = kFixed[handle].x != 1;
  tf.scale_y = kFixed[handle].y != 1;
  set_document_cursor(adjuster_handle_cursor(handle, false));
  outline_scale_active = true;
}

void begin_outline_skew(SInt16 handle, Point local) {
  PictureRecord* pic = current_picture;
  if (!begin_transform(Kind::kSkew)) return;
  tf.start = window_to_image_fixed(pic, local);
  const Fixed mx = Fixed((SInt64(tf.l) + tf.r) / 2), my = Fixed((SInt64(tf.t) + tf.b) / 2);
  // The side opposite the handle is held. For the left and right handles the shift grows with x,
  // for the top and bottom ones with y.
  switch (handle) {
    case 1: tf.fixed = {tf.r, my}, tf.horizontal = true; break;
    case 3: tf.fixed = {mx, tf.t}, tf.horizontal = false; break;
    case 5: tf.fixed = {tf.l, my}, tf.horizontal = true; break;
    default: tf.fixed = {mx, tf.b}, tf.horizontal = false; break;
  }
  set_document_cursor(adjuster_handle_cursor(handle, true));
  outline_skew_active = true;
}

namespace {

// The common step of the three trackings: the new parameters from the
// mouse's picture point, then the feedback drawn again.
template <class Update>
void track_transform(FixedPoint reference, Update update) {
  PictureRecord* pic = current_picture;
  if (!pic || !pic->window) return;
  PortOfPicture port(pic->window);
  Point w;
  GetMouse(&w);
  const FixedPoint p = window_to_image_fixed(pic, w);
  // A mouse exactly on the reference point gives nothing usable: at the rotation centre, for
  // instance, it has no direction.
  if (p.x == reference.x && p.y == reference.y) return;
  clip_to_picture_content(pic->window);
  // The update may change the parameters before the erase, since erasing uses the stored corners.
  // When it answers false, the old quad stays on screen.
  if (update(p)) {
    erase_feedback();
    draw_feedback();
    tf.changed = true;
  }
  clip_to_everything();
}

}  // namespace

void track_outline_rotation(const EventRecord*) {
  if (!outline_rotate_active) return;
  track_transform(tf.centre, [](FixedPoint p) {
    const Fixed sx = tf.start.x - tf.centre.x, sy = tf.start.y - tf.centre.y;
    const Fixed cx = p.x - tf.centre.x, cy = p.y - tf.centre.y;
    // FixATan2 takes the vertical component first here.
    const Fixed theta = FixATan2(cy, cx) - FixATan2(sy, sx);
    // FracCos and FracSin answer with 30 fraction bits. Shifting by 14 leaves the 16 of a Fixed,
    // so a cosine of 1 becomes FIXED_ONE.
    tf.m[0] = tf.m[3] = FracCos(theta) >> 14;
    tf.m[1] = FracSin(theta) >> 14;
    tf.m[2] = -tf.m[1];
    return true;
  });
}

void track_outline_scale(const EventRecord* event) {
  if (!outline_scale_active) return;
  const bool shift = event && (event->modifiers & shiftKey);
  track_transform(tf.fixed, [shift](FixedPoint p) {
    const Fixed a = tf.start.x - tf.fixed.x, b = tf.start.y - tf.fixed.y;
    if (a == 0 && b == 0) return false;
    // An axis with no extent to divide by keeps its factor.
    if (tf.scale_x && a != 0) tf.sx = FixDiv(p.x - tf.fixed.x, a);
    // Distance now over distance at the press: fixed at 10, pressed at 30 and now at 50 gives 40 /
    // 20 = 2. Crossing the fixed point makes the factor negative and mirrors the outlines.
    if (tf.scale_y && b != 0) tf.sy = FixDiv(p.y - tf.fixed.y, b);
    // Shift keeps proportions at corner handles. The axis along the longer side of the bounds sets
    // the size, and the other takes it with its own sign: sx -2 and sy 0.5 give sy 2.
    if (tf.scale_x && tf.scale_y && shift) {
      if (tf.r - tf.l > tf.b - tf.t)
        tf.sy = tf.sy < 0 ? -std::abs(tf.sx) : std::abs(tf.sx);
      else
        tf.sx = tf.sx < 0 ? -std::abs(tf.sy) : std::abs(tf.sy);
    }
    return true;
  });
}

void track_outline_skew(const EventRecord*) {
  if (!outline_skew_active) return;
  track_transform(tf.start, [](FixedPoint p) {
    const Fixed a = tf.horizontal ? tf.start.x - tf.fixed.x : tf.start.y - tf.fixed.y;
    // Dragging level with the fixed side would flatten the selection onto it, so such a point is
    // passed over.
    if (a == 0 || (tf.horizontal ? p.x == tf.fixed.x : p.y == tf.fixed.y)) return false;
    // Chosen so that the grabbed point follows the mouse. With the fixed side at x 100, a press at
    // x 0 and a drag 25 down, a is -100 and ky -0.25; points at x 0 then move down by 25.
    tf.kx = FixDiv(p.x - tf.start.x, a);
    tf.ky = FixDiv(p.y - tf.start.y, a);
    return true;
  });
}

// Until now only the quad has moved. The selected outlines are transformed here, once, with the
// last parameters.
void end_outline_transform() {
  PictureRecord* pic = current_picture;
  if (!pic || !pic->window) return;
  PortOfPicture port(pic->window);
  clip_to_picture_content(pic->window);
  erase_feedback();
  clip_to_everything();
  if (tf.changed) {
    for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
      if (!(o->flags & kOutlineSelected)) continue;
      transform_tree(o);
      if (tf.kind == Kind::kSkew) orient_outline_tree(o, 0);
    }
  }
  finish_change(pic, tf.changed, tf.area);
  // Cleared so that a second call cannot apply the same transform again.
  tf.changed = false;
}
