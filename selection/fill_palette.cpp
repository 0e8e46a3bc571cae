#include "selection/fill_palette.h"

#include <algorithm>
#include <vector>

#include "brush/brush_palette.h"
#include "brush/brush_recording.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colours.h"
#include "platform/controls/controls.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/paint_bucket.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

DialogPtr fill_palette_window = nullptr;

namespace {

constexpr SInt16 kWindowMenuItem = 10;
constexpr SInt16 kFillKindLdef = 1003;
constexpr SInt16 kKindCount = 5;
constexpr SInt16 kKindPictures[kKindCount] = {15, 16, 17, 18, 30};
constexpr Fixed kThresholdStep = 0x28F;  // 0.01

ListHandle kind_list = nullptr;
SInt16 current_kind = 0;  // mirrors fill_what
SliderControl threshold_slider{};
Fixed threshold_value = 0;
PixMapHandle preview = nullptr;

Fixed fraction(SInt32 n, SInt32 d) { return d <= 0 ? 0x10000 : Fixed((SInt64(n) << 16) / d); }

void set_control(SInt16 item, bool on) {
  if (!fill_palette_window) return;
  PortScope port(fill_palette_window);
  if (Handle h = dialog_item_handle(fill_palette_window, item))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), on ? 1 : 0);
}

void invalidate_item(SInt16 item) {
  if (!fill_palette_window) return;
  PortScope port(fill_palette_window);
  Rect r = dialog_item_rect(fill_palette_window, item);
  InsetRect(&r, -1, -1);
  InvalRect(&r);
}

void kind_name(SInt16 kind, Str255 name) {
  name[0] = 0;
  if (kind_list) cell_row_name(kind_list, kind, name);
}

// The preview's pixels from the two painting colours.
void compute_preview() {
  if (!preview) return;
  PixMap& pm = **preview;
  const SInt32 w = pm.bounds.right - pm.bounds.left, h = pm.bounds.bottom - pm.bounds.top;
  const SInt32 row_bytes = pm.rowBytes & 0x3FFF;
  auto* base = reinterpret_cast<UInt8*>(pm.baseAddr);
  if (!base) return;
  const SInt16 d = fill_options.fill_direction;
  for (SInt32 i = 0; i < h; ++i) {
    auto* row = reinterpret_cast<UInt32*>(base + i * row_bytes);
    if ((d == 0 || d == 4) && i > 0) {
      // One colour per row: the first column is repeated.
      const UInt32 c = fill_preview_colour(d, 0, i, w, h);
      std::fill(row, row + w, c);
      continue;
    }
    if ((d == 2 || d == 6) && i > 0) {
      std::copy(reinterpret_cast<UInt32*>(base), reinterpret_cast<UInt32*>(base) + w, row);
      continue;
    }
    for (SInt32 j = 0; j < w; ++j) row[j] = fill_preview_colour(d, j, i, w, h);
  }
}

void threshold_changed() { set_fill_threshold_value(threshold_value); }

void init_fill_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassPaintBucketPalette;
  o->item_hit = fill_palette_item_hit;
  o->zoom = [](WindowObject*, Boolean) {};
}

void build_fill_kind_list() {
  install_list_definition(kFillKindLdef, FP_LIST_PROC);
  std::vector<std::vector<UInt8>> names;
  SetResLoad(false);
  for (SInt16 id : kKindPictures) {
    Str255 name;
    name[0] = 0;
    if (Handle h = GetResource('PICT', id)) {
      SInt16 rid;
      ResType type;
      GetResInfo(h, &rid, &type, name);
    }
    names.emplace_back(name + 1, name + 1 + name[0]);
  }
  SetResLoad(true);
  kind_list = new_cell_row(fill_palette_window, kFillItemKinds, kFillKindLdef, names);
  if (!kind_list) return;
  LDoDraw(true, kind_list);
  current_kind = fill_options.fill_what;
  select_fill_kind_cell();
  show_fill_kind_name();
}

// Unchecks the old radio of a group and checks the new one.
void move_radio(SInt16 old_item, SInt16 new_item) {
  set_control(old_item, false);
  set_control(new_item, true);
}

void choose_kind(SInt16 kind) {
  current_kind = kind;
  fill_options.fill_what = kind;
  select_fill_kind_cell();
  show_fill_kind_name();
  if (current_tool != kToolPaintBucket) tool_chosen(kToolPaintBucket);
}

}  // namespace

UInt32 fill_preview_colour(SInt16 d, SInt32 j, SInt32 i, SInt32 w, SInt32 h) {
  Fixed t = 0;
  switch (d & 7) {
    case 0: t = fraction(h - 1 - i, h - 1); break;
    case 2: t = fraction(j, w - 1); break;
    case 4: t = fraction(i, h - 1); break;
    case 6: t = fraction(w - 1 - j, w - 1); break;
    case 1: t = fraction((h - 1 - i) + j, w + h - 2); break;
    case 3: t = fraction(i + j, w + h - 2); break;
    case 5: t = fraction((w - 1 - j) + i, w + h - 2); break;
    case 7: t = fraction((w - 1 - j) + (h - 1 - i), w + h - 2); break;
  }
  const UInt16 weight = t >= 0x10000 ? UInt16(0xFFFF) : UInt16(t);
  return blend_pixels(secondary_color, primary_color, weight);
}

void create_fill_palette() {
  if (fill_palette_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::fill_palette);
  if (!w) return;
  fill_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  for (SInt16 item : {kFillItemKinds, kFillItemPreview, kFillItemThreshold, kFillItemLockSwatch})
    make_user_item(w, item, SF_DRAW_ITEM_PROC);

  widest_label_width = 0;
  track_widest_string(res::string_list::slider_title, res::slider_title::mask_threshold, 3, 9);
  const SInt16 label_width = widest_label_width;
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x04" "400%"), 4, 9);
  Rect r = dialog_item_rect(w, kFillItemThreshold);
  inset_item_rect(&r, w, label_width, value_width);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, res::slider_title::mask_threshold);
  pstring_to_cstring(title);
  threshold_value = Fixed(fill_options.threshold) * 257;
  create_slider(&threshold_slider, &r, 0, 0x10000, &threshold_value, w, threshold_changed,
                reinterpret_cast<char*>(title), percent_slider_text, kThresholdStep);
  set_control(kFillItemLock, fill_options.colour_lock);
  build_fill_kind_list();
  set_control(SInt16(kFillItemDirection0 + fill_options.fill_direction), true);
  set_control(SInt16(kFillItemWithPrimary + fill_options.fill_with - 1), true);

  Rect pr = dialog_item_rect(w, kFillItemPreview);
  InsetRect(&pr, 1, 1);
  preview = new_pixmap_32(SInt16(pr.bottom - pr.top), SInt16(pr.right - pr.left));
  compute_preview();

  WindowObject* object =
      attach_list_palette_object(w, kClassPaintBucketPalette, init_fill_palette_class, kWindowMenuItem);
  if (!object) return;
  fill_palette_object = object;
  place_list_palette(object, shown, zoomed);
}

void select_fill_kind_cell() {
  if (!kind_list) return;
  Cell c{0, 0};
  while (LGetSelect(true, &c, kind_list)) {
    if (c.h != current_kind) LSetSelect(false, c, kind_list);
    if (!LNextCell(true, false, &c, kind_list)) break;
  }
  if (current_kind < 0 || current_kind >= kKindCount) return;
  LSetSelect(true, Cell{0, current_kind}, kind_list);
  // Scrolled so that the whole cell is in view.
  const Rect vis = (*kind_list)->visible;
  const SInt16 cell_width = std::max<SInt16>(1, (*kind_list)->cellSize.h);
  const SInt16 whole =
      std::max<SInt16>(1, SInt16(((*kind_list)->rView.right - (*kind_list)->rView.left) / cell_width));
  if (current_kind < vis.left) LScroll(SInt16(current_kind - vis.left), 0, kind_list);
  else if (current_kind > vis.left + whole - 1) LScroll(SInt16(current_kind - (vis.left + whole - 1)), 0, kind_list);
}

void show_fill_kind_name() {
  if (!fill_palette_window) return;
  Str255 name;
  kind_name(current_kind, name);
  show_item_name(fill_palette_window, kFillItemKindName, name);
}

void set_fill_options(SInt16 what, SInt16 with, SInt16 direction) {
  if (what >= kFillColourRegion && what <= kFillMaskRegion && what != fill_options.fill_what) {
    if (fill_palette_window) {
      PortScope port(fill_palette_window);
      choose_kind(what);
    } else {
      choose_kind(what);
    }
  }
  if (with >= kFillPrimary && with <= kFillCloneSource && with != fill_options.fill_with) {
    move_radio(SInt16(kFillItemWithPrimary + fill_options.fill_with - 1), SInt16(kFillItemWithPrimary + with - 1));
    fill_options.fill_with = with;
  }
  if (direction >= 0 && direction <= 7 && direction != fill_options.fill_direction) {
    move_radio(SInt16(kFillItemDirection0 + fill_options.fill_direction), SInt16(kFillItemDirection0 + direction));
    fill_options.fill_direction = direction;
  }
}

void set_fill_threshold_value(Fixed value) {
  value = std::clamp<Fixed>(value, 0, 0x10000);
  fill_options.threshold = UInt8(std::min<Fixed>(value / 257, 255));
  if (fill_palette_window && threshold_value != value) {
    PortScope port(fill_palette_window);
    set_slider_value(&threshold_slider, value);
  }
  threshold_value = value;
}

void refresh_fill_palette() {
  if (!fill_palette_window) return;
  compute_preview();
  invalidate_item(kFillItemPreview);
}

void fill_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!fill_palette_window) return;
  PortScope port(fill_palette_window);
  Point where = event->where;
  GlobalToLocal(&where);
  if (item == kFillItemKinds) {
    if (!kind_list) return;
    const SInt16 kind = click_cell_row(kind_list, where, event->modifiers, kKindCount, current_kind);
    if (kind != current_kind && kind >= 0 && kind < kKindCount) choose_kind(kind);
    else select_fill_kind_cell();
    return;
  }
  if (item >= kFillItemDirection0 && item < kFillItemDirection0 + 8) {
    move_radio(SInt16(kFillItemDirection0 + fill_options.fill_direction), item);
    fill_options.fill_direction = SInt16(item - kFillItemDirection0);
    refresh_fill_palette();
    return;
  }
  if (item >= kFillItemWithPrimary && item < kFillItemWithPrimary + 3) {
    move_radio(SInt16(kFillItemWithPrimary + fill_options.fill_with - 1), item);
    fill_options.fill_with = SInt16(item - kFillItemWithPrimary + 1);
    return;
  }
  switch (item) {
    case kFillItemThreshold:
      if (!point_in_slider(where, &threshold_slider)) return;
      track_slider(&threshold_slider, where);
      set_fill_threshold_value(threshold_value);
      record_long_parameter(BrushParameterId::mask_threshold_slider, threshold_value);
      return;
    case kFillItemLock:
      fill_options.colour_lock = !fill_options.colour_lock;
      set_control(kFillItemLock, fill_options.colour_lock);
      return;
    case kFillItemTakePrimary:
      fill_options.colour_lock = true;
      set_control(kFillItemLock, true);
      fill_options.lock_colour = primary_color & 0x00FFFFFFu;
      invalidate_item(kFillItemLockSwatch);
      return;
    default: return;
  }
}

void FP_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list) {
  if (message == lHiliteMsg) {
    invert_cell_frame(cell_rect);
    return;
  }
  if (message != lDrawMsg) return;
  Str255 name;
  list_proc_cell_name(list, data_offset, data_length, name);
  draw_cell_edges(cell_rect);
  const Rect picture_rect{SInt16(cell_rect->top + 3), SInt16(cell_rect->left + 3), SInt16(cell_rect->top + 67),
                          SInt16(cell_rect->left + 68)};
  PicHandle pic = nullptr;
  if (name[0]) pic = reinterpret_cast<PicHandle>(GetNamedResource('PICT', name));
  if (pic) DrawPicture(pic, &picture_rect);
  else FillRect(&picture_rect, &qd.ltGray);
  draw_cell_name(name, cell_rect->left, SInt16(cell_rect->right - cell_rect->left), SInt16(cell_rect->bottom - 3));
  if (selected) invert_cell_frame(cell_rect);
}

void SF_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != fill_palette_window) return;
  switch (item) {
    case kFillItemKinds:
      if (kind_list) draw_cell_row_item(dialog, kFillItemKinds, kind_list);
      return;
    case kFillItemPreview: {
      const Rect r = dialog_item_rect(dialog, kFillItemPreview);
      FrameRect(&r);
      if (!preview) return;
      Rect inner = r;
      InsetRect(&inner, 1, 1);
      CopyBits(reinterpret_cast<const BitMap*>(*preview), &dialog->portBits, &(**preview).bounds, &inner, ditherCopy,
               nullptr);
      return;
    }
    case kFillItemThreshold: redraw_slider(&threshold_slider); return;
    case kFillItemLockSwatch: {
      const Rect r = dialog_item_rect(dialog, kFillItemLockSwatch);
      const UInt32 c = fill_options.lock_colour;
      RGBColor rgb{UInt16(((c >> 16) & 0xFF) * 257), UInt16(((c >> 8) & 0xFF) * 257), UInt16((c & 0xFF) * 257)};
      RGBForeColor(&rgb);
      PaintRect(&r);
      ForeColor(blackColor);
      FrameRect(&r);
      return;
    }
    default: return;
  }
}
