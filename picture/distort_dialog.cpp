#include <cmath>

#include "picture/distort.h"
#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/transform_commands.h"
#include "picture/transform_dialog_loop.h"
#include "picture/transform_dialogs.h"
#include "picture/transform_preview.h"
#include "platform/controls/controls.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"

namespace {

enum : SInt16 { kOversampledItem = 3 };
constexpr UInt16 kCommandKey = 0x0100;

bool distort_outline_shown = false;

PicturePoint corner(int i) {
  return {projective_mapping.corners[2 * (i & 3)], projective_mapping.corners[2 * (i & 3) + 1]};
}

void draw_distort_outline_once() {
  compute_projective_mapping(&projective_mapping);
  map_reference_points(&projective_mapping);
  PicturePoint c[4], r[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = corner(i);
    r[i] = {projective_mapping.references[2 * i], projective_mapping.references[2 * i + 1]};
  }
  draw_quad_preview(current_picture, c, r, 4);
}

void draw_distort_outline() {
  draw_distort_outline_once();
  distort_outline_shown = !distort_outline_shown;
}

void erase_distort_outline() {
  if (distort_outline_shown) draw_distort_outline();
}

void redraw_distort_outline(EventRecord*) {
  if (distort_outline_shown) draw_distort_outline_once();
}

// Moves the corners when the quadrilateral stays convex; false when refused.
bool try_corners(const double next[8]) {
  if (!mapping_is_convex(next)) return false;
  erase_distort_outline();
  std::copy(next, next + 8, projective_mapping.corners);
  draw_distort_outline();
  return true;
}

void distort_picture_click(const EventRecord* e) {
  PictureRecord* p = current_picture;
  const Point wp = window_point_of(p, e->where);
  int hit = -1;
  for (int i = 0; i < 4 && hit < 0; ++i)
    if (handle_hit(p, corner(i), wp)) hit = i;
  for (int i = 0; i < 4 && hit < 0; ++i)
    if (handle_hit(p, {projective_mapping.references[2 * i], projective_mapping.references[2 * i + 1]}, wp))
      hit = 4 + i;
  if (hit < 0) return;
  PicturePoint last = mouse_in_picture(p);
  const bool rotating = hit < 4 && (e->modifiers & kCommandKey);
  PicturePoint centre{};
  for (int i = 0; i < 4; ++i) {
    centre.x += corner(i).x / 4;
    centre.y += corner(i).y / 4;
  }
  double angle = fixed_atan2(last.y - centre.y, last.x - centre.x);
  while (StillDown()) {
    PicturePoint m = mouse_in_picture(p);
    if (hit < 4 && !rotating) m = {std::floor(m.x), std::floor(m.y)};  // whole picture pixels
    if (m.x == last.x && m.y == last.y) continue;
    double next[8];
    std::copy(projective_mapping.corners, projective_mapping.corners + 8, next);
    if (hit >= 4) {
      // An edge: both its corners move with the mouse.
      const int a = hit - 4, b = (hit - 3) & 3;
      for (int k : {a, b}) {
        next[2 * k] += m.x - last.x;
        next[2 * k + 1] += m.y - last.y;
      }
    } else if (rotating) {
      const double now = fixed_atan2(m.y - centre.y, m.x - centre.x);
      const double cs = fixed_cos(now - angle), sn = fixed_sin(now - angle);
      for (int k = 0; k < 4; ++k) {
        const double dx = next[2 * k] - centre.x, dy = next[2 * k + 1] - centre.y;
        next[2 * k] = centre.x + dx * cs - dy * sn;
        next[2 * k + 1] = centre.y + dx * sn + dy * cs;
      }
      angle = now;
    } else {
      next[2 * hit] = m.x;
      next[2 * hit + 1] = m.y;
    }
    // A move that would fold the outline over stops it where it is.
    if (try_corners(next) || rotating) last = m;
  }
}

}  // namespace

void run_distort_dialog() {
  DialogPtr d = new_dialog_centred(res::dialog::distort, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return;
  }
  auto box = reinterpret_cast<ControlHandle>(dialog_item_handle(d, kOversampledItem));
  SetCtlValue(box, 0);
  show_transform_dialog(d);
  PictureRecord* p = current_picture;
  projective_mapping.source = p->current_floater;
  const Rect& r = p->selection_rect;
  const double c[8] = {double(r.left),      double(r.top),        double(r.right - 1), double(r.top),
                       double(r.right - 1), double(r.bottom - 1), double(r.left),      double(r.bottom - 1)};
  std::copy(c, c + 8, projective_mapping.corners);
  distort_outline_shown = false;
  draw_distort_outline();
  const TransformDialogHooks hooks{redraw_distort_outline, distort_picture_click};
  for (;;) {
    const SInt16 item = next_transform_dialog_item(d, hooks);
    if (item == kTransformOK) {
      const Boolean oversampled = GetCtlValue(box) != 0;
      close_transform_dialog(d);
      erase_distort_outline();
      projective_mapping.oversampled = oversampled;
      if (session_recording) {
        compute_projective_mapping(&projective_mapping);
        map_reference_points(&projective_mapping);
        double values[33];
        mapping_values(projective_mapping, values);
        record_distort(values, oversampled);
      }
      replay_distort(&projective_mapping, oversampled);
      refresh_floater_palette(false);
      return;
    }
    if (item == kTransformCancel) {
      erase_distort_outline();
      close_transform_dialog(d);
      return;
    }
    if (item == kOversampledItem) SetCtlValue(box, GetCtlValue(box) ? 0 : 1);
  }
}

void begin_distort(SInt16 replay) {
  if (replay) {
    // Recorded corners pass the same checks as dragged ones.
    if (!prepare_transform(true)) return;
    projective_mapping.source = current_picture->current_floater;  // the mapping scales by its size
    compute_projective_mapping(&projective_mapping);
    map_reference_points(&projective_mapping);
    replay_distort(&projective_mapping, projective_mapping.oversampled);
    refresh_floater_palette(false);
    return;
  }
  if (!prepare_transform(true)) return;
  run_distort_dialog();
}
