#include "brush/brush_size_palette.h"

#include <cstring>

#include "brush/brush_recording.h"
#include "brush/brush_settings.h"
#include "brush/dab_preview.h"
#include "brush/dab_table.h"
#include "brush/sample_stroke_redraw.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/slider_texts.h"
#include "shell/framework/sliders.h"
#include "shell/framework/window_objects.h"

WindowPtr brush_size_window = nullptr;
PixMapHandle dab_preview_pixmap = nullptr;
Fixed size_log_mean = 0;
Fixed size_log_spread = 0;

namespace {

using P = BrushParameterId;
constexpr SInt16 kWindowMenuItem = 4;
constexpr SInt16 kItemPreview = 7, kItemMark = 8, kItemBuild = 9, kItemOnePixel = 17;
constexpr SInt16 kMarkPicture = 19, kTypeSixPicture = 29;
constexpr Fixed kOne = 0x10000;
constexpr Fixed kPi = 0x32440;
constexpr Fixed kDegree = 0x477;

BrushDabSettings& D() { return current_dab_block; }

void angle_changed() { update_dab_angle(); }

struct SliderSpec {
  SInt16 item, title;
  Fixed min, max, step;
  void (*changed)();
  void (*text)(Fixed, StringPtr);
  P parameter;
};
const SliderSpec kSliders[] = {
    {10, 2, 0, 5 * kOne, kOne / 20, update_size_sliders, size_slider_text, P::size_slider},
    {11, 3, 0, kOne, kOne / 50, update_size_sliders, size_range_slider_text, P::plus_or_minus_size_slider},
    {12, 7, 0x1028F, 2 * kOne, FixRatio(1, 100), nullptr, size_step_slider_text, P::percent_of_size_slider},
    {13, 8, 0, kPi, kDegree, angle_changed, slider_text_degrees, P::base_angle_slider},
    {14, 27, 0, kPi, kDegree, angle_changed, slider_text_degrees, P::delta_angle_slider},
    {15, 28, 0, kPi, kDegree, angle_changed, slider_text_degrees, P::angle_delta_slider},
    {16, 9, 0x28F, kOne, FixRatio(1, 100), angle_changed, slider_text_percent, P::thinness_slider},
};
constexpr int kSliderCount = int(sizeof kSliders / sizeof kSliders[0]);
SliderControl sliders[kSliderCount];
WindowObject* size_object = nullptr;

Fixed* bound_value(SInt16 item) {
  switch (item) {
    case 10: return &size_log_mean;
    case 11: return &size_log_spread;
    case 12: return &D().size_step;
    case 13: return &D().base_angle;
    case 14: return &D().angle_range;
    case 15: return &D().angle_step;
    case 16: return &D().thinness;
    default: return nullptr;
  }
}

void compute_log_sizes() {
  const Fixed lo = fixed_log(D().min_size > 0 ? D().min_size : 1);
  const Fixed hi = fixed_log(D().max_size > 0 ? D().max_size : 1);
  size_log_mean = Fixed((SInt64(lo) + hi) / 2);
  size_log_spread = hi - size_log_mean;
}

Rect item_rect(SInt16 item) { return dialog_item_rect(brush_size_window, item); }

void invalidate_item(SInt16 item) {
  const Rect r = item_rect(item);
  InvalRect(&r);
}

void set_build_button() {
  if (Handle h = dialog_item_handle(brush_size_window, kItemBuild))
    HiliteControl(reinterpret_cast<ControlHandle>(h), dab_needs_build() ? 0 : 255);
}

void set_one_pixel_box() {
  if (Handle h = dialog_item_handle(brush_size_window, kItemOnePixel))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), (D().dab_flags & kDabOnePixel) ? 1 : 0);
}

void select_dab_type_button(SInt16 type) {
  invalidate_item(D().dab_type >= 1 && D().dab_type <= 6 ? D().dab_type : type);
  invalidate_item(type);
  D().dab_type = type;
  if (session_recording) record_short_parameter(P::brush_tip, type);
}

void slider_title(SInt16 index, char* out) {
  Str255 s;
  s[0] = 0;
  GetIndString(s, res::string_list::slider_title, index);
  std::memcpy(out, s + 1, s[0]);
  out[s[0]] = 0;
}

void draw_type_button(SInt16 item) {
  const Rect r = item_rect(item);
  Rect inside = r;
  InsetRect(&inside, 2, 2);
  EraseRect(&r);
  if (PicHandle pict = GetPicture(item == 6 ? kTypeSixPicture : item)) DrawPicture(pict, &inside);
  if (D().dab_type == item) {
    PenSize(2, 2);
    FrameRect(&r);
    PenNormal();
  }
}

void draw_mark() {
  const Rect r = item_rect(kItemMark);
  EraseRect(&r);
  if (!dab_needs_build()) return;
  if (PicHandle pict = GetPicture(kMarkPicture)) DrawPicture(pict, &r);
}

void init_size_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassBrushSizePalette;
  o->item_hit = brush_size_palette_item_hit;
  o->zoom = brush_size_palette_zoom;
}

}  // namespace

SliderControl* brush_size_slider(SInt16 item) {
  if (!brush_size_window) return nullptr;
  for (int i = 0; i < kSliderCount; ++i)
    if (kSliders[i].item == item) return &sliders[i];
  return nullptr;
}

Rect dab_preview_rect() {
  Rect r = item_rect(kItemPreview);
  InsetRect(&r, 1, 1);
  return r;
}

void update_size_sliders() {
  D().min_size = fixed_exp(size_log_mean - size_log_spread);
  D().max_size = fixed_exp(size_log_mean + size_log_spread);
  draw_dab_preview();
}

void update_dab_angle() {
  BrushDabSettings& b = D();
  BrushStrokeSettings& s = current_stroke_block;
  const Fixed c = FracCos(b.base_angle) >> 14, sn = FracSin(b.base_angle) >> 14;
  s.angle_cos = c;
  s.angle_sin = sn;
  const Fixed thin = b.thinness > 0 ? b.thinness : 0x28F;
  b.angle_matrix[0] = c;
  b.angle_matrix[1] = -sn;
  b.angle_matrix[2] = FixDiv(sn, thin);
  b.angle_matrix[3] = FixDiv(c, thin);
  draw_dab_preview();
}

void create_brush_size_palette() {
  if (brush_size_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::brush_size_palette);
  if (!w) return;
  brush_size_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  for (SInt16 item = 1; item <= 16; ++item)
    if (item != kItemBuild) make_user_item(w, item, PDEF_USER_ITEM_DRAW_PROC);

  widest_label_width = 0;
  for (const SliderSpec& s : kSliders) track_widest_string(res::string_list::slider_title, s.title, 3, 9);
  const SInt16 title_width = widest_label_width;
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x05" "299.0"), 4, 9);
  compute_log_sizes();
  for (int i = 0; i < kSliderCount; ++i) {
    const SliderSpec& spec = kSliders[i];
    Rect r = item_rect(spec.item);
    inset_item_rect(&r, w, title_width, value_width);
    char title[64];
    slider_title(spec.title, title);
    create_slider(&sliders[i], &r, spec.min, spec.max, bound_value(spec.item), w, spec.changed, title, spec.text,
                  spec.step);
  }
  const Rect pr = dab_preview_rect();
  dab_preview_pixmap = new_pixmap_32(SInt16(pr.bottom - pr.top), SInt16(pr.right - pr.left));
  set_one_pixel_box();
  set_build_button();

  size_object = attach_list_palette_object(w, kClassBrushSizePalette, init_size_class, kWindowMenuItem);
  if (!size_object) return;
  place_list_palette(size_object, shown, zoomed);
}

void brush_size_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!brush_size_window) return;
  PortScope port(brush_size_window);
  Point where = event->where;
  GlobalToLocal(&where);
  if (item >= 1 && item <= 6) {
    select_dab_type_button(item);
  } else if (item == kItemBuild) {
    build_dab_table(&current_dab_block);
    if (session_recording) record_short_parameter(P::build, 0);
  } else if (item >= 10 && item <= 16) {
    SliderControl* s = brush_size_slider(item);
    if (!s || !point_in_slider(where, s)) return;
    track_slider(s, where);
    if (item == 10 || item == 11) invalidate_item(kItemPreview);
    if (session_recording) record_long_parameter(kSliders[item - 10].parameter, *s->value);
  } else if (item == kItemOnePixel) {
    D().dab_flags ^= kDabOnePixel;
    set_one_pixel_box();
    invalidate_item(kItemPreview);
  } else {
    return;
  }
  invalidate_item(kItemMark);
  set_build_button();
  redraw_sample_stroke();
}

void brush_size_palette_zoom(WindowObject* object, Boolean zoomed) {
  zoom_list_palette(object, res::dialog::brush_size_palette, zoomed);
}

void PDEF_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != brush_size_window) return;
  if (item >= 1 && item <= 6) draw_type_button(item);
  else if (item == kItemPreview) draw_dab_preview();
  else if (item == kItemMark) draw_mark();
  else if (SliderControl* s = brush_size_slider(item)) redraw_slider(s);
}

void load_dab_controls() {
  if (!brush_size_window) return;
  PortScope port(brush_size_window);
  compute_log_sizes();
  for (int i = 0; i < kSliderCount; ++i) set_slider_value(&sliders[i], *bound_value(kSliders[i].item));
  BrushStrokeSettings& s = current_stroke_block;
  s.angle_cos = FracCos(D().base_angle) >> 14;
  s.angle_sin = FracSin(D().base_angle) >> 14;
  for (SInt16 item = 1; item <= 8; ++item) invalidate_item(item);
  if (Handle h = dialog_item_handle(brush_size_window, kItemBuild)) HiliteControl(reinterpret_cast<ControlHandle>(h), 255);
  set_one_pixel_box();
}
