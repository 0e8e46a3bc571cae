#include "brush/looks_palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/brush_library_icons.h"
#include "brush/colour_samplers.h"
#include "brush/icon_windows.h"
#include "brush/library_file_dialog.h"
#include "brush/look_hooks.h"
#include "brush/looks_commands.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "brush/sample_stroke_pad.h"
#include "brush/sample_stroke_redraw.h"
#include "brush/sample_stroke_store.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_recorder.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/popups.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_env.h"
#include "shell/framework/strings.h"
#include "shell/framework/window_objects.h"

WindowPtr looks_palette_window = nullptr;
ListHandle looks_list = nullptr;
SInt16 look_count = 0;
SInt16 current_look_index = -1;
Str255 current_look_name = {0};
Str255 looks_library_name = {0};

namespace {

enum : SInt16 { kItemList = 1, kItemName = 2, kItemLibrary = 3 };
constexpr SInt16 kWindowMenuItem = 11;
constexpr SInt16 kIconHeight = 64, kIconWidth = 65;

WindowObject* looks_palette_object = nullptr;

void init_looks_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassLooksPalette;
  o->item_hit = looks_palette_item_hit;
  o->zoom = looks_palette_zoom;
}

void cell_name(SInt16 column, Str255 name) { cell_row_name(looks_list, column, name); }

// The chosen look plays; on success the pad takes its sample stroke.
void play_chosen_look() {
  SInt16 id = 0;
  if (!find_look_stream(current_look_name, &id)) return;  // nothing to play
  if (play_look(id)) {
    find_look_sample_stroke(current_look_name);
    redraw_sample_stroke();
    invalidate_sample_pad_buttons();
  } else {
    clear_look_selection();
  }
}

void list_click(EventRecord* event, Point where) {
  if (!looks_list || look_count == 0) return;
  const SInt16 before = current_look_index;
  LClick(where, event->modifiers, looks_list);
  Cell c{0, 0};
  SInt16 index = LGetSelect(true, &c, looks_list) ? c.h : before;
  if (index >= look_count) index = SInt16(look_count - 1);
  const bool changed = index != before && index >= 0;
  if (changed) {
    current_look_index = index;
    select_look_cell();
  }
  Point drop{0, 0};
  const Boolean torn = ASI_LTEAROFF(looks_list, 2, &drop);
  if (changed) {
    cell_name(index, current_look_name);
    looks_palette_show_name();
    play_chosen_look();
    if (session_recording) brush_state_recorders();
  }
  if (torn) {
    const Rect r = torn_cell_window_rect(drop);
    create_icon_window(&r, kIconWindowLook);
  }
  if (changed) mark_icon_window_by_names(kIconWindowLook, looks_library_name, current_look_name, nullptr);
}

void choose_library() {
  Str255 name;
  SInt16 volume = 0;
  const bool chosen =
      choose_library_file(res::message::open_library_prompt, FOURCC("QVST"), FOURCC("QVBL"), name, &volume);
  open_file_types[0] = open_file_types[1] = 0;
  if (!chosen) return;
  UseResFile(app_resource_file);
  const SInt16 previous = looks_library_file;
  Str255 previous_name;
  copy_pstring(previous_name, looks_library_name);
  const SInt16 previous_volume = looks_library_volume;
  if (!open_looks_library(name, volume)) {
    if (previous == settings_resource_file) {
      // The settings file stays the library; its name is left empty.
      looks_library_name[0] = 0;
      looks_library_volume = 0;
    } else if (previous_name[0]) {
      open_looks_library(previous_name, previous_volume);
    }
  }
  refresh_looks_palette();
}

}  // namespace

Boolean open_looks_library(ConstStringPtr name, SInt16 volume) {
  SInt16 saved = CurResFile();
  SInt16 previous = looks_library_file;
  SInt16 file = OpenRFPerm(name, volume, fsRdWrPerm);
  if (file == -1) {
    UseResFile(saved);
    show_message(res::message::library_not_opened_check);
    return false;
  }
  // The settings file stays open for the program's lifetime.
  bool closePrevious = previous > 0 && previous != settings_resource_file && previous != file;
  if (closePrevious) CloseResFile(previous);
  UseResFile(closePrevious && saved == previous ? file : saved);
  looks_library_file = file;
  looks_library_volume = volume;
  std::memcpy(looks_library_name, name, size_t(name[0]) + 1);
  if (previous > 0) mark_icon_window(kIconWindowLook, false, nullptr);
  return true;
}

void create_looks_palette() {
  if (looks_palette_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::looks_palette);
  if (!w) return;
  looks_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  popup_list_init(w);
  make_user_item(w, kItemList, BL_DRAW_ITEM_PROC);
  {
    PortScope port(w);
    build_looks_list();
  }
  WindowObject* object = attach_list_palette_object(w, kClassLooksPalette, init_looks_palette_class, kWindowMenuItem);
  if (!object) return;
  looks_palette_object = object;
  place_list_palette(object, shown, zoomed);
}

void build_looks_list() {
  look_count = 0;
  current_look_index = -1;
  if (!looks_palette_window) return;
  install_list_definition(kLooksListLdef, BL_LIST_PROC);
  std::vector<ListedResource> looks;
  if (looks_library_file > 0) {
    ResFileScope scope;
    UseResFile(looks_library_file);
    looks = list_resources(kLookIconType);
  }
  // Columns in ascending order of the icons' ids, whatever the file's order.
  std::stable_sort(looks.begin(), looks.end(), [](const ListedResource& a, const ListedResource& b) { return a.id < b.id; });
  std::vector<std::vector<UInt8>> names;
  for (const ListedResource& r : looks) names.emplace_back(r.name + 1, r.name + 1 + r.name[0]);
  looks_list = new_cell_row(looks_palette_window, kItemList, kLooksListLdef, names);
  if (!looks_list) {
    show_message(res::message::out_of_memory);
    return;
  }
  look_count = SInt16(names.size());
  if (look_count > 0) {
    copy_pstring(current_look_name, looks.front().name);
    SetIText(dialog_item_handle(looks_palette_window, kItemName), current_look_name);
  }
  LDoDraw(true, looks_list);
}

void looks_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!looks_palette_window) return;
  PortScope port(looks_palette_window);
  Point where = event->where;
  GlobalToLocal(&where);
  if (item == kItemList) list_click(event, where);
  else if (item == kItemLibrary) choose_library();
}

void looks_palette_zoom(WindowObject*, Boolean) {}

void looks_palette_show_name() {
  if (looks_palette_window) show_item_name(looks_palette_window, kItemName, current_look_name);
}

void select_look_cell() {
  if (!looks_palette_window || !looks_list) return;
  Cell c{0, 0};
  if (LGetSelect(true, &c, looks_list)) LSetSelect(false, c, looks_list);
  if (current_look_index < 0 || current_look_index >= look_count) return;
  LSetSelect(true, Cell{0, current_look_index}, looks_list);
  LAutoScroll(looks_list);
}

void select_look_by_name(ConstStringPtr name) {
  for (SInt16 i = 0; i < look_count; ++i) {
    Str255 text;
    cell_name(i, text);
    if (equal_pstrings(text, name)) {
      current_look_index = i;
      select_look_cell();
      return;
    }
  }
}

void clear_look_selection() {
  if (!looks_palette_window || !looks_list || current_look_index == -1) return;
  LSetSelect(false, Cell{0, current_look_index}, looks_list);
  current_look_index = -1;
}

Boolean find_look_stream(ConstStringPtr name, SInt16* id) {
  if (looks_library_file <= 0) return false;
  ResFileScope scope;
  UseResFile(looks_library_file);
  SetResLoad(false);
  Handle h = Get1NamedResource(kLookStreamType, name);
  SetResLoad(true);
  if (!h) return false;
  ResType type;
  Str255 stored;
  GetResInfo(h, id, &type, stored);
  ReleaseResource(h);
  return true;
}

PicHandle capture_look_icon() {
  PictureRecord* source = sample_stroke_picture;
  if (!source || source->height <= 0 || source->width <= 0) return nullptr;
  const Fixed row_step = FixRatio(SInt16(source->height), kIconHeight);
  const Fixed column_step = FixRatio(SInt16(source->width), kIconWidth);
  const Fixed size = row_step / 3;
  std::vector<UInt32> pixels(size_t(kIconHeight) * kIconWidth);
  for (SInt16 row = 0; row < kIconHeight; ++row)
    for (SInt16 column = 0; column < kIconWidth; ++column) {
      const SInt32 y = SInt32((int64_t(row) * row_step) >> 16);
      const SInt32 x = SInt32((int64_t(column) * column_step) >> 16);
      pixels[size_t(row) * kIconWidth + column] = sample_layer_colour(source, x, y, size) & 0x00FFFFFF;
    }
  return picture_of_pixels(pixels.data(), kIconHeight, kIconWidth);
}

void save_look_icon(ConstStringPtr name) {
  if (looks_library_file <= 0) return;
  PicHandle pic = capture_look_icon();
  Handle stored = pic ? vx_picture_to_stored(pic) : nullptr;
  if (pic) KillPicture(pic);
  if (!stored) return;  // the older icon stays
  {
    ResFileScope scope;
    UseResFile(looks_library_file);
    Handle old = Get1NamedResource(kLookIconType, name);
    AddResource(stored, kLookIconType, Unique1ID(kLookIconType), name);
    if (ResError() != noErr) {
      DisposeHandle(stored);
      if (old) ReleaseResource(old);
      return;
    }
    WriteResource(stored);
    if (ResError() == noErr && old) {
      RemoveResource(old);
      DisposeHandle(old);
    } else if (old) {
      ReleaseResource(old);
    }
  }
  refresh_looks_palette();
}

void BL_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list) {
  if (message == lDrawMsg) {
    Str255 name;
    list_proc_cell_name(list, data_offset, data_length, name);
    draw_look_cell(name, cell_rect, selected);
  } else if (message == lHiliteMsg) {
    invert_cell_frame(cell_rect);
  }
}

void BL_DRAW_ITEM_PROC(WindowPtr window, SInt16 item) {
  if (window != looks_palette_window || !looks_list || item != kItemList) return;
  draw_cell_row_item(window, kItemList, looks_list);
}

void draw_look_cell(ConstStringPtr name, const Rect* cell_rect, Boolean selected) {
  const Rect picture{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->top + 3 + kIconHeight),
                     SInt16(cell_rect->left + 3 + kIconWidth)};
  const Rect name_rect{SInt16(cell_rect->top + 67), SInt16(cell_rect->left + 3), SInt16(cell_rect->bottom - 2),
                       SInt16(cell_rect->right - 2)};
  const Rect inner{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->bottom - 2),
                   SInt16(cell_rect->right - 2)};
  draw_cell_edges(cell_rect);
  if (name[0] == 0) {
    FillRect(&inner, &qd.ltGray);
  } else {
    bool drawn = false;
    if (looks_library_file > 0) {
      ResFileScope scope;
      UseResFile(looks_library_file);
      if (Handle h = Get1NamedResource(kLookIconType, name)) {
        if (*h) {
          HNoPurge(h);
          DrawPicture(PicHandle(h), &picture);
          HPurge(h);
          drawn = true;
        }
        ReleaseResource(h);
      }
    }
    if (!drawn) FillRect(&picture, &qd.ltGray);
  }
  draw_list_name(name, &name_rect);
  if (selected) invert_cell_frame(cell_rect);
}
