/*
 * Keeps the open pictures, their windows and the globals naming the current document in step.
 * Opening joins a picture record to a window object and a window, enters it in open_document_table
 * and the open_pictures list and makes it current; closing takes it out again and passes the
 * current place to the tail of that list. The event loop reaches a window through the function
 * pointers that init_document_class puts in its object, so the class has to be registered before
 * such an object is initialised. After opening or closing, document_change_refresh brings the
 * menus and palettes into line.
 */
#include "shell/document_windows.h"

#include "resources/resource_ids.h"
#include "shell/document_close.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "brush/clone_state.h"
#include "brush/dab_preview.h"
#include "brush/stroke_input.h"
#include "color/annotation_display.h"
#include "brush/wet_paint.h"
#include "picture/canvas_redraw.h"
#include "picture/canvas_scroll.h"
#include "picture/floater_list_refresh.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/selection_state.h"
#include "picture/tile_lending.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/base/log.h"
#include "platform/controls/controls.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/win/gdi.h"
#include "platform/win/wintypes.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/text_tool.h"
#include "session/recording/playback_running.h"
#include "picture/picture_recording.h"
#include "shell/app_startup.h"
#include "shell/framework/cursor_globals.h"
#include "shell/document_frame.h"
#include "shell/document_title.h"
#include "shell/framework/lists.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"
#include "shell/tool_palette.h"
#include "shell/framework/tool_state.h"
#include "shell/window_menu.h"
#include "shell/framework/window_objects.h"

PictureRecord* open_document_table[kOpenDocumentLimit] = {};

namespace {

bool g_class_registered = false;

bool session_playing() { return playback_running; }

// The table has no gaps, so the first null ends it and the count is also the index of the next
// free slot. close_document_window keeps it so by moving later entries down.
SInt16 open_document_count() {
  SInt16 n = 0;
  while (n < kOpenDocumentLimit && open_document_table[n]) ++n;
  return n;
}

void init_document_class(WindowObject* o) {
  // Goes first, so that the document methods assigned below are the ones that stand.
  init_window_class(o);
  o->class_bits |= kClassDocument;
  o->idle = document_idle;
  o->update = document_update;
  o->activate = document_activate;
  o->click = document_click;
  o->mouse_up = document_mouse_up;
  o->adjust_cursor = document_adjust_cursor;
  o->mouse_region = document_mouse_region;
  o->close = document_close;
  o->drag = document_drag;
  o->grow = document_grow;
  o->zoom = document_zoom;
}

// The window rectangle follows from the image rectangle and the current view, so it has to be
// worked out again once zoom or scroll position has changed.
void selection_window_rect_from_view(PictureRecord* p) {
  const Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
  const Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
}

Boolean confirm_close(PictureRecord* p) { return confirm_close_document(p); }

}  // namespace

void register_document_window_class() {
  // Registration is asked for at load and at each open; the flag lets only the first call through.
  if (g_class_registered) return;
  register_window_class(kClassDocument, init_document_class);
  g_class_registered = true;
}

namespace {
// Known from the start, so any object made with the document bit gets its methods.
const bool g_registered_at_load = (register_document_window_class(), true);
}  // namespace

// Also runs after the last document has closed, when current_picture is null.
void document_change_refresh() {
  sync_frisket_palette();
  sync_text_tool_to_picture(current_picture);
  rebuild_window_menu();
  draw_dab_preview();
  update_menu_items();
  invalidate_floater_list();
  refresh_floater_palette(true);
}

// Has to run while the old document is still current. An open polygon is finished; with none open
// only its marker is erased.
void finish_tool_interaction() {
  if (current_tool == kToolBrush) {
    clear_straight_line_marker();
  } else if (current_tool == kToolPolygonOutline) {
    if (polygon_lasso_open)
      finish_polygon_lasso();
    else
      erase_lasso_marker();
  }
}

void create_new_picture(SInt16 width, SInt16 height, double resolution, SInt16 width_unit, SInt16 height_unit,
                        SInt16 resolution_unit, UInt32 paper_colour) {
  Str255 name;
  GetIndString(name, res::string_list::message, res::message::untitled);
  PictureRecord* p = new_picture_record(height, width, nullptr);
  if (!p) {
    show_message(res::message::no_memory_to_resize);
    return;
  }
  // The first byte is the length, and at most 63 characters are kept: a name of 8 copies 9 bytes,
  // one of 100 copies 64, and the next line then sets the length to 63.
  std::memcpy(p->file_name, name, std::min<size_t>(name[0], 63) + 1);
  p->file_name[0] = std::min<UInt8>(name[0], 63);
  p->pixels_per_unit = float(resolution);
  p->width_unit = width_unit;
  p->height_unit = height_unit;
  p->resolution_unit_item = resolution_unit;
  p->resolution_unit = resolution_unit;
  const Rect whole = {0, 0, height, width};
  // The pixels get the colour with its top byte set, 0x123456 becoming 0xFF123456, while
  // picture_paper_color below holds it with that byte clear.
  fill_image_rect(p, &whole, (paper_colour & 0x00FFFFFFu) | 0xFF000000u, true, false);
  // On failure the record has already been disposed, so it must not be touched after this.
  if (!open_document_window(p)) return;
  p->mask_from_outlines = p->mask_made_otherwise = false;
  p->mask_limit_on = p->mask_limit_outside = false;
  p->frisket_display_on = p->mask_tint_on = false;
  list_init(&p->outlines);
  p->picture_paper_color = paper_colour & 0x00FFFFFFu;
}

// Takes over the picture: each failure path disposes it, and success leaves it to
// close_document_window.
Boolean open_document_window(PictureRecord* picture) {
  register_document_window_class();
  ensure_open_pictures_list();
  finish_tool_interaction();
  if (open_document_count() >= kOpenDocumentLimit) {
    // The table of open documents is full: refuse rather than overrun it.
    show_message(res::message::out_of_memory);
    dispose_picture_record(picture);
    return false;
  }
  // The object is built in NewPtr memory, so it is ended by an explicit destructor call and
  // DisposePtr, never by delete.
  void* storage = NewPtr(sizeof(WindowObject));
  if (!storage) {
    show_message(res::message::out_of_memory);
    dispose_picture_record(picture);
    return false;
  }
  WindowObject* o = new (storage) WindowObject{};
  init_window_object(o, kClassDocument);

  // Starts from the desktop's bounding box and takes off the frame and caption, leaving the
  // largest content area that still shows the title bar.
  Rect bounds = (**GetGrayRgn()).rgnBBox;
  bounds.top = SInt16(bounds.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
  bounds.bottom = SInt16(bounds.bottom - (GetSystemMetrics(SM_CYFRAME) - 1));
  bounds.right = SInt16(bounds.right - 2 * GetSystemMetrics(SM_CXFRAME));
  SInt16 w = picture->width, h = picture->height;
  image_to_window_size(picture, &w, &h);
  // The picture's size in the current view plus the scroll bar band, but no less than 100: a total
  // of 60 becomes 100.
  w = std::max<SInt16>(SInt16(w + kScrollBarBand), 100);
  h = std::max<SInt16>(SInt16(h + kScrollBarBand), 100);
  // The bounds only shrink. With left 0 and right 1000, a width of 400 gives right 400, while 1500
  // leaves 1000 and the rest is scrolled to.
  if (bounds.left + w < bounds.right) bounds.right = SInt16(bounds.left + w);
  if (bounds.top + h < bounds.bottom) bounds.bottom = SInt16(bounds.top + h);

  // The window goes in behind the last of the front palettes, so the palettes stay above it.
  WindowPtr palette = last_front_palette();
  WindowPtr behind = palette ? palette : vx_in_front();
  if (current_picture_window) {
    HiliteWindow(current_picture_window, false);
    draw_document_window_frame(current_picture_window);
  }
  // A placeholder: the real title needs the picture and is set once the window is attached.
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::untitled);
  WindowPtr window = NewCWindow(nullptr, &bounds, title, true, zoomDocProc, behind, true, 0);
  if (!window) {
    o->~WindowObject();
    DisposePtr(reinterpret_cast<Ptr>(storage));
    dispose_picture_record(picture);
    return false;
  }
  o->attach(o, window);
  o->shown = true;
  o->picture = picture;
  picture->window_object = o;
  picture->window = window;
  SetPort(window);
  TextFont(4);
  TextSize(9);
  // The scroll bars are made empty, and place_scroll_bars gives them their rectangles. The last
  // argument, 0 or 1, is what tells vertical from horizontal.
  const Rect none = {0, 0, 0, 0};
  static const unsigned char kNoTitle[1] = {0};
  NewControl(window, &none, kNoTitle, true, 0, 0, 0, scrollBarProc, 0);  // vertical
  NewControl(window, &none, kNoTitle, true, 0, 0, 0, scrollBarProc, 1);  // horizontal
  place_scroll_bars(window);
  update_scroll_bar_values(window);
  set_document_window_title(window, picture);

  picture->changed = false;
  // The list is circular, so the head's prev is its tail and this appends.
  list_insert_after(open_pictures.prev, &picture->link);
  // The count is the first free slot; the limit check at the top ensures there is one.
  open_document_table[open_document_count()] = picture;
  current_picture = picture;
  current_picture_window = window;
  HiliteWindow(window, true);
  draw_document_window_frame(window);
  clear_undo();
  document_change_refresh();
  return true;
}

// Only the current document can be closed; any other window is refused. What still uses the window
// or the record is ended before that one goes.
Boolean close_document_window(WindowPtr window) {
  if (!current_picture_window) return false;
  if (window && window != current_picture_window) return false;
  window = current_picture_window;
  PictureRecord* p = current_picture;
  WindowObject* o = window_object_of(window);
  if (!p || !o) return false;
  // Playback closes without asking, as the question would stop it.
  if (!session_playing() && !confirm_close(p)) return false;
  end_text_mode(p);
  finish_tool_interaction();
  // The window goes first; its object is still needed for the dispose method.
  DisposeWindow(window);
  SInt16 i = 0;
  while (i < kOpenDocumentLimit && open_document_table[i] != p) ++i;
  // Closes the gap: A, B, C without B becomes A, C, null, which open_document_count relies on.
  for (; i < kOpenDocumentLimit - 1; ++i) open_document_table[i] = open_document_table[i + 1];
  open_document_table[kOpenDocumentLimit - 1] = nullptr;
  current_picture_window = nullptr;
  // Undo data and the clone source may refer to this record; left set, they would point to freed
  // memory.
  if (undo_target == p || undo_grid_owner == p) clear_undo();
  if (clone_source_picture == p) clone_source_picture = nullptr;
  o->dispose(o);
  o->~WindowObject();
  DisposePtr(reinterpret_cast<Ptr>(o));
  // The link is a member of the record, so it must leave the list before the record is disposed.
  list_unlink(&p->link);
  p->window = nullptr;
  p->window_object = nullptr;
  dispose_picture_record(p);
  current_picture = nullptr;
  if (!list_is_empty(&open_pictures)) {
    PictureRecord* last = picture_of_link(open_pictures.prev);
    current_picture = last;
    current_picture_window = last->window;
    bring_document_to_front(current_picture_window);
    SetPort(current_picture_window);
    HiliteWindow(current_picture_window, true);
    draw_document_window_frame(current_picture_window);
  } else if (tool_palette_window) {
    SetPort(tool_palette_window);
  } else {
    GrafPtr wm;
    GetWMgrPort(&wm);
    SetPort(wm);
  }
  document_change_refresh();
  return true;
}

Boolean document_close(WindowObject* object) {
  if (object->window != current_picture_window) return false;
  const Boolean closed = close_document_window(object->window);
  // Recorded only after a close that happened; a cancelled one leaves no step.
  if (closed && session_recording) record_close();
  return closed;
}

void switch_to_document(WindowPtr window) {
  WindowObject* o = window_object_of(window);
  if (has_class_bit(o, kClassDocument)) make_document_current(o->picture);
}

void document_update(WindowObject* object, EventRecord*) {
  WindowPtr window = object->window;
  PictureRecord* p = object->picture;
  if (!p) return;
  // The caret is inverted: it goes before the picture is drawn and comes back after.
  const bool hide_caret = p == current_picture && text_mode && text_caret_shown;
  if (hide_caret) toggle_text_caret(p);
  SetPort(window);
  const Rect canvas = document_canvas_rect(window);
  const Rect c = p->content_rect;
  const RGBColor grey = {0x6060, 0x6060, 0x6060};
  RGBForeColor(&grey);
  // Left and right bands run the full height, top and bottom fill only between them, so nothing is
  // painted twice. With canvas {0, 0, 100, 100} and content {10, 20, 90, 80}, the top band is rows
  // 0 to 10, columns 20 to 80.
  const Rect bands[4] = {
      {canvas.top, canvas.left, canvas.bottom, c.left},
      {canvas.top, c.right, canvas.bottom, canvas.right},
      {canvas.top, c.left, c.top, c.right},
      {c.bottom, c.left, canvas.bottom, c.right},
  };
  // A picture that fills the canvas on a side gives an empty or reversed band there, which is
  // skipped.
  for (const Rect& b : bands)
    if (b.right > b.left && b.bottom > b.top) PaintRect(&b);
  ForeColor(blackColor);
  bool interrupted = false;
  // During a scroll drag or playback no rest region is passed and the result is not used, so the
  // steps below treat the drawing as complete.
  if (scroll_drag_active || session_playing()) {
    draw_canvas_rect(p, nullptr, nullptr);
  } else {
    RgnHandle rest = NewRgn();
    interrupted = draw_canvas_rect(p, nullptr, rest);
    // The part not yet drawn is made invalid again, so another update event continues it;
    // outlines, handles, annotations and frame wait for a pass that completes.
    if (interrupted) InvalRgn(rest);
    DisposeRgn(rest);
  }
  if (p == current_picture && !interrupted) {
    selection_window_rect_from_view(p);
    Boolean rectangular = false, floater = false;
    if (get_selection_kind(p, &rectangular, &floater)) animate_selection_outline(1);
    if (current_tool == kToolPolygonOutline) draw_polygon_lasso();
    if (current_tool == kToolOutlineAdjuster) toggle_outline_handles(p);
  }
  if (hide_caret) {
    SetPort(window);
    toggle_text_caret(p);
  }
  if (!interrupted) {
    if (show_annotations) draw_annotations(p, p);
    draw_document_window_frame(window);
  }
}

// A deactivation of the current window followed by the activation of another document is handled
// as one switch.
void document_activate(WindowObject* object, EventRecord* event) {
  WindowPtr window = object->window;
  const bool activating = (event->modifiers & activeFlag) != 0;
  if (!activating && window == current_picture_window) {
    EventRecord next;
    // EventAvail only looks; the event is taken from the queue below, once it is known to be for
    // another document.
    if (EventAvail(activMask, &next) && (next.modifiers & activeFlag)) {
      WindowPtr other = reinterpret_cast<WindowPtr>(next.message);
      if (other != window && is_document_object(other)) {
        GetNextEvent(activMask, &next);
        switch_to_document(other);
        return;
      }
    }
  }
  // The current document keeps its highlight even when deactivated, for example by a window that
  // is no document.
  if (vx_peek(window)->hilited && window != current_picture_window) {
    HiliteWindow(window, false);
    draw_document_window_frame(window);
  } else if (vx_peek(window)->hilited) {
    draw_document_window_frame(window);
  }
  update_menu_items();
}

// Answers 0 for no region, 1 for the pointer outside the canvas and 2 for inside it.
SInt16 document_mouse_region(WindowObject* object, Point local, Boolean inside, RgnHandle region) {
  WindowPtr window = object->window;
  if (window != current_picture_window) return 0;
  const Rect canvas = document_canvas_rect(window);
  RectRgn(region, &canvas);
  // Covered parts of the canvas are left out, so the region holds only what can be seen.
  SectRgn(region, window->visRgn, region);
  if (EmptyRgn(region)) return 0;
  return inside && PtInRect(local, &canvas) ? 2 : 1;
}
