/*
 * Rotates or scales the current floater, through a dialog or directly from preset values during
 * playback. begin_rotate and begin_scale call prepare_transform, which floats a plain selection,
 * then run the dialog or apply the shared angle or percentages. Both operations end in
 * apply_transform, which has a new floater record made, centres it on the old bounds and puts it
 * in the old one's place.
 */
#include "picture/transform_commands.h"

#include <cmath>
#include <numbers>

#include "picture/canvas_scroll.h"
#include "picture/floater_attributes.h"
#include "picture/floater_name_dialog.h"
#include "picture/floater_palette.h"
#include "picture/floater_replace.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/rotate_pixels.h"
#include "picture/scale_pixels.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/transform_dialogs.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"

float rotate_angle = 0.0f;
float scale_x_percent = 100.0f;
float scale_y_percent = 100.0f;
Boolean scale_proportional = true;
Boolean scale_about_centre = true;

namespace {

using Transform = PictureRecord* (*)(PictureRecord* floater, Boolean keep_mask);

// make returns a new record or null; on null the old floater stays current and only the menus are
// refreshed.
void apply_transform(Transform make) {
  PictureRecord* p = current_picture;
  if (!p || !p->current_floater || p->current_floater->is_group) return;
  PictureRecord* f = p->current_floater;
  const Boolean keep = floater_keeps_pixel_mask(f);
  item_rect_outline_needed(p);
  save_floater_for_transform(p);
  PictureRecord* r = make(f, keep);
  if (!r) {
    menus_changed();
    return;
  }
  // Centred on the old bounds; halves truncated toward zero.
  const Rect& old = p->selection_rect;
  // Growing from 100 to 141 rows moves the top up by 41 / 2 = 20; shrinking to 61 moves it down by
  // 19.
  const SInt32 top = old.top - (r->height - f->height) / 2, left = old.left - (r->width - f->width) / 2;
  // Tested on the 32-bit values, before the casts to SInt16 below could wrap them. A refused
  // record has not been handed on, so it is disposed of here.
  if (!floater_position_fits(top, left, r->height, r->width)) {
    dispose_floater_record(r);
    show_message(res::message::no_memory_for_floater);
    menus_changed();
    return;
  }
  const Rect bounds{SInt16(top), SInt16(left), SInt16(top + r->height), SInt16(left + r->width)};
  replace_transformed_floater(p, f, r, bounds, keep);
}

// A float 0.1 widens to about 0.1000000015, so the lower limit itself passes.
bool finite_in(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

double normalised_angle(double a) {
  if (!std::isfinite(a)) return 0.0;
  // fmod keeps the sign and leaves less than a full turn: 630 gives 270, then -90. Both 180 and
  // -180 stay as they are.
  a = std::fmod(a, 360.0);
  while (a > 180.0) a -= 360.0;
  while (a < -180.0) a += 360.0;
  return a;
}

Boolean prepare_transform(Boolean whole_picture) {
  PictureRecord* p = current_picture;
  if (!p) return false;
  if (p->current_floater && p->current_floater->is_group) return false;
  Boolean rectangular = false, floater = false;
  const Boolean any = whole_picture ? get_selection_bounds(p, &rectangular, &floater)
                                    : get_selection_kind(p, &rectangular, &floater);
  if (!any) return false;
  if (!floater || !p->current_floater) {
    p->marked = true;
    if (!float_selection(p, rectangular, false)) return false;
    p->floater_selected = true;
    invalidate_window_rect(p, &p->selection_window_rect);
    menus_changed();
  }
  // Looked up again, since floating the selection can change the current floater.
  return p->current_floater && !p->current_floater->is_group;
}

void rotate_selection() {
  // The lambda captures nothing, so it converts to a plain Transform pointer; the angle is read
  // from the global when make runs.
  apply_transform([](PictureRecord* f, Boolean keep) {
    return rotate_floater_pixels(f, double(rotate_angle) * std::numbers::pi / 180.0, keep);
  });
}

void scale_selection() {
  apply_transform([](PictureRecord* f, Boolean keep) {
    return scale_floater_pixels(f, double(scale_x_percent) / 100.0, double(scale_y_percent) / 100.0, keep);
  });
}

void begin_rotate(SInt16 replay) {
  if (replay) {
    // A recorded angle: finite, normalised, then applied as typed.
    if (!std::isfinite(rotate_angle)) return;
    rotate_angle = float(normalised_angle(rotate_angle));
    if (!prepare_transform(false)) return;
    rotate_selection();
    refresh_floater_palette(false);
    return;
  }
  if (!prepare_transform(false)) return;
  run_rotate_dialog();
}

void begin_scale(SInt16 replay) {
  if (replay) {
    // Tested before prepare_transform, so refused percentages do not leave the selection floated.
    if (!finite_in(scale_x_percent, 0.1, 1000.0) || !finite_in(scale_y_percent, 0.1, 1000.0)) return;
    if (!prepare_transform(false)) return;
    scale_selection();
    refresh_floater_palette(false);
    return;
  }
  if (!prepare_transform(false)) return;
  run_scale_dialog();
}
