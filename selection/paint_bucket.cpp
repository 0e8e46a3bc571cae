#include "selection/paint_bucket.h"

#include "platform/base/pending.h"

Boolean bucket_range_drag_active = false;
Boolean bucket_rect_drag_active = false;
WindowObject* fill_palette_object = nullptr;

Boolean bucket_mouse_down(const EventRecord*) {
  VX_PENDING("paint bucket fill");
  return false;
}
void bucket_mouse_drag(const EventRecord*) { VX_PENDING("paint bucket drags"); }
void bucket_mouse_up(const EventRecord*) {
  VX_PENDING("paint bucket fill at the mouse-up");
  bucket_range_drag_active = false;
  bucket_rect_drag_active = false;
}
