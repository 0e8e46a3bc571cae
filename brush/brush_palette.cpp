#include "brush/brush_palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/brush_library.h"
#include "brush/brush_library_state.h"
#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/icon_windows.h"
#include "brush/library_file_dialog.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "brush/sample_stroke_redraw.h"
#include "brush/variants_menu.h"
#include "platform/osutils/osutils.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/wm/definitions.h"
#include "brush/brush_recording.h"
#include "resources/resource_ids.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/program_env.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/sliders.h"
#include "shell/framework/sort.h"
#include "shell/framework/strings.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

WindowPtr brush_palette_window = nullptr;
WindowObject* brush_palette_object = nullptr;
ListHandle brush_list = nullptr;
SInt16 brush_count = 0;
SInt16 current_brush_index = 0;
PopupControl method_popup{};
PopupControl variants_popup{};
const SInt16 method_menu_order[kMethodMenuItems] = {3,  6,  21, 9,  10, -1, 1,  2,  4,  5,  7,  8,  -1,
                                                     15, 19, 20, 16, 17, 26, 25, 27, -1, 29, 28, 30, 31,
                                                     32, -1, 13, 11, 14, 12, 18, -1, 22, 24, 23};

namespace {

enum : SInt16 {
  kItemList = 1,
  kItemName = 2,
  kItemPenetration = 3,
  kItemMethodTitle = 4,
  kItemMethod = 5,
  kItemVariantsTitle = 6,
  kItemVariants = 7,
  kItemConcentration = 8,
  kItemLibrary = 9,
};
constexpr SInt16 kWindowMenuItem = 2;
constexpr Fixed kSliderStep = 0x28F;  // 0.01

SliderControl penetration_slider{};
SliderControl concentration_slider{};
SInt16 method_item = 1;  // the method pop-up's value

Rect item_rect(SInt16 item) { return dialog_item_rect(brush_palette_window, item); }

void slider_title(SInt16 index, char* out) {
  Str255 s;
  s[0] = 0;
  GetIndString(s, res::string_list::slider_title, index);
  std::memcpy(out, s + 1, s[0]);
  out[s[0]] = 0;
}

Boolean resource_id_greater(const void* a, const void* b) {
  return *static_cast<const SInt16*>(a) > *static_cast<const SInt16*>(b);
}

void cell_name(SInt16 column, Str255 name) { cell_row_name(brush_list, column, name); }

void current_variant_text(Str255 text) {
  text[0] = 0;
  if (variants_menu && current_variant >= 1 && current_variant <= variant_count)
    GetItem(variants_menu, current_variant, text);
}

void record_current_variant() {
  if (!session_recording) return;
  Str255 variant;
  current_variant_text(variant);
  record_variant(brush_library_name, current_brush_name, variant);
}

void init_brush_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassBrushPalette;
  o->item_hit = brush_palette_item_hit;
  o->zoom = brush_palette_zoom;
}

void choose_library() {
  Str255 name;
  SInt16 volume;
  if (!choose_library_file(res::message::open_brush_library_prompt, kBrushLibraryType, 0, name, &volume)) return;
  // The present library stays open until the chosen one proves usable.
  if (!open_brush_library(name, volume)) return;
  {
    PortScope port(brush_palette_window);
    const Rect r = item_rect(kItemList);
    EraseRect(&r);
  }
  rebuild_brush_list();
  record_current_variant();
}

}  // namespace

void create_brush_palette() {
  DialogPtr w = new_list_palette_dialog(res::dialog::brush_palette);
  if (!w) return;
  brush_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);

  for (SInt16 item : {kItemList, kItemPenetration, kItemMethod, kItemConcentration})
    make_user_item(w, item, BP_DRAW_ITEM_PROC);
  // Both tracks start after the wider title and leave room for "100%".
  char title[64];
  widest_label_width = 0;
  track_widest_string(2, 1, 3, 9);
  track_widest_string(2, 22, 3, 9);
  const SInt16 title_width = widest_label_width;
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x04" "100%"), 4, 9);
  Rect r = item_rect(kItemPenetration);
  inset_item_rect(&r, w, title_width, value_width);
  slider_title(1, title);
  create_slider(&penetration_slider, &r, 0, 0x10000, &current_stroke_block.penetration, w, nullptr, title,
                percent_slider_text, kSliderStep);
  r = item_rect(kItemConcentration);
  inset_item_rect(&r, w, title_width, value_width);
  slider_title(22, title);
  create_slider(&concentration_slider, &r, 0, 0x10000, &current_stroke_block.concentration, w, nullptr, title,
                percent_slider_text, kSliderStep);

  popup_list_init(w);
  method_item = 1;  // until the list loads a variant
  popup_attach(&method_popup, w, res::dialog::brush_palette, kItemMethod, kItemMethodTitle, kMethodMenuId, nullptr,
               &method_item, POPUP_WINDOID_UPDATE, true);
  build_variants_menu();  // the menu the pop-up shows until the list names a brush
  popup_attach(&variants_popup, w, res::dialog::brush_palette, kItemVariants, kItemVariantsTitle, -1, variants_menu,
               &current_variant, POPUP_WINDOID_UPDATE, false);

  WindowObject* object = attach_list_palette_object(w, kClassBrushPalette, init_brush_palette_class, kWindowMenuItem);
  if (!object) return;
  brush_palette_object = object;

  build_brush_list();
  refresh_method_popup();
  place_list_palette(object, shown, zoomed);
}

void build_brush_list() {
  brush_count = 0;
  current_brush_index = 0;
  if (!brush_palette_window) return;
  // The list definition is the stub in the program's file, jumping here.
  install_list_definition(kBrushListLdef, BP_LIST_PROC);

  std::vector<std::vector<UInt8>> names;
  if (brush_library_file > 0) {
    ResFileScope scope;
    UseResFile(brush_library_file);
    const std::vector<ListedResource> icons = list_resources(kBrushIconType);
    std::vector<SInt16> ids;
    for (const ListedResource& r : icons) ids.push_back(r.id);
    sort_items(ids.data(), SInt32(ids.size()), sizeof(SInt16), resource_id_greater);
    for (SInt16 id : ids) {
      const auto icon = std::find_if(icons.begin(), icons.end(), [&](const ListedResource& r) { return r.id == id; });
      names.emplace_back(icon->name + 1, icon->name + 1 + icon->name[0]);
    }
  }
  brush_list = new_cell_row(brush_palette_window, kItemList, kBrushListLdef, names);
  if (!brush_list) {
    show_message(res::message::out_of_memory);
    return;
  }
  brush_count = SInt16(names.size());
  PortScope port(brush_palette_window);
  LDoDraw(true, brush_list);

  if (brush_count > 0) {
    Str255 name;
    cell_name(0, name);
    copy_pstring(current_brush_name, name, sizeof(Str63));
    LSetSelect(true, Cell{0, 0}, brush_list);
  } else {
    current_brush_name[0] = 0;
  }
  show_brush_name();
  build_variants_menu();
  load_variant_settings();
}

void rebuild_brush_list() {
  if (watch_cursor) SetCursor(*watch_cursor);
  if (brush_list) LDispose(brush_list);
  brush_list = nullptr;
  build_brush_list();
  SetCursor(&qd.arrow);
  if (brush_palette_window) {
    PortScope port(brush_palette_window);
    InvalRect(&brush_palette_window->portRect);
  }
}

void dispose_brush_palette() {
  WindowPtr w = brush_palette_window;
  if (!w) return;
  if (brush_list) LDispose(brush_list);
  brush_list = nullptr;
  brush_count = 0;
  remove_slider(&penetration_slider);
  remove_slider(&concentration_slider);
  dispose_list_palette_object(w, &brush_palette_object);
  if (variants_menu) {
    DeleteMenu(kVariantsMenuId);
    DisposeMenu(variants_menu);
    variants_menu = nullptr;
  }
  method_popup = PopupControl{};
  variants_popup = PopupControl{};
  brush_palette_window = nullptr;
  DisposeDialog(w);
}

void show_brush_name() {
  if (brush_palette_window) show_item_name(brush_palette_window, kItemName, current_brush_name);
}

SInt16 method_menu_item(SInt16 method) {
  for (int i = 0; i < kMethodMenuItems; ++i)
    if (method_menu_order[i] == method) return SInt16(i + 1);
  DebugStr(reinterpret_cast<ConstStringPtr>("\x19" "Illegal brush method type"));
  return 0;
}

void refresh_method_popup() {
  if (!brush_palette_window) return;
  // Method 0: no variant has been loaded yet.
  const SInt16 item = current_stroke_block.method == 0 ? SInt16(0) : method_menu_item(current_stroke_block.method);
  // A method outside the menu leaves the pop-up on its last item.
  if (item != 0) method_item = item;
  popup_set_value(&method_popup);
  PortScope port(brush_palette_window);
  popup_draw(&method_popup);
  InvalRect(&method_popup.box);
}

void refresh_brush_palette_sliders() {
  if (!brush_palette_window) return;
  PortScope port(brush_palette_window);
  set_slider_value(&penetration_slider, current_stroke_block.penetration);
  set_slider_value(&concentration_slider, current_stroke_block.concentration);
}

void brush_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!brush_palette_window) return;
  PortScope port(brush_palette_window);
  Point where = event->where;
  GlobalToLocal(&where);
  switch (item) {
    case kItemList: {
      if (!brush_list || brush_count == 0) return;
      const SInt16 before = current_brush_index;
      const SInt16 index = click_cell_row(brush_list, where, event->modifiers, brush_count, before);
      LSetSelect(true, Cell{0, index}, brush_list);
      current_brush_index = index;
      Point drop{0, 0};
      const Boolean torn = ASI_LTEAROFF(brush_list, 2, &drop);
      const bool changed = index != before;
      if (changed) {
        Str255 name;
        cell_name(index, name);
        copy_pstring(current_brush_name, name, sizeof(Str63));
        build_variants_menu();
        load_variant_settings();
        show_brush_name();
        refresh_method_popup();
        if (variant_count > 0) {
          tool_chosen(kToolBrush);
          record_current_variant();
        }
        redraw_sample_stroke();
      }
      if (torn) {
        const Rect r = torn_cell_window_rect(drop);
        create_icon_window(&r, kIconWindowBrush);
      }
      if (changed) {
        Str255 variant;
        current_variant_text(variant);
        mark_icon_window_by_names(kIconWindowBrush, brush_library_name, current_brush_name, variant);
      }
      return;
    }
    case kItemPenetration:
    case kItemConcentration: {
      SliderControl* s = item == kItemPenetration ? &penetration_slider : &concentration_slider;
      if (!point_in_slider(where, s)) return;
      track_slider(s, where);
      if (session_recording)
        record_long_parameter(item == kItemPenetration ? BrushParameterId::penetration_slider
                                                       : BrushParameterId::concentration_slider,
                              *s->value);
      redraw_sample_stroke();
      return;
    }
    case kItemMethod: {
      if (!popup_track_click(&method_popup)) return;
      if (method_item < 1 || method_item > kMethodMenuItems || method_menu_order[method_item - 1] < 0) {
        refresh_method_popup();
        return;
      }
      current_stroke_block.method = method_menu_order[method_item - 1];
      select_dab_method();
      if (session_recording) record_short_parameter(BrushParameterId::method, current_stroke_block.method);
      redraw_sample_stroke();
      return;
    }
    case kItemVariants: {
      const SInt16 before = current_variant;
      if (!popup_track_click(&variants_popup)) return;
      select_variant(before);
      redraw_sample_stroke();
      return;
    }
    case kItemLibrary:
      choose_library();
      return;
    default:
      return;
  }
}

void brush_palette_zoom(WindowObject* object, Boolean zoomed) {
  zoom_list_palette(object, res::dialog::brush_palette, zoomed);
}

void BP_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list) {
  if (message == lDrawMsg) {
    Str255 name;
    list_proc_cell_name(list, data_offset, data_length, name);
    draw_brush_cell(name, cell_rect, selected);
  } else if (message == lHiliteMsg) {
    invert_cell_frame(cell_rect);
  }
}

void BP_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != brush_palette_window) return;
  if (item == kItemList) {
    draw_cell_row_item(dialog, kItemList, brush_list);
  } else if (item == kItemPenetration) {
    redraw_slider(&penetration_slider);
  } else if (item == kItemConcentration) {
    redraw_slider(&concentration_slider);
  }
}

void draw_brush_cell(ConstStringPtr name, const Rect* cell_rect, Boolean selected) {
  draw_cell_edges(cell_rect);
  const Rect icon{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->top + 3 + kBrushIconHeight),
                  SInt16(cell_rect->left + 3 + kBrushIconWidth)};
  PicHandle pict = nullptr;
  if (brush_library_file > 0) {
    ResFileScope scope;
    UseResFile(brush_library_file);
    if (ResError() == noErr) pict = reinterpret_cast<PicHandle>(Get1NamedResource(kBrushIconType, name));
    else DebugStr(reinterpret_cast<ConstStringPtr>("\x13" "Brush File Not Open"));
  }
  if (pict && *pict) DrawPicture(pict, &icon);
  else FillRect(&icon, &qd.ltGray);
  draw_cell_name(name, cell_rect->left, SInt16(cell_rect->right - cell_rect->left), SInt16(cell_rect->bottom - 3));
  if (selected) invert_cell_frame(cell_rect);
}
