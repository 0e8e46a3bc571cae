#include "brush/expression_palette.h"

#include "brush/brush_recording.h"
#include "brush/brush_settings.h"
#include "brush/sample_stroke_redraw.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/popups.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/window_objects.h"

WindowPtr expression_palette_window = nullptr;

namespace {

using P = BrushParameterId;
constexpr SInt16 kWindowMenuItem = 7;

struct PopupSpec {
  SInt16 item, title_item, menu_id;
  ExpressionSource BrushStrokeSettings::*field;
  P parameter;
};
const PopupSpec kPopups[] = {
    {2, 1, 100, &BrushStrokeSettings::expression_size, P::expression_palette_radius},
    {4, 3, 102, &BrushStrokeSettings::expression_jitter, P::expression_palette_jitter},
    {6, 5, 103, &BrushStrokeSettings::expression_penetration, P::expression_palette_penetration},
    {8, 7, 108, &BrushStrokeSettings::expression_concentration, P::expression_palette_concentration},
    {10, 9, 104, &BrushStrokeSettings::expression_color, P::expression_palette_color},
    {12, 11, 104, &BrushStrokeSettings::expression_angle, P::expression_palette_angle},
    {14, 13, 115, &BrushStrokeSettings::expression_resaturation, P::expression_palette_resaturation},
    {16, 15, 116, &BrushStrokeSettings::expression_bleed, P::expression_palette_bleed},
};
constexpr int kCount = int(sizeof kPopups / sizeof kPopups[0]);
PopupControl popups[kCount];
WindowObject* expression_object = nullptr;

void init_expression_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassExpressionPalette;
  o->item_hit = expression_palette_item_hit;
}

}  // namespace

PopupControl* expression_popup(SInt16 item) {
  if (!expression_palette_window) return nullptr;
  for (int i = 0; i < kCount; ++i)
    if (kPopups[i].item == item) return &popups[i];
  return nullptr;
}

void open_expression_palette() {
  if (expression_palette_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::expression_palette);
  if (!w) return;
  expression_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  popup_list_init(w);
  for (int i = 0; i < kCount; ++i) {
    const PopupSpec& p = kPopups[i];
    popup_attach(&popups[i], w, res::dialog::expression_palette, p.item, p.title_item, p.menu_id, nullptr,
                 &(current_stroke_block.*p.field), POPUP_WINDOID_UPDATE, true);
    popup_fit_to_menu(&popups[i]);
  }
  expression_object = attach_list_palette_object(w, kClassExpressionPalette, init_expression_class, kWindowMenuItem);
  if (!expression_object) return;
  if (shown) place_list_palette(expression_object, true, false);
}

void expression_palette_item_hit(WindowObject*, SInt16 item, EventRecord*) {
  for (int i = 0; i < kCount; ++i) {
    if (kPopups[i].item != item) continue;
    ExpressionSource& field = current_stroke_block.*kPopups[i].field;
    const ExpressionSource before = field;
    PortScope port(expression_palette_window);
    popup_track_click(&popups[i]);
    if (field == before) return;  // the same choice again changes nothing
    if (session_recording) record_short_parameter(kPopups[i].parameter, field);
    redraw_sample_stroke();
    return;
  }
}

void refresh_expression_palette() {
  if (!expression_palette_window) return;
  PortScope port(expression_palette_window);
  for (PopupControl& c : popups) popup_set_value(&c);
  for (PopupControl& c : popups) popup_draw(&c);
}
