#include <cmath>

#include "picture/grid.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/controls/controls.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/popups.h"
#include "shell/framework/units.h"

namespace {

enum : SInt16 {
  kOK = 1,
  kCancel = 2,
  kKind = 3,
  kSpacingH = 4,
  kSpacingV = 5,
  kThickness = 6,
  kUnitH = 7,
  kUnitV = 8,
  kUnitThickness = 9,
  kLineColour = 10,
  kBackColour = 11,
  kTransparent = 12,
  kKindTitle = 13,
};
constexpr SInt16 kKindMenu = 120, kUnitMenuH = 117, kUnitMenuV = 118, kUnitMenuThickness = 119;
constexpr SInt16 kLastUnit = unit_picas;

UInt32 swatch_colour[2];  // line and background while the dialog runs

double resolution() {
  return current_picture && current_picture->pixels_per_unit > 0 ? current_picture->pixels_per_unit : 72.0;
}

bool in_range(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// A field read in its unit and taken to pixels; a refused text shows its message.
bool field_pixels(DialogPtr d, SInt16 item, SInt16 unit, double lo, double hi, double* px) {
  double v = 0;
  if (!get_real_field(dialog_item_handle(d, item), &v, 1.0, 0.0)) {
    show_message(res::message::not_a_number);
    SelIText(d, item, 0, 255);
    return false;
  }
  // The range is checked in pixels, whatever unit the field shows.
  const double p = to_pixels(v, unit, resolution(), 0.0);
  if (!in_range(p, lo, hi)) {
    show_message(res::message::number_out_of_range);
    SelIText(d, item, 0, 255);
    return false;
  }
  *px = p;
  return true;
}

void show_in_unit(DialogPtr d, SInt16 item, double pixels, SInt16 unit) {
  set_number_field(dialog_item_handle(d, item), from_pixels(pixels, unit, resolution(), 0.0), 2);
}

ControlHandle control(DialogPtr d, SInt16 item) { return reinterpret_cast<ControlHandle>(dialog_item_handle(d, item)); }

}  // namespace

// The two colour swatches: the colour inside, a black frame round it.
void GRD_UPDATE(WindowPtr dialog, SInt16 item) {
  const Rect r = dialog_item_rect(reinterpret_cast<DialogPtr>(dialog), item);
  Rect inner = r;
  InsetRect(&inner, 1, 1);
  set_fore_colour_rgb(swatch_colour[item == kLineColour ? 0 : 1]);
  PaintRect(&inner);
  set_fore_colour_rgb(0);
  FrameRect(&r);
}

Boolean grid_settings_valid(const GridSettings& g) {
  auto unit_ok = [](SInt16 u) { return u >= unit_pixels && u <= kLastUnit; };
  return in_range(g.spacing_h, 0.9, 16383.0) && in_range(g.spacing_v, 0.9, 16383.0) &&
         in_range(g.thickness, 0.9, 1638.3) && std::isfinite(g.offset_h) && std::isfinite(g.offset_v) &&
         std::fabs(g.offset_h) <= 32767 && std::fabs(g.offset_v) <= 32767 && g.kind >= 1 && g.kind <= 4 &&
         unit_ok(g.spacing_h_unit) && unit_ok(g.spacing_v_unit) && unit_ok(g.thickness_unit);
}

Boolean run_grid_options_dialog(GridSettings* settings, Boolean allow_transparent) {
  DialogPtr d = new_dialog_centred(res::dialog::grid_options, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  GridSettings g = *settings;
  auto unit_of = [](SInt16 u) { return SInt16(u >= unit_pixels && u <= kLastUnit ? u : unit_pixels); };
  SInt16 kind = SInt16(g.kind >= 1 && g.kind <= 4 ? g.kind : 1);
  SInt16 units[3] = {unit_of(g.spacing_h_unit), unit_of(g.spacing_v_unit), unit_of(g.thickness_unit)};
  double pixels[3] = {g.spacing_h, g.spacing_v, g.thickness};
  swatch_colour[0] = g.line_colour & 0xFFFFFF;
  swatch_colour[1] = g.background_colour & 0xFFFFFF;
  popup_list_init(reinterpret_cast<WindowPtr>(d));
  PopupControl kind_popup{}, unit_popup[3]{};
  const WindowPtr w = reinterpret_cast<WindowPtr>(d);
  popup_attach(&kind_popup, w, res::dialog::grid_options, kKind, kKindTitle, kKindMenu, nullptr, &kind,
               POPUP_DIALOG_UPDATE, true);
  const SInt16 unit_menus[3] = {kUnitMenuH, kUnitMenuV, kUnitMenuThickness};
  for (int i = 0; i < 3; ++i) {
    popup_attach(&unit_popup[i], w, res::dialog::grid_options, SInt16(kUnitH + i), -1, unit_menus[i], nullptr,
                 &units[i], POPUP_DIALOG_UPDATE, true);
    show_in_unit(d, SInt16(kSpacingH + i), pixels[i], units[i]);
  }
  for (SInt16 item : {kLineColour, kBackColour}) {
    const Rect r = dialog_item_rect(d, item);
    SetDItem(d, item, userItem, vx_user_item_handle(GRD_UPDATE), &r);
  }
  SetCtlValue(control(d, kTransparent), allow_transparent && g.transparent ? 1 : 0);
  if (!allow_transparent) HiliteControl(control(d, kTransparent), 255);
  SelIText(d, kSpacingH, 0, 255);
  ShowWindow(w);
  SetPort(reinterpret_cast<GrafPtr>(d));
  frame_default_button(d);
  Boolean accepted = false;
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kOK) {
      double v[3];
      if (!field_pixels(d, kSpacingH, units[0], 0.9, 16383.0, &v[0]) ||
          !field_pixels(d, kSpacingV, units[1], 0.9, 16383.0, &v[1]) ||
          !field_pixels(d, kThickness, units[2], 0.9, 1638.3, &v[2]))
        continue;
      g.spacing_h = float(v[0]);
      g.spacing_v = float(v[1]);
      g.thickness = float(v[2]);
      g.spacing_h_unit = units[0];
      g.spacing_v_unit = units[1];
      g.thickness_unit = units[2];
      g.kind = kind;
      g.line_colour = swatch_colour[0];
      g.background_colour = swatch_colour[1];
      g.transparent = allow_transparent && GetCtlValue(control(d, kTransparent)) != 0;
      *settings = g;
      accepted = true;
      break;
    }
    if (hit == kCancel) break;
    if (hit == kKind) {
      popup_track_click(&kind_popup);
    } else if (hit >= kUnitH && hit <= kUnitThickness) {
      const int i = hit - kUnitH;
      const SInt16 was = units[i];
      double value = 0;
      const bool readable = get_real_field(dialog_item_handle(d, SInt16(kSpacingH + i)), &value, 1.0, 0.0);
      if (popup_track_click(&unit_popup[i]) && units[i] != was && readable) {
        pixels[i] = to_pixels(value, was, resolution(), 0.0);
        show_in_unit(d, SInt16(kSpacingH + i), pixels[i], units[i]);
        SelIText(d, SInt16(kSpacingH + i), 0, 255);
      }
    } else if (hit == kLineColour || hit == kBackColour) {
      const int i = hit == kLineColour ? 0 : 1;
      Str255 prompt;
      GetIndString(prompt, res::string_list::message, res::message::paper_color_prompt);
      const UInt32 c = swatch_colour[i];
      const RGBColor in{UInt16(((c >> 16) & 0xFF) * 257), UInt16(((c >> 8) & 0xFF) * 257), UInt16((c & 0xFF) * 257)};
      RGBColor out = in;
      if (GetColor(Point{-1, -1}, prompt, &in, &out)) {
        swatch_colour[i] = (UInt32(out.red / 257) << 16) | (UInt32(out.green / 257) << 8) | UInt32(out.blue / 257);
        GRD_UPDATE(w, hit);
      }
    } else if (hit == kTransparent) {
      if (allow_transparent) SetCtlValue(control(d, kTransparent), GetCtlValue(control(d, kTransparent)) ? 0 : 1);
    }
  }
  popup_list_dispose(w);
  DisposeDialog(d);
  return accepted;
}
