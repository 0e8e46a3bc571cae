/*
 * Builds, sizes, draws and disposes palettes that show a row of named cells. A palette starts as a
 * dialog, gets a window object attached, and is then zoomed and shown; disposal runs the other way
 * and ends with the pop-up list. The cell row takes its rectangle from the dialog item less the
 * scroll bar, both when the list is made and when its frame is drawn, so the two stay aligned.
 * Clicks give back a column index, which cell_row_name turns into the text that show_item_name
 * fits into its item.
 */
#include "shell/framework/list_palette.h"

#include <cstring>

#include "shell/framework/port_scope.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/program_env.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/popups.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"

namespace {
// torn_cell_window_rect spells out the same size as 36 + 48 and 35 + 35, so a change here must be
// made there too.
constexpr SInt16 kCellHeight = 84;
constexpr SInt16 kCellWidth = 70;
constexpr SInt16 kScrollBarHeight = 15;
constexpr UInt8 kEllipsis = 0xC9;
}  // namespace

DialogPtr new_list_palette_dialog(SInt16 dialog_id) {
  // A behind pointer of -1 puts the new window in front of all others.
  WindowPtr behind = splash_dialog ? splash_dialog : reinterpret_cast<WindowPtr>(-1);
  DialogPtr w = GetNewDialog(dialog_id, nullptr, behind);
  if (!w) show_message(res::message::out_of_memory);
  return w;
}

// On a null return the dialog is untouched and still the caller's to dispose. Otherwise the object
// lives until dispose_list_palette_object frees it.
WindowObject* attach_list_palette_object(DialogPtr dialog, UInt32 class_bit, WindowClassInit init, SInt16 window_item) {
  auto* object = reinterpret_cast<WindowObject*>(NewPtrClear(sizeof(WindowObject)));
  if (!object) {
    show_message(res::message::out_of_memory);
    return nullptr;
  }
  register_window_class(class_bit, init);
  init_window_object(object, class_bit);
  object->attach(object, dialog);
  object->window_item = window_item;
  return object;
}

void place_list_palette(WindowObject* object, Boolean shown, Boolean zoomed) {
  // Zooming comes first, so the window appears at its final size; a palette that stays hidden is
  // zoomed too.
  if (zoomed) object->zoom(object, true);
  if (!shown) return;
  ShowWindow(object->window);
  object->open = true;
  object->shown = true;
  if (window_menu) CheckItem(window_menu, object->window_item, true);
}

void dispose_list_palette_object(DialogPtr dialog, WindowObject** object) {
  if (*object) {
    // Read out now because the object is freed before the value goes back into the window. It must
    // be back there before popup_list_dispose runs.
    const intptr_t popups = (*object)->saved_ref_con;
    (*object)->dispose(*object);
    DisposePtr(reinterpret_cast<Ptr>(*object));
    *object = nullptr;
    SetWRefCon(dialog, popups);
  }
  popup_list_dispose(dialog);
}

void zoom_list_palette(WindowObject* object, SInt16 dialog_id, Boolean large) {
  if (!object || !object->window) return;
  SInt16 width, height;
  get_palette_size(dialog_id, large, &width, &height);
  if (object->shown) BringToFront(object->window);
  SizeWindow(object->window, width, height, true);
  set_palette_zoom_mark(object->window, large);
}

// Each strip owns one corner: top has the upper left, right the upper right, bottom the lower
// right, left the lower left. A second call with the same rectangle restores the pixels.
void invert_frame_rect(const Rect* r) {
  // Four strips that meet without overlapping, so each frame pixel flips once.
  const Rect left{r->top, SInt16(r->left - 2), SInt16(r->bottom + 2), r->left};
  const Rect bottom{r->bottom, r->left, SInt16(r->bottom + 2), SInt16(r->right + 2)};
  const Rect right{SInt16(r->top - 2), r->right, r->bottom, SInt16(r->right + 2)};
  const Rect top{SInt16(r->top - 2), SInt16(r->left - 2), r->top, r->right};
  InvertRect(&left);
  InvertRect(&bottom);
  InvertRect(&right);
  InvertRect(&top);
}

void get_palette_size(SInt16 dialog_id, Boolean large, SInt16* width, SInt16* height) {
  *width = 100;
  *height = 100;
  Handle h = GetResource(FOURCC("nrct"), dialog_id);
  if (!h || !*h) return;
  const SInt32 index = large ? 1 : 0;
  // A count word comes first, then 8 bytes per rectangle: the large one starts at byte 10, so the
  // record needs at least 18 bytes.
  const SInt32 at = 2 + 8 * index;
  // The Resource Manager's swap hook has turned every word of the record
  // into machine order when it was read.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  if (GetHandleSize(h) < at + 8 || SInt16(get_le16(p)) <= index) return;
  const SInt16 top = SInt16(get_le16(p + at)), left = SInt16(get_le16(p + at + 2));
  const SInt16 bottom = SInt16(get_le16(p + at + 4)), right = SInt16(get_le16(p + at + 6));
  *width = SInt16(right - left);
  *height = SInt16(bottom - top);
}

// With fit no greater than limit, a non-empty text loses at least one character before the
// ellipsis goes in, so it never outgrows its buffer.
void shorten_with_ellipsis(StringPtr text, SInt16 limit, SInt16 fit) {
  if (StringWidth(text) < limit) return;
  while (text[0] > 0 && StringWidth(text) >= fit) --text[0];
  text[++text[0]] = kEllipsis;
}

Rect dialog_item_rect(DialogPtr dialog, SInt16 item) {
  SInt16 type;
  Handle h;
  Rect r{0, 0, 0, 0};
  GetDItem(dialog, item, &type, &h, &r);
  return r;
}

Handle dialog_item_handle(DialogPtr dialog, SInt16 item) {
  SInt16 type;
  Handle h = nullptr;
  Rect r;
  GetDItem(dialog, item, &type, &h, &r);
  return h;
}

// The item's rectangle is read first and handed back, since SetDItem replaces type, handle and
// rectangle together.
void make_user_item(DialogPtr dialog, SInt16 item, UserItemProcPtr proc) {
  const Rect r = dialog_item_rect(dialog, item);
  SetDItem(dialog, item, userItem, vx_user_item_handle(proc), &r);
}

void show_item_name(DialogPtr dialog, SInt16 item, ConstStringPtr name) {
  // StringWidth measures in the current port, so the dialog's must be current.
  PortScope port(dialog);
  SInt16 type;
  Handle h;
  Rect r;
  GetDItem(dialog, item, &type, &h, &r);
  Str255 text;
  copy_pstring(text, name);
  if (text[0] > 254) text[0] = 254;  // room for the ellipsis
  const SInt16 width = SInt16(r.right - r.left);
  // For an item 100 wide, a name under 90 stays whole; a wider one is cut to below 86, leaving
  // space for the ellipsis.
  shorten_with_ellipsis(text, SInt16(width - 10), SInt16(width - 14));
  SetIText(h, text);
}

// Adding 0x8000 rounds to the nearest percent: 0x8000 (one half) gives 50. The product fits 32
// bits only for values below about 327.
void percent_slider_text(Fixed value, StringPtr text) { format_percent((SInt32(value) * 100 + 0x8000) >> 16, text); }

Rect cell_row_view(DialogPtr dialog, SInt16 item) {
  Rect r = dialog_item_rect(dialog, item);
  r.bottom = SInt16(r.bottom - kScrollBarHeight);
  return r;
}

void install_list_definition(SInt16 ldef_id, VxListDefProc proc) {
  // Registered under the id, never written into the resource's bytes: the
  // stub's unpatched address names no routine, so the registration is used.
  vx_register_ldef(ldef_id, proc);
}

ListHandle new_cell_row(DialogPtr dialog, SInt16 list_item, SInt16 ldef_id, const std::vector<std::vector<UInt8>>& names) {
  PortScope port(dialog);
  const SInt16 count = SInt16(names.size());
  const Rect view = cell_row_view(dialog, list_item);
  const Rect bounds{0, 0, 1, count};
  // The selection flags are set just around LNew and cleared again before the null check, so a
  // failed call doesn't leave them set.
  ASI_LSETSELFLAGS(lOnlyOne);
  // One row of `count` columns. Drawing is off in the new list, so filling the cells paints
  // nothing, and it is still off on return.
  ListHandle list = LNew(&view, &bounds, Point{kCellHeight, kCellWidth}, ldef_id, dialog, false, false, true, false);
  ASI_LSETSELFLAGS(0);
  if (!list) return nullptr;
  Point tear{kCellHeight, kCellWidth};
  ASI_LTEAROFF(list, 1, &tear);
  for (SInt16 i = 0; i < count; ++i) LSetCell(names[i].data(), SInt16(names[i].size()), Cell{0, i}, list);
  return list;
}

void cell_row_name(ListHandle list, SInt16 column, Str255 name) {
  name[0] = 0;
  if (!list) return;
  // Goes in as the room available and comes back as the length of the cell's data.
  SInt16 len = 255;
  LGetCell(name + 1, &len, Cell{0, column}, list);
  name[0] = UInt8(len < 0 ? 0 : len);
}

// The search for a selected cell starts at column 0 after LClick has finished tracking. The clamp
// covers `before` as well: 7 with 5 cells gives 4, and an empty row gives 0.
SInt16 click_cell_row(ListHandle list, Point where, SInt16 modifiers, SInt16 count, SInt16 before) {
  LClick(where, modifiers, list);
  Cell c{0, 0};
  SInt16 index = LGetSelect(true, &c, list) ? c.h : before;
  if (index >= count) index = SInt16(count - 1);
  if (index < 0) index = 0;
  return index;
}

// Keeps the cell's size around the drop point: v 100, h 200 gives rows 64 to 148 and columns 165
// to 235.
Rect torn_cell_window_rect(Point drop) {
  return Rect{SInt16(drop.v - 36), SInt16(drop.h - 35), SInt16(drop.v + 48), SInt16(drop.h + 35)};
}

void list_proc_cell_name(ListHandle list, SInt16 data_offset, SInt16 data_length, Str255 name) {
  name[0] = 0;
  Handle cells = (*list)->cells;
  if (cells && *cells && data_length > 0 && data_offset >= 0 && data_offset + data_length <= GetHandleSize(cells)) {
    name[0] = UInt8(data_length > 255 ? 255 : data_length);
    std::memcpy(name + 1, *cells + data_offset, name[0]);
  }
}

// invert_frame_rect draws outside its rectangle, so the frame fills the second and third pixels at
// top and left and the last two at bottom and right. The edge lines from draw_cell_edges stay
// clear of it.
void invert_cell_frame(const Rect* cell_rect) {
  const Rect r{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->bottom - 2),
               SInt16(cell_rect->right - 2)};
  invert_frame_rect(&r);
}

void draw_cell_edges(const Rect* cell_rect) {
  EraseRect(cell_rect);
  // The pen draws its end pixel too, hence the - 1 at bottom and right.
  MoveTo(cell_rect->left, SInt16(cell_rect->bottom - 1));
  LineTo(cell_rect->left, cell_rect->top);
  LineTo(SInt16(cell_rect->right - 1), cell_rect->top);
}

void draw_cell_row_item(DialogPtr dialog, SInt16 list_item, ListHandle list) {
  Rect r = cell_row_view(dialog, list_item);
  InsetRect(&r, -1, -1);
  r.right = SInt16(r.right + 1);
  r.bottom = SInt16(r.bottom + 1);
  FrameRect(&r);
  // During an update visRgn is narrowed to the damaged area, so only cells there are redrawn.
  if (list) LUpdate(dialog->visRgn, list);
}
