/*
 * Shows the current store's top-level floaters as a one-row list and turns clicks and drags on it
 * into a selection or a placed floater. Each cell holds only the 8-byte address of a record;
 * names, sizes and thumbnails are read from the store through that address when needed. The list,
 * the selected index and the current name and address are shared globals, so after the store
 * changes redraw_portfolio_palette must rebuild them. A drag runs through PORTFOLIO_HOOK for its
 * outline, then portfolio_palette_item_hit works out the picture point and calls
 * place_portfolio_item.
 */
#include "picture/portfolio_palette.h"

#include <algorithm>
#include <cstring>

#include "picture/canvas_scroll.h"
#include "picture/floater_arrangement.h"
#include "picture/floater_library_globals.h"
#include "picture/floater_palette.h"
#include "picture/floater_record_groups.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/portfolio_commands.h"
#include "picture/portfolio_drop.h"
#include "picture/portfolio_floaters.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/lists/lists.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/dialogs/dialogs.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

WindowObject* portfolio_palette_object = nullptr;
ListHandle portfolio_list = nullptr;
SInt16 portfolio_item_count = 0;
SInt16 portfolio_selected_index = -1;
// The name and address describe one item and are set together when the list is built or a new cell
// is clicked.
Str255 portfolio_item_name = {0};
AttrAddress portfolio_item_address{};

namespace {

enum : SInt16 { kStripItem = 1, kNameItem = 2, kOpenItem = 3 };
constexpr SInt16 kPortfolioLdef = 1009;
constexpr SInt16 kWindowMenuItem = 14;
// The 32 x 32 thumbnail starts 3 pixels in from the cell's top and left, so these sizes must
// change together with the rectangles in PF_LIST_PROC and selection_frame.
constexpr SInt16 kCellWidth = 37, kCellHeight = 38;
constexpr SInt16 kScrollBarHeight = 15;

// Null until open_portfolio_palette has made the window; the functions that use it then do
// nothing.
DialogPtr palette() { return reinterpret_cast<DialogPtr>(floater_library_window); }

// Gives the null address for a missing list, a column out of range or a cell without exactly 8
// bytes, and read_item turns that down without touching the file.
AttrAddress cell_address(SInt16 column) {
  AttrAddress a{};
  if (!portfolio_list || column < 0 || column >= portfolio_item_count) return a;
  SInt32 data[2] = {-1, 0};
  SInt16 len = sizeof data;
  LGetCell(data, &len, Cell{0, column}, portfolio_list);
  if (len == sizeof data) a = AttrAddress{data[0], data[1]};
  return a;
}

// The type is compared because an address alone does not tell what kind of record lies there. The
// raw record is released here; the caller keeps only the decoded copy.
bool read_item(AttrAddress a, FlotAttr* f) {
  if (!floater_library_store || a.null()) return false;
  OSType type;
  Handle h = read_attr_record(floater_library_store, a, &type);
  const bool ok = h && type == kAttrFloater && read_flot_attr(h, f);
  if (h) DisposeHandle(h);
  return ok;
}

// The item's thumbnail through its 'FLOT' record; none when either is missing.
Handle item_thumbnail(AttrAddress a) {
  FlotAttr f;
  if (!read_item(a, &f) || f.picture_page == -1) return nullptr;
  OSType type;
  Handle t = read_attr_record(floater_library_store, {f.picture_page, f.picture_offset}, &type);
  // The size is checked before the swap below, which goes over kThumbnailBytes bytes whatever the
  // handle holds.
  if (t && (type != kAttrThumbnail || GetHandleSize(t) < kThumbnailBytes)) {
    DisposeHandle(t);
    return nullptr;
  }
  if (t) swap_longs(*t, kThumbnailBytes);
  return t;
}

// Drawing and highlighting both invert this rectangle, so a second inversion restores the pixels.
// For a 37 x 38 cell at 0,0 it runs from 3,3 to 35 across and 36 down.
Rect selection_frame(const Rect* cell) {
  return Rect{SInt16(cell->top + 3), SInt16(cell->left + 3), SInt16(cell->bottom - 2), SInt16(cell->right - 2)};
}

void init_portfolio_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassFloaterLibraryPalette;
  o->item_hit = portfolio_palette_item_hit;
  o->zoom = [](WindowObject*, Boolean) {};  // the strip has one size
}

}  // namespace

// The lookup answers a handle that belongs to the caller, so it is released even though only its
// presence matters.
Boolean library_has_floater(ConstStringPtr name) {
  Handle h = portfolio_find_floater(floater_library_store, name);
  if (h) DisposeHandle(h);
  return h != nullptr;
}

PortfolioLibraryRef current_portfolio_library() {
  PortfolioLibraryRef r;
  if (!floater_library_store) return r;
  r.file = floater_library_store->file;
  r.volume = floater_library_store->volume;
  r.store = floater_library_store;
  r.form = 1;
  return r;
}

Boolean open_portfolio(ConstStringPtr name, SInt16 volume) {
  if (open_portfolio_store(name, volume)) return true;
  // With no portfolio named so far there is nothing to fall back on, and the failure is reported
  // only through the result.
  if (floater_library_name[0] == 0) return false;
  // The name that failed is the current one and no store is open, so this was an attempt to reopen
  // it. The octal 026 in the string below is its length byte, 22.
  if (floater_library_name[0] == name[0] && std::memcmp(floater_library_name + 1, name + 1, name[0]) == 0 &&
      !floater_library_store) {
    DebugStr(reinterpret_cast<ConstStringPtr>("\026Can't Reopen Portfolio"));
    return false;
  }
  // The new file is opened before the current one is closed: a failure
  // leaves the previous portfolio current as it was.
  ParamText(name, nullptr, nullptr, nullptr);
  show_message(res::message::library_not_opened);
  return false;
}

void show_portfolio_item_name() {
  if (palette()) show_item_name(palette(), kNameItem, portfolio_item_name);
}

// Every cell is set, not just the chosen one, so the old highlight goes away; an index of -1
// clears them all.
void highlight_portfolio_cell() {
  if (!portfolio_list) return;
  for (SInt16 c = 0; c < portfolio_item_count; ++c)
    LSetSelect(c == portfolio_selected_index, Cell{0, c}, portfolio_list);
  LAutoScroll(portfolio_list);
}

// Makes a new list without releasing an earlier one, so a caller that rebuilds must dispose of the
// old list first, as redraw_portfolio_palette does.
void build_portfolio_list() {
  DialogPtr d = palette();
  if (!d) return;
  install_list_definition(kPortfolioLdef, PF_LIST_PROC);
  PortScope port(d);
  PortfolioStore* s = floater_library_store;
  // The low 16 bits are taken as a signed number, so a stored count of 40,000 becomes -25,536 and
  // then 0 on the next line.
  portfolio_item_count = s ? SInt16(s->header.n_portfolio_items & 0xFFFF) : 0;
  if (portfolio_item_count < 0) portfolio_item_count = 0;
  std::vector<AttrAddress> items;
  if (s) {
    portfolio_rewind(s);
    AttrAddress at;
    while (SInt16(items.size()) < portfolio_item_count) {
      Handle h = portfolio_next_floater(s, &at);
      if (!h) break;
      FlotAttr f;
      // Records without the top-level flag, such as the members of a group, get no cell of their
      // own.
      if (read_flot_attr(h, &f) && (f.flags & kFlotTopLevel)) {
        items.push_back(at);
        // The first item found supplies the name and address shown before the user has clicked
        // anything.
        if (items.size() == 1) {
          std::memcpy(portfolio_item_name, f.name, size_t(f.name[0]) + 1);
          portfolio_item_address = at;
        }
      }
      DisposeHandle(h);
    }
    // A damaged record ends the walk: the items after it are missing.
    if (s->walk_damaged) show_message(res::message::operation_not_completed);
  }
  // From here on the count is what was really found, which may be less than the header says, so
  // each column has an address behind it.
  portfolio_item_count = SInt16(items.size());
  Rect view = dialog_item_rect(d, kStripItem);
  view.bottom = SInt16(view.top + kCellHeight);
  const Rect bounds{0, 0, 1, portfolio_item_count};
  // This setting is not tied to a list, so it is put back right after LNew to keep it from
  // reaching lists made later.
  ASI_LSETSELFLAGS(lOnlyOne);
  // Drawing starts switched off, and only a horizontal scroll bar is asked for. LDoDraw turns
  // drawing on once all cells have their data.
  portfolio_list = LNew(&view, &bounds, Point{kCellHeight, kCellWidth}, kPortfolioLdef, d, false, false, true, false);
  ASI_LSETSELFLAGS(0);
  if (!portfolio_list) {
    show_message(res::message::out_of_memory);
    return;
  }
  Point tear{SInt16(kCellHeight + 12), kCellWidth};
  ASI_LTEAROFF(portfolio_list, 1, &tear);
  ASI_LSETTEAROFFDRAGHOOK(portfolio_list, PORTFOLIO_HOOK);
  Rect item = view;
  // The dialog item is made taller than the cells so that it takes in the scroll bar below them,
  // and clicks there also arrive as hits on the strip.
  item.bottom = SInt16(item.bottom + kScrollBarHeight);
  SetDItem(d, kStripItem, userItem, vx_user_item_handle(PF_DRAW_ITEM_PROC), &item);
  for (SInt16 i = 0; i < portfolio_item_count; ++i) {
    // These two longs are the cell's whole content; cell_address and PF_LIST_PROC read them back
    // in the same order.
    const SInt32 data[2] = {items[size_t(i)].page, items[size_t(i)].offset};
    LSetCell(data, sizeof data, Cell{0, i}, portfolio_list);
  }
  if (portfolio_item_count > 0) show_portfolio_item_name();
  LDoDraw(true, portfolio_list);
  // No cell is selected yet, so the first click counts as a change even when it lands on column 0.
  portfolio_selected_index = -1;
}

void redraw_portfolio_palette() {
  DialogPtr d = palette();
  if (!d) return;
  show_watch_cursor();
  if (portfolio_list) LDispose(portfolio_list);
  // Cleared before the rebuild, which can return without making a list; the drawing and click code
  // would otherwise use the disposed one.
  portfolio_list = nullptr;
  build_portfolio_list();
  SetCursor(&qd.arrow);
  PortScope port(d);
  const Rect strip = dialog_item_rect(d, kStripItem);
  EraseRect(&strip);
  InvalRect(&d->portRect);
}

void open_portfolio_palette() {
  DialogPtr w = new_list_palette_dialog(res::dialog::portfolio_palette);
  if (!w) return;
  // Must be set before build_portfolio_list, which finds its dialog through this global.
  floater_library_window = reinterpret_cast<WindowPtr>(w);
  Boolean shown = false, zoomed = false;
  restore_palette_position(reinterpret_cast<WindowPtr>(w), &shown, &zoomed);
  PortScope port(w);
  popup_list_init(reinterpret_cast<WindowPtr>(w));
  make_user_item(w, kStripItem, PF_DRAW_ITEM_PROC);
  build_portfolio_list();
  WindowObject* object = attach_list_palette_object(w, kClassFloaterLibraryPalette, init_portfolio_class,
                                                    kWindowMenuItem);
  if (!object) return;
  portfolio_palette_object = object;
  place_list_palette(object, shown, zoomed);
}

void PF_LIST_PROC(SInt16 message, Boolean selected, Rect* cell, Cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list) {
  // The highlight is toggled by inversion alone, so the thumbnail is not read from the file again.
  if (message == lHiliteMsg) {
    const Rect f = selection_frame(cell);
    invert_frame_rect(&f);
    return;
  }
  if (message != lDrawMsg || data_length != 8) return;
  AttrAddress a{};
  Handle cells = (*list)->cells;
  // The cell's offset is checked against the data block before the copy; if it does not fit, the
  // address stays null and the cell is drawn grey.
  if (cells && *cells && data_offset >= 0 && data_offset + 8 <= GetHandleSize(cells)) {
    SInt32 data[2];
    std::memcpy(data, *cells + data_offset, 8);
    a = AttrAddress{data[0], data[1]};
  }
  EraseRect(cell);
  MoveTo(cell->left, SInt16(cell->bottom - 1));
  LineTo(cell->left, cell->top);
  LineTo(SInt16(cell->right - 2), cell->top);
  const Rect thumb{SInt16(cell->top + 3), SInt16(cell->left + 3), SInt16(cell->top + 35), SInt16(cell->left + 35)};
  bool drawn = false;
  if (Handle t = item_thumbnail(a)) {
    drawn = draw_floater_thumbnail(t, &thumb);
    DisposeHandle(t);
  }
  if (!drawn) FillRect(&thumb, &qd.ltGray);
  // EraseRect has wiped the highlight along with the cell, so a selected cell gets it again.
  if (selected) {
    const Rect f = selection_frame(cell);
    invert_frame_rect(&f);
  }
}

void PF_DRAW_ITEM_PROC(WindowPtr dialog, SInt16) {
  if (!dialog || dialog != floater_library_window || !portfolio_list) return;
  PortScope port(dialog);
  Rect frame = (*portfolio_list)->rView;
  // FrameRect draws inside its rectangle, so one more pixel at the bottom and right puts those
  // lines just outside the cells.
  frame.bottom = SInt16(frame.bottom + 1);
  frame.right = SInt16(frame.right + 1);
  FrameRect(&frame);
  LUpdate(dialog->visRgn, portfolio_list);
}

// Follows the mouse with a grey outline until the button is released. It gives back the release
// point in screen coordinates and true if that point lies outside the list. The outline is drawn
// in XOR mode, so each one is removed by drawing it a second time, and shown tells whether one is
// on the screen.
Boolean PORTFOLIO_HOOK(Point* out, Cell cell, const Rect* list_rect, SInt16 height, SInt16 width) {
  FlotAttr f;
  const bool known = read_item(cell_address(cell.h), &f);
  GrafPtr list_port = qd.thePort;
  Rect local_list = *list_rect;
  GrafPtr wm = nullptr;
  GetWMgrPort(&wm);
  // The window manager's port lets the outline cross windows, and GetMouse then answers in screen
  // coordinates.
  PortScope port(wm);
  PenState ps;
  GetPenState(&ps);
  PenMode(patXor);
  PenPat(&qd.gray);
  // The list's rectangle on the screen.
  {
    PortScope lp(list_port);
    Point tl{local_list.top, local_list.left}, br{local_list.bottom, local_list.right};
    LocalToGlobal(&tl);
    LocalToGlobal(&br);
    local_list = Rect{tl.v, tl.h, br.v, br.h};
  }
  Rect frame{};
  bool shown = false;
  Point last{-32768, -32768}, p{};
  while (StillDown()) {
    GetMouse(&p);
    // Inside the list no outline is shown, and letting go there counts as no drop.
    if (PtInRect(p, &local_list)) {
      if (shown) FrameRect(&frame);
      shown = false;
      last = p;
      continue;
    }
    // A mouse at rest is skipped, as erasing and redrawing in place would flicker.
    if (shown && p.h == last.h && p.v == last.v) continue;
    if (shown) FrameRect(&frame);
    SInt16 h = height, w = width;
    WindowPtr under = nullptr;
    if (known && FindWindow(p, &under) == inContent && under == current_picture_window && current_picture) {
      // Over the picture the frame has the item's size at the picture's zoom.
      const SInt16 z = current_picture->zoom_level;
      // A negative level divides by the factor, a positive one multiplies; the table index is the
      // level's size, held to 8.
      const SInt16 F = zoom_factors[std::min<SInt16>(SInt16(z < 0 ? -z : z), 8)];
      const SInt16 R = zoom_rounding[std::min<SInt16>(SInt16(z < 0 ? -z : z), 8)];
      h = z == 0 ? f.nrows : z < 0 ? SInt16((f.nrows + R) / F) : SInt16(f.nrows * F);
      w = z == 0 ? f.ncols : z < 0 ? SInt16((f.ncols + R) / F) : SInt16(f.ncols * F);
    }
    // The far edges are counted from the near ones, which keeps odd sizes whole: a height of 33 at
    // mouse row 100 gives 84 to 117.
    frame = Rect{SInt16(p.v - h / 2), SInt16(p.h - w / 2), SInt16(p.v - h / 2 + h), SInt16(p.h - w / 2 + w)};
    FrameRect(&frame);
    shown = true;
    last = p;
  }
  if (shown) FrameRect(&frame);
  SetPenState(&ps);
  *out = p;
  return shown;
}

void place_portfolio_item(Point where) {
  // Keeps the steps below out of a session recording; the click handler records the whole
  // placement as one action.
  RecordingPaused quiet;
  PictureRecord* p = current_picture;
  PortfolioStore* s = floater_library_store;
  if (!p || !s) return;
  // Without an address the item is looked up by name, and the address found is kept for the next
  // placement.
  if (portfolio_item_address.null())
    portfolio_item_address = portfolio_find_floater_address(s, portfolio_item_name);
  PictureRecord* f = portfolio_item_address.null() ? nullptr : portfolio_load_floater(s, true, portfolio_item_address, 1);
  if (!f) {
    menus_changed();
    return;
  }
  list_insert_after(p->floaters.prev, &f->link);
  // The members' bounds must be worked out first, because the group is then moved and its
  // rectangle becomes the selection.
  if (f->is_group) compute_group_bounds(f);
  Boolean rectangular = false, floater = false;
  // The old selection has to be dropped before the new floater takes over the picture's selection
  // fields.
  if (get_selection_kind(p, &rectangular, &floater)) deselect_picture(p);
  if (p->current_floater) p->current_floater->marked = false;
  p->current_floater = nullptr;
  p->is_masked = false;
  p->is_mask_inverted = false;
  if (f->is_group) {
    // A group is shifted as a whole, so its members keep their places relative to each other.
    offset_floater_tree(f, where.h, where.v);
    p->selection_rect = f->selection_rect;
  } else {
    f->selection_rect = Rect{where.v, where.h, SInt16(where.v + f->height), SInt16(where.h + f->width)};
    p->selection_rect = f->selection_rect;
  }
  log_selection_rect("placed", p->selection_rect);
  // Must follow the new selection_rect, as the area redrawn below comes from the window rectangle
  // derived here.
  map_selection_to_window(p);
  p->marked = true;
  p->floater_selected = true;
  p->current_floater = f;
  f->marked = true;
  f->mask_limit_on = false;
  f->mask_limit_outside = false;
  p->changed = true;
  const Rect area = grown_rect(p->selection_window_rect, 1);
  invalidate_window_rect(p, &area);
  tool_chosen(kToolFloater);
  refresh_floater_palette(true);
  menus_changed();
}

void portfolio_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  DialogPtr d = palette();
  if (!d) return;
  PortScope port(d);
  if (item == kStripItem) {
    if (!portfolio_list || portfolio_item_count == 0) return;
    Point where = event->where;
    GlobalToLocal(&where);
    LClick(where, event->modifiers, portfolio_list);
    Cell c{0, 0};
    // If the click left nothing selected, column 0 is used; the clamp keeps the index within the
    // cells that exist.
    SInt16 index = LGetSelect(true, &c, portfolio_list) ? c.h : 0;
    index = std::clamp<SInt16>(index, 0, SInt16(portfolio_item_count - 1));
    const bool changed = index != portfolio_selected_index;
    if (changed) {
      portfolio_selected_index = index;
      highlight_portfolio_cell();
    }
    Point drop{0, 0};
    const Boolean torn = ASI_LTEAROFF(portfolio_list, 2, &drop);
    bool placed = false;
    Point top_left{0, 0};
    WindowPtr under = nullptr;
    FlotAttr f;
    // The drop counts only over the content of the current picture's window, and only if the item
    // can still be read for its size.
    if (torn && current_picture && current_picture_window && FindWindow(drop, &under) == inContent &&
        under == current_picture_window && read_item(cell_address(index), &f)) {
      PortScope doc(reinterpret_cast<GrafPtr>(current_picture_window));
      Point local = drop;
      GlobalToLocal(&local);
      const Point at = window_to_image_point(current_picture, local);
      // The mouse marks the item's centre: 33 rows dropped at row 100 start at row 84.
      top_left = Point{SInt16(at.v - f.nrows / 2), SInt16(at.h - f.ncols / 2)};
      placed = true;
    }
    // The address and name must be brought up to date before the placement below, which takes its
    // item from these globals.
    if (changed) {
      portfolio_item_address = cell_address(index);
      FlotAttr named;
      if (read_item(portfolio_item_address, &named)) std::memcpy(portfolio_item_name, named.name, size_t(named.name[0]) + 1);
      show_portfolio_item_name();
    }
    if (placed) {
      // Read beforehand, because the placement pauses recording while it runs.
      const Boolean recording = session_recording;
      place_portfolio_item(top_left);
      if (recording) record_portfolio_place(top_left, portfolio_item_name);
    }
    return;
  }
  if (item == kOpenItem) {
    open_file_types[0] = FOURCC("PORT");
    open_file_types[1] = kPortfolioFileType;
    Str255 prompt;
    GetIndString(prompt, res::string_list::message, res::message::open_library_prompt);
    char text[256];
    // Turns the length-prefixed prompt into a zero-ended one; 256 bytes hold the longest, 255
    // characters and the zero.
    std::memcpy(text, prompt + 1, prompt[0]);
    text[prompt[0]] = 0;
    char chosen[64] = {0};
    if (get_file_of_type(text, chosen)) {
      Str255 name;
      name[0] = UInt8(std::strlen(chosen));
      std::memcpy(name + 1, chosen, name[0]);
      open_portfolio(name, last_file_volume);
      if (session_recording) record_portfolio_change(name);
      redraw_portfolio_palette();
    }
    // The type list is shared with other file dialogs, so it is cleared after use.
    open_file_types[0] = open_file_types[1] = 0;
  }
}
