/*
 * Builds the pad's palette window and picture, answers its window events, and lends the pad to the
 * brush engine as the current document. A click goes through the dialog to one of its items; on
 * the picture it repaints the background, switches the document and begins a stroke, which the
 * idle and mouse-up handlers carry on and end. The switch puts the real document aside in one
 * shared record, so it cannot nest. Kind and colours live in globals that the buttons, the
 * background and the stored record share.
 */
#include "brush/sample_stroke_pad_create.h"

#include <algorithm>

#include "brush/brush_methods.h"
#include "brush/dab_apply.h"
#include "brush/dab_table.h"
#include "brush/painting_cursor.h"
#include "brush/sample_stroke_pad.h"
#include "brush/sample_stroke_redraw.h"
#include "brush/sample_stroke_store.h"
#include "brush/stroke_input.h"
#include "brush/wet_paint.h"
#include "color/model/painting_colours.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/rects.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/palette_visibility.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/window_objects.h"

WindowPtr sample_stroke_window = nullptr;
WindowObject* sample_pad_object = nullptr;
StrokePoint* sample_stroke_points = nullptr;
SInt16 sample_stroke_count = 0;
SInt16 sample_pad_background = 0;
UInt32 sample_pad_colour_1 = 0x00FFFFFF, sample_pad_colour_2 = 0;
SInt16 sample_pad_marked_kind = -1;
Rect sample_pad_area_rect = {0, 0, 0, 0}, sample_pad_buttons_rect = {0, 0, 0, 0};

namespace {

constexpr SInt16 kWindowMenuItem = 8;
constexpr SInt16 kItemPad = 1, kItemKinds = 2, kItemTakeColours = 3, kItemSaveLook = 4;
constexpr UInt32 kGrey = 0x00808080;

// The state a switch to the pad put aside.
struct SavedState {
  // Set while the pad stands in for the document; the other fields hold a state to restore only
  // then.
  bool active = false;
  WindowPtr window = nullptr;
  PictureRecord* picture = nullptr;
  Boolean playback = false;
  GrafPtr port = nullptr;
};
SavedState g_saved;

RGBColor rgb_of(UInt32 c) {
  // Repeats the byte in both halves of the 16-bit channel: 0x80 * 257 = 0x8080, and 0xFF reaches
  // the full 0xFFFF.
  auto ch = [](UInt32 v) { return UInt16(v * 257); };
  return {ch((c >> 16) & 0xFF), ch((c >> 8) & 0xFF), ch(c & 0xFF)};
}
void fore(UInt32 c) {
  const RGBColor rgb = rgb_of(c);
  RGBForeColor(&rgb);
}
void paint(const Rect& r, UInt32 c) {
  fore(c);
  PaintRect(&r);
}

SInt16 button_height() { return SInt16(sample_pad_buttons_rect.bottom - sample_pad_buttons_rect.top); }

// The face of button j, counted from 1, inside its ring. Buttons step by H - 2, so neighbouring
// 2-pixel rings share an edge. With H = 20 and the strip starting at 0, button 2 spans 20 to 36
// and its ring 18 to 38.
Rect button_rect(SInt16 j) {
  const SInt16 H = button_height();
  const SInt16 left = SInt16(sample_pad_buttons_rect.left + 2 + (j - 1) * (H - 2));
  return {SInt16(sample_pad_buttons_rect.top + 2), left, SInt16(sample_pad_buttons_rect.top + 2 + H - 4),
          SInt16(left + H - 4)};
}

void paint_ring(SInt16 j, UInt32 colour) {
  const SInt16 H = button_height();
  const SInt16 top = sample_pad_buttons_rect.top, bottom = sample_pad_buttons_rect.bottom;
  const SInt16 left = SInt16(sample_pad_buttons_rect.left + (j - 1) * (H - 2)), right = SInt16(left + H);
  paint({top, left, SInt16(top + 2), right}, colour);
  paint({SInt16(bottom - 2), left, bottom, right}, colour);
  paint({top, left, bottom, SInt16(left + 2)}, colour);
  paint({top, SInt16(right - 2), bottom, right}, colour);
}

void draw_buttons() {
  paint(sample_pad_buttons_rect, kGrey);
  // Each face shows in small what sample_pad_bands paints for the same kind; the stripes are 3
  // pixels wide, the last one cut at the edge.
  for (SInt16 j = 1; j <= 5; ++j) {
    const Rect b = button_rect(j);
    if (j == 1) paint(b, sample_pad_colour_1);
    else if (j == 2) paint(b, sample_pad_colour_2);
    else if (j == 3) paint(b, 0);
    else if (j == 4)
      for (SInt16 x = b.left, k = 0; x < b.right; x = SInt16(x + 3), ++k)
        paint({b.top, x, b.bottom, std::min<SInt16>(SInt16(x + 3), b.right)}, k % 2 ? sample_pad_colour_2 : sample_pad_colour_1);
    else
      for (SInt16 y = b.top, k = 0; y < b.bottom; y = SInt16(y + 3), ++k)
        paint({y, b.left, std::min<SInt16>(SInt16(y + 3), b.bottom), b.right}, k % 2 ? sample_pad_colour_2 : sample_pad_colour_1);
    fore(0);
    // The grey fill has wiped any earlier ring, so the mark is forgotten and the ring drawn
    // without greying an old one first.
    sample_pad_marked_kind = -1;
    mark_sample_pad_background(sample_pad_background);
  }
}

SInt16 pad_idle(WindowObject* self, EventRecord* event) {
  // The window is tested too, because an active brush stroke may belong to a document and not to
  // the pad.
  if (brush_stroke_active && current_picture_window == sample_stroke_window) {
    track_brush_stroke(event);
  } else if (!brush_stroke_active && pad_switched()) {
    // The mouse-up went elsewhere: the document comes back all the same.
    end_pad_switch();
    self->wants_idle = false;
  }
  return 0;
}

void pad_update(WindowObject*, EventRecord*) {
  SetPort(sample_stroke_window);
  DrawDialog(sample_stroke_window);
}

void pad_activate(WindowObject*, EventRecord* event) {
  HiliteWindow(reinterpret_cast<WindowPtr>(event->message), true);
  menus_changed();
}

// Starts a stroke on a fresh background. After the switch, an early return lets the end of the
// scope hand the document back; only a stroke that has really begun keeps the switch, until
// pad_mouse_up or pad_idle ends it.
void paint_new_stroke(WindowObject* self, EventRecord* event) {
  if (dab_needs_build()) {
    stop_alert(res::alert::dab_not_built);
    return;
  }
  paint_sample_pad_background();
  PadSwitch pad;
  if (current_dab_routine == apply_wet_dab && !start_pad_wet_layer()) return;
  // GlobalToLocal changes the point in place, so a copy is converted and the caller's event keeps
  // its global position.
  EventRecord at = *event;
  GlobalToLocal(&at.where);
  if (!begin_brush_stroke(&at)) {
    end_pad_wet_layer();
    return;
  }
  pad.keep();
  // Besides asking for idle calls, this makes pad_click ignore further clicks until the stroke is
  // over.
  self->wants_idle = true;
}

void pad_click(WindowObject* self, EventRecord* event, Point) {
  if (event->modifiers & cmdKey) {
    BringToFront(sample_stroke_window);
    return;
  }
  if (self->wants_idle) return;  // a stroke is under way
  SetPort(sample_stroke_window);
  SInt16 item = 0;
  if (!handle_dialog_event(event, sample_stroke_window, &item)) return;
  PortScope port(sample_stroke_window);
  switch (item) {
    case kItemPad:
      paint_new_stroke(self, event);
      return;
    case kItemKinds: {
      Point where = event->where;
      GlobalToLocal(&where);
      sample_pad_background = sample_pad_kind_at(where.h, sample_pad_buttons_rect);
      mark_sample_pad_background(sample_pad_background);
      redraw_sample_stroke();
      return;
    }
    case kItemTakeColours:
      // The primary colour becomes colour 2 and the secondary colour 1, the one that fills the pad
      // for kinds 0 and 1. The mask drops the top byte, leaving 24 bits of colour.
      sample_pad_colour_2 = primary_color & 0x00FFFFFF;
      sample_pad_colour_1 = secondary_color & 0x00FFFFFF;
      InvalRect(&sample_pad_buttons_rect);
      redraw_sample_stroke();
      return;
    case kItemSaveLook:
      save_pad_look();
      return;
    default:
      return;
  }
}

// The stroke is ended while the pad is still the current document; undoing the switch first would
// make the window test fail and leave the stroke active.
void pad_mouse_up(WindowObject* self, EventRecord* event) {
  if (brush_stroke_active && current_picture_window == sample_stroke_window) end_brush_stroke(event);
  end_pad_switch();
  self->wants_idle = false;
}

void pad_adjust_cursor(WindowObject* self, EventRecord*, Point local) {
  if (self->picture && PtInRect(local, &self->picture->content_rect)) set_painting_cursor();
  else SetCursor(&qd.arrow);
}

// Answers 2 when under_mouse is set and the point lies on the picture, otherwise 1, and 0 when
// there is no picture or none of it is visible. With a picture, `region` is left holding its
// visible part.
SInt16 pad_mouse_region(WindowObject* self, Point local, Boolean under_mouse, RgnHandle region) {
  if (!self->picture) return 0;
  RectRgn(region, &self->picture->content_rect);
  const SInt16 answer = under_mouse && PtInRect(local, &self->picture->content_rect) ? 2 : 1;
  SectRgn(region, self->window->visRgn, region);
  return EmptyRgn(region) ? SInt16(0) : answer;
}

void pad_drag(WindowObject* self, EventRecord* event) {
  SetCursor(&qd.arrow);
  DragWindow(self->window, event->where, &drag_bounds);
}

void pad_grow(WindowObject*, EventRecord*) {}
void pad_zoom(WindowObject*, Boolean) {}

// Works as a toggle: a pad that is already visible is closed instead.
void pad_show(WindowObject* self) {
  if (palettes_hidden) end_hide_all_palettes();
  if (vx_peek(self->window)->visible) {
    self->close(self);
    return;
  }
  if (window_menu) CheckItem(window_menu, kWindowMenuItem, true);
  BringToFront(self->window);
  ShowWindow(self->window);
  // Comes after ShowWindow, because redraw_sample_stroke returns at once while the window is
  // hidden.
  redraw_sample_stroke();
  self->open = true;
  self->shown = true;
}

// The palette class is set up first, so that the pad's own handlers have the last word.
void init_pad_class(WindowObject* o) {
  init_palette_class(o);
  o->class_bits |= kClassSampleStrokePad;
  o->idle = pad_idle;
  o->update = pad_update;
  o->activate = pad_activate;
  o->click = pad_click;
  o->mouse_up = pad_mouse_up;
  o->adjust_cursor = pad_adjust_cursor;
  o->mouse_region = pad_mouse_region;
  o->drag = pad_drag;
  o->grow = pad_grow;
  o->zoom = pad_zoom;
  o->show = pad_show;
}

// Undoes the buffer when creation fails. With a null pointer, recording and saving a stroke do
// nothing.
void abandon_pad() {
  DisposePtr(reinterpret_cast<Ptr>(sample_stroke_points));
  sample_stroke_points = nullptr;
  sample_stroke_count = 0;
}

}  // namespace

// Puts the document aside and makes the pad current, with playback off. A second switch before the
// first has ended would save the pad as the document to return to, so redraw_sample_stroke tests
// pad_switched and pad_click tests wants_idle beforehand.
PadSwitch::PadSwitch() {
  g_saved.active = true;
  g_saved.window = current_picture_window;
  g_saved.picture = current_picture;
  g_saved.playback = stroke_source_mode;
  GetPort(&g_saved.port);
  current_picture_window = sample_stroke_window;
  current_picture = sample_stroke_picture;
  stroke_source_mode = false;
  if (sample_stroke_window) SetPort(sample_stroke_window);
}

PadSwitch::~PadSwitch() {
  if (!kept_) end_pad_switch();
}

Boolean pad_switched() { return g_saved.active; }

// Reached from the destructor, the mouse-up and the idle handler; the active flag turns a repeated
// call into nothing. The wet layer is ended while the pad is still current, and a document window
// takes the port in preference to the saved one.
void end_pad_switch() {
  if (!g_saved.active) return;
  end_pad_wet_layer();
  g_saved.active = false;
  current_picture_window = g_saved.window;
  current_picture = g_saved.picture;
  stroke_source_mode = g_saved.playback;
  if (g_saved.window) SetPort(g_saved.window);
  else if (g_saved.port) SetPort(g_saved.port);
  menus_changed();
}

// Kinds 4 and 5 alternate c1 and c2, starting with c1. Across the width of 195 this gives 17
// bands, the last from 192 to 195; down the height of 192 it gives 16 full ones. Other kinds are
// one rectangle: c2 for 2, black for 3, c1 for the rest, 0 included.
int sample_pad_bands(SInt16 kind, UInt32 c1, UInt32 c2, PadBand* out, int max) {
  const Rect whole = {0, 0, sample_pad_height, sample_pad_width};
  int n = 0;
  if (kind == 4 || kind == 5) {
    const SInt16 extent = kind == 4 ? sample_pad_width : sample_pad_height;
    for (SInt16 at = 0, k = 0; at < extent && n < max; at = SInt16(at + kSamplePadBand), ++k) {
      Rect r = whole;
      const SInt16 end = std::min<SInt16>(SInt16(at + kSamplePadBand), extent);
      if (kind == 4) r.left = at, r.right = end;
      else r.top = at, r.bottom = end;
      out[n++] = {r, k % 2 ? c2 : c1};
    }
    return n;
  }
  if (max < 1) return 0;
  out[0] = {whole, kind == 2 ? c2 : kind == 3 ? 0u : c1};
  return 1;
}

// Divides by the button step used in button_rect. With H = 20 and the strip at 0, h = 39 gives 37
// / 18 = 2, so kind 3. Clicks beyond either end count for the nearest button, and a strip too low
// for a positive step answers 1.
SInt16 sample_pad_kind_at(SInt16 h, const Rect& buttons) {
  const SInt16 H = SInt16(buttons.bottom - buttons.top);
  if (H <= 2) return 1;
  const SInt16 k = SInt16(SInt16(h - (buttons.left + 2)) / SInt16(H - 2));
  return SInt16(std::clamp<SInt16>(k, 0, 4) + 1);
}

// A layer that is already on counts as success. The flag is set only once the grid exists, since
// end_pad_wet_layer frees the grid whenever the flag is set.
Boolean start_pad_wet_layer() {
  PictureRecord* p = sample_stroke_picture;
  if (!p) return false;
  if (p->wet_layer_on) return true;
  if (!create_tile_grid(&p->wet_grid, p, sample_pad_width, sample_pad_height, 2)) return false;
  p->wet_layer_on = true;
  p->wet_layer_painted = false;
  return true;
}

void end_pad_wet_layer() {
  PictureRecord* p = sample_stroke_picture;
  if (!p || !p->wet_layer_on) return;
  // Drying needs the grid, so it comes before the grid is freed; an unpainted layer is simply
  // dropped.
  if (p->wet_layer_painted) dry_wet_layer(p);
  free_tile_grid(&p->wet_grid);
  p->wet_layer_on = false;
}

void paint_sample_pad_background() {
  PictureRecord* p = sample_stroke_picture;
  if (!p || !sample_stroke_window) return;
  // Twenty is enough, as the finest division gives 17 bands.
  PadBand bands[20];
  const int n = sample_pad_bands(sample_pad_background, sample_pad_colour_1, sample_pad_colour_2, bands, 20);
  PortScope port(sample_stroke_window);
  for (int i = 0; i < n; ++i) {
    // Each band goes into the picture in picture coordinates and straight to the window shifted by
    // the area's corner, so both show the same background.
    fill_image_rect(p, &bands[i].rect, bands[i].colour, true, false);
    Rect r = bands[i].rect;
    OffsetRect(&r, sample_pad_area_rect.left, sample_pad_area_rect.top);
    paint(r, bands[i].colour);
  }
  fore(0);
  SetCursor(&qd.arrow);
}

// Moves the ring to `kind`. The old ring is greyed first because neighbours share an edge: greying
// it afterwards would cut into the new one. Kind 0 has no button and leaves nothing marked.
void mark_sample_pad_background(SInt16 kind) {
  if (!sample_stroke_window) return;
  PortScope port(sample_stroke_window);
  if (sample_pad_marked_kind != -1) {
    paint_ring(sample_pad_marked_kind, kGrey);
    sample_pad_marked_kind = -1;
  }
  if (kind >= 1 && kind <= 5) {
    paint_ring(kind, 0);
    sample_pad_marked_kind = kind;
  }
  fore(0);
}

void invalidate_sample_pad_buttons() {
  if (!sample_stroke_window || !vx_peek(sample_stroke_window)->visible) return;
  PortScope port(sample_stroke_window);
  InvalRect(&sample_pad_buttons_rect);
}

void BSD_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (!sample_stroke_picture || dialog != sample_stroke_window) return;
  if (item == kItemPad) {
    Rect frame = sample_pad_area_rect;
    // A negative inset grows the rectangle by a pixel. FrameRect draws inside its bounds, so the
    // line falls around the area and not on it.
    InsetRect(&frame, -1, -1);
    PenNormal();
    fore(0);
    FrameRect(&frame);
    const Rect whole = {0, 0, sample_pad_height, sample_pad_width};
    draw_canvas_rect(sample_stroke_picture, &whole, nullptr);
  } else if (item == kItemKinds) {
    draw_buttons();
  }
}

// Runs its course once; later calls stop at the window test. The picture and window globals are
// set only after the last step that can fail, and each failure before that disposes of what was
// made so far.
void create_sample_stroke_pad() {
  if (sample_stroke_window) return;
  sample_stroke_points = reinterpret_cast<StrokePoint*>(NewPtrClear(sample_stroke_capacity * sizeof(StrokePoint)));
  if (!sample_stroke_points) return;
  // Needs the point buffer, without which a record is refused, and comes before the background is
  // painted so that the stored kind and colours are used.
  load_sample_stroke();
  auto* object = reinterpret_cast<WindowObject*>(NewPtrClear(sizeof(WindowObject)));
  if (!object) {
    show_message(res::message::out_of_memory);
    abandon_pad();
    return;
  }
  register_window_class(kClassSampleStrokePad, init_pad_class);
  init_window_object(object, kClassSampleStrokePad);
  PictureRecord* p = new_floater_record(sample_pad_height, sample_pad_width);
  if (!p) {
    show_message(res::message::no_memory_for_floater);
    DisposePtr(reinterpret_cast<Ptr>(object));
    abandon_pad();
    return;
  }
  if (watch_cursor) SetCursor(*watch_cursor);
  p->zoom_level = 0;
  p->undo_disabled = true;
  p->picture_paper_color = 0x00FFFFFF;
  // A window pointer of -1 places the dialog in front of the others.
  DialogPtr w = GetNewDialog(res::dialog::sample_stroke_pad, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!w) {
    dispose_floater_record(p);
    DisposePtr(reinterpret_cast<Ptr>(object));
    abandon_pad();
    return;
  }
  sample_stroke_picture = p;
  sample_stroke_window = w;
  SetPort(w);
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  // Both rectangles must be known before the background is painted, since the bands are shifted by
  // the area's corner.
  sample_pad_area_rect = dialog_item_rect(w, kItemPad);
  sample_pad_buttons_rect = dialog_item_rect(w, kItemKinds);
  make_user_item(w, kItemPad, BSD_DRAW_ITEM_PROC);
  make_user_item(w, kItemKinds, BSD_DRAW_ITEM_PROC);
  object->attach(object, w);
  p->window = w;
  object->picture = p;
  object->window_item = kWindowMenuItem;
  p->window_object = object;
  sample_pad_object = object;
  paint_sample_pad_background();
  if (watch_cursor) SetCursor(*watch_cursor);
  const Rect& port = w->portRect;
  // The picture's place in window coordinates, 3 pixels in from the port's corner; the cursor and
  // mouse region handlers test against it.
  p->content_rect = {SInt16(port.top + 3), SInt16(port.left + 3), SInt16(port.top + 3 + sample_pad_height),
                     SInt16(port.left + 3 + sample_pad_width)};
  update_visible_image_rect(p);
  SetCursor(&qd.arrow);
  if (shown) {
    ShowWindow(w);
    object->open = true;
    object->shown = true;
    if (window_menu) CheckItem(window_menu, kWindowMenuItem, true);
    redraw_sample_stroke();
  }
}
