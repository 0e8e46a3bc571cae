// The paint bucket tool and its options palette.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/hooks.h"

struct WindowObject;
struct PictureRecord;
struct RegionMask;

// What a fill changed in the target's own coordinates: the marked pixels
// of a region, else the whole rectangle.
struct FilledArea {
  const RegionMask* region = nullptr;
  Rect rect{0, 0, 0, 0};
  bool holds(SInt16 h, SInt16 v) const;
};
// Told after a fill (document, target, area), so labels on what was
// filled name its new colour.
extern HookList<PictureRecord*, PictureRecord*, const FilledArea*> bucket_area_filled;

enum FillWhat : SInt16 { kFillColourRegion, kFillSelectionRect, kFillFrisketSide, kFillWholePicture, kFillMaskRegion };
enum FillWith : SInt16 { kFillPrimary = 1, kFillGradation = 2, kFillCloneSource = 3 };

struct FillOptions {
  SInt16 fill_what = kFillColourRegion;
  SInt16 fill_with = kFillPrimary;
  SInt16 fill_direction = 0;  // 0..7
  UInt8 threshold = 0;
  Boolean colour_lock = false;
  UInt32 lock_colour = 0;
  // A Control range drag made the fill test the sampled colour ranges.
  Boolean use_colour_ranges = false;
};
extern FillOptions fill_options;

extern Boolean bucket_range_drag_active;
extern Boolean bucket_rect_drag_active;
// The options palette's object; none until it is created.
extern WindowObject* fill_palette_object;

// False when the fill was done at once (or nothing was done); true when a
// drag mode has started.
Boolean bucket_mouse_down(const EventRecord* event);
void bucket_mouse_drag(const EventRecord* event);
void bucket_mouse_up(const EventRecord* event);

// The fill target: the current picture's current floater, else the picture.
PictureRecord* fill_target();
// Search bounds for the next fill, in target coordinates (clipped).
void set_fill_search_bounds(const Rect& r);
void reset_fill_search_bounds();
// Fills from a point of the target with the current options.
void bucket_fill_at(SInt32 x, SInt32 y);
