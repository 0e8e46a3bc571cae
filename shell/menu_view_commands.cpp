// The View Scale menu and the change of a document's zoom level: window
// size, scroll position and redraw at the new level.
#include <algorithm>

#include "brush/dab_preview.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "shell/document_frame.h"
#include "shell/document_title.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/window_menu.h"

namespace {

constexpr SInt16 kMinZoom = -8, kMaxZoom = 8;

SInt16 width_of(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 height_of(const Rect& r) { return SInt16(r.bottom - r.top); }

// Picture pixels seen by a canvas of w x h window pixels at the record's level.
void canvas_extent(const PictureRecord* p, SInt16 w, SInt16 h, SInt16* eh, SInt16* ev) {
  *eh = w;
  *ev = h;
  window_to_image_size(p, eh, ev);
}

SInt16 clamp_scroll(SInt32 centre, SInt16 extent, SInt16 size) {
  SInt32 s = centre - extent / 2;
  if (s + extent > size) s = size - extent;
  return SInt16(std::max<SInt32>(s, 0));
}

// At a reduced level one window pixel covers n x n picture pixels; the
// origin on a multiple of n keeps the pixels each window pixel averages the
// same wherever the view is scrolled.
SInt16 snapped(SInt16 scroll, SInt16 divisor) {
  SInt16 r = SInt16(scroll % divisor);
  if (r < 0) r = SInt16(-r);
  return SInt16(scroll - r);
}

void redraw_at_new_scale(WindowPtr w, PictureRecord* p) {
  SetPort(w);
  EraseRect(&w->portRect);
  InvalRect(&w->portRect);
  place_scroll_bars(w);
  update_scroll_bar_values(w);
  draw_document_window_frame(w);
  const Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
  const Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  update_menu_items();
  draw_dab_preview();
  compute_zoom_rect();
  set_document_window_title(w, p);
  rebuild_window_menu();
}

}  // namespace

void scale_menu_command(SInt16 item) {
  const SInt16 level = SInt16(item - 9);
  if (level < kMinZoom || level > kMaxZoom) return;
  if (current_picture_window && current_picture && current_picture->zoom_level != level)
    set_view_scale(level, nullptr);
}

void set_view_scale(SInt16 level, const EventRecord* event) {
  PictureRecord* p = current_picture;
  WindowPtr w = current_picture_window;
  if (!p || !w || level < kMinZoom || level > kMaxZoom) return;
  SetPort(w);
  if (!full_screen_mode && level != p->zoom_level) remember_zoom_scroll(p);

  Point centre;
  if (event) {
    centre = event->where;
    GlobalToLocal(&centre);
  } else {
    const Rect& r = w->portRect;
    centre = Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
  }
  centre = window_to_image_point(p, centre);
  p->zoom_level = level;

  SInt16 eh = 0, ev = 0;
  bool scroll_known = false;
  const SInt16 band = kScrollBarBand;
  if (full_screen_mode) {
    canvas_extent(p, SInt16(width_of(w->portRect) - band), SInt16(height_of(w->portRect) - band), &eh, &ev);
  } else {
    const SInt32 i = level + 8;
    const Point scroll = p->zoom_scroll_memory[i];
    const ZoomWindowSize size = p->zoom_window_memory[i];
    const bool remembered = scroll.h != -1 && scroll.v != -1 && size.width > 0 && size.height > 0;
    if (remembered) {
      InvalRect(&w->portRect);
      SizeWindow(w, size.width, size.height, true);
      if (!event) {
        p->scroll_h = scroll.h;
        p->scroll_v = scroll.v;
        scroll_known = true;
      } else {
        canvas_extent(p, SInt16(size.width - band), SInt16(size.height - band), &eh, &ev);
        eh = std::min(eh, p->width);
        ev = std::min(ev, p->height);
      }
    } else {
      // The window is made to hold a whole number of picture pixels.
      canvas_extent(p, SInt16(width_of(w->portRect) - band), SInt16(height_of(w->portRect) - band), &eh, &ev);
      SInt16 ww = eh, wh = ev;
      image_to_window_size(p, &ww, &wh);
      ww = SInt16(ww + band);
      wh = SInt16(wh + band);
      if (ww != width_of(w->portRect) || wh != height_of(w->portRect)) SizeWindow(w, ww, wh, true);
    }
  }

  if (!scroll_known) {
    p->scroll_h = clamp_scroll(centre.h, eh, p->width);
    p->scroll_v = clamp_scroll(centre.v, ev, p->height);
    if (level < 0) {
      p->scroll_h = snapped(p->scroll_h, zoom_factors[-level]);
      p->scroll_v = snapped(p->scroll_v, zoom_factors[-level]);
    }
  }
  redraw_at_new_scale(w, p);
}
