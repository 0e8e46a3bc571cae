#include "shell/preferences_dialog.h"

#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/preferences.h"
#include "shell/framework/strings.h"

namespace {

ControlHandle control(DialogPtr d, SInt16 item) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect r;
  GetDItem(d, item, &type, &h, &r);
  return reinterpret_cast<ControlHandle>(h);
}

void set_box(DialogPtr d, SInt16 item, bool on) { SetCtlValue(control(d, item), on ? 1 : 0); }

}  // namespace

void run_option_flags_dialog(UInt16* options) {
  DialogPtr d = new_dialog_centred(res::dialog::memory_options, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return;
  UInt16 copy = *options;
  // Items 3 and 4 are a radio pair for the half pool; 5, 6 and 7 boxes.
  const struct {
    SInt16 item;
    UInt16 bit;
  } boxes[] = {{5, 0x02}, {6, 0x04}, {7, kPrefOptionKitFlag}};
  auto show = [&] {
    set_box(d, 3, !(copy & kPrefOptionHalfTilePool));
    set_box(d, 4, copy & kPrefOptionHalfTilePool);
    for (const auto& b : boxes) set_box(d, b.item, copy & b.bit);
  };
  show();
  ShowWindow(d);
  for (;;) {
    frame_default_button(d);
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == 1) {
      *options = copy;
      break;
    }
    if (item == 2) break;
    if (item == 3) copy = UInt16(copy & ~kPrefOptionHalfTilePool);
    if (item == 4) copy = UInt16(copy | kPrefOptionHalfTilePool);
    for (const auto& b : boxes)
      if (item == b.item) copy = UInt16(copy ^ b.bit);
    show();
  }
  DisposDialog(d);
}

// ---- The preferences dialog ----

#include <cstring>

#include "brush/painting_cursor.h"
#include "picture/swap_file.h"
#include "picture/tile_lending.h"
#include "picture/tile_pool.h"
#include "picture/tile_grid.h"
#include "picture/tile_types.h"
#include "platform/files/files.h"
#include "platform/kit/session.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/framework/window_objects.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/popups.h"

SInt16 cursor_choice_edit = 1;
SInt16 cursor_shape_edit = 0;
SInt16 cursor_orientation_edit = 0;

namespace {

constexpr SInt16 kVolumeMenu = 128;
Rect preview_rect, orientation_rects[4];

Handle item_of(DialogPtr d, SInt16 item) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect r;
  GetDItem(d, item, &type, &h, &r);
  return h;
}

void set_name(DialogPtr d, SInt16 item, const char* name) {
  Str255 s;
  size_t n = strnlen(name, kLibraryNameSize - 1);
  s[0] = UInt8(n);
  std::memcpy(s + 1, name, n);
  SetIText(item_of(d, item), s);
}

void get_name(DialogPtr d, SInt16 item, char* name) {
  Str255 s;
  GetIText(item_of(d, item), s);
  size_t n = s[0] < kLibraryNameSize - 1 ? s[0] : kLibraryNameSize - 1;
  std::memset(name, 0, kLibraryNameSize);
  std::memcpy(name, s + 1, n);
}

void invalidate(DialogPtr d, const Rect& r) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  InvalRect(&r);
  SetPort(saved);
}

// A cursor image 16 x 16 in 8-bit grey: data black, mask white, the rest
// the ground.
void draw_cursor(DialogPtr d, const Cursor* c, const Rect& dst, UInt8 ground) {
  if (!c) return;
  UInt8 pixels[16 * 16];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      UInt16 bit = UInt16(0x8000 >> x);
      pixels[y * 16 + x] = (c->data[y] & bit) ? 0 : ((c->mask[y] & bit) ? 0xFF : ground);
    }
  PixMapHandle pm = new_pixmap_grey8_header();
  if (!pm) return;
  attach_pixmap_grey8(pm, Point{16, 16}, reinterpret_cast<Ptr>(pixels));
  Rect src = (**pm).bounds;
  CopyBits(reinterpret_cast<const BitMap*>(*pm), &d->portBits, &src, &dst, srcCopy, nullptr);
  DisposePixMap(pm);
}

// The cursor a painting-cursor number stands for, found by its id as
// set_painting_cursor finds it (the start-up table is in id order, not in
// number order).
const Cursor* painting_cursor_of(SInt16 number) {
  const SInt16 id = painting_cursor_id(number);
  return id ? get_cursor_resource(id) : nullptr;
}

void set_radio(DialogPtr d, SInt16 item, bool on) {
  SetCtlValue(reinterpret_cast<ControlHandle>(item_of(d, item)), on ? 1 : 0);
}
bool box_on(DialogPtr d, SInt16 item) { return GetCtlValue(reinterpret_cast<ControlHandle>(item_of(d, item))) != 0; }

void show_shape_items(DialogPtr d, bool show) {
  for (SInt16 i = 13; i <= 27; ++i) show ? ShowDItem(d, i) : HideDItem(d, i);
}

// Switches the tile pool between all and half of the memory it could hold.
void apply_half_pool(bool half) {
  if (!half) {
    tile_pool_target = max_tiles;
    refill_tile_pool();
    return;
  }
  tile_pool_target = half_max_tiles;
  SInt32 n = SInt32(max_tiles - half_max_tiles);
  if (count_free_tiles() < n && !swap_file_open && !make_swap_space(nullptr)) {
    close_swap_file();
    show_message(res::message::no_disk_room);
    n = count_free_tiles();
  }
  release_tile_memory(n * kTileBlockBytes);
}

}  // namespace

SInt16 cursor_choice_of(SInt16 shape, SInt16 orientation) {
  return SInt16(4 * shape + orientation + 1 + (shape > 0 ? 1 : 0));
}

void split_cursor_choice(SInt16 n, SInt16* shape, SInt16* orientation) {
  if (n < 1 || n > 33 || n == kPlainCursorChoice) {
    *shape = *orientation = 0;
  } else if (n < kPlainCursorChoice) {
    *shape = 0;
    *orientation = SInt16(n - 1);
  } else {
    *shape = SInt16((n - 6) / 4 + 1);
    *orientation = SInt16((n - 6) % 4);
  }
}

void draw_cursor_choice_frame(WindowPtr dialog, const Rect* rect) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(dialog);
  set_fore_colour_rgb(0x606060);
  Rect r = *rect;
  InsetRect(&r, 2, 2);
  Rect bars[4] = {{r.top, SInt16(r.left - 2), SInt16(r.bottom + 2), r.left},
                  {r.bottom, r.left, SInt16(r.bottom + 2), SInt16(r.right + 2)},
                  {SInt16(r.top - 2), r.right, r.bottom, SInt16(r.right + 2)},
                  {SInt16(r.top - 2), SInt16(r.left - 2), r.top, r.right}};
  for (const Rect& b : bars) PaintRect(&b);
  set_fore_colour_rgb(0);
  SetPort(saved);
}

void PREFS_USER_PROC(WindowPtr dialog, SInt16 item) {
  SetPort(dialog);
  const bool plain = cursor_choice_edit == kPlainCursorChoice;
  if (item == 21) {
    if (plain) {
      EraseRect(&preview_rect);
      return;
    }
    Rect dst = preview_rect;
    dst.left = SInt16((preview_rect.left + preview_rect.right) / 2 - 8);
    dst.top = SInt16((preview_rect.top + preview_rect.bottom) / 2 - 8);
    dst.right = SInt16(dst.left + 16);
    dst.bottom = SInt16(dst.top + 16);
    draw_cursor(dialog, painting_cursor_of(cursor_choice_edit), dst, 0xFF);
    return;
  }
  if (item < 23 || item > 26) return;
  SInt16 k = SInt16(item - 23);
  const Rect& r = orientation_rects[k];
  if (plain) {
    EraseRect(&r);
    return;
  }
  set_fore_colour_rgb(0xB0B0B0);
  PaintRect(&r);
  set_fore_colour_rgb(0);
  Rect dst{SInt16(r.top + 3), SInt16(r.left + 9), SInt16(r.top + 19), SInt16(r.left + 25)};
  // Shape 0 in orientation k.
  draw_cursor(dialog, painting_cursor_of(cursor_choice_of(0, k)), dst, 0xB0);
  if (k == cursor_orientation_edit) draw_cursor_choice_frame(dialog, &r);
}

void run_preferences_dialog() {
  DialogPtr d = new_dialog_centred(res::dialog::preferences, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return;
  popup_list_init(d);
  for (SInt16 i : {21, 23, 24, 25, 26}) {
    SInt16 type = 0;
    Handle h = nullptr;
    Rect r;
    GetDItem(d, i, &type, &h, &r);
    SetDItem(d, i, type, vx_user_item_handle(PREFS_USER_PROC), &r);
    if (i == 21)
      preview_rect = r;
    else
      orientation_rects[i - 23] = r;
  }
  set_name(d, 6, preferences.startup_brush_library);
  set_name(d, 7, preferences.startup_paper_library);
  set_name(d, 8, preferences.startup_frisket_library);
  set_name(d, 30, preferences.startup_portfolio);
  set_name(d, 31, preferences.startup_color_set);
  set_real_field(item_of(d, 32), preferences.selection_margin / 65536.0);
  set_radio(d, 5, preferences.flags & kPrefNoIdleTileWriting);
  set_radio(d, 4, preferences.flags & kPrefShowCloneSource);
  set_radio(d, 28, preferences.flags & kPrefFullResolutionReduce);
  set_radio(d, 29, preferences.flags & kPrefWarnOutsideFrisket);

  // The swap volume: one item per mounted volume.
  SInt16 volume_item = 1;
  PopupControl volumes{};
  popup_attach(&volumes, d, res::dialog::preferences, 10, 9, -1, nullptr, &volume_item, nullptr, false);
  MenuHandle menu = GetMenu(kVolumeMenu);
  if (menu) {
    SInt16 default_vref = 0;
    GetVol(nullptr, &default_vref);
    SInt16 by_name = 0, by_default = 0;
    for (SInt16 index = 1;; ++index) {
      Str255 name;
      name[0] = 0;
      ParamBlockRec pb{};
      pb.volumeParam.ioNamePtr = name;
      pb.volumeParam.ioVolIndex = index;
      if (PBGetVInfo(&pb, false) != noErr) break;
      // Added as a placeholder, then named, so that no character of a
      // volume name is read as a menu command.
      AppendMenu(menu, reinterpret_cast<ConstStringPtr>("\x01-"));
      SInt16 item = CountMItems(menu);
      SetItem(menu, item, name);
      if (!by_name && equal_pstrings(name, preferences.temporary_volume_name)) by_name = item;
      if (!by_default && pb.volumeParam.ioVRefNum == default_vref) by_default = item;
    }
    volume_item = by_name ? by_name : (by_default ? by_default : 1);
    CheckItem(menu, volume_item, true);
    InsertMenu(menu, -1);
    volumes.menu_id = kVolumeMenu;
    volumes.menu = menu;
    popup_fit_to_menu(&volumes);
  }

  cursor_choice_edit = preferences.cursor_choice;
  UInt16 options = preferences.preference_options;
  split_cursor_choice(cursor_choice_edit, &cursor_shape_edit, &cursor_orientation_edit);
  if (cursor_choice_edit == kPlainCursorChoice) {
    show_shape_items(d, false);
    set_radio(d, 12, true);
  } else {
    set_radio(d, 11, true);
    set_radio(d, SInt16(13 + cursor_shape_edit), true);
    invalidate(d, orientation_rects[cursor_orientation_edit]);
  }

  SelIText(d, 6, 0, 32767);
  SetCursor(&qd.arrow);
  ShowWindow(d);
  bool confirmed = false;
  for (;;) {
    frame_default_button(d);
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == 1) {
      confirmed = true;
      break;
    }
    if (item == 2) break;
    switch (item) {
      case 3: run_option_flags_dialog(&options); break;
      case 4:
      case 5:
      case 28:
      case 29: set_radio(d, item, !box_on(d, item)); break;
      case 10: popup_track_click(&volumes); break;
      case 11:
        if (cursor_choice_edit != kPlainCursorChoice) break;
        show_shape_items(d, true);
        set_radio(d, 12, false);
        set_radio(d, 11, true);
        for (SInt16 s = 0; s < 8; ++s) set_radio(d, SInt16(13 + s), s == cursor_shape_edit);
        cursor_choice_edit = cursor_choice_of(cursor_shape_edit, cursor_orientation_edit);
        for (const Rect& r : orientation_rects) invalidate(d, r);
        invalidate(d, preview_rect);
        break;
      case 12:
        if (cursor_choice_edit == kPlainCursorChoice) break;
        show_shape_items(d, false);
        set_radio(d, 12, true);
        set_radio(d, 11, false);
        cursor_choice_edit = kPlainCursorChoice;
        break;
      default:
        // The shape and orientation items are hidden while the cursor is plain.
        if (cursor_choice_edit == kPlainCursorChoice) break;
        if (item >= 13 && item <= 20) {
          set_radio(d, SInt16(13 + cursor_shape_edit), false);
          cursor_shape_edit = SInt16(item - 13);
          set_radio(d, item, true);
          cursor_choice_edit = cursor_choice_of(cursor_shape_edit, cursor_orientation_edit);
          invalidate(d, preview_rect);
        } else if (item >= 23 && item <= 26) {
          invalidate(d, orientation_rects[cursor_orientation_edit]);
          cursor_orientation_edit = SInt16(item - 23);
          invalidate(d, orientation_rects[cursor_orientation_edit]);
          cursor_choice_edit = cursor_choice_of(cursor_shape_edit, cursor_orientation_edit);
          invalidate(d, preview_rect);
        }
        break;
    }
  }
  if (confirmed) {
    std::memset(preferences.temporary_volume_name, 0, kPrefVolumeNameSize);
    if (volumes.menu) {
      Str255 name;
      GetItem(volumes.menu, volume_item, name);
      UInt8 n = name[0] < kPrefVolumeNameSize - 1 ? name[0] : kPrefVolumeNameSize - 1;
      preferences.temporary_volume_name[0] = n;
      std::memcpy(preferences.temporary_volume_name + 1, name + 1, n);
    }
    preferences.version = kPreferenceVersion;
    UInt8 flags = 0;
    if (box_on(d, 4)) flags |= kPrefShowCloneSource;
    if (box_on(d, 5)) flags |= kPrefNoIdleTileWriting;
    if (box_on(d, 28)) flags |= kPrefFullResolutionReduce;
    if (box_on(d, 29)) flags |= kPrefWarnOutsideFrisket;
    preferences.flags = flags;
    preference_flags = flags;
    UInt16 old = preferences.preference_options;
    preferences.preference_options = options;
    ASI_SETFLAGS(0, 0, 0x1000, (options & kPrefOptionKitFlag) ? 0x1000 : 0);
    if ((old ^ options) & kPrefOptionHalfTilePool) apply_half_pool(options & kPrefOptionHalfTilePool);
    preferences.cursor_choice = cursor_choice_edit;
    get_name(d, 6, preferences.startup_brush_library);
    get_name(d, 7, preferences.startup_paper_library);
    get_name(d, 8, preferences.startup_frisket_library);
    get_name(d, 30, preferences.startup_portfolio);
    get_name(d, 31, preferences.startup_color_set);
    double margin = 16.0;
    if (!get_real_field(item_of(d, 32), &margin, 0.0, 50.0)) margin = 16.0;
    preferences.selection_margin = Fixed(margin * 65536.0 + 0.5);
  }
  popup_list_dispose(d);
  DisposDialog(d);
  if (confirmed) save_preferences();
}
