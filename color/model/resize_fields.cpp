/*
 * Keeps size and resolution fields consistent by converting each edit through pixels and back into
 * the units shown. start_resize_fields must run first, since later edits measure against the
 * current size and resolution it stores. With the pixels kept, a new physical size changes the
 * resolution; otherwise it changes the pixel size that resize_new_width_px and
 * resize_new_height_px work out from the fields.
 */
#include "color/model/resize_fields.h"

#include <cmath>

#include "shell/framework/units.h"

namespace {

constexpr double kCmPerInch = 2.54;

double ppi(double resolution, SInt16 unit) { return unit == resolution_per_cm ? resolution * kCmPerInch : resolution; }
double current_ppi(const ResizeFields& f) { return ppi(f.current_resolution, f.resolution_unit); }

double shown(const ResizeFields& f, double px, SInt16 unit, double reference) {
  return from_pixels(px, unit, resize_resolution_ppi(f), reference);
}

// One side edited: the other follows in proportion; with the box on the
// resolution trades off against the physical size.
void edit_side(ResizeFields* f, double value, bool width) {
  const SInt16 unit = width ? f->width_unit : f->height_unit;
  const SInt16 other_unit = width ? f->height_unit : f->width_unit;
  const double current = width ? f->current_width : f->current_height;
  const double other_current = width ? f->current_height : f->current_width;
  // Zero or negative input falls back to the current size, expressed in the edited field's own
  // unit.
  if (value <= 0) value = from_pixels(current, unit, current_ppi(*f), current);
  // A percentage other than 100 contradicts keeping the pixels, so the box goes off before the
  // steps below test it.
  if (f->keep_pixels && unit == unit_percent && value != 100) f->keep_pixels = false;
  (width ? f->width : f->height) = value;
  const double px = to_pixels(value, unit, resize_resolution_ppi(*f), current);
  // Between physical units the old resolution cancels out here, so it can be updated afterwards. A
  // pixel field stays put while the box is on.
  if (!(other_unit == unit_pixels && f->keep_pixels) && current > 0)
    (width ? f->height : f->width) = shown(*f, other_current * px / current, other_unit, other_current);
  if (f->keep_pixels && unit != unit_pixels) {
    // At 1 pixel per inch a physical length converts to inches: 720 pixels typed as 5 inches gives
    // 144 per inch, stored as about 56.7 when the unit is centimetres.
    const double inches = to_pixels(value, unit, 1.0, current);
    if (inches > 0) {
      const double new_ppi = current / inches;
      f->resolution = f->resolution_unit == resolution_per_cm ? new_ppi / kCmPerInch : new_ppi;
    }
  }
}

}  // namespace

void start_resize_fields(ResizeFields* f, double w, double h, double resolution, SInt16 wu, SInt16 hu, SInt16 ru) {
  *f = ResizeFields{};
  f->current_width = w;
  f->current_height = h;
  f->resolution_unit = ru == resolution_per_cm ? resolution_per_cm : resolution_per_inch;
  f->current_resolution = resolution;
  f->width_unit = wu >= unit_pixels && wu <= unit_percent ? wu : unit_pixels;
  f->height_unit = hu >= unit_pixels && hu <= unit_percent ? hu : unit_pixels;
  // Comes last because it fills the three fields from the current values and units set above.
  set_resize_keep_pixels(f, true);
}

void edit_resize_width(ResizeFields* f, double v) { edit_side(f, v, true); }
void edit_resize_height(ResizeFields* f, double v) { edit_side(f, v, false); }

void edit_resize_resolution(ResizeFields* f, double v) {
  if (v <= 0) v = f->current_resolution;
  f->resolution = v;
  if (!f->keep_pixels) return;
  // The pixels stay: the physical sizes follow the new resolution.
  if (f->width_unit != unit_pixels) f->width = shown(*f, f->current_width, f->width_unit, f->current_width);
  if (f->height_unit != unit_pixels) f->height = shown(*f, f->current_height, f->height_unit, f->current_height);
}

void change_resize_width_unit(ResizeFields* f, SInt16 unit) {
  // The pixel length is taken before the unit changes, because resize_new_width_px reads the old
  // number in its old unit.
  const double px = f->keep_pixels ? f->current_width : resize_new_width_px(*f);
  f->width_unit = unit;
  f->width = shown(*f, px, unit, f->current_width);
}

void change_resize_height_unit(ResizeFields* f, SInt16 unit) {
  const double px = f->keep_pixels ? f->current_height : resize_new_height_px(*f);
  f->height_unit = unit;
  f->height = shown(*f, px, unit, f->current_height);
}

void change_resize_resolution_unit(ResizeFields* f, SInt16 unit) {
  if (unit == f->resolution_unit || (unit != resolution_per_inch && unit != resolution_per_cm)) return;
  // 254 per inch becomes 100 per centimetre. Scaling both resolutions leaves their per-inch values
  // alike, so the sizes need no update.
  const double k = unit == resolution_per_cm ? 1.0 / kCmPerInch : kCmPerInch;
  f->resolution *= k;
  f->current_resolution *= k;
  f->resolution_unit = unit;
}

void set_resize_keep_pixels(ResizeFields* f, Boolean on) {
  f->keep_pixels = on;
  if (!on) return;
  // Switching the box on discards earlier edits; switching it off leaves the fields as they are.
  f->resolution = f->current_resolution;
  f->width = from_pixels(f->current_width, f->width_unit, current_ppi(*f), f->current_width);
  f->height = from_pixels(f->current_height, f->height_unit, current_ppi(*f), f->current_height);
}

double resize_resolution_ppi(const ResizeFields& f) { return ppi(f.resolution, f.resolution_unit); }

double resize_new_width_px(const ResizeFields& f) {
  return to_pixels(f.width, f.width_unit, resize_resolution_ppi(f), f.current_width);
}

double resize_new_height_px(const ResizeFields& f) {
  return to_pixels(f.height, f.height_unit, resize_resolution_ppi(f), f.current_height);
}

double resize_factor(const ResizeFields& f) {
  if (f.keep_pixels) return 1.0;
  const double area = f.current_width * f.current_height;
  if (area <= 0) return 1.0;
  // The geometric mean of the two side ratios: width times 4 with height unchanged gives 2.
  return std::sqrt(resize_new_width_px(f) * resize_new_height_px(f) / area);
}
