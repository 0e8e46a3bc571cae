#include "picture/canvas_scroll.h"

#include "platform/quickdraw/cursors.h"
#include "shell/framework/program_env.h"

#include <algorithm>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "picture/picture_clients.h"

Boolean scroll_drag_active = false;
Point scroll_drag_mouse;
Point scroll_drag_anchor;
RgnHandle scroll_update_region = nullptr;

namespace {
const Rect kWideOpen = {-32767, -32767, 32767, 32767};

void map_selection_window_rect(PictureRecord* r) {
  Point a = image_to_window_point(r, Point{r->selection_rect.top, r->selection_rect.left});
  Point b = image_to_window_point(r, Point{r->selection_rect.bottom, r->selection_rect.right});
  r->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
}
}  // namespace

void init_scroll_update_region() {
  if (!scroll_update_region) scroll_update_region = NewRgn();
}

void dispose_scroll_update_region() {
  if (scroll_update_region) DisposeRgn(scroll_update_region);
  scroll_update_region = nullptr;
}

void invalidate_window_rect(PictureRecord* record, const Rect* window_rect) {
  if (!record || !record->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(record->window);
  InvalRect(window_rect);
  SetPort(saved);
}

void invalidate_window_region(PictureRecord* record, RgnHandle region) {
  if (!record || !record->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(record->window);
  InvalRgn(region);
  SetPort(saved);
}

void invalidate_image_rect(PictureRecord* record, const Rect* rect) {
  if (!record || !rect) return;
  Point a = image_to_window_point(record, Point{rect->top, rect->left});
  Point b = image_to_window_point(record, Point{rect->bottom, rect->right});
  Rect w{SInt16(a.v - 1), SInt16(a.h - 1), SInt16(b.v + 1), SInt16(b.h + 1)};
  invalidate_window_rect(record, &w);
}

void scroll_canvas(GrafPtr window, PictureRecord* record, SInt16 dh, SInt16 dv) {
  if (!record || (dh == 0 && dv == 0)) return;
  if (window) SetPort(window);
  if (record->zoom_level < 0) {
    // Whole multiples of the factor keep a reduced view's origin on them.
    image_to_window_size(record, &dh, &dv);
    window_to_image_size(record, &dh, &dv);
  }
  record->scroll_h = SInt16(record->scroll_h + dh);
  record->scroll_v = SInt16(record->scroll_v + dv);
  update_visible_image_rect(record);
  SInt16 wh = dh, wv = dv;
  image_to_window_size(record, &wh, &wv);
  SInt32 vis_w = record->visible_rect.right - record->visible_rect.left;
  SInt32 vis_h = record->visible_rect.bottom - record->visible_rect.top;
  if (dh > -vis_w && dh < vis_w && dv > -vis_h && dv < vis_h) {
    init_scroll_update_region();
    ClipRect(&record->content_rect);
    ScrollRect(&record->content_rect, SInt16(-wh), SInt16(-wv), scroll_update_region);
    invalidate_window_region(record, scroll_update_region);
    ClipRect(&kWideOpen);
    map_selection_window_rect(record);
  } else {
    invalidate_window_rect(record, &record->content_rect);
  }
}

void begin_scroll_drag(const EventRecord* event) {
  PictureRecord* p = current_picture;
  if (!p || !event) return;
  if (p->window) SetPort(p->window);
  Point m = event->where;
  GlobalToLocal(&m);
  scroll_drag_mouse = m;
  scroll_drag_anchor = window_to_image_point(p, m);
  if (canvas_cursor) SetCursor(canvas_cursor);
  scroll_drag_active = true;
}

void track_scroll_drag(const EventRecord* event) {
  PictureRecord* p = current_picture;
  if (!scroll_drag_active || !p || !event) return;
  if (p->window) SetPort(p->window);
  Point m = event->where;
  GlobalToLocal(&m);
  if (m == scroll_drag_mouse) return;
  scroll_drag_mouse = m;
  Point q = window_to_image_point(p, m);
  if (q == scroll_drag_anchor) return;
  SInt32 dh = scroll_drag_anchor.h - q.h, dv = scroll_drag_anchor.v - q.v;
  scroll_drag_anchor = q;
  update_visible_image_rect(p);
  SInt32 vis_w = p->visible_rect.right - p->visible_rect.left;
  SInt32 vis_h = p->visible_rect.bottom - p->visible_rect.top;
  SInt32 h = std::max<SInt32>(std::min<SInt32>(p->scroll_h + dh, p->width - vis_w), 0);
  SInt32 v = std::max<SInt32>(std::min<SInt32>(p->scroll_v + dv, p->height - vis_h), 0);
  scroll_canvas(p->window, p, SInt16(h - p->scroll_h), SInt16(v - p->scroll_v));
  scroll_drag_anchor = window_to_image_point(p, scroll_drag_mouse);
  if (p->window) scroll_bars_changed(p->window);
}

void end_scroll_drag() { scroll_drag_active = false; }
