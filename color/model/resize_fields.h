// The Resize dialog's fields as a model: new width, height and resolution
// in their units, and the "keep the pixel dimensions" box, each edit
// bringing the others along as the dialog does. Resolutions are kept in
// the unit shown (per inch or per centimetre).
#pragma once
#include "platform/base/mactypes.h"

enum : SInt16 { resolution_per_inch = 1, resolution_per_cm = 2 };

struct ResizeFields {
  // The picture as it is.
  double current_width = 0, current_height = 0;  // pixels
  double current_resolution = 72;                // in resolution_unit
  // The fields.
  double width = 0, height = 0, resolution = 72;
  SInt16 width_unit = 1, height_unit = 1, resolution_unit = resolution_per_inch;
  Boolean keep_pixels = true;
};

// Fields showing the current size in the given units, the box on.
void start_resize_fields(ResizeFields* f, double width_px, double height_px, double resolution, SInt16 width_unit,
                         SInt16 height_unit, SInt16 resolution_unit);
void edit_resize_width(ResizeFields* f, double value);
void edit_resize_height(ResizeFields* f, double value);
void edit_resize_resolution(ResizeFields* f, double value);
void change_resize_width_unit(ResizeFields* f, SInt16 unit);
void change_resize_height_unit(ResizeFields* f, SInt16 unit);
void change_resize_resolution_unit(ResizeFields* f, SInt16 unit);
void set_resize_keep_pixels(ResizeFields* f, Boolean on);

// The fields in pixels (64-bit: typed sizes may be far too large).
double resize_new_width_px(const ResizeFields& f);
double resize_new_height_px(const ResizeFields& f);
// The field resolution in pixels per inch.
double resize_resolution_ppi(const ResizeFields& f);
// 1 with the box on, else the square root of the area ratio.
double resize_factor(const ResizeFields& f);
