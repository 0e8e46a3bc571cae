#include "brush/brush_controls_palette.h"

#include <algorithm>
#include <cstring>

#include "brush/bristles.h"
#include "brush/brush_recording.h"
#include "brush/brush_settings.h"
#include "brush/sample_stroke_redraw.h"
#include "picture/canvas_redraw.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/slider_texts.h"
#include "shell/framework/sliders.h"
#include "shell/framework/window_objects.h"

WindowPtr brush_controls_window = nullptr;
WindowObject* brush_controls_object = nullptr;

namespace {

using P = BrushParameterId;
constexpr SInt16 kWindowMenuItem = 5;
constexpr SInt16 kTitleFont = 3, kValueFont = 4, kLabelSize = 9;
constexpr Fixed kOne = 0x10000;

BrushStrokeSettings& S() { return current_stroke_block; }

// Working copies of the settings stored in another form.
Fixed count_value = 2 * kOne;
Fixed resaturation_value = 0;
Fixed bleed_value = 0;
Fixed clone_amount_value = 0;
Fixed clone_time_value = 0;
Fixed wet_fringe_value = 0;
Fixed diffuse_value = 0;

SInt16 whole(Fixed v) { return SInt16((SInt64(v) + 0x8000) >> 16); }

void count_changed() {
  set_multi_stroke_count(whole(count_value));
  count_value = Fixed(S().multi_stroke_count) << 16;
}
void resaturation_changed() { S().resaturation = UInt16(std::clamp<Fixed>(0x10000 - resaturation_value, 0, 0xFFFF)); }
void bleed_changed() { S().bleed = UInt16(std::clamp<Fixed>(bleed_value, 0, 0xFFFF)); }
void clone_amount_changed() { S().clone_jitter_amount = whole(clone_amount_value); }
void clone_time_changed() { S().clone_jitter_time = whole(clone_time_value); }
// The fringe belongs to the wet layer: without wet paint it stays as stored.
void wet_fringe_changed() {
  if (S().wet_paint) S().wet_fringe = wet_fringe_value;
}
void diffuse_changed() { S().post_diffuse_steps = whole(diffuse_value); }

struct SliderSpec {
  SInt16 item;
  SInt16 title;
  Fixed min, max, step;
  void (*text)(Fixed, StringPtr);
  void (*changed)();
  P parameter;
};

// In the order they are made and hit-tested.
const SliderSpec kSliders[] = {
    {2, 10, 0, 4 * kOne, FixRatio(1, 50), slider_text_two_decimals, nullptr, P::jitter_slider},
    {4, 11, 0x28F, kOne, FixRatio(1, 100), slider_text_percent, nullptr, P::advance_slider},
    {5, 12, 0, 20 * kOne, FixRatio(1, 10), slider_text_one_decimal, nullptr, P::min_advance_slider},
    {18, 15, 2 * kOne, 30 * kOne, kOne, slider_text_integer, count_changed, P::n_multi_slider},
    {7, 16, 0, kOne, FixRatio(1, 100), slider_text_percent, resaturation_changed, P::resaturation_slider},
    {8, 17, 0, kOne, FixRatio(1, 100), slider_text_percent, bleed_changed, P::bleed_slider},
    {10, 18, 0, 50 * kOne, FixRatio(1, 2), slider_text_integer, clone_amount_changed, P::clone_jitter_amount_slider},
    {11, 19, 0, 15 * kOne, kOne, slider_text_integer, clone_time_changed, P::clone_jitter_time_slider},
    {13, 24, 0, kOne, FixRatio(1, 100), slider_text_percent, wet_fringe_changed, P::wet_fringe_slider},
    {19, 36, 0, 0x32440, FixRatio(1, 100), slider_text_two_decimals, nullptr, P::contact_slider},
    {20, 38, 0, 25 * kOne, FixRatio(1, 20), slider_text_percent, nullptr, P::bristle_scale_slider},
    {21, 39, 0, 2 * kOne, FixRatio(1, 100), slider_text_percent, nullptr, P::turn_angle_slider},
    {22, 74, 0, 20 * kOne, FixRatio(1, 2), slider_text_integer, diffuse_changed, P::post_diffuse_slider},
};
constexpr int kSliderCount = int(sizeof kSliders / sizeof kSliders[0]);
SliderControl sliders[kSliderCount];

Fixed* bound_value(SInt16 item) {
  switch (item) {
    case 2: return &S().jitter;
    case 4: return &S().spacing;
    case 5: return &S().min_spacing;
    case 18: return &count_value;
    case 7: return &resaturation_value;
    case 8: return &bleed_value;
    case 10: return &clone_amount_value;
    case 11: return &clone_time_value;
    case 13: return &wet_fringe_value;
    case 19: return &S().contact_angle;
    case 20: return &S().bristle_scale;
    case 21: return &S().turn_angle;
    case 22: return &diffuse_value;
    default: return nullptr;
  }
}

struct BoxSpec {
  SInt16 item;
  P parameter;
};
const BoxSpec kBoxes[] = {{14, P::multiple_bristles}, {15, P::new_brush_model}, {16, P::spread_bristles},
                          {17, P::edge_soften}};
constexpr SInt16 kHeadings[] = {1, 3, 6, 9, 12};
constexpr SInt16 kHeadingTexts[] = {29, 30, 31, 32, 33};

Rect heading_rects[5];
SInt16 title_width = 0;

void set_box(SInt16 item, bool on) {
  if (!brush_controls_window) return;
  if (Handle h = dialog_item_handle(brush_controls_window, item))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), on ? 1 : 0);
}

bool box_state(SInt16 item) {
  switch (item) {
    case 14: return S().multiple_bristles != 0;
    case 15: return (S().stroke_flags & kStrokeNewBrushModel) != 0;
    case 16: return S().spread_bristles != 0;
    case 17: return (S().stroke_flags & kStrokeEdgeSoften) != 0;
    default: return false;
  }
}

void toggle_box(SInt16 item) {
  const bool on = !box_state(item);
  switch (item) {
    case 14: set_multiple_bristles(on); break;
    case 15: set_new_brush_model(on); break;
    case 16: set_spread_bristles(on); break;
    case 17: set_edge_soften(on); break;
    default: break;
  }
}

void load_working_copies() {
  count_value = Fixed(std::clamp<SInt16>(S().multi_stroke_count, 2, 30)) << 16;
  resaturation_value = 0xFFFF - Fixed(S().resaturation);
  bleed_value = Fixed(S().bleed);
  clone_amount_value = Fixed(S().clone_jitter_amount) << 16;
  clone_time_value = Fixed(S().clone_jitter_time) << 16;
  if (S().wet_paint) {
    wet_fringe_value = S().wet_fringe;
    diffuse_value = Fixed(S().post_diffuse_steps) << 16;
  }
}

void slider_title(SInt16 index, char* out) {
  Str255 s;
  s[0] = 0;
  GetIndString(s, res::string_list::slider_title, index);
  std::memcpy(out, s + 1, s[0]);
  out[s[0]] = 0;
}

void init_brush_controls_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassBrushControlsPalette;
  o->item_hit = brush_controls_palette_item_hit;
  o->zoom = brush_controls_palette_zoom;
}

}  // namespace

SliderControl* brush_controls_slider(SInt16 item) {
  for (int i = 0; i < kSliderCount; ++i)
    if (kSliders[i].item == item) return brush_controls_window ? &sliders[i] : nullptr;
  return nullptr;
}

void set_multi_stroke_count(SInt16 count) { S().multi_stroke_count = std::clamp<SInt16>(count, 2, 30); }

void set_multiple_bristles(Boolean on) {
  S().multiple_bristles = on ? 1 : 0;
  set_box(14, on);
}

void set_new_brush_model(Boolean on) {
  if (!bristle_table) on = false;  // no table: the model cannot run
  if (on) S().stroke_flags |= kStrokeNewBrushModel;
  else S().stroke_flags &= UInt16(~kStrokeNewBrushModel);
  set_box(15, on);
}

void set_spread_bristles(Boolean on) {
  S().spread_bristles = on ? 1 : 0;
  set_box(16, on);
}

void set_edge_soften(Boolean on) {
  if (on) S().stroke_flags |= kStrokeEdgeSoften;
  else S().stroke_flags &= UInt16(~kStrokeEdgeSoften);
  set_box(17, on);
}

void set_use_clone_color(Boolean on) { S().use_clone_color = on ? 1 : 0; }

void create_brush_controls_palette() {
  if (brush_controls_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::brush_controls_palette);
  if (!w) return;
  brush_controls_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);

  widest_label_width = 0;
  for (const SliderSpec& s : kSliders) track_widest_string(res::string_list::slider_title, s.title, kTitleFont, kLabelSize);
  title_width = widest_label_width;
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x04" "4.00"), kValueFont, kLabelSize);
  for (int i = 0; i < 5; ++i) {
    heading_rects[i] = dialog_item_rect(w, kHeadings[i]);
    make_user_item(w, kHeadings[i], PBDEF_USER_ITEM_DRAW_PROC);
  }
  load_working_copies();
  for (int i = 0; i < kSliderCount; ++i) {
    const SliderSpec& spec = kSliders[i];
    make_user_item(w, spec.item, PBDEF_USER_ITEM_DRAW_PROC);
    Rect r = dialog_item_rect(w, spec.item);
    inset_item_rect(&r, w, title_width, value_width);
    char title[64];
    slider_title(spec.title, title);
    create_slider(&sliders[i], &r, spec.min, spec.max, bound_value(spec.item), w, spec.changed, title, spec.text,
                  spec.step);
  }
  for (const BoxSpec& b : kBoxes) set_box(b.item, box_state(b.item));

  WindowObject* object =
      attach_list_palette_object(w, kClassBrushControlsPalette, init_brush_controls_class, kWindowMenuItem);
  if (!object) return;
  brush_controls_object = object;
  place_list_palette(object, shown, zoomed);
}

void brush_controls_palette_item_hit(WindowObject*, SInt16 item, EventRecord* event) {
  if (!brush_controls_window) return;
  PortScope port(brush_controls_window);
  Point where = event->where;
  GlobalToLocal(&where);
  for (const BoxSpec& b : kBoxes) {
    if (b.item != item) continue;
    toggle_box(item);
    if (session_recording) record_short_parameter(b.parameter, box_state(item) ? 1 : 0);
    redraw_sample_stroke();
    return;
  }
  for (int i = 0; i < kSliderCount; ++i) {
    SliderControl* s = &sliders[i];
    if (!point_in_slider(where, s)) continue;
    track_slider(s, where);
    if (session_recording) record_long_parameter(kSliders[i].parameter, *s->value);
    if (kSliders[i].item == 13) invalidate_wet_rect();
    redraw_sample_stroke();
    return;
  }
}

void brush_controls_palette_zoom(WindowObject* object, Boolean zoomed) {
  zoom_list_palette(object, res::dialog::brush_controls_palette, zoomed);
}

void PBDEF_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != brush_controls_window) return;
  for (int i = 0; i < 5; ++i) {
    if (kHeadings[i] != item) continue;
    Str255 text;
    text[0] = 0;
    GetIndString(text, res::string_list::slider_title, kHeadingTexts[i]);
    const Rect& r = heading_rects[i];
    TextFont(kTitleFont);
    TextSize(kLabelSize);
    MoveTo(SInt16(r.left + title_width + 1 + 2), SInt16(r.bottom - 2));
    DrawString(text);
    TextFont(systemFont);
    TextSize(12);
    return;
  }
  if (SliderControl* s = brush_controls_slider(item)) redraw_slider(s);
}

void load_brush_controls_palette() {
  if (!brush_controls_window) return;
  PortScope port(brush_controls_window);
  const Fixed fringe = wet_fringe_value, diffuse = diffuse_value;
  load_working_copies();
  for (int i = 0; i < kSliderCount; ++i) {
    const SInt16 item = kSliders[i].item;
    // Without wet paint the wet sliders stay where they were.
    if (!S().wet_paint && (item == 13 || item == 22)) {
      set_slider_value(&sliders[i], item == 13 ? fringe : diffuse);
      continue;
    }
    set_slider_value(&sliders[i], *bound_value(item));
  }
  if (S().wet_paint) invalidate_wet_rect();
  for (const BoxSpec& b : kBoxes) set_box(b.item, box_state(b.item));
  InvalRect(&brush_controls_window->portRect);
}
