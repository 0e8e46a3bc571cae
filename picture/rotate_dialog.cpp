/*
 * Runs the rotate dialog, in which a typed angle and a dragged corner handle both turn an outline
 * of the selection drawn over the picture. The outline is drawn by toggling: drawing the same
 * corners a second time removes it, so rotate_preview must keep the drawn corners until they are
 * erased. Degrees live in rotate_angle, radians are used for the outline. OK reads the field again
 * and turns the selection itself; Cancel just takes the outline away.
 */
#include <cmath>
#include <numbers>

#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/transform_commands.h"
#include "picture/transform_dialog_loop.h"
#include "picture/transform_dialogs.h"
#include "picture/transform_preview.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"

namespace {

enum : SInt16 { kAngleItem = 3 };

struct RotatePreview {
  PicturePoint corners[4];
  PicturePoint centre;
  bool shown = false;
};
RotatePreview rotate_preview;
DialogPtr rotate_dialog = nullptr;

// The rectangle's right and bottom lie one past the last pixel, hence the - 1: left 10 and right
// 20 give corners at 10 and 19.
void corners_from_selection(PicturePoint c[4]) {
  const Rect& r = current_picture->selection_rect;
  c[0] = {double(r.left), double(r.top)};
  c[1] = {double(r.right - 1), double(r.top)};
  c[2] = {double(r.right - 1), double(r.bottom - 1)};
  c[3] = {double(r.left), double(r.bottom - 1)};
}

// Turns the selection's corners about their centre by the angle (radians).
void rotate_corner_points(double radians) {
  RotatePreview& q = rotate_preview;
  // Each turn starts again from the selection, so angles are absolute and rounding does not build
  // up over a drag.
  corners_from_selection(q.corners);
  q.centre = {};
  for (auto& c : q.corners) {
    q.centre.x += c.x / 4;
    q.centre.y += c.y / 4;
  }
  // The angle is negated because y grows downward. At 90 degrees cs is 0 and sn is -1, so a point
  // 1 to the right of the centre moves to 1 above it: counter-clockwise on the screen.
  const double cs = fixed_cos(-radians), sn = fixed_sin(-radians);
  for (auto& c : q.corners) {
    const double dx = c.x - q.centre.x, dy = c.y - q.centre.y;
    c = {q.centre.x + cs * dx - sn * dy, q.centre.y + sn * dx + cs * dy};
  }
}

void draw_rotate_outline() {
  draw_quad_preview(current_picture, rotate_preview.corners, nullptr, 0);
  rotate_preview.shown = !rotate_preview.shown;
}

void erase_rotate_outline() {
  if (rotate_preview.shown) draw_rotate_outline();
}

void redraw_rotate_outline(EventRecord*) {
  // The update drew the picture afresh under the outline: draw it once more.
  if (rotate_preview.shown) draw_quad_preview(current_picture, rotate_preview.corners, nullptr, 0);
}

void show_turned(double radians) {
  // Erasing must come before the corners change, since it redraws the old ones.
  erase_rotate_outline();
  rotate_corner_points(radians);
  draw_rotate_outline();
}

void rotate_picture_click(const EventRecord* e) {
  PictureRecord* p = current_picture;
  const Point wp = window_point_of(p, e->where);
  int hit = -1;
  for (int i = 0; i < 4 && hit < 0; ++i)
    if (handle_hit(p, rotate_preview.corners[i], wp)) hit = i;
  if (hit < 0) return;
  const PicturePoint c = rotate_preview.centre;
  PicturePoint m = mouse_in_picture(p);
  // The drag is measured from the mouse's bearing at the press, so the outline does not jump when
  // the handle is gripped off its exact point.
  const double a0 = fixed_atan2(m.y - c.y, m.x - c.x);
  const double start = double(rotate_angle) * std::numbers::pi / 180.0;
  double angle = start;
  PicturePoint last = m;
  while (StillDown()) {
    m = mouse_in_picture(p);
    if (m.x == last.x && m.y == last.y) continue;
    last = m;
    // Bearings grow clockwise with y downward, hence the subtraction: from right of the centre (0)
    // to straight above it (-90 degrees) adds 90 to the start angle.
    angle = start - (fixed_atan2(m.y - c.y, m.x - c.x) - a0);
    show_turned(angle);
  }
  rotate_angle = float(angle * 180.0 / std::numbers::pi);
  set_real_field(dialog_item_handle(rotate_dialog, kAngleItem), rotate_angle);
  SelIText(rotate_dialog, kAngleItem, 0, 255);
}

}  // namespace

void run_rotate_dialog() {
  rotate_angle = 0.0f;
  DialogPtr d = new_dialog_centred(res::dialog::rotate, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return;
  }
  // The click hook writes the field through this pointer, so it is set before the event loop and
  // cleared on both ways out.
  rotate_dialog = d;
  Handle field = dialog_item_handle(d, kAngleItem);
  set_real_field(field, 0.0);
  SelIText(d, kAngleItem, 0, 255);
  show_transform_dialog(d);
  // A leftover true would make show_turned draw stale corners to erase them.
  rotate_preview.shown = false;
  show_turned(0.0);
  const TransformDialogHooks hooks{redraw_rotate_outline, rotate_picture_click};
  for (;;) {
    const SInt16 item = next_transform_dialog_item(d, hooks);
    if (item == kTransformOK) {
      double v = 0;
      // An angle that is not accepted keeps the dialog open.
      if (!get_real_field(field, &v, -360.0, 360.0)) continue;
      rotate_angle = float(normalised_angle(v));
      close_transform_dialog(d);
      // The outline has to go before rotate_selection changes the picture and selection beneath
      // it.
      erase_rotate_outline();
      rotate_dialog = nullptr;
      rotate_selection();
      refresh_floater_palette(false);
      if (session_recording) record_rotate(rotate_angle);
      return;
    }
    if (item == kTransformCancel) {
      erase_rotate_outline();
      close_transform_dialog(d);
      rotate_dialog = nullptr;
      return;
    }
    if (item == kAngleItem) {
      double v = 0;
      // While typing, the range is tested here and an unfinished or outlying value leaves the last
      // outline standing. The negated test also turns away NaN.
      if (!get_real_field(field, &v, 1.0, 0.0) || !(v >= -360.0 && v <= 360.0)) continue;
      rotate_angle = float(normalised_angle(v));
      show_turned(double(rotate_angle) * std::numbers::pi / 180.0);
    }
  }
}
