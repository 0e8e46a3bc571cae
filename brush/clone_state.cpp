#include "brush/clone_state.h"

#include <algorithm>

#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"

Point clone_source_point = {0, 0};
Boolean clone_source_set = false;
Point clone_offset = {0, 0};
Point clone_base_offset = {0, 0};
UInt32 clone_jitter_tick = 0;
Rect clone_dab_rect = {0, 0, 0, 0};
Boolean clone_cursor_shown = false;
Point clone_cursor_point = {0, 0};
Boolean clone_crosshair_wanted = false;

void fix_clone_offset(SInt32 v, SInt32 h) {
  if (clone_offset_pending) {
    clone_offset = {0, 0};
  } else {
    clone_offset = {SInt16(clone_source_point.v - v), SInt16(clone_source_point.h - h)};
  }
  clone_base_offset = clone_offset;
  clone_source_set = false;
}

void pick_clone_source(const EventRecord* event) {
  PictureRecord* picture = current_picture;
  if (!picture || !event) return;
  GrafPtr saved;
  GetPort(&saved);
  if (picture->window) SetPort(picture->window);
  Point where = event->where;
  GlobalToLocal(&where);
  SetPort(saved);
  clone_source_point = window_to_image_point(picture, where);
  clone_source_picture = picture;
  clone_source_set = true;
  clone_offset_pending = false;
  tracing_on = false;
}

namespace {

// Draws (or, drawn again, removes) the cross-hair at window point (x, y).
void xor_crosshair(PictureRecord* source, Point image) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(source->window);
  PenState pen;
  GetPenState(&pen);
  RgnHandle clip = NewRgn();
  GetClip(clip);
  const Rect content = source->content_rect;
  ClipRect(&content);
  PenNormal();
  PenMode(patXor);
  const Point w = image_to_window_point(source, image);
  const SInt16 x = w.h, y = w.v;
  const bool meets = x + 9 > content.left && x - 8 < content.right && y + 9 > content.top && y - 8 < content.bottom;
  if (meets) {
    if (y >= content.top && y < content.bottom) {
      MoveTo(SInt16(std::max<SInt32>(x - 8, content.left)), y);
      LineTo(SInt16(std::min<SInt32>(x + 9, content.right) - 1), y);
    }
    if (x >= content.left && x < content.right) {
      MoveTo(x, SInt16(std::max<SInt32>(y - 8, content.top)));
      LineTo(x, SInt16(std::min<SInt32>(y + 9, content.bottom) - 1));
    }
  }
  SetClip(clip);
  DisposeRgn(clip);
  SetPenState(&pen);
  SetPort(saved);
}

bool source_window_visible() {
  PictureRecord* s = clone_source_picture;
  return s && s->window && s->window->visRgn && !EmptyRgn(s->window->visRgn);
}

}  // namespace

void draw_clone_cursor(SInt32 v, SInt32 h) {
  if (!source_window_visible()) return;
  if (clone_cursor_shown) xor_crosshair(clone_source_picture, clone_cursor_point);
  clone_cursor_point = {SInt16(v), SInt16(h)};
  xor_crosshair(clone_source_picture, clone_cursor_point);
  clone_cursor_shown = true;
}

void erase_clone_cursor() {
  if (!clone_cursor_shown) return;
  if (source_window_visible()) xor_crosshair(clone_source_picture, clone_cursor_point);
  clone_cursor_shown = false;
}

void clone_cursor_hidden() { clone_cursor_shown = false; }
