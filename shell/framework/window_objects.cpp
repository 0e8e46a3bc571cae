/*
 * Gives window objects their methods as function pointers, keeps the attached objects in a linked
 * list and finds a window's object through its refCon. Each class initializer runs its base
 * class's first and then replaces the slots that differ. init_window_object_list has to run before
 * the first attach, which reads the list head, and init_window_object has to fill the slots before
 * any method is called.
 */
#include "shell/framework/window_objects.h"

#include <array>

#include "platform/dialogs/dialogs.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/wm/windows.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/palette_visibility.h"
#include "shell/framework/popups.h"
#include "shell/framework/sliders.h"
#include "platform/menus/menus.h"

ListHead* window_object_list = nullptr;
WindowObject* mouse_down_object = nullptr;
Boolean palettes_hidden = false;
// default_drag confines window dragging to this rectangle, so it needs real bounds before a drag.
Rect drag_bounds = {0, 0, 0, 0};

namespace {

// Head of a circular list and not itself part of a WindowObject; walks stop on reaching it again.
ListHead g_object_list_head;

struct ClassEntry {
  UInt32 bit;
  WindowClassInit init;
};
// A bit of 0 marks a free slot.
std::array<ClassEntry, 20> g_classes{};

void arrow() { InitCursor(); }

// List methods.
void list_insert(WindowObject*, ListHead* node, ListHead* added) { list_insert_after(node, added); }
void list_remove(WindowObject*, ListHead* node) { list_unlink(node); }
void list_make(WindowObject*, ListHead* head) { list_init(head); }
Boolean list_empty(WindowObject*, ListHead* head) { return list_is_empty(head); }
SInt16 list_size(WindowObject*, ListHead* head) { return list_count(head); }

void init_list_class(WindowObject* o) {
  o->class_bits |= kClassList;
  o->insert_after = list_insert;
  o->unlink = list_remove;
  o->init_list = list_make;
  o->is_empty = list_empty;
  o->count = list_size;
}

SInt16 default_idle(WindowObject*, EventRecord*) { return 100; }
// The empty BeginUpdate and EndUpdate pair still clears the update region; without it the window
// would go on getting update events.
void default_update(WindowObject* self, EventRecord*) {
  BeginUpdate(self->window);
  EndUpdate(self->window);
}
void default_activate(WindowObject*, EventRecord*) {}
void default_click(WindowObject*, EventRecord*, Point) {}
void default_mouse_up(WindowObject*, EventRecord*) {}
void default_adjust_cursor(WindowObject*, EventRecord*, Point) { arrow(); }
SInt16 default_mouse_region(WindowObject*, Point, Boolean, RgnHandle) { return 0; }
Boolean default_close(WindowObject*) { return false; }
void default_grow(WindowObject*, EventRecord*) {}
void default_zoom(WindowObject*, Boolean) {}
void default_drag(WindowObject* self, EventRecord* event) {
  arrow();
  DragWindow(self->window, event->where, &drag_bounds);
  mark_windows_on_mono_screens();
}

// Clears window_item, so a palette's menu item has to be set after attaching; 0 means it has none
// to check.
void palette_attach(WindowObject* self, WindowPtr window) {
  window_object_attach(self, window);
  self->window_item = 0;
  self->open = false;
}

// Hides the window and unchecks its menu item but leaves the object in the list, so palette_show
// can bring it back.
Boolean palette_close(WindowObject* self) {
  if (self->window_item && window_menu) CheckItem(window_menu, self->window_item, false);
  if (self->shown) ShowHide(self->window, false);
  self->open = false;
  self->shown = false;
  return false;
}

void palette_show(WindowObject* self) {
  if (palettes_hidden) end_hide_all_palettes();
  // Showing a visible palette closes it instead, through the slot, so that a class with its own
  // close is respected.
  if (vx_peek(self->window)->visible) {
    self->close(self);
    return;
  }
  if (self->window_item && window_menu) CheckItem(window_menu, self->window_item, true);
  BringToFront(self->window);
  ShowWindow(self->window);
  self->open = true;
  self->shown = true;
}

// Changes the window's visibility only; open, shown and the menu check mark stay as they are.
void palette_set_shown(WindowObject* self, Boolean flag) { ShowHide(self->window, flag); }

void dialog_palette_update(WindowObject* self, EventRecord*) { DrawDialog(self->window); }

void dialog_palette_click(WindowObject* self, EventRecord* event, Point) {
  // Command alone brings the palette forward without reaching its items. With Shift, Option or
  // Control also down, the click is handled as an ordinary one.
  if ((event->modifiers & cmdKey) && !(event->modifiers & (shiftKey | optionKey | controlKey))) {
    BringToFront(self->window);
    return;
  }
  SInt16 item = 0;
  if (handle_dialog_event(event, self->window, &item)) self->item_hit(self, item, event);
}

void default_item_hit(WindowObject*, SInt16, EventRecord*) {}

}  // namespace

void window_object_attach(WindowObject* self, WindowPtr window) {
  self->window = window;
  self->shown = false;
  self->wants_idle = false;
  // The old refCon is saved before the object's address replaces it; POPUP_WINDOID_UPDATE reads
  // the pop-up list from the saved value.
  self->saved_ref_con = GetWRefCon(window);
  SetWRefCon(window, reinterpret_cast<intptr_t>(self));
  // Inserting after the head's predecessor puts the object at the end of the list.
  self->insert_after(self, window_object_list->prev, &self->links);
}

// The window's refCon keeps the object's address, but window_object_of no longer finds that
// address in the list and answers null. Clearing mouse_down_object keeps it from pointing at a
// detached object.
void window_object_detach(WindowObject* self) {
  self->unlink(self, &self->links);
  if (mouse_down_object == self) mouse_down_object = nullptr;
}

void init_window_class(WindowObject* o) {
  init_list_class(o);
  o->class_bits |= kClassWindow;
  o->attach = window_object_attach;
  o->dispose = window_object_detach;
  o->idle = default_idle;
  o->update = default_update;
  o->activate = default_activate;
  o->click = default_click;
  o->mouse_up = default_mouse_up;
  o->adjust_cursor = default_adjust_cursor;
  o->mouse_region = default_mouse_region;
  o->close = default_close;
  o->drag = default_drag;
  o->grow = default_grow;
  o->zoom = default_zoom;
}

// Class bits add up: a palette carries the list, window and palette bits, so has_class_bit also
// answers for its base classes.
void init_palette_class(WindowObject* o) {
  init_window_class(o);
  o->class_bits |= kClassPalette;
  o->attach = palette_attach;
  o->close = palette_close;
  o->set_shown = palette_set_shown;
  o->show = palette_show;
}

void init_dialog_palette_class(WindowObject* o) {
  init_palette_class(o);
  o->class_bits |= kClassDialogPalette;
  o->update = dialog_palette_update;
  o->click = dialog_palette_click;
  o->item_hit = default_item_hit;
}

void register_window_class(UInt32 classBit, WindowClassInit init) {
  // Slots fill from the front, so registering a bit again meets its own entry before a free one
  // and replaces it. With all 20 slots taken by other bits, the call changes nothing.
  for (auto& e : g_classes)
    if (e.bit == classBit || e.bit == 0) {
      e = {classBit, init};
      return;
    }
}

void init_window_object_list() {
  list_init(&g_object_list_head);
  window_object_list = &g_object_list_head;
}

void init_window_object(WindowObject* object, UInt32 classBit) {
  // Only the class bits are reset. Slots that the chosen class does not fill, such as show for a
  // plain window, keep what they held.
  object->class_bits = 0;
  // The built-in classes are matched before the table, so an entry registered under one of their
  // bits is not used.
  switch (classBit) {
    case kClassList: init_list_class(object); return;
    case kClassWindow: init_window_class(object); return;
    case kClassPalette: init_palette_class(object); return;
    case kClassDialogPalette: init_dialog_palette_class(object); return;
    default: break;
  }
  for (const auto& e : g_classes)
    if (e.bit == classBit && e.init) {
      e.init(object);
      return;
    }
  // A bit outside the table leaves the object without class bits or methods.
}

// One matching bit is enough when several are passed; a null object gives false.
Boolean has_class_bit(const WindowObject* object, UInt32 bits) { return object && (object->class_bits & bits) != 0; }

WindowObject* window_object_of(WindowPtr window) {
  if (!window || !window_object_list) return nullptr;
  WindowPeek peek = vx_peek(window);
  // A negative windowKind marks a system window, and a refCon below 256 is taken as a plain number
  // rather than an object's address.
  if (peek->windowKind < 0 || peek->refCon < 256) return nullptr;
  // The refCon is trusted only when it names an object in the list.
  for (ListHead* n = window_object_list->next; n != window_object_list; n = n->next) {
    // The cast relies on links being the first member of WindowObject, as the list joins those
    // members. Comparing o->window as well rejects another window that holds the same refCon.
    auto* o = reinterpret_cast<WindowObject*>(n);
    if (reinterpret_cast<intptr_t>(o) == peek->refCon) return o->window == window ? o : nullptr;
  }
  return nullptr;
}

Boolean is_document_object(WindowPtr window) { return has_class_bit(window_object_of(window), kClassDocument); }
Boolean is_palette_object(WindowPtr window) { return has_class_bit(window_object_of(window), kClassPalette); }

// Follows the unbroken run of palettes from the front and returns its last one, or null when the
// front window is no palette. Palettes behind another kind of window are not reached.
WindowPtr last_front_palette() {
  WindowPtr last = nullptr;
  for (WindowPtr w = FrontWindow(); w && is_palette_object(w); w = reinterpret_cast<WindowPtr>(vx_peek(w)->nextWindow))
    last = w;
  return last;
}

WindowPtr front_document_window() {
  for (WindowPtr w = FrontWindow(); w; w = reinterpret_cast<WindowPtr>(vx_peek(w)->nextWindow))
    if (is_document_object(w)) return w;
  return nullptr;
}

Cursor* get_cursor_resource(SInt16 cursorID) {
  CursHandle h = GetCursor(cursorID);
  if (!h || !*h) {
    // The leading \x09 is the length byte for the nine characters of "no cursor".
    DebugStr(reinterpret_cast<ConstStringPtr>("\x09no cursor"));
    return nullptr;
  }
  return *h;
}

void POPUP_WINDOID_UPDATE(WindowPtr dialog, SInt16 item) {
  // A dialog palette's refCon names its object, which keeps the palette's
  // pop-up list where the refCon used to be.
  WindowObject* o = window_object_of(dialog);
  if (!o) return;
  // The saved refCon heads the chain of pop-ups, and null means there are none. Both dialog and
  // item have to match, and the search ends at the first match.
  for (auto* c = reinterpret_cast<PopupControl*>(o->saved_ref_con); c; c = c->next)
    if (c->dialog == dialog && c->item == item) {
      popup_draw(c);
      return;
    }
}
