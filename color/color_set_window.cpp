/*
 * Shows the current colour set as a scrolling list of labelled swatches in a palette window and
 * turns a click into the edited colour. open_color_set_window makes the window once, or hides it
 * and drops its old list; build_color_set_list then sizes it to the set's layout and fills one
 * cell per entry. Cells carry a packed copy of colour and name, which COLOR_LIST_PROC unpacks to
 * draw, while a click goes back by cell position to the set itself. Cells and entries therefore
 * agree only if the list is rebuilt after the set changes.
 */
#include "color/color_set_window.h"

#include <algorithm>
#include <cstring>

#include "color/color_sets.h"
#include "color/palette_colors.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/window_objects.h"

DialogPtr color_set_window = nullptr;
WindowObject* color_set_object = nullptr;
ListHandle color_set_list = nullptr;

namespace {

constexpr SInt16 kItemList = 1;
constexpr SInt16 kWindowMenuItem = 12;
constexpr SInt16 kColorListLdef = 1008;
constexpr SInt16 kScrollBar = 16;

void init_color_set_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassColourSetWindow;
  o->item_hit = color_set_item_hit;
}

}  // namespace

// Selecting and deselecting redraw the cell from its data: repainting the swatch wipes the old
// frame, so the frame can simply be inverted afterwards for a selected cell.
void COLOR_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell, SInt16 data_offset, SInt16 data_length,
                     ListHandle list) {
  if (message != lDrawMsg && message != lHiliteMsg) return;
  Handle cells = (*list)->cells;
  // Cells past the last entry hold no data: 23 entries in 7 columns make 4 rows and leave 5 such
  // cells, which are just erased.
  if (!cells || data_length < 5 || data_offset < 0 || data_offset + data_length > GetHandleSize(cells)) {
    EraseRect(cell_rect);
    return;
  }
  // d points into a relocatable block, so both colour and name are copied out before the first
  // drawing call.
  const UInt8* d = reinterpret_cast<const UInt8*>(*cells + data_offset);
  const UInt32 colour = (UInt32(d[0]) << 24) | (UInt32(d[1]) << 16) | (UInt32(d[2]) << 8) | d[3];
  Str255 name;
  // The stored length is held to the bytes the cell really has after its 5-byte head.
  name[0] = UInt8(std::min<SInt32>(d[4], data_length - 5));
  std::memcpy(name + 1, d + 5, name[0]);
  const ColorSetLayout& l = current_color_set.layout;
  const Rect swatch{cell_rect->top, cell_rect->left, SInt16(cell_rect->top + l.height),
                    SInt16(cell_rect->left + l.width)};
  set_fore_colour_rgb(colour & 0x00FFFFFFu);
  PaintRect(&swatch);
  set_fore_colour_rgb(0);
  Rect strip{swatch.bottom, swatch.left, SInt16(swatch.bottom + l.text_height), swatch.right};
  EraseRect(&strip);
  TextFont(3);
  TextSize(9);
  const SInt16 width = SInt16(strip.right - strip.left);
  // Names wider than the strip lose characters and end in an ellipsis.
  if (StringWidth(name) > width) shorten_with_ellipsis(name, width, SInt16(width - 7));
  RgnHandle saved = NewRgn();
  GetClip(saved);
  ClipRect(&strip);
  MoveTo(SInt16(strip.left + (width - StringWidth(name)) / 2), SInt16(strip.bottom - 4));
  DrawString(name);
  SetClip(saved);
  DisposeRgn(saved);
  if (selected) {
    Rect frame = swatch;
    InsetRect(&frame, 1, 1);
    invert_frame_rect(&frame);
  }
}

void COLOR_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != color_set_window || item != kItemList || !color_set_list) return;
  LUpdate(dialog->visRgn, color_set_list);
}

void build_color_set_list() {
  if (!color_set_window) return;
  const ColorSetLayout& l = current_color_set.layout;
  Rect area = placement_area();
  InsetRect(&area, 8, 8);
  // With the default layout a cell is 36 + 2 = 38 wide and 32 + 2 + 18 = 52 high.
  const SInt16 cell_w = SInt16(l.width + l.spacing), cell_h = SInt16(l.height + l.spacing + l.text_height);
  const SInt16 count = current_color_set.count;
  // The area may allow fewer columns than the layout asks for: 300 pixels give (300 - 16) / 38 = 7
  // instead of 10.
  SInt16 columns = SInt16(std::max(1, std::min<int>(l.columns, (area.right - area.left - 16) / std::max<int>(cell_w, 1))));
  const SInt16 rows_of_set = SInt16((count + columns - 1) / columns);
  // The least of the rows that fit, the rows the layout wants and the rows the set fills. An empty
  // set gives 0, which the next line raises to 1 so the window keeps a height.
  SInt16 visible = SInt16(std::min<int>({(area.bottom - area.top) / std::max<int>(cell_h, 1), l.rows, rows_of_set}));
  visible = std::max<SInt16>(visible, 1);
  SizeWindow(color_set_window, SInt16(columns * cell_w + kScrollBar + 2), SInt16(visible * cell_h + 2), true);
  // A window the new size carries past the screen's edge comes back onto it.
  {
    PortScope at(color_set_window);
    Point origin{0, 0};
    LocalToGlobal(&origin);
    const SInt16 w = SInt16(color_set_window->portRect.right - color_set_window->portRect.left);
    const SInt16 h = SInt16(color_set_window->portRect.bottom - color_set_window->portRect.top);
    // The area's left edge is applied last, so it wins when the window is wider than the area.
    const SInt16 left = std::max<SInt16>(area.left, std::min<SInt16>(origin.h, SInt16(area.right - w)));
    const SInt16 top = std::max<SInt16>(SInt16(area.top + 16), std::min<SInt16>(origin.v, SInt16(area.bottom - h)));
    if (left != origin.h || top != origin.v) MoveWindow(color_set_window, left, top, false);
  }
  PortScope port(color_set_window);
  // LNew names the definition by its number, so it has to be installed first.
  install_list_definition(kColorListLdef, COLOR_LIST_PROC);
  Rect view = color_set_window->portRect;
  InsetRect(&view, 1, 1);
  // The last column's trailing gap is cut as well, so the view ends at the edge of the last
  // swatch.
  view.right = SInt16(view.right - kScrollBar - l.spacing);
  const Rect bounds{0, 0, rows_of_set, columns};
  // The list starts with drawing off, so filling the cells causes no redraw until LDoDraw.
  color_set_list = LNew(&view, &bounds, Point{cell_h, cell_w}, kColorListLdef, color_set_window, false, false, false,
                        true);
  if (!color_set_list) return;
  (*color_set_list)->selFlags = lOnlyOne;
  for (SInt16 i = 0; i < count; ++i) {
    const ColorSetEntry* e = color_set_entry(i);
    const char* name = color_set_name(i);
    // Four colour bytes, high byte first, one length byte and at most 255 name bytes: 260 in all.
    UInt8 data[260];
    data[0] = UInt8(e->color >> 24), data[1] = UInt8(e->color >> 16), data[2] = UInt8(e->color >> 8),
    data[3] = UInt8(e->color);
    const size_t n = std::min<size_t>(std::strlen(name), 255);
    data[4] = UInt8(n);
    std::memcpy(data + 5, name, n);
    LSetCell(data, SInt16(5 + n), Cell{SInt16(i / columns), SInt16(i % columns)}, color_set_list);
  }
  LDoDraw(true, color_set_list);
  InvalRect(&color_set_window->portRect);
}

void open_color_set_window() {
  Boolean shown = false, zoomed = false;
  if (color_set_window) {
    // A rebuild brings the window back only if it was showing; a new window takes this from its
    // saved position instead.
    shown = vx_peek(color_set_window)->visible;
    if (color_set_list) LDispose(color_set_list);
    // Cleared at once because the rebuild can end without a list, and the draw and click handlers
    // test this pointer.
    color_set_list = nullptr;
    HideWindow(color_set_window);
  } else {
    DialogPtr w = new_list_palette_dialog(res::dialog::color_set);
    if (!w) return;
    color_set_window = w;
    restore_palette_position(w, &shown, &zoomed);
    make_user_item(w, kItemList, COLOR_DRAW_ITEM_PROC);
    color_set_object = attach_list_palette_object(w, kClassColourSetWindow, init_color_set_class, kWindowMenuItem);
    if (!color_set_object) return;
  }
  build_color_set_list();
  if (color_set_object) place_list_palette(color_set_object, shown, false);
}

void color_set_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (item != kItemList || !color_set_list) return;
  PortScope port(color_set_window);
  Point where = event->where;
  GlobalToLocal(&where);
  LClick(where, event->modifiers, color_set_list);
  Cell c{0, 0};
  if (!LGetSelect(true, &c, color_set_list)) return;
  // The bounds start at 0, so their right side is the column count the list was built with, which
  // can be smaller than the layout's.
  const SInt16 columns = SInt16(std::max<int>(1, (*color_set_list)->dataBounds.right));
  // Entries fill the cells row by row: row 2, column 3 of 7 columns is entry 17. A blank cell's
  // index lies past the count, so color_set_entry returns null and the colour stays.
  const SInt16 i = SInt16(c.v * columns + c.h);
  if (const ColorSetEntry* e = color_set_entry(i)) set_current_color_rgb(e->color);
}
