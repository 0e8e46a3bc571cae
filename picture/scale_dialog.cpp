/*
 * Runs the scale dialog, where typed percentages and dragged handles both reshape an outline of
 * the selection. The edges in scale_preview and the percentages shown_x and shown_y describe the
 * same state and must change together, because typing scales the outline relative to the
 * percentages before it. The outline is toggled, so it has to be erased with its old edges before
 * they change. OK stores the percentages and both check boxes and scales the selection; Cancel
 * stores nothing.
 */
#include <algorithm>
#include <cmath>

#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/transform_commands.h"
#include "picture/transform_dialog_loop.h"
#include "picture/transform_dialogs.h"
#include "picture/scale_preview.h"
#include "picture/transform_preview.h"
#include "platform/controls/controls.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"

namespace {

enum : SInt16 { kXItem = 3, kYItem = 4, kProportionalItem = 5, kCentreItem = 6 };
// Limits in percent, shared by the typed fields and the dragged handles.
constexpr double kLeast = 0.1, kMost = 1000.0;

ScalePreview scale_preview;
DialogPtr scale_dialog = nullptr;
// Width over height of the selection when the dialog opened, handed to the drag for proportional
// scaling.
double scale_ratio = 1.0;
double shown_x = 100.0, shown_y = 100.0;  // the percentages the preview shows

void draw_scale_outline() {
  PicturePoint c[4], m[4];
  scale_preview.corners(c);
  scale_preview.middles(m);
  draw_quad_preview(current_picture, c, m, 4);
}

void toggle_scale_outline() {
  draw_scale_outline();
  scale_preview.shown = !scale_preview.shown;
}

void erase_scale_outline() {
  if (scale_preview.shown) toggle_scale_outline();
}

// An update has painted over the outline, so it is drawn once more and shown stays true.
void redraw_scale_outline(EventRecord*) {
  if (scale_preview.shown) draw_scale_outline();
}

bool checked(SInt16 item) {
  return GetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(scale_dialog, item))) != 0;
}

void set_checked(SInt16 item, bool on) {
  SetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(scale_dialog, item)), on ? 1 : 0);
}

// Scales the preview about its present centre from the old percentages to the new.
void rescale_preview(double new_x, double new_y) {
  ScalePreview& q = scale_preview;
  erase_scale_outline();
  const double cx = (q.left + q.right) / 2, cy = (q.top + q.bottom) / 2;
  // Factors are relative: going from 100 to 150 percent gives 1.5, so edges at 10 and 30 move to 5
  // and 35 about the centre 20. The guard avoids dividing by zero.
  const double fx = shown_x > 0 ? new_x / shown_x : 1.0, fy = shown_y > 0 ? new_y / shown_y : 1.0;
  q.left = cx + (q.left - cx) * fx;
  q.right = cx + (q.right - cx) * fx;
  q.top = cy + (q.top - cy) * fy;
  q.bottom = cy + (q.bottom - cy) * fy;
  shown_x = new_x;
  shown_y = new_y;
  toggle_scale_outline();
}

void field_changed(SInt16 item) {
  double v = 0;
  // Values outside the limits leave the preview as it was. Typing 150 passes through 1 and 15, and
  // each step rescales from the one before.
  if (!get_real_field(dialog_item_handle(scale_dialog, item), &v, 1.0, 0.0) || !(v >= kLeast && v <= kMost)) return;
  double x = shown_x, y = shown_y;
  (item == kXItem ? x : y) = v;
  // In proportional mode the typed value rules both directions and is copied into the other field.
  if (checked(kProportionalItem)) {
    x = y = v;
    set_real_field(dialog_item_handle(scale_dialog, item == kXItem ? kYItem : kXItem), v);
  }
  rescale_preview(x, y);
}

void scale_picture_click(const EventRecord* e) {
  PictureRecord* p = current_picture;
  const Point wp = window_point_of(p, e->where);
  PicturePoint c[4], m[4];
  scale_preview.corners(c);
  scale_preview.middles(m);
  // Corners first, then the middles of the top, bottom, right and left edges.
  const PicturePoint handles[8] = {c[0], c[1], c[2], c[3], m[0], m[2], m[1], m[3]};
  // Where handles overlap the lower index wins, so corners go before middles. The index also tells
  // scale_preview_dragged which handle moves, so the order of the array matters.
  int hit = -1;
  for (int i = 0; i < 8 && hit < 0; ++i)
    if (handle_hit(p, handles[i], wp)) hit = i;
  if (hit < 0) return;
  // Each step is worked out from this copy and the total mouse movement, so rounding does not add
  // up during the drag.
  const ScalePreview start = scale_preview;
  const double start_x = shown_x, start_y = shown_y;
  const bool proportional = checked(kProportionalItem), centre = checked(kCentreItem);
  const PicturePoint m0 = mouse_in_picture(p);
  PicturePoint last = m0;
  while (StillDown()) {
    const PicturePoint now = mouse_in_picture(p);
    if (now.x == last.x && now.y == last.y) continue;
    last = now;
    erase_scale_outline();
    scale_preview = scale_preview_dragged(start, hit, now.x - m0.x, now.y - m0.y, proportional, centre, scale_ratio);
    // The assignment replaced the flag as well. The outline is off the screen at this point, and
    // toggling must find false to end with true.
    scale_preview.shown = false;
    toggle_scale_outline();
  }
  // A preview without width or height (a one-pixel floater) keeps its percentage.
  auto follow = [](double was, double size, double size0) {
    // Starting at 100 percent, a width going from 50 to 75 gives 150. The absolute value covers an
    // outline dragged through its opposite edge.
    const double v = size0 > 0 ? was * std::fabs(size) / size0 : was;
    return std::clamp(v, kLeast, kMost);
  };
  shown_x = follow(start_x, scale_preview.width(), start.width());
  shown_y = follow(start_y, scale_preview.height(), start.height());
  set_real_field(dialog_item_handle(scale_dialog, kXItem), shown_x);
  set_real_field(dialog_item_handle(scale_dialog, kYItem), shown_y);
  SelIText(scale_dialog, kXItem, 0, 255);
}

}  // namespace

void run_scale_dialog() {
  DialogPtr d = new_dialog_centred(res::dialog::scale, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return;
  }
  // The check box helpers and hooks find the dialog through this pointer, so it is set before
  // their first use.
  scale_dialog = d;
  shown_x = shown_y = 100.0;
  set_real_field(dialog_item_handle(d, kXItem), 100.0);
  set_real_field(dialog_item_handle(d, kYItem), 100.0);
  set_checked(kProportionalItem, scale_proportional);
  set_checked(kCentreItem, scale_about_centre);
  SelIText(d, kXItem, 0, 255);
  show_transform_dialog(d);
  // The - 1 puts the outline on the last pixels inside: left 10 and right 20 give a width of 9,
  // and one pixel gives 0.
  const Rect& r = current_picture->selection_rect;
  scale_preview = ScalePreview{double(r.left), double(r.top), double(r.right - 1), double(r.bottom - 1), false};
  // A one-pixel preview has no extent: its ratio counts as square.
  scale_ratio = scale_preview.width() > 0 && scale_preview.height() > 0
                    ? scale_preview.width() / scale_preview.height()
                    : 1.0;
  toggle_scale_outline();
  const TransformDialogHooks hooks{redraw_scale_outline, scale_picture_click};
  for (;;) {
    const SInt16 item = next_transform_dialog_item(d, hooks);
    if (item == kTransformOK) {
      double x = 0, y = 0;
      // Both fields must pass before either percentage is stored; otherwise the dialog stays open.
      if (!get_real_field(dialog_item_handle(d, kXItem), &x, kLeast, kMost)) continue;
      if (!get_real_field(dialog_item_handle(d, kYItem), &y, kLeast, kMost)) continue;
      scale_x_percent = float(x);
      scale_y_percent = float(y);
      // The check boxes are read while the dialog still exists, so this comes before closing it.
      scale_proportional = checked(kProportionalItem);
      scale_about_centre = checked(kCentreItem);
      close_transform_dialog(d);
      // Erased before scale_selection alters the picture and selection under the outline.
      erase_scale_outline();
      scale_dialog = nullptr;
      scale_selection();
      refresh_floater_palette(false);
      if (session_recording) record_scale_selection(scale_x_percent, scale_y_percent);
      return;
    }
    if (item == kTransformCancel) {
      erase_scale_outline();
      close_transform_dialog(d);
      scale_dialog = nullptr;
      return;
    }
    // A changed field reshapes the outline at once, without waiting for OK.
    if (item == kXItem || item == kYItem) field_changed(item);
    // The Dialog Manager reports a click on a check box but does not flip it. The outline and
    // fields stay as they are until the next typed value or drag.
    if (item == kProportionalItem || item == kCentreItem) set_checked(item, !checked(item));
  }
}
