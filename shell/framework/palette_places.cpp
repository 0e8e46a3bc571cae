/*
 * Saves where the palettes stand and puts them back. On saving, the existing palette windows are
 * found, measured and written to their slots of one record, and the saved folders' paths go into a
 * second. On restoring, a creator passes its own window, and the answer comes from the layout
 * already held in memory. Both directions share the slot numbering, the zoom marks and the Window
 * Manager port's origin, which is subtracted on saving and added on restoring.
 */
#include "shell/framework/palette_places.h"

#include <cstring>

#include "shell/framework/volumes.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/win/window.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/saved_folders.h"
#include "shell/framework/window_objects.h"

AnswerHook<WindowPtr, SInt16> palette_window_of_slot;

namespace {

constexpr SInt32 kFrameRectOffset = kLayoutFrameRectOffset;
// Eighteen rectangles of 8 bytes come first, the last of them the frame's at 136; the flag words
// follow, two bytes per slot.
constexpr SInt32 kFlagsOffset = 144;
constexpr OSType kPaletteLayoutType = FOURCC("PLOC");
constexpr OSType kSavedFoldersType = FOURCC("SVSF");
// Pascal strings: the first byte is the length, 25 here and 14 below.
const unsigned char kLayoutName[] = "\x19Palette Default Locations";
const unsigned char kFoldersName[] = "\x0eSaved SF State";

// Palette classes in slot order.
struct SlotClass {
  SInt16 slot;
  UInt32 class_bit;
};
constexpr SlotClass kSlotClasses[] = {
    {kSlotToolPalette, kClassToolPalette},
    {kSlotBrushPalette, kClassBrushPalette},
    {kSlotColourPalette, kClassColourPalette},
    {kSlotBrushSizePalette, kClassBrushSizePalette},
    {kSlotBrushControlsPalette, kClassBrushControlsPalette},
    {kSlotPaperPalette, kClassPaperPalette},
    {kSlotExpressionPalette, kClassExpressionPalette},
    {kSlotFrisketPalette, kClassFrisketPalette},
    {kSlotPaintBucketPalette, kClassPaintBucketPalette},
    {kSlotSampleStrokePad, kClassSampleStrokePad},
    {kSlotLooksPalette, kClassLooksPalette},
    {kSlotColourSetWindow, kClassColourSetWindow},
    {kSlotFloaterListPalette, kClassFloaterListPalette},
    {kSlotFloaterLibraryPalette, kClassFloaterLibraryPalette},
};

// Creators ask for their place before their object is attached, so a
// palette is known first by its window variable, then by its object's class.
WindowPtr known_palette_window(SInt16 slot) { return palette_window_of_slot.ask(nullptr, slot); }

// Whether each palette is large, as its zoom method last said.
bool zoom_marks[kPaletteSlotCount] = {};

// The record is held in machine order (the byte-order hook converts it).
SInt16 word_at(const UInt8* p, SInt32 offset) {
  SInt16 v;
  std::memcpy(&v, p + offset, 2);
  return v;
}
void put_word(UInt8* p, SInt32 offset, SInt16 v) { std::memcpy(p + offset, &v, 2); }

Rect rect_at(const UInt8* p, SInt32 offset) {
  return Rect{word_at(p, offset), word_at(p, offset + 2), word_at(p, offset + 4), word_at(p, offset + 6)};
}
void put_rect(UInt8* p, SInt32 offset, const Rect& r) {
  put_word(p, offset, r.top);
  put_word(p, offset + 2, r.left);
  put_word(p, offset + 4, r.bottom);
  put_word(p, offset + 6, r.right);
}

// The global position of the Window Manager port's origin.
Point wmgr_origin() {
  GrafPtr saved;
  GetPort(&saved);
  GrafPtr wmgr = nullptr;
  GetWMgrPort(&wmgr);
  Point origin = {0, 0};
  if (!wmgr) return origin;
  SetPort(wmgr);
  LocalToGlobal(&origin);
  SetPort(saved);
  return origin;
}

WindowPtr slot_window(UInt32 class_bit) {
  if (!window_object_list) return nullptr;
  // The list is a ring through its head, so reaching the head again ends the walk. A window with
  // the icon class is passed over even if the palette's bit is set.
  for (ListHead* l = window_object_list->next; l && l != window_object_list; l = l->next) {
    WindowObject* o = reinterpret_cast<WindowObject*>(l);
    if ((o->class_bits & class_bit) && !(o->class_bits & kClassIconWindow)) return o->window;
  }
  return nullptr;
}

// A zoom method that keeps the Window Manager's zoom states makes the large
// size the standard state: the window is large while it has that size.
bool in_standard_state(WindowPtr window) {
  WindowPeek peek = vx_peek(window);
  if (!peek->dataHandle || !*peek->dataHandle || !peek->contRgn || !*peek->contRgn) return false;
  const WStateData& s = **reinterpret_cast<WStateDataHandle>(peek->dataHandle);
  // The content region is in global coordinates, as the standard state is, so the two compare
  // directly.
  const Rect content = (**peek->contRgn).rgnBBox;
  return s.stdState.top == content.top && s.stdState.left == content.left && s.stdState.bottom == content.bottom &&
         s.stdState.right == content.right;
}


// The settings file's record (type, id), made or resized to `size`; bytes
// past what was stored are zero. None without memory.
Handle settings_record(OSType type, SInt16 id, SInt32 size, ConstStringPtr name) {
  Handle h = Get1Resource(type, id);
  if (!h) {
    h = NewHandleClear(size);
    if (!h) return nullptr;
    AddResource(h, type, id, name);
    if (ResError() != noErr) {
      // The handle did not become a resource, so it is still ours to dispose of; further down a
      // loaded resource is released instead, since it belongs to the resource map.
      DisposeHandle(h);
      return nullptr;
    }
    return h;
  }
  const SInt32 old = GetHandleSize(h);
  if (old != size) {
    SetHandleSize(h, size);
    if (MemError() != noErr) {
      ReleaseResource(h);
      return nullptr;
    }
    // SetHandleSize does not clear the bytes it adds.
    if (old < size) std::memset(*h + old, 0, size_t(size - old));
  }
  return h;
}

void write_record(Handle h) {
  // The order matters: the data is written while the handle is still a resource, then detached so
  // that DisposeHandle may free it as an ordinary block.
  ChangedResource(h);
  WriteResource(h);
  DetachResource(h);
  DisposeHandle(h);
}

bool save_layout_record(const Rect* frame) {
  Handle h = settings_record(kPaletteLayoutType, main_screen_width, kPaletteLayoutSize, kLayoutName);
  if (!h) return false;
  UInt8* p = reinterpret_cast<UInt8*>(*h);
  // Slots without a window stay all zero, which reads back as no place stored and not shown; an
  // earlier place for them is not kept.
  std::memset(p, 0, kPaletteLayoutSize);
  for (const SlotClass& s : kSlotClasses) {
    WindowPtr w = known_palette_window(s.slot);
    if (!w) w = slot_window(s.class_bit);
    if (!w) continue;
    Rect r;
    UInt16 flags;
    get_palette_placement(w, &r, &flags);
    // Slot 3 has its rectangle at 24 and its flags at 150.
    put_rect(p, 8 * s.slot, r);
    put_word(p, kFlagsOffset + 2 * s.slot, SInt16(flags));
  }
  if (frame) put_rect(p, kFrameRectOffset, *frame);
  write_record(h);
  return true;
}

void save_folders_record() {
  Handle h = settings_record(kSavedFoldersType, 0, kSavedFoldersSize, kFoldersName);
  if (!h) return;
  UInt8* p = reinterpret_cast<UInt8*>(*h);
  std::memcpy(p, "WWWW", 4);
  for (SInt32 i = 0; i < kSavedFolderEntries; ++i) dir_id_to_folder_path(saved_folders[i], p + 4 + kFolderPathFieldSize * i);
  write_record(h);
}

}  // namespace

// The pointer match runs over the whole table before the class bits are looked at; after that the
// first matching class in table order wins.
SInt16 palette_slot_of(WindowPtr window) {
  if (!window) return kNoPaletteSlot;
  for (const SlotClass& s : kSlotClasses)
    if (known_palette_window(s.slot) == window) return s.slot;
  WindowObject* o = window_object_of(window);
  if (!o || (o->class_bits & kClassIconWindow)) return kNoPaletteSlot;
  for (const SlotClass& s : kSlotClasses)
    if (o->class_bits & s.class_bit) return s.slot;
  return kNoPaletteSlot;
}

void layout_slot_rect(const UInt8* layout, SInt16 slot, Rect* out) {
  *out = slot >= 0 && slot < kPaletteSlotCount ? rect_at(layout, 8 * slot) : Rect{0, 0, 0, 0};
}

UInt16 layout_slot_flags(const UInt8* layout, SInt16 slot) {
  return slot >= 0 && slot < kPaletteSlotCount ? UInt16(word_at(layout, kFlagsOffset + 2 * slot)) : 0;
}

void layout_frame_rect(const UInt8* layout, Rect* out) { *out = rect_at(layout, kFrameRectOffset); }

Rect layout_rect_at(const UInt8* layout, SInt32 offset) { return rect_at(layout, offset); }
void layout_put_rect(UInt8* layout, SInt32 offset, const Rect& r) { put_rect(layout, offset, r); }

void set_palette_zoom_mark(WindowPtr window, Boolean large) {
  const SInt16 slot = palette_slot_of(window);
  if (slot != kNoPaletteSlot) zoom_marks[slot] = large;
}

void get_palette_placement(WindowPtr window, Rect* rect, UInt16* flags) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(window);
  Point tl = {window->portRect.top, window->portRect.left};
  Point br = {window->portRect.bottom, window->portRect.right};
  LocalToGlobal(&tl);
  LocalToGlobal(&br);
  SetPort(saved);
  // A window at global (120, 300), vertical first, with the origin at (20, 0) is stored at (100,
  // 300).
  const Point origin = wmgr_origin();
  *rect = Rect{SInt16(tl.v - origin.v), SInt16(tl.h - origin.h), SInt16(br.v - origin.v), SInt16(br.h - origin.h)};
  *flags = 0;
  WindowObject* o = window_object_of(window);
  if (o && o->window && vx_peek(o->window)->visible) *flags |= kPaletteShownFlag;
  const SInt16 slot = palette_slot_of(window);
  // Either sign is enough: the mark left by the palette's zoom method, or a content area equal to
  // the Window Manager's standard state.
  if ((slot != kNoPaletteSlot && zoom_marks[slot]) || in_standard_state(window)) *flags |= kPaletteZoomedFlag;
}

void restore_palette_position(WindowPtr window, Boolean* shown, Boolean* zoomed) {
  *shown = false;
  *zoomed = false;
  const SInt16 slot = palette_slot_of(window);
  // Without a loaded layout three palettes are to be shown, none is zoomed, and the window stays
  // where its creator put it.
  if (!palette_layout_loaded) {
    *shown = slot == kSlotToolPalette || slot == kSlotBrushPalette || slot == kSlotColourPalette;
    return;
  }
  Rect r;
  // For kNoPaletteSlot both getters answer zero, so the window is neither shown nor zoomed and is
  // not moved.
  layout_slot_rect(palette_layout, slot, &r);
  const UInt16 flags = layout_slot_flags(palette_layout, slot);
  *shown = (flags & kPaletteShownFlag) != 0;
  *zoomed = (flags & kPaletteZoomedFlag) != 0;
  if (slot != kNoPaletteSlot) zoom_marks[slot] = *zoomed;  // the creator zooms it when so
  // The flags are already answered, so a palette whose place is off the screens can still be
  // shown, where it was created.
  if (!place_stored(r) || !palette_place_reachable(r)) return;
  const Point origin = wmgr_origin();
  // Only the top left corner is used; the stored size is not applied, and false leaves the window
  // where it is in the front-to-back order.
  MoveWindow(window, SInt16(r.left + origin.h), SInt16(r.top + origin.v), false);
}

Boolean place_stored(const Rect& r) { return r.top != 0 || r.left != 0 || r.bottom != 0 || r.right != 0; }

Boolean palette_place_reachable(const Rect& r) {
  if (EmptyRect(&r)) return false;
  // A corner of the title bar (the strip above the content) must be on a screen.
  const Rect above_left = {SInt16(r.top - 8), r.left, r.top, SInt16(r.left + 8)};
  // With r at left 50, top 100 and right 250, the corners tested run from 50 to 58 and from 242 to
  // 250, both between 92 and 100 down.
  const Rect above_right = {SInt16(r.top - 8), SInt16(r.right - 8), r.top, r.right};
  RgnHandle desk = gray_rgn ? gray_rgn : GetGrayRgn();
  return desk && (RectInRgn(&above_left, desk) || RectInRgn(&above_right, desk));
}

void save_palette_places(const Rect* frame) {
  const SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  if (save_layout_record(frame)) save_folders_record();
  // Updating writes the changed resources and the map to the file, so the flush of the volume has
  // to come after it.
  UpdateResFile(settings_resource_file);
  flush_volume(program_folder_volume);
  // The application's own file becomes current when it is open; otherwise the file that was
  // current on entry does.
  UseResFile(app_resource_file > 0 ? app_resource_file : saved);
}
