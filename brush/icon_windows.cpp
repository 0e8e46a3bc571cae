/*
 * Tears palette items off into small floating windows, restores them at start-up and keeps one per
 * kind marked as current. Each window has a node, linked into icon_window_list and reached from
 * its WindowObject through saved_ref_con, and a record and a picture in the settings file that
 * share one id. Creating a window stores these resources before showing it; closing it deletes
 * them, and dragging rewrites the position. The mark is an inverted frame, so current_icon_windows
 * must agree with what is on the screen. Code that selects the settings file by hand returns to
 * the application's resource file afterwards.
 */
#include "brush/icon_windows.h"

#include <cstring>
#include <vector>

#include "brush/brush_library_state.h"
#include "brush/icon_window_record.h"
#include "brush/looks_palette.h"
#include "brush/paper_grain.h"
#include "brush/paper_palette.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "brush/variants_menu.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/program_env.h"
#include "shell/framework/strings.h"
#include "shell/framework/volumes.h"
#include "shell/framework/window_objects.h"

// Null until reset_icon_windows has run; restoring and creating use that to set the list up on
// demand.
ListHead* icon_window_list = nullptr;
IconWindowNode* current_icon_windows[3] = {};
SInt16 list_line_height = -1;

namespace {

ListHead g_list_head;
constexpr SInt16 kFirstRecordId = 1;
// Exclusive: the highest id given out is 31,999.
constexpr SInt16 kRecordIdLimit = 32000;
constexpr SInt16 kNameFont = 3, kNameSize = 9;

void cstring_to_pstring_copy(const char* c, StringPtr out) {
  const size_t n = strnlen(c, 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, c, n);
}

// Relies on the window's reference value having been set to the node before the object was
// attached.
IconWindowNode* node_of(WindowObject* o) { return o ? reinterpret_cast<IconWindowNode*>(o->saved_ref_con) : nullptr; }

bool valid_kind(SInt16 kind) { return kind >= kIconWindowBrush && kind <= kIconWindowLook; }

// `out` must hold 256 bytes: up to 255 characters and the zero.
void to_cstring(ConstStringPtr p, char* out) {
  const size_t n = p ? p[0] : 0;
  std::memcpy(out, p + 1, n);
  out[n] = 0;
}

// A brush window is titled with its brush's name, because its body shows the variant. The other
// two kinds carry a general word as title and show the item's name in the body.
void window_title(const IconWindowNode& node, Str255 title) {
  title[0] = 0;
  if (node.kind == kIconWindowBrush) {
    const size_t n = strnlen(node.item_name, 255);
    title[0] = UInt8(n);
    std::memcpy(title + 1, node.item_name, n);
  } else {
    GetIndString(title, res::string_list::message,
                 node.kind == kIconWindowPaper ? res::message::paper : res::message::look);
  }
}

// The dialog palette's set-up comes first so that the five methods assigned here replace whatever
// it installed.
void init_icon_window_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassIconWindow;
  o->update = icon_window_update;
  o->click = icon_window_click;
  o->close = icon_window_close;
  o->zoom = icon_window_zoom;
  o->drag = icon_window_drag;
}

// The window is created invisible. attach_object shows it once its object and methods are in
// place, so the first update has something to call.
WindowPtr new_icon_window(const IconWindowNode& node, intptr_t ref_con) {
  Str255 title;
  window_title(node, title);
  return NewCWindow(nullptr, &node.window_rect, title, false, floatProc, vx_in_front(), true, ref_con);
}

// Gives the window its object and shows it; false (nothing changed) without memory.
bool attach_object(IconWindowNode* node) {
  auto* o = reinterpret_cast<WindowObject*>(NewPtrClear(sizeof(WindowObject)));
  if (!o) return false;
  register_window_class(kClassIconWindow, init_icon_window_class);
  init_window_object(o, kClassIconWindow);
  o->attach(o, node->window);
  node->object = o;
  ShowWindow(node->window);
  o->open = true;
  o->shown = true;
  list_insert_after(icon_window_list, &node->links);
  return true;
}

// The first id from 1 that has no record; 0 when every id below 32,000 is
// taken. The ids in use are read once, without loading the records.
SInt16 free_record_id() {
  std::vector<bool> taken(size_t(kRecordIdLimit), false);
  for (const ListedResource& r : list_resources(kIconWindowRecordType))
    if (r.id >= kFirstRecordId && r.id < kRecordIdLimit) taken[size_t(r.id)] = true;
  for (SInt16 id = kFirstRecordId; id < kRecordIdLimit; ++id)
    if (!taken[size_t(id)]) return id;
  return 0;
}

// The picture of a library's item, in memory form; none when it is missing.
PicHandle library_picture(SInt16 file, ConstStringPtr name) {
  if (file <= 0) return nullptr;
  ResFileScope scope;
  UseResFile(file);
  Handle h = Get1NamedResource(FOURCC("PICT"), name);
  if (!h || !*h) return nullptr;
  PicHandle pic = vx_picture_from_stored(*h, GetHandleSize(h));
  ReleaseResource(h);
  return pic;
}

// Brush and look pictures come from the libraries open now, and the paper picture is made without
// reference to the node. The result therefore fits the node only while its item is still the
// current one, as it is during create_icon_window.
PicHandle item_picture(const IconWindowNode& node) {
  Str255 name;
  cstring_to_pstring_copy(node.item_name, name);
  if (node.kind == kIconWindowBrush) return library_picture(brush_library_file, name);
  if (node.kind == kIconWindowPaper) return make_paper_picture();
  return library_picture(looks_library_file, name);
}

// Describes the current item of the kind. The caller must set node->flags beforehand, since the
// inverted bit is added to them: 0x0001 becomes 0x8001.
void fill_names(IconWindowNode* node, SInt16 kind) {
  Str255 library;
  if (kind == kIconWindowBrush) {
    portable_library_name(kind, brush_library_name, library);
    to_cstring(current_brush_name, node->item_name);
    Str255 variant;
    variant[0] = 0;
    // Without a menu or a chosen variant the name stays empty, and find_icon_window then matches
    // it only against an empty variant.
    if (variants_menu && current_variant > 0) GetItem(variants_menu, current_variant, variant);
    to_cstring(variant, node->variant_name);
  } else if (kind == kIconWindowPaper) {
    portable_library_name(kind, paper_library_name, library);
    to_cstring(current_paper_name, node->item_name);
    node->paper_scale = paper_scale;
    if (paper_inverted) node->flags |= kIconWindowInverted;
  } else {
    portable_library_name(kind, looks_library_name, library);
    to_cstring(current_look_name, node->item_name);
  }
  to_cstring(library, node->library_name);
}

IconWindowRecord record_of(const IconWindowNode& node) {
  IconWindowRecord r;
  r.numbers.flags = node.flags;
  r.numbers.kind = node.kind;
  r.numbers.top = node.window_rect.top;
  r.numbers.left = node.window_rect.left;
  r.numbers.bottom = node.window_rect.bottom;
  r.numbers.right = node.window_rect.right;
  r.numbers.paper_scale = node.paper_scale;
  std::memcpy(r.library_name, node.library_name, sizeof r.library_name);
  std::memcpy(r.item_name, node.item_name, sizeof r.item_name);
  std::memcpy(r.variant_name, node.variant_name, sizeof r.variant_name);
  return r;
}

// Stores the record and the picture under a free id; false when no id is
// free or the record could not be added.
bool store_node(IconWindowNode* node) {
  // Record ids and AddResource both work on the current resource file, so the settings file is
  // selected before either.
  ResFileScope scope;
  UseResFile(settings_resource_file);
  const SInt16 id = free_record_id();
  if (id == 0) return false;
  Handle h = NewHandleClear(kIconWindowRecordSize);
  if (!h) return false;
  write_icon_window_record(record_of(*node), reinterpret_cast<uint8_t*>(*h));
  AddResource(h, kIconWindowRecordType, id, reinterpret_cast<ConstStringPtr>(""));
  if (ResError() != noErr) {
    DisposeHandle(h);
    return false;
  }
  WriteResource(h);
  // Once detached, the handle no longer belongs to the Resource Manager and can be disposed of
  // here while the written data stays in the file.
  DetachResource(h);
  DisposeHandle(h);
  // icon_window_update finds the picture by this id, so it must be set before the window is shown.
  node->record_id = id;

  // The picture is optional: without one the window still counts as stored, and the update fills
  // the picture area with grey.
  if (PicHandle pic = item_picture(*node)) {
    Str255 name;
    if (node->kind == kIconWindowPaper) window_title(*node, name);
    else cstring_to_pstring_copy(node->item_name, name);
    // Selected again because fetching the picture may have involved another file, and AddResource
    // adds to the current one.
    UseResFile(settings_resource_file);
    AddResource(Handle(pic), kIconWindowPictureType, id, name);
    if (ResError() == noErr) {
      WriteResource(Handle(pic));
      DetachResource(Handle(pic));
    }
    // Reached on both paths: after a failed add the picture never became a resource, and after a
    // good one it has been detached.
    KillPicture(pic);
  }
  UpdateResFile(settings_resource_file);
  flush_volume(program_folder_volume);
  return true;
}

// RemoveResource takes the entry out of the file's map but leaves the memory to the caller, hence
// the disposal.
void remove_resource(OSType type, SInt16 id) {
  if (Handle h = Get1Resource(type, id)) {
    RemoveResource(h);
    DisposeHandle(h);
  }
}

// Inverting is its own undo: one call draws the mark and the next removes it. mark_icon_window
// does the bookkeeping, so other code should go through it.
void invert_mark(IconWindowNode* node) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(node->window);
  Rect r = node->window->portRect;
  InsetRect(&r, 2, 2);
  invert_frame_rect(&r);
  SetPort(saved);
}

// An exact byte comparison, so upper and lower case differ.
bool names_equal(const char* stored, ConstStringPtr given) {
  const size_t n = strnlen(stored, 255);
  const size_t m = given ? given[0] : 0;
  return n == m && std::memcmp(stored, given + 1, n) == 0;
}

}  // namespace

// Only drops the pointers; it neither closes windows nor frees nodes, so it belongs before any
// window exists.
void reset_icon_windows() {
  list_init(&g_list_head);
  icon_window_list = &g_list_head;
  for (auto& c : current_icon_windows) c = nullptr;
}

void restore_icon_windows() {
  if (!icon_window_list) reset_icon_windows();
  if (settings_resource_file <= 0) return;
  ResFileScope scope;
  UseResFile(settings_resource_file);
  const SInt16 count = Count1Resources(kIconWindowRecordType);
  for (SInt16 index = 1; index <= count; ++index) {
    // Selected on every pass, because the index counts within the current file and making a window
    // in the previous pass may have changed it.
    UseResFile(settings_resource_file);
    Handle h = Get1IndResource(kIconWindowRecordType, index);
    if (!h || !*h) continue;  // unloadable: the others are still restored
    SInt16 id = 0;
    ResType type;
    Str255 name;
    GetResInfo(h, &id, &type, name);
    IconWindowRecord record;
    const bool usable = read_icon_window_record(reinterpret_cast<uint8_t*>(*h), GetHandleSize(h), &record);
    // The record is a copy, so the resource can be released before the node is filled.
    ReleaseResource(h);
    if (!usable) continue;  // short or damaged: skipped, left in the file
    auto* node = reinterpret_cast<IconWindowNode*>(NewPtrClear(sizeof(IconWindowNode)));
    // Running out of memory ends the restoring; windows already made stay open and the remaining
    // records stay in the file.
    if (!node) return;
    node->flags = record.numbers.flags;
    node->kind = record.numbers.kind;
    node->record_id = id;
    node->window_rect = Rect{record.numbers.top, record.numbers.left, record.numbers.bottom, record.numbers.right};
    node->paper_scale = record.numbers.paper_scale;
    std::memcpy(node->library_name, record.library_name, sizeof node->library_name);
    std::memcpy(node->item_name, record.item_name, sizeof node->item_name);
    std::memcpy(node->variant_name, record.variant_name, sizeof node->variant_name);
    node->window = new_icon_window(*node, reinterpret_cast<intptr_t>(node));
    if (!node->window) {
      DisposePtr(reinterpret_cast<Ptr>(node));
      return;
    }
    if (!attach_object(node)) {
      DisposeWindow(node->window);
      DisposePtr(reinterpret_cast<Ptr>(node));
      return;
    }
  }
}

void create_icon_window(const Rect* rect, SInt16 kind) {
  if (!rect || !valid_kind(kind) || settings_resource_file <= 0) return;
  if (!icon_window_list) reset_icon_windows();
  auto* node = reinterpret_cast<IconWindowNode*>(NewPtrClear(sizeof(IconWindowNode)));
  if (!node) return;
  node->kind = kind;
  node->window_rect = *rect;
  // Set before fill_names, which adds the inverted bit to these flags.
  node->flags = kIconWindowMade;
  fill_names(node, kind);
  node->window = new_icon_window(*node, 0);
  if (!node->window) {
    DisposePtr(reinterpret_cast<Ptr>(node));
    return;
  }
  // Must precede attach_object, as the window methods get their node from this value. The window
  // is still invisible here.
  SetWRefCon(node->window, reinterpret_cast<intptr_t>(node));
  // With every id taken no record can keep the window: none is made.
  if (!store_node(node) || !attach_object(node)) {
    DisposeWindow(node->window);
    DisposePtr(reinterpret_cast<Ptr>(node));
  }
  UseResFile(app_resource_file);
}

// Moving from window A to B inverts A, which clears it, and then B, which marks it. With A already
// current nothing happens unless `force` is set; forcing is right only after a redraw has erased
// the mark, since otherwise it would remove it. A null node just clears the kind's mark.
void mark_icon_window(SInt16 kind, Boolean force, IconWindowNode* node) {
  if (!valid_kind(kind)) return;
  IconWindowNode*& current = current_icon_windows[kind];
  if (current && current != node) invert_mark(current);
  if (node && (force || node != current)) invert_mark(node);
  current = node;
}

// `library` must be in the portable form the records use; mark_icon_window_by_names does that
// conversion. The variant is compared for brushes only.
IconWindowNode* find_icon_window(SInt16 kind, ConstStringPtr library, ConstStringPtr item, ConstStringPtr variant) {
  if (!icon_window_list) return nullptr;
  for (ListHead* l = icon_window_list->next; l != icon_window_list; l = l->next) {
    // The cast holds only while `links` is the first member of IconWindowNode. The list is
    // circular, so reaching the head again ends the walk.
    auto* n = reinterpret_cast<IconWindowNode*>(l);
    if (n->kind != kind || !names_equal(n->library_name, library) || !names_equal(n->item_name, item)) continue;
    if (kind == kIconWindowBrush && !names_equal(n->variant_name, variant)) continue;
    return n;
  }
  return nullptr;
}

void mark_icon_window_by_names(SInt16 kind, ConstStringPtr library, ConstStringPtr item, ConstStringPtr variant) {
  // Records hold the portable names of the default libraries.
  Str255 stored;
  portable_library_name(kind, library ? library : reinterpret_cast<ConstStringPtr>(""), stored);
  mark_icon_window(kind, false, find_icon_window(kind, stored, item, variant));
}

void fit_list_name(StringPtr text, SInt16 width) {
  if (text[0] > 254) text[0] = 254;  // room for the ellipsis
  // For a rectangle 66 wide, names narrower than 63 stay whole and longer ones are cut to below
  // 59.
  shorten_with_ellipsis(text, SInt16(width - 3), SInt16(width - 7));
}

void draw_list_name(ConstStringPtr name, const Rect* r) {
  TextFont(kNameFont);
  TextSize(kNameSize);
  // Measured once, after the font and size are set, and then shared by all callers.
  if (list_line_height < 0) {
    FontInfo info;
    GetFontInfo(&info);
    list_line_height = SInt16(info.descent + 1);
  }
  Str255 text;
  copy_pstring(text, name);
  fit_list_name(text, SInt16(r->right - r->left));
  RgnHandle saved_clip = NewRgn();
  if (saved_clip) GetClip(saved_clip);
  ClipRect(r);
  // With left 3, right 69 and a text 40 wide, the start is (3 + 69 - 40 + 1) / 2 = 16, leaving 13
  // pixels on each side.
  MoveTo(SInt16((r->left + r->right - StringWidth(text) + 1) / 2), SInt16(r->bottom - list_line_height));
  DrawString(text);
  if (saved_clip) {
    SetClip(saved_clip);
    DisposeRgn(saved_clip);
  }
  // Leaves the port in the system font at 12 points, whatever was set before the call.
  TextFont(systemFont);
  TextSize(12);
}

void icon_window_update(WindowObject* self, EventRecord*) {
  IconWindowNode* node = node_of(self);
  if (!node) return;
  const Rect port = node->window->portRect;
  EraseRect(&port);
  // The picture gets an area 65 wide and 64 high; the name takes the strip from there down to the
  // frame.
  const Rect picture{SInt16(port.top + 3), SInt16(port.left + 3), SInt16(port.top + 67), SInt16(port.left + 68)};
  const Rect name_rect{SInt16(port.top + 67), SInt16(port.left + 3), SInt16(port.bottom - 2), SInt16(port.right - 2)};
  bool drawn = false;
  if (settings_resource_file > 0) {
    ResFileScope scope;
    UseResFile(settings_resource_file);
    if (Handle h = Get1Resource(kIconWindowPictureType, node->record_id)) {
      if (*h) {
        // Keeps the Memory Manager from purging the picture while it is being drawn.
        HNoPurge(h);
        DrawPicture(PicHandle(h), &picture);
        HPurge(h);
        drawn = true;
      }
      ReleaseResource(h);
    }
  }
  if (!drawn) FillRect(&picture, &qd.ltGray);
  Str255 name;
  cstring_to_pstring_copy(node->kind == kIconWindowBrush ? node->variant_name : node->item_name, name);
  draw_list_name(name, &name_rect);
  // The redraw removed the mark; it goes back on.
  if (current_icon_windows[node->kind] == node) mark_icon_window(node->kind, true, node);
}

void icon_window_zoom(WindowObject* self, Boolean) {
  if (self && self->shown) BringToFront(self->window);
}

// Closing is permanent: with its record deleted, the window does not return at the next start.
Boolean icon_window_close(WindowObject* self) {
  IconWindowNode* node = node_of(self);
  if (!node) return false;
  list_unlink(&node->links);
  if (settings_resource_file > 0) {
    UseResFile(settings_resource_file);
    remove_resource(kIconWindowRecordType, node->record_id);
    remove_resource(kIconWindowPictureType, node->record_id);
  }
  UseResFile(app_resource_file);
  WindowPtr window = node->window;
  // Cleared without inverting, as the window is going away; a pointer left here would make the
  // next mark_icon_window call draw into a freed node's window.
  if (current_icon_windows[node->kind] == node) current_icon_windows[node->kind] = nullptr;
  // The object lets go before its memory, the window and the node are freed. The node goes last
  // because it was needed for all the steps above.
  self->dispose(self);
  DisposePtr(reinterpret_cast<Ptr>(self));
  DisposeWindow(window);
  DisposePtr(reinterpret_cast<Ptr>(node));
  return true;
}

void icon_window_drag(WindowObject* self, EventRecord* event) {
  IconWindowNode* node = node_of(self);
  if (!node) return;
  InitCursor();
  DragWindow(node->window, event->where, &drag_bounds);
  if (settings_resource_file <= 0) return;
  GrafPtr saved;
  GetPort(&saved);
  // LocalToGlobal converts by the current port, so the dragged window must be the port to get its
  // new screen position.
  SetPort(node->window);
  Point top_left{node->window->portRect.top, node->window->portRect.left};
  Point bottom_right{node->window->portRect.bottom, node->window->portRect.right};
  LocalToGlobal(&top_left);
  LocalToGlobal(&bottom_right);
  SetPort(saved);
  UseResFile(settings_resource_file);
  Handle h = Get1Resource(kIconWindowRecordType, node->record_id);
  IconWindowRecord record;
  // Reading the record first checks its size and kind; one that fails is left untouched.
  if (h && *h && read_icon_window_record(reinterpret_cast<uint8_t*>(*h), GetHandleSize(h), &record)) {
    record.numbers.top = top_left.v;
    record.numbers.left = top_left.h;
    record.numbers.bottom = bottom_right.v;
    record.numbers.right = bottom_right.h;
    // Only the numbers are written back over the loaded bytes, so the three names stay as stored.
    write_fields(kIconWindowFields, ByteOrder::kMachine, record.numbers, reinterpret_cast<uint8_t*>(*h),
                 GetHandleSize(h));
    // WriteResource writes only resources marked as changed.
    ChangedResource(h);
    WriteResource(h);
  }
  if (h) ReleaseResource(h);
  UseResFile(app_resource_file);
}
