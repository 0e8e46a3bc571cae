#include "brush/paper_palette.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "brush/brush_library_icons.h"
#include "brush/brush_palette.h"
#include "brush/brush_settings.h"
#include "brush/icon_windows.h"
#include "brush/library_file_dialog.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "brush/paper_capture.h"
#include "brush/paper_grain.h"
#include "brush/paper_library.h"
#include "brush/paper_record.h"
#include "brush/sample_stroke_redraw.h"
#include "picture/tile_lending.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/definitions.h"
#include "brush/brush_recording.h"
#include "resources/resource_ids.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/program_env.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/popups.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/random.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"
#include "shell/framework/window_objects.h"

WindowPtr paper_palette_window = nullptr;
WindowObject* paper_palette_object = nullptr;
ListHandle paper_list = nullptr;
SInt16 paper_count = 0;
SInt16 current_paper_index = 0;
Str63 paper_name_to_select = {0};
SliderControl paper_scale_slider{};

namespace {

enum : SInt16 {
  kItemList = 1,
  kItemName = 2,
  kItemInvert = 3,
  kItemLibrary = 4,
  kItemScale = 5,
  kItemRandomGrain = 6,
  kItemGrainPosition = 7,
};
constexpr SInt16 kWindowMenuItem = 6;
constexpr SInt16 kSampleHeight = 64;
constexpr SInt16 kSampleWidth = 65;
constexpr Fixed kScaleMin = 0x4000;   // 0.25
constexpr Fixed kScaleMax = 0x40000;  // 4.0
constexpr Fixed kSliderStep = 0x28F;  // 0.01
constexpr SInt32 kDrawReserve = 65536;

Rect item_rect(DialogPtr d, SInt16 item) { return dialog_item_rect(d, item); }
Handle item_handle(DialogPtr d, SInt16 item) { return dialog_item_handle(d, item); }

void set_box(SInt16 item, bool on) {
  if (!paper_palette_window) return;
  if (Handle h = item_handle(paper_palette_window, item))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), on ? 1 : 0);
}

OSType listed_type() { return paper_library_is_color ? kColourPaperType : kGreyPaperType; }

void cell_name(SInt16 column, Str255 name) { cell_row_name(paper_list, column, name); }

SInt16 cell_of(ConstStringPtr name) {
  for (SInt16 i = 0; i < paper_count; ++i) {
    Str255 text;
    cell_name(i, text);
    if (equal_pstrings(text, name)) return i;
  }
  return -1;
}

// Loads the paper of a cell at scale 1.0 and not inverted. When the record
// cannot be loaded the previous paper stays, and so do its scale, its
// inversion and its cell.
bool make_cell_current(SInt16 index) {
  Str255 name;
  cell_name(index, name);
  const Fixed old_scale = paper_scale;
  const UInt8 old_inverted = paper_inverted;
  const uint8_t* before = grain_data;
  paper_scale = 0x10000;
  paper_inverted = 0;
  load_paper(name);
  if (grain_data == before) {
    paper_scale = old_scale;
    paper_inverted = old_inverted;
    return false;
  }
  if (paper_palette_window) set_slider_value(&paper_scale_slider, 0x10000);
  set_box(kItemInvert, false);
  set_current_paper_name(current_paper_name);
  current_paper_index = index;
  return true;
}

void init_paper_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassPaperPalette;
  o->item_hit = paper_palette_item_hit;
  o->zoom = paper_palette_zoom;
}

void choose_library(EventRecord* event) {
  if (event->modifiers & optionKey) {
    convert_colour_papers();
    return;
  }
  Str255 name;
  SInt16 volume;
  if (!choose_library_file(res::message::open_paper_library_prompt, kPaperLibraryType, kColourPaperType, name,
                           &volume))
    return;
  if (!open_paper_library(name, volume)) return;
  rebuild_paper_palette(false);
  if (session_recording) record_texture(paper_library_name, current_paper_name);
  redraw_sample_stroke();
}

void list_click(EventRecord* event, Point where) {
  if (!paper_list || paper_count == 0) return;
  const SInt16 before = current_paper_index;
  const SInt16 index = click_cell_row(paper_list, where, event->modifiers, paper_count, before);
  Point drop{0, 0};
  const Boolean torn = ASI_LTEAROFF(paper_list, 2, &drop);
  bool changed = false;
  if (index != before) {
    Str255 name;
    cell_name(index, name);
    changed = make_cell_current(index);
    select_paper_cell();
    if (changed) {
      if (session_recording) record_texture(paper_library_name, current_paper_name);
      redraw_sample_stroke();
    }
  } else {
    select_paper_cell();
  }
  if (torn) {
    const Rect r = torn_cell_window_rect(drop);
    create_icon_window(&r, kIconWindowPaper);
  }
  if (changed) mark_icon_window_by_names(kIconWindowPaper, paper_library_name, current_paper_name, nullptr);
}

}  // namespace

void open_paper_palette() {
  DialogPtr w = new_list_palette_dialog(res::dialog::paper_palette);
  if (!w) return;
  paper_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  for (SInt16 item : {kItemList, kItemScale}) make_user_item(w, item, PP_DRAW_ITEM_PROC);
  paper_inverted = 0;
  set_box(kItemInvert, false);
  set_box(kItemRandomGrain, false);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, res::slider_title::scale);
  Rect r = item_rect(w, kItemScale);
  inset_item_rect(&r, w, string_width_in_font(title, 3, 9),
                  string_width_in_font(reinterpret_cast<ConstStringPtr>("\x04" "400%"), 4, 9));
  pstring_to_cstring(title);
  create_slider(&paper_scale_slider, &r, kScaleMin, kScaleMax, &paper_scale, w, nullptr,
                reinterpret_cast<char*>(title), percent_slider_text, kSliderStep);
  popup_list_init(w);

  WindowObject* object = attach_list_palette_object(w, kClassPaperPalette, init_paper_palette_class, kWindowMenuItem);
  if (!object) return;
  paper_palette_object = object;
  place_list_palette(object, shown, zoomed);
}

void rebuild_paper_palette(Boolean select_remembered) {
  if (!paper_palette_window) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  if (paper_list) LDispose(paper_list);
  paper_list = nullptr;
  build_paper_list(select_remembered);
  SetCursor(&qd.arrow);
  PortScope port(paper_palette_window);
  InvalRect(&paper_palette_window->portRect);
}

void build_paper_list(Boolean select_remembered) {
  paper_count = 0;
  if (!paper_palette_window) return;
  install_list_definition(kPaperListLdef, PP_LIST_PROC);

  std::vector<std::vector<UInt8>> names;
  if (paper_library_file > 0) {
    ResFileScope scope;
    UseResFile(paper_library_file);
    for (const ListedResource& r : list_resources(listed_type())) names.emplace_back(r.name + 1, r.name + 1 + r.name[0]);
  }
  paper_list = new_cell_row(paper_palette_window, kItemList, kPaperListLdef, names);
  if (!paper_list) {
    show_message(res::message::out_of_memory);
    return;
  }
  paper_count = SInt16(names.size());

  PortScope port(paper_palette_window);
  SInt16 chosen = paper_count > 0 ? 0 : -1;
  if (select_remembered) chosen = cell_of(paper_name_to_select);
  if (chosen >= 0) {
    current_paper_index = chosen;
    make_cell_current(chosen);
  } else {
    // The remembered paper is not listed: the loaded paper stays, no cell is current.
    current_paper_index = 0;
  }
  LDoDraw(true, paper_list);
  if (chosen >= 0) {
    // The cell of the paper that is loaded (the chosen one, unless it could not be read).
    const SInt16 loaded = cell_of(current_paper_name);
    if (loaded >= 0) current_paper_index = loaded;
    select_paper_cell();
  }
}

void dispose_paper_palette() {
  WindowPtr w = paper_palette_window;
  if (!w) return;
  if (paper_list) LDispose(paper_list);
  paper_list = nullptr;
  paper_count = 0;
  remove_slider(&paper_scale_slider);
  dispose_list_palette_object(w, &paper_palette_object);
  paper_palette_window = nullptr;
  DisposeDialog(w);
}

void select_paper_by_name(ConstStringPtr name) {
  const SInt16 index = cell_of(name);
  if (index < 0) return;
  make_cell_current(index);
  select_paper_cell();
}

void set_current_paper_name(ConstStringPtr name) {
  if (name != current_paper_name) copy_pstring(current_paper_name, name, sizeof(Str63));
  vx_log("paper", "current " + std::string(reinterpret_cast<const char*>(current_paper_name + 1), current_paper_name[0]));
  if (paper_palette_window) show_item_name(paper_palette_window, kItemName, current_paper_name);
}

void select_paper_cell() {
  if (!paper_list) return;
  Cell c{0, 0};
  while (LGetSelect(true, &c, paper_list)) {
    if (c.h != current_paper_index) LSetSelect(false, c, paper_list);
    if (!LNextCell(true, false, &c, paper_list)) break;
  }
  if (current_paper_index >= 0 && current_paper_index < paper_count) {
    LSetSelect(true, Cell{0, current_paper_index}, paper_list);
    // Scrolled so that the whole cell is in view: a cell cut at the list's
    // right edge counts as out of view.
    const Rect vis = (*paper_list)->visible;
    const SInt16 cell_width = std::max<SInt16>(1, (*paper_list)->cellSize.h);
    const SInt16 whole = std::max<SInt16>(1, SInt16(((*paper_list)->rView.right - (*paper_list)->rView.left) / cell_width));
    const SInt16 last_whole = SInt16(vis.left + whole - 1);
    if (current_paper_index < vis.left) LScroll(SInt16(current_paper_index - vis.left), 0, paper_list);
    else if (current_paper_index > last_whole) LScroll(SInt16(current_paper_index - last_whole), 0, paper_list);
  }
}

void paper_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!paper_palette_window) return;
  PortScope port(paper_palette_window);
  Point where = event->where;
  GlobalToLocal(&where);
  switch (item) {
    case kItemList:
      list_click(event, where);
      return;
    case kItemInvert:
      toggle_paper_invert();
      if (session_recording) record_short_parameter(BrushParameterId::grain_inverted, paper_inverted);
      return;
    case kItemLibrary:
      choose_library(event);
      return;
    case kItemScale: {
      if (!point_in_slider(where, &paper_scale_slider)) return;
      track_slider(&paper_scale_slider, where);
      load_paper(current_paper_name);
      SetCursor(&qd.arrow);
      if (session_recording) record_long_parameter(BrushParameterId::scale_slider, paper_scale);
      redraw_sample_stroke();
      return;
    }
    case kItemRandomGrain:
      set_random_grain((current_stroke_block.stroke_flags & kStrokeRandomGrain) == 0);
      if (session_recording)
        record_short_parameter(BrushParameterId::random_grain, (current_stroke_block.stroke_flags & kStrokeRandomGrain) ? 1 : 0);
      redraw_sample_stroke();
      return;
    case kItemGrainPosition: {
      SInt16 row = grain_origin_v, column = grain_origin_h, operation = 0;
      if (!run_paper_options_dialog(&row, &column, &operation)) return;
      grain_origin_v = row;
      grain_origin_h = column;
      if (session_recording) record_grain_position(operation, row, column);
      redraw_sample_stroke();
      return;
    }
    default:
      return;
  }
}

void paper_palette_zoom(WindowObject* object, Boolean zoomed) {
  zoom_list_palette(object, res::dialog::paper_palette, zoomed);
}

Boolean run_paper_options_dialog(SInt16* row, SInt16* column, SInt16* operation) {
  DialogPtr d = show_dialog_centred(res::dialog::paper_options, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  SetCursor(&qd.arrow);
  // Seeded afresh from the clock, as the first draw of a run would be.
  random_seed = SInt32(TickCount() % 0x7FFFFFFE) + 1;
  random_seeded = true;
  auto show_number = [&](SInt16 item, SInt32 value) {
    Str255 text;
    NumToString(value, text);
    SetIText(item_handle(d, item), text);
  };
  SInt16 shown_row = *row, shown_column = *column, op = 0;
  show_number(3, grain_height);
  show_number(4, grain_width);
  show_number(5, shown_row);
  show_number(6, shown_column);
  SInt16 hit = 0;
  for (;;) {
    run_modal_dialog(nullptr, &hit);
    if (hit == 1 || hit == 2) break;
    if (hit == 7) {
      shown_column = SInt16((SInt32(random_fraction()) * grain_width) >> 16);
      shown_row = SInt16((SInt32(random_fraction()) * grain_height) >> 16);
      op = 1;
    } else if (hit == 8) {
      shown_row = shown_column = 0;
      op = 2;
    } else {
      continue;
    }
    show_number(5, shown_row);
    show_number(6, shown_column);
  }
  DisposeDialog(d);
  if (hit != 1) return false;
  *row = shown_row;
  *column = shown_column;
  *operation = op;
  return true;
}

void toggle_paper_invert() {
  set_grain_inverted(paper_inverted ? 0 : 1);
  set_box(kItemInvert, paper_inverted != 0);
  redraw_sample_stroke();
}

void set_random_grain(Boolean on) {
  if (on) current_stroke_block.stroke_flags |= kStrokeRandomGrain;
  else current_stroke_block.stroke_flags &= UInt16(~kStrokeRandomGrain);
  set_box(kItemRandomGrain, on);
}

void PP_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list) {
  if (message == lDrawMsg) {
    Str255 name;
    list_proc_cell_name(list, data_offset, data_length, name);
    draw_paper_cell(name, cell_rect, selected);
  } else if (message == lHiliteMsg) {
    invert_cell_frame(cell_rect);
  }
}

void PP_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != paper_palette_window) return;
  if (item == kItemList) {
    draw_cell_row_item(dialog, kItemList, paper_list);
  } else if (item == kItemScale) {
    redraw_slider(&paper_scale_slider);
  }
}

Boolean draw_paper_sample(SInt16 file, Boolean colour, ConstStringPtr name, const Rect* r) {
  const Rect sample = *r;
  bool drawn = false;
  {
    GrafPtr port;
    GetPort(&port);
    ResFileScope scope;
    UseResFile(file);
    SetResLoad(false);
    Handle rec = Get1NamedResource(colour ? kColourPaperType : kGreyPaperType, name);
    SetResLoad(true);
    if (rec) {
      const SInt32 size = SizeResource(rec);
      int64_t room = int64_t(FreeMem()) - kDrawReserve - size;
      if (room <= 0) {
        (void)lendable_tile_memory();
        release_tile_memory(SInt32(-room + 1));
        room = int64_t(FreeMem()) - kDrawReserve - size;
      }
      if (room > 0) LoadResource(rec);
      PaperHeader head;
      if (*rec && read_paper_header(reinterpret_cast<uint8_t*>(*rec), GetHandleSize(rec), colour, &head) &&
          head.width > 0 && head.height > 0) {
        const uint8_t* cells = reinterpret_cast<uint8_t*>(*rec) + head.grain_offset;
        if (colour) {
          // Stored 0x00RRGGBB big-endian; the pixel map wants machine order.
          const SInt32 n = SInt32(head.width) * head.height;
          std::vector<UInt32> pixels(static_cast<size_t>(n));
          for (SInt32 i = 0; i < n; ++i) pixels[size_t(i)] = get_be32(cells + 4 * i);
          if (PixMapHandle pm = new_pixmap_32_header()) {
            attach_pixmap_32(pm, Point{head.height, head.width}, reinterpret_cast<Ptr>(pixels.data()));
            tile_picture_into_rect(pm, &sample, port);
            (**pm).baseAddr = nullptr;
            dispose_pixmap_with_pixels(pm);
            drawn = true;
          }
        } else if (PixMapHandle pm = new_pixmap_grey8_header()) {
          attach_pixmap_grey8(pm, Point{head.height, head.width}, reinterpret_cast<Ptr>(const_cast<uint8_t*>(cells)));
          tile_picture_into_rect(pm, &sample, port);
          (**pm).baseAddr = nullptr;
          dispose_pixmap_with_pixels(pm);
          drawn = true;
        }
      }
      ReleaseResource(rec);
    }
  }
  return drawn;
}

void draw_paper_cell(ConstStringPtr name, const Rect* cell_rect, Boolean selected) {
  draw_cell_edges(cell_rect);
  const Rect sample{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->top + 3 + kSampleHeight),
                    SInt16(cell_rect->left + 3 + kSampleWidth)};
  const bool drawn =
      paper_library_file > 0 && draw_paper_sample(paper_library_file, paper_library_is_color, name, &sample);
  if (!drawn) FillRect(&sample, &qd.ltGray);
  draw_cell_name(name, cell_rect->left, SInt16(cell_rect->right - cell_rect->left), SInt16(cell_rect->bottom - 3));
  if (selected) invert_cell_frame(cell_rect);
}

void tile_picture_into_rect(PixMapHandle pixmap, const Rect* r, GrafPtr port) {
  if (!pixmap || !port) return;
  const SInt16 h = SInt16((**pixmap).bounds.bottom - (**pixmap).bounds.top);
  const SInt16 w = SInt16((**pixmap).bounds.right - (**pixmap).bounds.left);
  if (h <= 0 || w <= 0) return;
  for (SInt32 top = r->top; top < r->bottom; top += h)
    for (SInt32 left = r->left; left < r->right; left += w) {
      const Rect to{SInt16(top), SInt16(left), SInt16(std::min<SInt32>(top + h, r->bottom)),
                    SInt16(std::min<SInt32>(left + w, r->right))};
      const Rect from{(**pixmap).bounds.top, (**pixmap).bounds.left, SInt16((**pixmap).bounds.top + (to.bottom - to.top)),
                      SInt16((**pixmap).bounds.left + (to.right - to.left))};
      CopyBits(reinterpret_cast<const BitMap*>(*pixmap), &port->portBits, &from, &to, ditherCopy, nullptr);
    }
}

PicHandle make_paper_picture() {
  std::vector<UInt32> pixels(size_t(kSampleHeight) * kSampleWidth);
  for (SInt16 row = 0; row < kSampleHeight; ++row) {
    UInt32* line = pixels.data() + size_t(row) * kSampleWidth;
    read_paper_run_pixels(row, 0, kSampleWidth, line);
    for (SInt16 c = 0; c < kSampleWidth; ++c) line[c] &= 0x00FFFFFF;
  }
  return picture_of_pixels(pixels.data(), kSampleHeight, kSampleWidth);
}
