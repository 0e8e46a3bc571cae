#include "shell/document_frame.h"

#include <algorithm>

#include "brush/clone_state.h"
#include "color/annotation_display.h"
#include "fileio/page_layout_window.h"
#include "picture/canvas_redraw.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/grid.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/view_mapping.h"
#include "platform/base/log.h"
#include "platform/resources/resources.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/menus/menus.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/wintypes.h"
#include "selection/outline_display.h"
#include "selection/outline_tools.h"
#include "shell/framework/app_menus.h"
#include "shell/app_startup.h"
#include "shell/framework/cursor_globals.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/frame_window.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

SInt16 scroll_track_part = 0;
SInt16 scroll_track_step = 0;
SInt16 scroll_track_value = 0;
Boolean full_screen_mode = false;
Boolean full_screen_changing = false;
Boolean full_screen_entering = false;

namespace {

PictureRecord* picture_of_window(WindowPtr window) {
  WindowObject* o = window_object_of(window);
  return has_class_bit(o, kClassDocument) ? o->picture : nullptr;
}

const Rect& port_rect(WindowPtr w) { return w->portRect; }

}  // namespace

Rect document_canvas_rect(WindowPtr window) {
  Rect r = port_rect(window);
  r.bottom = SInt16(r.bottom - kScrollBarBand);
  r.right = SInt16(r.right - kScrollBarBand);
  return r;
}

Rect status_cell_rect(WindowPtr window, SInt16 cell) {
  const Rect& p = port_rect(window);
  const SInt16 T = p.top, L = p.left, B = p.bottom, R = p.right;
  switch (cell) {
    case 1: return Rect{SInt16(B - 14), SInt16(L + 1), B, SInt16(L + 17)};
    case 2: return Rect{SInt16(B - 14), SInt16(L + 18), B, SInt16(L + 34)};
    case 3: return Rect{SInt16(B - 14), SInt16(L + 35), B, SInt16(L + 51)};
    case 4: return Rect{T, SInt16(R - 14), SInt16(T + 14), R};
    case 5: return Rect{SInt16(T + 15), SInt16(R - 14), SInt16(T + 29), R};
    default: return Rect{0, 0, 0, 0};
  }
}

ControlHandle document_scroll_bar(WindowPtr window, intptr_t which) {
  for (ControlHandle c = vx_peek(window)->controlList; c; c = (**c).nextControl)
    if ((**c).contrlRfCon == which && (**c).vxProcID == scrollBarProc) return c;
  return nullptr;
}

namespace {

// A status cell's image, from the program's own resource file (a missing
// image leaves the cell blank).
void draw_status_cell(const Rect& cell, SInt16 pict_id) {
  EraseRect(&cell);
  const SInt16 saved = CurResFile();
  if (app_resource_file > 0) UseResFile(app_resource_file);
  PicHandle pic = GetPicture(pict_id);
  UseResFile(saved);
  if (pic)
    DrawPicture(pic, &cell);
  else
    vx_log("shell", "status cell image missing");
}

SInt16 frisket_draw_mode(const PictureRecord* p) {
  if (!p->mask_limit_on) return 0;
  return p->mask_limit_outside ? 2 : 1;
}
SInt16 frisket_display_mode(const PictureRecord* p) {
  if (!p->frisket_display_on) return 0;
  return p->mask_tint_on ? 1 : 2;
}

}  // namespace

void draw_document_window_frame(WindowPtr window) {
  if (full_screen_mode || !window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(window);
  const Rect& p = port_rect(window);
  PictureRecord* picture = picture_of_window(window);
  if (vx_peek(window)->hilited) {
    ForeColor(blackColor);
    PenNormal();
    DrawGrowIcon(window);
    DrawControls(window);
    const SInt16 draw_mode = picture ? frisket_draw_mode(picture) : 0;
    const SInt16 display_mode = picture ? frisket_display_mode(picture) : 0;
    draw_status_cell(status_cell_rect(window, 1), SInt16(20 + draw_mode));
    draw_status_cell(status_cell_rect(window, 2), SInt16(23 + display_mode));
    draw_status_cell(status_cell_rect(window, 3), 26);
    draw_status_cell(status_cell_rect(window, 4), 27);
    draw_status_cell(status_cell_rect(window, 5), 28);
    MoveTo(SInt16(p.left + 17), SInt16(p.bottom - 14));
    LineTo(SInt16(p.left + 17), p.bottom);
    MoveTo(SInt16(p.left + 34), SInt16(p.bottom - 14));
    LineTo(SInt16(p.left + 34), p.bottom);
    MoveTo(SInt16(p.right - 14), SInt16(p.top + 14));
    LineTo(SInt16(p.right - 1), SInt16(p.top + 14));
  } else {
    const Rect bottom = {SInt16(p.bottom - kScrollBarBand), p.left, p.bottom, p.right};
    const Rect right = {p.top, SInt16(p.right - kScrollBarBand), p.bottom, p.right};
    EraseRect(&bottom);
    EraseRect(&right);
    DrawGrowIcon(window);
  }
  SetPort(saved);
}

void bring_document_to_front(WindowPtr window) {
  WindowPtr palette = last_front_palette();
  if (!palette) {
    BringToFront(window);
    return;
  }
  if (reinterpret_cast<WindowPtr>(vx_peek(palette)->nextWindow) == window) return;
  SendBehind(window, palette);
  PaintOne(window, vx_peek(window)->strucRgn);
  CalcVis(window);
  SetPort(window);
}

void update_scroll_bar_values(WindowPtr window) {
  PictureRecord* p = picture_of_window(window);
  if (!p) return;
  update_visible_image_rect(p);
  const SInt16 vis_h = SInt16(p->visible_rect.bottom - p->visible_rect.top);
  const SInt16 vis_w = SInt16(p->visible_rect.right - p->visible_rect.left);
  const SInt16 max_v = std::max<SInt16>(0, SInt16(p->height - vis_h));
  const SInt16 max_h = std::max<SInt16>(0, SInt16(p->width - vis_w));
  auto set = [](ControlHandle c, SInt16 max, SInt16 value) {
    if (!c) return;
    if (GetCtlMax(c) != max) SetCtlMax(c, max);
    if (GetCtlValue(c) != value) SetCtlValue(c, value);
  };
  set(document_scroll_bar(window, 0), max_v, p->scroll_v);
  set(document_scroll_bar(window, 1), max_h, p->scroll_h);
}

void place_scroll_bars(WindowPtr window) {
  PictureRecord* p = picture_of_window(window);
  const Rect& r = port_rect(window);
  const SInt16 T = r.top, L = r.left, B = r.bottom, R = r.right;
  if (ControlHandle v = document_scroll_bar(window, 0)) {
    HideControl(v);
    MoveControl(v, SInt16(R - 15), SInt16(T + 29));
    SizeControl(v, 16, SInt16((B - 14) - (T + 29)));
    ShowControl(v);
  }
  if (ControlHandle h = document_scroll_bar(window, 1)) {
    HideControl(h);
    MoveControl(h, SInt16(L + 51), SInt16(B - 15));
    SizeControl(h, SInt16((R - 14) - (L + 51)), 16);
    ShowControl(h);
  }
  if (p) {
    const Rect canvas = document_canvas_rect(window);
    SInt16 w = SInt16(canvas.right - canvas.left), h = SInt16(canvas.bottom - canvas.top);
    window_to_image_size(p, &w, &h);
    w = std::min<SInt16>(w, p->width);
    h = std::min<SInt16>(h, p->height);
    SInt16 ww = w, wh = h;
    image_to_window_size(p, &ww, &wh);
    Rect c = canvas;
    if (ww < canvas.right - canvas.left) {
      c.left = SInt16(canvas.left + (canvas.right - canvas.left - ww) / 2);
      c.right = SInt16(c.left + ww);
    }
    if (wh < canvas.bottom - canvas.top) {
      c.top = SInt16(canvas.top + (canvas.bottom - canvas.top - wh) / 2);
      c.bottom = SInt16(c.top + wh);
    }
    p->content_rect = c;
    update_visible_image_rect(p);
    const SInt16 vis_w = SInt16(p->visible_rect.right - p->visible_rect.left);
    const SInt16 vis_h = SInt16(p->visible_rect.bottom - p->visible_rect.top);
    if (p->scroll_h + vis_w > p->width) p->scroll_h = std::max<SInt16>(0, SInt16(p->width - vis_w));
    if (p->scroll_v + vis_h > p->height) p->scroll_v = std::max<SInt16>(0, SInt16(p->height - vis_h));
    update_visible_image_rect(p);
  }
  GrafPtr saved;
  GetPort(&saved);
  SetPort(window);
  ClipRect(&window->portRect);
  SetPort(saved);
}

void scroll_document_by(ControlHandle control, SInt16 part) {
  if (part != scroll_track_part || !control) return;
  WindowPtr window = (**control).contrlOwner;
  PictureRecord* p = picture_of_window(window);
  if (!p) return;
  const SInt16 old = GetCtlValue(control);
  const SInt16 value = SInt16(std::clamp<SInt32>(SInt32(old) + scroll_track_step, 0, GetCtlMax(control)));
  if (value == scroll_track_value) return;
  SetCtlValue(control, value);
  const SInt16 change = SInt16(value - old);
  const bool horizontal = GetCRefCon(control) == 1;
  scroll_track_value = GetCtlValue(control);
  scroll_canvas(window, p, horizontal ? change : 0, horizontal ? 0 : change);
  BeginUpdate(window);
  draw_canvas_rect(p, nullptr, nullptr);
  if (p->marked) animate_selection_outline(0);
  if (current_tool == kToolPolygonOutline) draw_polygon_lasso();
  if (show_annotations) draw_annotations(p, p);
  EndUpdate(window);
  draw_document_window_frame(window);
}

void TRKEDITSCROLL(ControlHandle control, SInt16 part) { scroll_document_by(control, part); }

namespace {

constexpr SInt16 kTracingPaperItem = 9;
constexpr SInt16 kGridItem = 10;

// Tracing paper shows a clone source of the same size under its clone, while
// the clone's offset is still to be set.
void toggle_tracing_paper_cell(WindowPtr window, PictureRecord* p) {
  PictureRecord* source = clone_source_picture;
  if (!source || source == p || source->width != p->width || source->height != p->height || !clone_offset_pending)
    return;
  tracing_on = !tracing_on;
  if (canvas_menu) CheckItem(canvas_menu, kTracingPaperItem, tracing_on);
  if (tracing_on) {
    grid_shown = false;
    if (canvas_menu) CheckItem(canvas_menu, kGridItem, false);
  }
  SetPort(window);
  InvalRect(&window->portRect);
}

void toggle_grid_cell(PictureRecord* p) {
  grid_shown = !grid_shown;
  if (canvas_menu) CheckItem(canvas_menu, kGridItem, grid_shown);
  if (grid_shown) {
    tracing_on = false;
    if (canvas_menu) CheckItem(canvas_menu, kTracingPaperItem, false);
  }
  InvalRect(&p->content_rect);
}

}  // namespace

void document_scroll_click(EventRecord* event) {
  WindowPtr window = current_picture_window;
  PictureRecord* p = current_picture;
  if (!window || !p) return;
  SetPort(window);
  Point local = event->where;
  GlobalToLocal(&local);
  auto in = [&](SInt16 cell) {
    Rect r = status_cell_rect(window, cell);
    return PtInRect(local, &r);
  };
  if (in(1) || in(2)) {
    choose_frisket_mode_popup(in(2));
    return;
  }
  if (in(3)) {
    show_page_layout();
    return;
  }
  if (in(4)) {
    toggle_tracing_paper_cell(window, p);
    return;
  }
  if (in(5)) {
    toggle_grid_cell(p);
    return;
  }
  ControlHandle control = nullptr;
  const SInt16 part = FindControl(local, window, &control);
  if (!control || !part) return;
  update_visible_image_rect(p);
  const bool horizontal = GetCRefCon(control) == 1;
  const SInt16 extent = horizontal ? SInt16(p->visible_rect.right - p->visible_rect.left)
                                   : SInt16(p->visible_rect.bottom - p->visible_rect.top);
  scroll_track_value = GetCtlValue(control);
  switch (part) {
    case inUpButton: scroll_track_step = -8; break;
    case inDownButton: scroll_track_step = 8; break;
    case inPageUp: scroll_track_step = SInt16((-extent) >> 1); break;
    case inPageDown: scroll_track_step = SInt16(extent >> 1); break;
    case inThumb:
      TrackControl(control, local, nullptr);
      scroll_track_part = inThumb;
      scroll_track_step = 0;
      scroll_document_by(control, inThumb);
      return;
    default: return;
  }
  scroll_track_part = part;
  TrackControl(control, local, TRKEDITSCROLL);
}

void document_drag(WindowObject* object, EventRecord* event) {
  WindowPtr window = object->window;
  show_arrow_cursor();
  RgnHandle outline = NewRgn();
  CopyRgn(vx_peek(window)->strucRgn, outline);
  GrafPtr saved, wm;
  GetPort(&saved);
  GetWMgrPort(&wm);
  SetPort(wm);
  SetClip(GetGrayRgn());
  // Above the first window behind the floating palettes: the whole desktop
  // but the palettes.
  WindowPtr palette = last_front_palette();
  ClipAbove(palette ? reinterpret_cast<WindowPtr>(vx_peek(palette)->nextWindow) : FrontWindow());
  const SInt32 moved = DragGrayRgn(outline, event->where, &drag_bounds, &drag_bounds, 0, nullptr);
  SetPort(saved);
  DisposeRgn(outline);
  if (moved != SInt32(0x80008000)) {
    const SInt16 dv = SInt16(moved >> 16), dh = SInt16(moved & 0xFFFF);
    Rect g = (**vx_peek(window)->contRgn).rgnBBox;
    MoveWindow(window, SInt16(g.left + dh), SInt16(g.top + dv), false);
  }
  if (window != current_picture_window) switch_to_document(window);
}

void document_grow(WindowObject* object, EventRecord* event) {
  WindowPtr window = object->window;
  PictureRecord* p = object->picture;
  show_arrow_cursor();
  const Rect desk = (**GetGrayRgn()).rgnBBox;
  const Rect limits = {32, 32, SInt16(desk.bottom - desk.top), SInt16(desk.right - desk.left)};
  const SInt32 size = GrowWindow(window, event->where, &limits);
  if (!size) return;
  SetPort(window);
  EraseRect(&window->portRect);
  SInt16 w = SInt16((size & 0xFFFF) - kScrollBarBand), h = SInt16((size >> 16) - kScrollBarBand);
  if (p) {
    window_to_image_size(p, &w, &h);
    image_to_window_size(p, &w, &h);
  }
  const SInt16 band = full_screen_entering ? 30 : kScrollBarBand;
  SizeWindow(window, SInt16(w + band), SInt16(h + band), true);
  EraseRect(&window->portRect);
  InvalRect(&window->portRect);
  if (full_screen_mode && !full_screen_changing &&
      !(mdi_client_window && frame_window && IsZoomed(HWND(vx_wm_hwnd_of(window))) && IsZoomed(frame_window)))
    full_screen_mode = false;
  place_scroll_bars(window);
  update_scroll_bar_values(window);
  draw_document_window_frame(window);
}

void compute_zoom_rect() {
  WindowPtr window = current_picture_window;
  PictureRecord* p = current_picture;
  if (!window || !p) return;
  WindowPeek peek = vx_peek(window);
  const Rect content = (**peek->contRgn).rgnBBox;
  SInt16 title = SInt16(content.top - 1 - (**peek->strucRgn).rgnBBox.top);
  Rect global = content;
  global.top = SInt16(global.top - title);
  GDHandle best = nullptr;
  SInt32 best_area = -1;
  for (GDHandle gd = GetDeviceList(); gd; gd = GetNextDevice(gd)) {
    if (!TestDeviceAttribute(gd, 13) || !TestDeviceAttribute(gd, 15)) continue;  // screen, active
    Rect s;
    const SInt32 area = SectRect(&global, &(**gd).gdRect, &s) ? SInt32(s.right - s.left) * (s.bottom - s.top) : 0;
    if (area > best_area) {
      best = gd;
      best_area = area;
    }
  }
  if (!best) best = GetMainDevice();
  if (best == GetMainDevice()) title = SInt16(title + GetMBarHeight());
  const Rect dev = (**best).gdRect;
  Rect std_state = {SInt16(dev.top + title + 2), SInt16(dev.left + 2), SInt16(dev.bottom - 2),
                    SInt16(dev.right - 2)};
  SInt16 w = SInt16(std_state.right - std_state.left - kScrollBarBand);
  SInt16 h = SInt16(std_state.bottom - std_state.top - kScrollBarBand);
  window_to_image_size(p, &w, &h);
  if (w > p->width || h > p->height) {
    w = std::min<SInt16>(w, p->width);
    h = std::min<SInt16>(h, p->height);
    image_to_window_size(p, &w, &h);
    std_state.right = std::min<SInt16>(std_state.right, SInt16(std_state.left + w + kScrollBarBand));
    std_state.bottom = std::min<SInt16>(std_state.bottom, SInt16(std_state.top + h + kScrollBarBand));
  }
  if (peek->dataHandle) reinterpret_cast<WStateDataHandle>(peek->dataHandle)[0]->stdState = std_state;
}

void document_zoom(WindowObject* object, Boolean zoom_out) {
  WindowPtr window = object->window;
  if (window != current_picture_window) return;
  SetPort(window);
  InvalRect(&window->portRect);
  if (zoom_out) compute_zoom_rect();
  ZoomWindow(window, zoom_out ? inZoomOut : inZoomIn, false);
  SetPort(window);
  InvalRect(&window->portRect);
  EraseRect(&window->portRect);
  place_scroll_bars(window);
  update_scroll_bar_values(window);
  draw_document_window_frame(window);
}

namespace {

void end_view_change() {
  WindowPtr w = current_picture_window;
  if (!w) return;
  SetPort(w);
  ClipRect(&w->portRect);
  InvalRect(&w->portRect);
  if (PictureRecord* p = current_picture) {
    const Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
    const Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
    p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  }
}

}  // namespace

void enter_maximised_view() {
  PictureRecord* p = current_picture;
  WindowPtr w = current_picture_window;
  if (!p || !w || !frame_window || !mdi_client_window) return;
  full_screen_changing = true;
  p->frame_was_zoomed = IsZoomed(frame_window) ? 1 : 0;
  if (!p->frame_was_zoomed) {
    SendMessage(frame_window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    drain_mouse_events();
  }
  HWND child = HWND(vx_wm_hwnd_of(w));
  p->child_was_zoomed = IsZoomed(child) ? 1 : 0;
  if (p->child_was_zoomed) {
    SendMessage(mdi_client_window, WM_MDIRESTORE, WPARAM(child), 0);
    drain_mouse_events();
  }
  full_screen_entering = true;
  full_screen_mode = true;
  SendMessage(mdi_client_window, WM_MDIMAXIMIZE, WPARAM(child), 0);
  drain_mouse_events();
  full_screen_entering = false;
  full_screen_changing = false;
  end_view_change();
}

void leave_maximised_view() {
  PictureRecord* p = current_picture;
  WindowPtr w = current_picture_window;
  if (!p || !w || !frame_window || !mdi_client_window) return;
  full_screen_changing = true;
  HWND child = HWND(vx_wm_hwnd_of(w));
  if (!p->frame_was_zoomed) {
    SendMessage(frame_window, WM_SYSCOMMAND, SC_RESTORE, 0);
    drain_mouse_events();
  }
  if (p->child_was_zoomed) {
    SendMessage(mdi_client_window, WM_MDIRESTORE, WPARAM(child), 0);
    drain_mouse_events();
    full_screen_mode = false;
    SendMessage(mdi_client_window, WM_MDIMAXIMIZE, WPARAM(child), 0);
  } else {
    full_screen_mode = false;
    SendMessage(mdi_client_window, WM_MDIRESTORE, WPARAM(child), 0);
  }
  drain_mouse_events();
  full_screen_changing = false;
  end_view_change();
}

void reset_zoom_scroll_memory(PictureRecord* picture) {
  for (auto& pt : picture->zoom_scroll_memory) pt = Point{-1, -1};
}

void remember_zoom_scroll(PictureRecord* picture) {
  const SInt32 i = std::clamp<SInt32>(picture->zoom_level + 8, 0, kZoomLevels - 1);
  picture->zoom_scroll_memory[i] = Point{picture->scroll_v, picture->scroll_h};
  if (picture->window) {
    const Rect& r = picture->window->portRect;
    picture->zoom_window_memory[i] = ZoomWindowSize{SInt16(r.bottom - r.top), SInt16(r.right - r.left)};
  }
}
