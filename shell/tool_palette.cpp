#include "shell/tool_palette.h"

#include <new>
#include <string>

#include "brush/brush_palette.h"
#include "brush/stroke_input.h"
#include "picture/floater_list.h"
#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/frisket_palette.h"
#include "selection/frisket_palette_window.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/paint_bucket.h"
#include "selection/text_tool.h"
#include "picture/picture_recording.h"
#include "shell/framework/app_menus.h"
#include "shell/event_loop.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/palette_layout.h"
#include "shell/framework/window_objects.h"

SInt16 highlighted_tool = -1;
SInt16 last_tool_click = -1;
Rect tool_button_rects[kToolCount] = {
    {2, 2, 22, 22},    {2, 24, 22, 44},   {2, 46, 22, 66},   {2, 68, 22, 88},
    {2, 90, 22, 110},  {2, 112, 22, 132}, {2, 134, 22, 154}, {2, 161, 22, 181},
    {2, 183, 22, 203}, {2, 205, 22, 225}, {2, 227, 22, 247},
};
const SInt16 tool_icon_offsets[kToolCount] = {2, 2, 3, 2, 3, 2, 2, 2, 2, 5, 2};
const Cursor* tool_icon_cursors[kToolCount] = {};
WindowPtr tool_palette_window = nullptr;
WindowObject* tool_palette_object = nullptr;

namespace {

const SInt16 kToolIconCursorIds[kToolCount] = {207, 205, 206, 204, 210, 224, 222, 215, 225, 200, 99};
constexpr Rect kInitialBounds = {194, 414, 218, 570};
constexpr SInt16 kPaletteTitleItem = 82;
constexpr SInt16 kPaletteSizeId = 124;
constexpr SInt16 kToolPaletteMenuItem = 1;
constexpr SInt16 kSeparatorLeftOfTool7 = 5;
constexpr SInt16 kSeparatorWidth = 3;

void note(const std::string& what) { vx_log("tool", what); }

Rect inset_by_one(Rect r) {
  InsetRect(&r, 1, 1);
  return r;
}

void show_palette(WindowObject* o, const char* which) {
  if (o && o->show) {
    o->show(o);
    return;
  }
  note(std::string(which) + " palette not created");
}

void double_click_action(SInt16 tool) {
  switch (tool) {
    case kToolMagnifier:
      if (current_picture && current_picture->zoom_level != 0) set_view_scale(0, nullptr);
      break;
    case kToolBrush: show_palette(brush_palette_object, "brush"); break;
    case kToolRectangleSelection:
      if (current_picture) {
        Boolean rectangular = false, floater = false;
        if (get_selection_kind(current_picture, &rectangular, &floater))
          deselect_picture(current_picture);
        else
          select_window_area();
      }
      break;
    case kToolFloater: show_palette(floater_palette_object, "floater list"); break;
    case kToolPaintBucket: show_palette(fill_palette_object, "paint bucket options"); break;
    case kToolFreehandOutline:
    case kToolPolygonOutline:
    case kToolOutlineAdjuster: show_palette(frisket_palette_object, "frisket"); break;
    case kToolText: run_point_size_dialog(); break;
    default: break;  // grabber and dropper have no action
  }
}

// The Window Manager reports the zoom part by comparing the window with its
// standard state: keeping that state equal to the large size while large
// makes the next click on the box ask for the small size.
void set_zoom_state(WindowPtr window, Boolean large, SInt16 large_width, SInt16 large_height) {
  WindowPeek peek = vx_peek(window);
  if (!peek->dataHandle || !*peek->dataHandle) return;
  WStateData& s = **reinterpret_cast<WStateDataHandle>(peek->dataHandle);
  const Rect content = (**peek->contRgn).rgnBBox;
  if (large) {
    s.stdState = content;
  } else {
    s.userState = content;
    s.stdState = Rect{content.top, content.left, SInt16(content.top + large_height),
                      SInt16(content.left + large_width)};
    if (EqualRect(&s.stdState, &content)) s.stdState.right = SInt16(s.stdState.right + 1);
  }
}

void tool_palette_click_method(WindowObject* self, EventRecord* event, Point) { click_tool_palette(self, event); }
void tool_palette_update_method(WindowObject*, EventRecord*) { draw_tool_palette(); }

void init_tool_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassToolPalette;
  o->click = tool_palette_click_method;
  o->update = tool_palette_update_method;
  o->zoom = zoom_tool_palette;
}

const bool g_registered = (register_window_class(kClassToolPalette, init_tool_palette_class), true);

}  // namespace

void create_tool_palette() {
  (void)g_registered;
  for (int i = 0; i < kToolCount; ++i) tool_icon_cursors[i] = get_cursor_resource(kToolIconCursorIds[i]);
  Str255 title;
  GetIndString(title, res::string_list::message, kPaletteTitleItem);
  WindowPtr window = NewCWindow(nullptr, &kInitialBounds, title, false, floatZoomProc, vx_in_front(), true, 0);
  if (!window) {
    note("tool palette window not created");
    return;
  }
  tool_palette_window = window;
  current_tool = kToolBrush;
  highlighted_tool = -1;
  last_tool_click = -1;
  void* storage = NewPtr(sizeof(WindowObject));
  if (!storage) {
    note("tool palette object not created");
    return;
  }
  WindowObject* o = new (storage) WindowObject{};
  init_window_object(o, kClassToolPalette);
  o->attach(o, window);
  tool_palette_object = o;
  // The layout finds the palette's slot through its object.
  Boolean shown = false, zoomed = false;
  restore_palette_position(window, &shown, &zoomed);
  if (zoomed) o->zoom(o, true);
  o->window_item = kToolPaletteMenuItem;
  if (shown) {
    ShowWindow(window);
    o->open = true;
    o->shown = true;
    if (window_menu) CheckItem(window_menu, kToolPaletteMenuItem, true);
  }
}

void select_tool(SInt16 tool) {
  if (tool < 0 || tool >= kToolCount) return;
  bool frisket_buttons = false;
  if (tool != current_tool) {
    if (current_tool == kToolText && text_caret_shown) {
      toggle_text_caret(current_picture);
      note("leave text: caret hidden");
    }
    if (current_tool == kToolBrush) {
      clear_straight_line_marker();
      note("leave brush: straight-line marker cleared");
    }
    if (current_tool == kToolPolygonOutline) {
      if (polygon_lasso_open) {
        finish_polygon_lasso();
        note("leave polygon: polygon finished");
      } else {
        erase_lasso_marker();
        note("leave polygon: marker erased");
      }
    }
    if (current_tool == kToolOutlineAdjuster) {
      toggle_outline_handles(current_picture);
      invalidate_unselected_outlines();
      frisket_buttons = true;
      note("leave adjuster: handles erased");
    }
    if (tool == kToolOutlineAdjuster && current_picture) {
      unmark_all_floaters();
      set_frisket_display_mode(2);
      set_frisket_draw_mode(2);
      update_menu_items();
      toggle_outline_handles(current_picture);
      frisket_buttons = true;
      note("enter adjuster: outlines active, handles drawn");
    }
    if (session_recording) record_new_tool(tool);
  }
  if (tool_palette_window) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(tool_palette_window);
    if (highlighted_tool != -1) {
      const Rect old = inset_by_one(tool_button_rects[highlighted_tool]);
      InvertRect(&old);
    }
    highlighted_tool = tool;
    const Rect now = inset_by_one(tool_button_rects[tool]);
    InvertRect(&now);
    SetPort(saved);
  } else {
    highlighted_tool = tool;
  }
  if (tool != current_tool) note("select " + std::to_string(tool));
  current_tool = tool;
  if (frisket_buttons) update_frisket_palette_buttons();
}

void click_tool_palette(WindowObject* object, EventRecord* event) {
  WindowPtr window = object->window;
  if (event->modifiers & cmdKey) {
    BringToFront(window);
    return;
  }
  SetPort(window);
  Point local = event->where;
  GlobalToLocal(&local);
  SInt16 tool = -1;
  for (SInt16 i = 0; i < kToolCount && tool < 0; ++i)
    if (PtInRect(local, &tool_button_rects[i])) tool = i;
  if (tool < 0) return;
  select_tool(tool);
  if (is_double_click(event) && tool == last_tool_click) double_click_action(tool);
  last_tool_click = tool;
}

void draw_tool_palette() {
  WindowPtr window = tool_palette_window;
  if (!window) return;
  SetPort(window);
  PenPat(&qd.black);
  EraseRect(&window->portRect);
  for (SInt16 i = 0; i < kToolCount; ++i) {
    FrameRect(&tool_button_rects[i]);
    draw_tool_icon(window, tool_icon_cursors[i], tool_button_rects[i], tool_icon_offsets[i]);
  }
  highlighted_tool = -1;
  select_tool(current_tool);
  SetPort(window);
  const SInt16 left = SInt16(tool_button_rects[kToolFreehandOutline].left - kSeparatorLeftOfTool7);
  const Rect bar = {window->portRect.top, left, window->portRect.bottom, SInt16(left + kSeparatorWidth)};
  const RGBColor grey = {0x8000, 0x8000, 0x8000};
  RGBForeColor(&grey);
  PaintRect(&bar);
  const RGBColor black = {0, 0, 0};
  RGBForeColor(&black);
}

void draw_tool_icon(WindowPtr port, const void* image, const Rect& button, SInt16 inset) {
  if (!port || !image) return;
  // The cursor's 16 data rows, one bit a pixel, first pixel in the high bit.
  const Cursor* c = static_cast<const Cursor*>(image);
  UInt8 bits[32];
  for (int row = 0; row < 16; ++row) {
    bits[2 * row] = UInt8(c->data[row] >> 8);
    bits[2 * row + 1] = UInt8(c->data[row] & 0xFF);
  }
  BitMap source;
  source.baseAddr = reinterpret_cast<Ptr>(bits);
  source.rowBytes = 2;
  source.bounds = Rect{0, 0, 16, 16};
  Rect from = {0, 0, 16, 16};
  Rect to = {SInt16(button.top + 2), SInt16(button.left + inset), SInt16(button.bottom - 2), 0};
  if (inset <= 3) {
    to.right = SInt16(button.right + inset - 4);
  } else {
    // Cut so that the image ends one pixel inside the button's frame.
    to.right = SInt16(button.right - 1);
    from.right = SInt16(19 - inset);
  }
  GrafPtr saved;
  GetPort(&saved);
  SetPort(port);
  CopyBits(&source, &port->portBits, &from, &to, srcCopy, nullptr);
  SetPort(saved);
}

void zoom_tool_palette(WindowObject* object, Boolean large) {
  WindowPtr window = object->window;
  if (object->shown) BringToFront(window);
  SInt16 width = 0, height = 0;
  get_palette_size(kPaletteSizeId, large, &width, &height);
  if (width <= 0 || height <= 0) {
    // A damaged size record: the palette keeps the size it has.
    note("tool palette size record unusable: " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  SizeWindow(window, width, height, true);
  SInt16 large_width = width, large_height = height;
  if (!large) get_palette_size(kPaletteSizeId, true, &large_width, &large_height);
  set_zoom_state(window, large, large_width, large_height);
}
