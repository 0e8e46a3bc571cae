/*
 * Runs a modal dialog with two item lists, left and right, and copies, renames or removes entries
 * in the files shown there. run_library_mover fills the global g and loops: MV_DIALOGFILTER turns
 * a click in a list into the current item, the loop hands button hits to the function for that
 * button, and update_buttons then brings the buttons, preview and item name into line with g. A
 * side can show a resource file or a portfolio store, and the item work goes to different helpers
 * for the two. Copying, removing and renaming rebuild the changed list and then call
 * update_selection, since the current item is held only as a row number.
 */
#include "brush/library_mover.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/brush_library.h"
#include "brush/brush_library_icons.h"
#include "brush/brush_library_state.h"
#include "brush/looks_palette.h"
#include "brush/paper_grain.h"
#include "brush/paper_palette.h"
#include "brush/library_file_dialog.h"
#include "brush/library_mover_items.h"
#include "brush/library_mover_store.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "picture/floater_library_globals.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_store.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/lists/lists.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/model/outline_set_preview.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/sort.h"
#include "shell/framework/strings.h"
#include "shell/framework/volumes.h"

namespace {

// Item numbers of the library_mover dialog, so they must match its resource. The two lists,
// kPreview and kItemName are user items that MV_ITEM_PROC draws; the rest are left to the Dialog
// Manager.
enum : SInt16 {
  kDone = 1, kCopy = 2, kRemove = 3, kLeftOpen = 4, kLeftList = 5, kLeftName = 6, kRightOpen = 7, kNew = 8,
  kRightList = 9, kRightName = 10, kRename = 11, kCapture = 12, kPreview = 13, kItemName = 14, kTitle = 15,
};
constexpr OSType kCreator = FOURCC("QVE5");
constexpr SInt16 kCellHeight = 16;

// What differs between the kinds in the dialog's wording and file types. title, new_prompt and
// rename_prompt are read with message_text, while open_prompt goes to choose_library_file, which
// has its own string list. second_type is one more file type the open dialog accepts, 0 for none.
struct KindText {
  SInt16 title, open_prompt, new_prompt, rename_prompt;
  const char* extension;
  OSType second_type;
};
KindText kind_text(SInt16 kind) {
  switch (kind) {
    case kMoverBrushes: return {125, 120, 140, 149, ".BRS", 0};
    case kMoverPapers: return {126, 127, 141, 151, ".PAP", 0};
    case kMoverFriskets: return {130, 131, 142, 150, ".FRS", 0};
    case kMoverLooks: return {200, 202, 204, 206, ".BLK", FOURCC("QVST")};
    case kMoverSessions: return {201, 203, 205, 207, ".SSK", FOURCC("QVST")};
    // kMoverFloaters has no case of its own and takes this one.
    default: return {235, 236, 237, 238, ".POR", FOURCC("PICD")};
  }
}

// A side is empty when file is not above 0 and store is null, which is the state close_side goes
// back to. Where both forms are possible, store is tested before file.
struct MoverSide {
  SInt16 file = -1;
  PortfolioStore* store = nullptr;  // floaters in the store form
  bool store_form = false;          // floaters: what New makes on this side
  SInt16 volume = 0;
  Str255 name = {0};
  ListHandle list = nullptr;
  SInt16 list_item = 0, name_item = 0, button_item = 0;
};

// item_side and item_cell mean something only while has_item is true. item_cell is a row of
// side[item_side].list and goes stale as soon as that list is rebuilt or disposed of.
struct Mover {
  SInt16 kind = 0;
  OSType file_type = 0;
  SInt16 current_file = -1;  // the kind's current library: it stays open
  PortfolioStore* current_store = nullptr;  // the current portfolio: it stays open too
  DialogPtr dialog = nullptr;
  MoverSide side[2];
  bool has_item = false;
  int item_side = 0;
  SInt16 item_cell = 0;
};
// The item drawing procedure and the event filter are called back with no pointer to the mover, so
// they reach its state here. One mover can run at a time; run_library_mover resets everything at
// its start.
Mover g;

// The name of the kind's current library, as its palette keeps it.
ConstStringPtr current_library_name(SInt16 kind) {
  static const unsigned char kNone[1] = {0};
  switch (kind) {
    case kMoverBrushes: return brush_library_name;
    case kMoverPapers: return paper_library_name;
    case kMoverLooks: return looks_library_name;
    case kMoverFloaters: return floater_library_name;
    default: return kNone;
  }
}

Handle item_handle(SInt16 item) { return dialog_item_handle(g.dialog, item); }
// For a control item the Dialog Manager's handle is the control itself, so the cast holds for the
// buttons but not for text or user items.
ControlHandle control(SInt16 item) { return reinterpret_cast<ControlHandle>(item_handle(item)); }

void message_text(SInt16 index, Str255 out) {
  out[0] = 0;
  GetIndString(out, res::string_list::message, index);
}

void set_button_title(SInt16 item, SInt16 text) {
  Str255 t;
  message_text(text, t);
  SetCTitle(control(item), t);
}

// Highlight state 255 makes a control inactive and 0 makes it active again.
void enable(SInt16 item, bool on) { HiliteControl(control(item), on ? 0 : 255); }

bool has_file(const MoverSide& s) { return s.file > 0 || s.store != nullptr; }

// LGetCell takes the room available in len and returns the number of bytes it stored. The text
// goes in after the length byte, and len then becomes that byte: a cell holding "Oil" leaves len
// at 3 and makes a Pascal string of length 3.
void cell_text(ListHandle list, SInt16 row, Str255 out) {
  out[0] = 0;
  SInt16 len = 255;
  LGetCell(out + 1, &len, Cell{row, 0}, list);
  out[0] = UInt8(len < 0 ? 0 : len);
}

Boolean id_greater(const void* a, const void* b) {
  return static_cast<const ListedResource*>(a)->id > static_cast<const ListedResource*>(b)->id;
}

// Makes the side's list again from its store or file, and an empty list when it has neither. The
// new list starts with nothing selected, so a caller that rebuilds the list holding the current
// item has to correct g.has_item afterwards. Brushes are sorted by resource id; the other kinds
// keep the order in which they were listed.
void build_mover_list(MoverSide& s) {
  if (s.list) LDispose(s.list);
  s.list = nullptr;
  Rect view = dialog_item_rect(g.dialog, s.list_item);
  // LNew puts the vertical scroll bar outside the view rectangle, so 15 pixels of the item are
  // kept for it.
  view.right = SInt16(view.right - 15);
  std::vector<ListedResource> items;
  if (s.store) {
    for (const std::string& n : mover_store_names(s.store)) {
      ListedResource r{};
      // A Pascal string holds at most 255 bytes; a store name of 300 bytes is shown by its first
      // 255.
      r.name[0] = UInt8(std::min<size_t>(n.size(), 255));
      std::memcpy(r.name + 1, n.data(), r.name[0]);
      items.push_back(r);
    }
  } else if (s.file > 0) {
    ResFileScope scope;
    UseResFile(s.file);
    items = list_resources(mover_main_type(g.kind));
    if (g.kind == kMoverBrushes) sort_items(items.data(), SInt32(items.size()), sizeof(ListedResource), id_greater);
  }
  // One column and one row for each item: 12 items give rows 0 to 11. The selection flags are set
  // just before LNew and put back to 0 right after it.
  const Rect bounds{0, 0, SInt16(items.size()), 1};
  ASI_LSETSELFLAGS(lOnlyOne | lNoNilHilite);
  s.list = LNew(&view, &bounds, Point{kCellHeight, SInt16(view.right - view.left)}, 0, g.dialog, true, false, false,
                true);
  ASI_LSETSELFLAGS(0);
  if (!s.list) return;
  for (SInt16 i = 0; i < SInt16(items.size()); ++i) LSetCell(items[size_t(i)].name + 1, items[size_t(i)].name[0], Cell{i, 0}, s.list);
  const Rect r = dialog_item_rect(g.dialog, s.list_item);
  InvalRect(&r);
}

// LGetSelect searches from the given cell onward, so starting at 0,0 finds the first selected row.
// *row is left alone when nothing is selected.
bool selected(const MoverSide& s, SInt16* row) {
  if (!s.list) return false;
  Cell c{0, 0};
  if (!LGetSelect(true, &c, s.list)) return false;
  *row = c.v;
  return true;
}

// Gives an empty name when there is no current item. The name is read from the list cell, so it
// has to be fetched before that list is rebuilt.
void current_name(Str255 out) {
  out[0] = 0;
  if (g.has_item) cell_text(g.side[g.item_side].list, g.item_cell, out);
}

// Finds the current item again from what the lists have selected. The right list is asked first,
// so it wins if both have a selection, and the loser is then deselected: at most one row in the
// two lists stays selected.
void update_selection() {
  SInt16 row = 0;
  g.has_item = false;
  for (int i : {1, 0})
    if (selected(g.side[i], &row)) {
      g.has_item = true;
      g.item_side = i;
      g.item_cell = row;
      break;
    }
  if (g.has_item && g.side[1 - g.item_side].list) {
    SInt16 other = 0;
    if (selected(g.side[1 - g.item_side], &other)) LSetSelect(false, Cell{other, 0}, g.side[1 - g.item_side].list);
  }
}

void draw_preview();
void draw_item_name();

void update_buttons() {
  PortScope port(g.dialog);  // a dialog of its own (rename, icon) may have been the port
  const bool both = has_file(g.side[0]) && has_file(g.side[1]);
  enable(kCopy, both && g.has_item);
  // The title follows the direction of the copy: an item on the right goes left, and otherwise the
  // button reads as a copy to the right.
  set_button_title(kCopy, g.has_item && g.item_side == 1 ? res::message::copy_left_button
                                                         : res::message::copy_right_button);
  enable(kRemove, g.has_item);
  enable(kRename, g.has_item);
  enable(kCapture, g.has_item);
  // new_library puts its file into the right side, so that side has to be empty first.
  enable(kNew, !has_file(g.side[1]));
  // Drawn at once: the current item may have gone with a rebuilt list.
  draw_preview();
  draw_item_name();
}

void show_side_name(MoverSide& s) { SetIText(item_handle(s.name_item), s.name); }

// Empties the side. The kind's current library and portfolio are still in use by their owner, so a
// current file is only written out with UpdateResFile and a current store is left as it is; other
// files are closed. The volume is flushed before the side's state is cleared.
void close_side(MoverSide& s) {
  if (s.store) {
    if (s.store != g.current_store) portfolio_close(s.store);
    flush_volume(s.volume);
  } else if (s.file > 0) {
    if (s.file == g.current_file) UpdateResFile(s.file);
    else CloseResFile(s.file);
    flush_volume(s.volume);
  }
  s.file = -1;
  s.store = nullptr;
  s.name[0] = 0;
  if (s.list) LDispose(s.list);
  s.list = nullptr;
}

// Name and volume must both match. has_file comes first because close_side leaves the old volume
// number in an emptied side.
bool same_file_as_other(int i, ConstStringPtr name, SInt16 volume) {
  const MoverSide& o = g.side[1 - i];
  return has_file(o) && o.volume == volume && equal_pstrings(o.name, name);
}

// The library file opened read-write into the side; false after message 19.
bool open_side_resource_file(MoverSide& s, ConstStringPtr name, SInt16 volume) {
  const SInt16 file = OpenRFPerm(name, volume, fsRdWrPerm);
  if (file <= 0) {
    show_message(res::message::file_not_opened_for_writing);
    return false;
  }
  s.file = file;
  return true;
}

// The side shows the file it now has: its items, its name and Close.
void show_opened_side(MoverSide& s, ConstStringPtr name, SInt16 volume) {
  s.volume = volume;
  copy_pstring(s.name, name);
  build_mover_list(s);
  show_side_name(s);
  set_button_title(s.button_item, res::message::close_button);
}

// Floaters: the current portfolio when that is the file, else a store or a
// resource file as the file's type says. False after message 19.
bool open_floater_side(MoverSide& s, ConstStringPtr name, SInt16 volume) {
  // The portfolio already in use is shared instead of being opened a second time, and close_side
  // recognises it by this same pointer.
  if (g.current_store && g.current_store->volume == volume && equal_pstrings(g.current_store->name, name)) {
    s.store = g.current_store;
  } else if (g.current_file > 0 && g.side[0].volume == volume && equal_pstrings(current_library_name(g.kind), name)) {
    s.file = g.current_file;
  } else {
    FInfo info{};
    const bool store = HGetFInfo(volume, 0, name, &info) == noErr && info.fdType == kPortfolioFileType;
    if (!store) {
      if (!open_side_resource_file(s, name, volume)) return false;
    } else if ((s.store = portfolio_open(name, volume)) == nullptr) {
      show_message(res::message::file_not_opened_for_writing);
      return false;
    }
  }
  // New on this side makes the same form as the file last opened here, so a side that showed a
  // resource file goes on making resource files.
  s.store_form = s.store != nullptr;
  return true;
}

void open_side(int i) {
  MoverSide& s = g.side[i];
  if (s.file > 0) {
    // The selected row goes away with the list, so the item is dropped before close_side disposes
    // of it.
    if (g.has_item && g.item_side == i) g.has_item = false;
    close_side(s);
    build_mover_list(s);
    show_side_name(s);
    set_button_title(s.button_item, res::message::open_button);
    return;
  }
  const KindText k = kind_text(g.kind);
  Str255 name;
  SInt16 volume = 0;
  if (!choose_library_file(k.open_prompt, g.file_type, k.second_type, name, &volume)) return;
  if (same_file_as_other(i, name, volume)) {
    show_message(res::message::file_already_open);
    return;
  }
  const bool opened = g.kind == kMoverFloaters ? open_floater_side(s, name, volume)
                                               : open_side_resource_file(s, name, volume);
  if (opened) show_opened_side(s, name, volume);
}

// Creates a library under a name the user picks and opens it in the right side. Floaters become a
// store or a resource file according to that side's store_form; the other kinds are resource
// files.
void new_library() {
  const KindText k = kind_text(g.kind);
  Str255 prompt, untitled;
  message_text(k.new_prompt, prompt);
  message_text(res::message::untitled, untitled);
  pstring_to_cstring(prompt);
  pstring_to_cstring(untitled);
  char def[80];
  // The proposed name is the untitled text plus the kind's extension: "Untitled" for a looks
  // library gives "Untitled.BLK". snprintf cuts it at 79 characters.
  std::snprintf(def, sizeof def, "%s%s", reinterpret_cast<char*>(untitled), k.extension);
  char chosen[64] = {};
  if (!put_file_named(reinterpret_cast<char*>(prompt), chosen, def)) return;
  Str255 name;
  // The C string is copied into a Str255 first because cstring_to_pstring converts it in place.
  std::memcpy(name, chosen, sizeof chosen);
  cstring_to_pstring(name);
  const SInt16 volume = last_file_volume;
  MoverSide& s = g.side[1];
  if (g.kind == kMoverFloaters && s.store_form) {
    if (!portfolio_create(name, volume)) return;
    s.store = portfolio_open(name, volume);
    if (!s.store) {
      show_message(res::message::file_not_opened_for_writing);
      return;
    }
  } else if (create_resource_file(name, volume, g.file_type, kCreator) != noErr ||
             !open_side_resource_file(s, name, volume)) {
    return;
  }
  show_opened_side(s, name, volume);
}

// Copies the current item to the opposite side. Both sides must have a file of the same form,
// since stores and resource files have separate copy functions and no conversion between them is
// done here.
void copy_item() {
  if (!g.has_item) return;
  MoverSide& from = g.side[g.item_side];
  MoverSide& to = g.side[1 - g.item_side];
  if (!has_file(from) || !has_file(to)) return;
  if ((from.store != nullptr) != (to.store != nullptr)) {
    show_message(res::message::floaters_not_same_kind);
    return;
  }
  Str255 name;
  current_name(name);
  if (watch_cursor) SetCursor(*watch_cursor);
  if (from.store) copy_portfolio_item(from.store, to.store, name);
  else copy_library_item(g.kind, from.file, to.file, name);
  SetCursor(&qd.arrow);
  // Only the target's list is rebuilt. The source list keeps its selection, so update_selection
  // finds the same item again and it can be copied or removed next.
  build_mover_list(to);
  update_selection();
}

void remove_item() {
  if (!g.has_item) return;
  MoverSide& s = g.side[g.item_side];
  Str255 name;
  current_name(name);
  if (s.store) portfolio_delete_named(s.store, name);
  else remove_library_item(g.kind, s.file, name);
  // The rebuilt list has no selected row, so after a removal there is normally no current item
  // until the user clicks one.
  build_mover_list(s);
  update_selection();
}

// Takes the old name in name and replaces it only on success. Item 3 is the edit field, item 4 the
// prompt, and 1 and 2 end the dialog. Anything but item 1, or an empty field, counts as a cancel
// and leaves name as it was.
bool ask_new_name(Str255 name) {
  DialogPtr d = new_dialog_centred(res::dialog::mover_rename, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  Str255 prompt;
  message_text(kind_text(g.kind).rename_prompt, prompt);
  SetIText(dialog_item_handle(d, 4), prompt);
  SetIText(dialog_item_handle(d, 3), name);
  SelIText(d, 3, 0, 32767);
  ShowWindow(d);
  SInt16 hit = 0;
  for (;;) {
    run_modal_dialog(nullptr, &hit);
    if (hit == 1 || hit == 2) break;
  }
  Str255 typed;
  GetIText(dialog_item_handle(d, 3), typed);
  DisposeDialog(d);
  if (hit != 1 || typed[0] == 0) return false;
  // Names are cut to 63 characters: typing 70 keeps the first 63.
  typed[0] = UInt8(std::min<int>(typed[0], 63));
  copy_pstring(name, typed);
  return true;
}

void rename_item() {
  if (!g.has_item) return;
  MoverSide& s = g.side[g.item_side];
  Str255 old_name, name;
  current_name(old_name);
  copy_pstring(name, old_name);
  // An unchanged name stops here, before any file is touched.
  if (!ask_new_name(name) || equal_pstrings(name, old_name)) return;
  if (s.store) rename_portfolio_item(s.store, old_name, name);
  else rename_library_item(g.kind, s.file, old_name, name);
  build_mover_list(s);
  update_selection();
}

// The two pictures of the icon dialog. CBP_ITEM_PROC gets only the window and item number, so
// capture_icon has to set these before the dialog is shown and clears them once it has disposed of
// them.
PicHandle g_present = nullptr, g_captured = nullptr;

void CBP_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  Rect r = dialog_item_rect(dialog, item);
  FrameRect(&r);
  InsetRect(&r, 1, 1);
  PicHandle p = item == 3 ? g_present : g_captured;
  if (p && *p) DrawPicture(p, &r);
  else FillRect(&r, &qd.ltGray);
}

// Replaces the picture of the current brush with one captured from the selection in the open
// picture. The user sees the present and the captured icon side by side and must confirm with item
// 1. Other kinds return at once, and without a selection an alert is shown instead.
void capture_icon() {
  if (!g.has_item || g.kind != kMoverBrushes) return;
  PictureRecord* p = current_picture;
  if (!p || EmptyRect(&p->selection_rect)) {
    stop_alert(res::alert::no_selection_for_icon);
    return;
  }
  MoverSide& s = g.side[g.item_side];
  Str255 name;
  current_name(name);
  g_captured = capture_brush_icon();
  if (!g_captured) {
    show_message(res::message::out_of_memory);
    return;
  }
  ResFileScope scope;
  UseResFile(s.file);
  Handle icon = Get1NamedResource(kBrushIconType, name);
  g_present = icon && *icon ? vx_picture_from_stored(*icon, GetHandleSize(icon)) : nullptr;
  static const unsigned char kNone[1] = {0};
  ParamText(name, kNone, kNone, kNone);
  DialogPtr d = new_dialog_centred(res::dialog::replace_brush_icon, nullptr, reinterpret_cast<WindowPtr>(-1));
  // Starting at 2 makes a dialog that could not be created count as a cancel, while the cleanup
  // below still runs.
  SInt16 hit = 2;
  if (d) {
    make_user_item(d, 3, CBP_ITEM_PROC);
    make_user_item(d, 4, CBP_ITEM_PROC);
    ShowWindow(d);
    for (hit = 0; hit != 1 && hit != 2;) run_modal_dialog(nullptr, &hit);
    DisposeDialog(d);
  }
  if (hit == 1 && icon) {
    // The captured picture under the icon's own id and name.
    if (Handle stored = vx_picture_to_stored(g_captured)) {
      const Size n = GetHandleSize(stored);
      // The resource is resized before anything is written. *icon is read only after that, as
      // resizing can move the block, and if MemError reports a failure the old icon stays in the
      // file.
      SetHandleSize(icon, n);
      if (MemError() == noErr) {
        std::memcpy(*icon, *stored, size_t(n));
        ChangedResource(icon);
        WriteResource(icon);
        UpdateResFile(s.file);
      }
      DisposeHandle(stored);
    }
  }
  if (g_present) KillPicture(g_present);
  KillPicture(g_captured);
  g_present = g_captured = nullptr;
}

// Draws the current item into the preview box of the current port, so callers set the port first.
// Each kind has its own source: a thumbnail for stores, the PICT of the same name for brushes,
// looks and floaters in resource files, a paper sample, or outlines for friskets. Sessions, and
// items whose picture can't be had, get the light gray fill.
void draw_preview() {
  Rect r = dialog_item_rect(g.dialog, kPreview);
  FrameRect(&r);
  InsetRect(&r, 1, 1);
  Str255 name;
  current_name(name);
  PicHandle pic = nullptr;
  if (g.has_item && g.side[g.item_side].store) {
    Handle t = portfolio_get_thumbnail(g.side[g.item_side].store, name);
    EraseRect(&r);
    const bool drawn = draw_floater_thumbnail(t, &r);
    if (t) DisposeHandle(t);
    if (!drawn) FillRect(&r, &qd.ltGray);
    return;
  }
  if (g.has_item && (g.kind == kMoverBrushes || g.kind == kMoverLooks || g.kind == kMoverFloaters)) {
    ResFileScope scope;
    UseResFile(g.side[g.item_side].file);
    if (Handle h = Get1NamedResource(FOURCC("PICT"), name); h && *h)
      pic = vx_picture_from_stored(*h, GetHandleSize(h));
  } else if (g.has_item && g.kind == kMoverPapers) {
    // A false result means no sample was drawn and falls through to the gray fill.
    if (draw_paper_sample(g.side[g.item_side].file, false, name, &r)) return;
  } else if (g.has_item && g.kind == kMoverFriskets) {
    ResFileScope scope;
    UseResFile(g.side[g.item_side].file);
    Handle h = Get1NamedResource(mover_main_type(g.kind), name);
    Handle copy = h && *h ? NewHandle(GetHandleSize(h)) : nullptr;
    if (copy) {
      std::memcpy(*copy, *h, size_t(GetHandleSize(h)));
      EraseRect(&r);
      InsetRect(&r, 2, 2);
      draw_outline_set_preview(copy, &r);
      return;
    }
  }
  if (pic) {
    EraseRect(&r);
    DrawPicture(pic, &r);
    KillPicture(pic);
  } else {
    FillRect(&r, &qd.ltGray);
  }
}

void draw_item_name() {
  const Rect r = dialog_item_rect(g.dialog, kItemName);
  EraseRect(&r);
  if (!g.has_item) return;
  Str255 name;
  current_name(name);
  // One pixel is kept free on either side, so a box 100 pixels wide gives the name 98.
  const SInt16 width = SInt16(r.right - r.left - 2);
  // A name that is too long loses characters from its end until it fits together with the three
  // dots. At least one character is kept, however narrow the box.
  if (StringWidth(name) > width) {
    while (name[0] > 1 && StringWidth(name) + StringWidth(reinterpret_cast<ConstStringPtr>("\x03...")) > width) --name[0];
    append_pstring(name, reinterpret_cast<ConstStringPtr>("\x03..."));
  }
  // Centres the text with its baseline 3 pixels above the bottom. In a box from 10 to 110, a name
  // 60 pixels wide starts at (10 + 110 - 60) / 2 = 30 and ends at 90, with 20 pixels free at each
  // end.
  MoveTo(SInt16((r.left + r.right - StringWidth(name)) / 2), SInt16(r.bottom - 3));
  DrawString(name);
}

// Redraws the user items on update events. The lists need this because the Dialog Manager knows
// nothing of them.
void MV_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != g.dialog) return;
  SetPort(dialog);
  if (item == kLeftList || item == kRightList) {
    MoverSide& s = g.side[item == kLeftList ? 0 : 1];
    Rect r = dialog_item_rect(dialog, item);
    // The frame goes one pixel outside the item, so the cells don't draw over it.
    InsetRect(&r, -1, -1);
    FrameRect(&r);
    if (s.list) LUpdate(dialog->visRgn, s.list);
  } else if (item == kPreview) {
    draw_preview();
  } else if (item == kItemName) {
    draw_item_name();
  }
}

// Sees each event before the Dialog Manager. Returning true ends the modal call with *item as the
// hit; returning false leaves the event to the normal handling, which is how the buttons get their
// clicks.
Boolean MV_DIALOGFILTER(DialogPtr dialog, EventRecord* event, SInt16* item) {
  // Both lists follow the window's activation. The event is still passed on so that the dialog
  // handles it too.
  if (event->what == activateEvt) {
    const bool on = (event->modifiers & activeFlag) != 0;
    for (MoverSide& s : g.side)
      if (s.list) LActivate(on, s.list);
    return false;
  }
  if (event->what == keyDown) {
    const char c = char(event->message & charCodeMask);
    // Return (13), Enter (3) and Escape (27) all close the mover, as there is nothing to cancel:
    // each change is made at once.
    if (c == 13 || c == 3 || c == 27) {
      *item = kDone;
      return true;
    }
    return false;
  }
  if (event->what != mouseDown) return false;
  // GlobalToLocal works in the current port, so the dialog has to be made the port first.
  SetPort(dialog);
  Point local = event->where;
  GlobalToLocal(&local);
  for (int i = 0; i < 2; ++i) {
    MoverSide& s = g.side[i];
    const Rect r = dialog_item_rect(dialog, s.list_item);
    if (!s.list || !PtInRect(local, &r)) continue;
    SInt16 before = 0;
    const bool had = selected(s, &before);
    // LClick tracks the mouse until it is released and may change the selection or only scroll, so
    // the selection is read again afterwards. A selected row becomes the current item and the
    // other list's selection is cleared.
    LClick(local, event->modifiers, s.list);
    SInt16 row = 0;
    const bool has = selected(s, &row);
    if (has) {
      g.has_item = true;
      g.item_side = i;
      g.item_cell = row;
      MoverSide& o = g.side[1 - i];
      SInt16 other = 0;
      if (o.list && selected(o, &other)) LSetSelect(false, Cell{other, 0}, o.list);
    } else if (g.item_side == i || had) {
      g.has_item = false;
    }
    *item = s.list_item;
    return true;
  }
  return false;
}

}  // namespace

// Shows the mover and returns when the user is done. library_file and volume describe the kind's
// open library, shown on the left at the start; for floaters with form 1, store is the open
// portfolio and is shown instead.
void run_library_mover(SInt16 kind, OSType, OSType file_type, SInt16 library_file, SInt16 volume, void* store,
                       SInt16 form) {
  SetCursor(&qd.arrow);
  g = Mover{};
  g.kind = kind;
  g.file_type = file_type;
  g.current_file = library_file;
  if (kind == kMoverFloaters && form == 1) g.current_store = static_cast<PortfolioStore*>(store);
  g.dialog = new_dialog_centred(res::dialog::library_mover, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!g.dialog) {
    show_message(res::message::out_of_memory);
    return;
  }
  SetPort(g.dialog);
  g.side[0].list_item = kLeftList, g.side[0].name_item = kLeftName, g.side[0].button_item = kLeftOpen;
  g.side[1].list_item = kRightList, g.side[1].name_item = kRightName, g.side[1].button_item = kRightOpen;
  for (SInt16 item : {kLeftList, kRightList, kPreview, kItemName}) make_user_item(g.dialog, item, MV_ITEM_PROC);
  Str255 title;
  message_text(kind_text(kind).title, title);
  SetIText(item_handle(kTitle), title);
  if (kind == kMoverFloaters) g.side[1].store_form = true;  // New makes a store until a 'PORT' file is opened there
  if (g.current_store) {
    MoverSide& left = g.side[0];
    left.store = g.current_store;
    left.store_form = true;
    left.volume = g.current_store->volume;
    copy_pstring(left.name, g.current_store->name);
    set_button_title(kLeftOpen, res::message::close_button);
    show_side_name(left);
  } else if (library_file > 0) {
    MoverSide& left = g.side[0];
    left.file = library_file;
    left.volume = volume;
    copy_pstring(left.name, current_library_name(kind));
    set_button_title(kLeftOpen, res::message::close_button);
    show_side_name(left);
  }
  // Both lists are built even when a side is empty, so each box has a list to draw from the start.
  build_mover_list(g.side[0]);
  build_mover_list(g.side[1]);
  if (kind != kMoverBrushes) HideDItem(g.dialog, kCapture);
  update_buttons();
  ShowWindow(g.dialog);
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(MV_DIALOGFILTER, &hit);
    SetPort(g.dialog);
    switch (hit) {
      case kDone:
        // close_side disposes of the lists, which live in the dialog's window, so it has to run
        // before DisposeDialog.
        close_side(g.side[0]);
        close_side(g.side[1]);
        DisposeDialog(g.dialog);
        g.dialog = nullptr;
        return;
      case kCopy: copy_item(); break;
      case kRemove: remove_item(); break;
      case kLeftOpen: open_side(0); break;
      case kRightOpen: open_side(1); break;
      case kNew:
        if (g.side[1].file <= 0) new_library();
        break;
      case kRename: rename_item(); break;
      case kCapture: capture_icon(); break;
      default: break;
    }
    // Runs after every hit, list clicks included. Those reach the default case above, and this
    // call is what shows the newly selected item.
    update_buttons();
  }
}
