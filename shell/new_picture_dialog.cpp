#include "shell/new_picture_dialog.h"

#include "picture/tile_types.h"

#include <cmath>

#include "platform/colorpicker/color_picker.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/intl.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/messages.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/popups.h"
#include "shell/framework/units.h"

UInt32 paper_color_edit = 0x00FFFFFF;
Rect paper_swatch_rect = {0, 0, 0, 0};

namespace {

enum : SInt16 {
  kOk = 1,
  kCancel = 2,
  kWidth = 3,
  kHeight = 4,
  kResolution = 5,
  kWidthUnit = 6,
  kHeightUnit = 7,
  kResolutionUnit = 8,
  kEstimate = 9,
  kEstimateUnit = 10,
  kPaperButton = 11,
  kSwatch = 12,
};
constexpr double kMinField = 0.2, kMaxField = 10000.0;

Handle item_handle(DialogPtr d, SInt16 item, Rect* box = nullptr) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect r;
  GetDItem(d, item, &type, &h, &r);
  if (box) *box = r;
  return h;
}

void set_text(DialogPtr d, SInt16 item, ConstStringPtr s) { SetIText(item_handle(d, item), s); }

// The pixels a typed length gives (percent, with no reference, counts as
// the length itself).
double length_pixels(double v, SInt16 unit, double ppi) { return to_pixels(v, unit, ppi, v); }

void refresh(DialogPtr d, SInt16 wu, SInt16 hu, SInt16 ru) {
  double w = parse_dialog_number(item_handle(d, kWidth));
  double h = parse_dialog_number(item_handle(d, kHeight));
  double ppi = resolution_ppi(parse_dialog_number(item_handle(d, kResolution)), ru);
  NewPictureEstimate e = estimate_new_picture(length_pixels(w, wu, ppi), length_pixels(h, hu, ppi));
  ControlHandle ok = reinterpret_cast<ControlHandle>(item_handle(d, kOk));
  if (!e.fits) {
    HiliteControl(ok, 255);
    set_text(d, kEstimate, reinterpret_cast<ConstStringPtr>(""));
    set_text(d, kEstimateUnit, reinterpret_cast<ConstStringPtr>(""));
    return;
  }
  HiliteControl(ok, 0);
  Str255 unit, number;
  unit[0] = 0;
  GetIndString(unit, res::string_list::message, e.unit_item);
  NumToString(SInt32(e.amount), number);
  set_text(d, kEstimate, number);
  set_text(d, kEstimateUnit, unit);
}

// A size in pixels a picture can have.
bool side_ok(double pixels) { return pixels >= 0.5 && pixels <= kMaxPictureSide; }

}  // namespace

double resolution_ppi(double typed, SInt16 resolution_unit) {
  return resolution_unit == 1 ? to_single(typed) : inches_to_cm(typed);
}

NewPictureEstimate estimate_new_picture(double width_pixels, double height_pixels) {
  NewPictureEstimate e;
  if (!(width_pixels <= kMaxPictureSide) || !(height_pixels <= kMaxPictureSide)) return e;
  e.fits = true;
  SInt64 w = std::llround(width_pixels < 0 ? 0 : width_pixels);
  SInt64 h = std::llround(height_pixels < 0 ? 0 : height_pixels);
  SInt64 bytes = w * h * 4;  // 64 bits: 32,767 squared times 4 overflows 32
  if (bytes >= 1048576) {
    e.amount = (bytes + 1048575) / 1048576;
    e.unit_item = res::message::megabytes;
  } else {
    e.amount = (bytes + 1023) / 1024;
    e.unit_item = res::message::kilobytes;
  }
  return e;
}

void PC_UPDATE(WindowPtr dialog, SInt16 /*item*/) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(dialog);
  Rect r = paper_swatch_rect;
  InsetRect(&r, 1, 1);
  set_fore_colour_rgb(paper_color_edit);
  PaintRect(&r);
  set_fore_colour_rgb(0);
  InsetRect(&r, -1, -1);
  FrameRect(&r);
  SetPort(saved);
}

bool run_new_picture_dialog(SInt16* width, SInt16* height, double* resolution, SInt16* width_unit,
                            SInt16* height_unit, SInt16* resolution_unit, UInt32* colour) {
  SetCursor(&qd.arrow);
  DialogPtr d = new_dialog_centred(res::dialog::new_picture, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return false;
  popup_list_init(d);

  double w, h, ppi;
  SInt16 wu, hu, ru;
  UInt32 paper;
  NewPictureDefaults stored;
  if (load_new_picture_defaults(&stored)) {
    w = stored.width;
    h = stored.height;
    ppi = stored.resolution;
    wu = stored.width_unit;
    hu = stored.height_unit;
    ru = stored.resolution_unit;
    paper = stored.paper_color;
  } else {
    w = *width;
    h = *height;
    ppi = *resolution;
    wu = *width_unit;
    hu = *height_unit;
    ru = *resolution_unit;
    paper = *colour;
  }
  double r = ru == 1 ? narrow_to_single(ppi) : cm_to_inches(ppi);

  SInt16 type = 0;
  Handle ih = nullptr;
  GetDItem(d, kSwatch, &type, &ih, &paper_swatch_rect);
  SetDItem(d, kSwatch, type, vx_user_item_handle(PC_UPDATE), &paper_swatch_rect);
  paper_color_edit = paper;

  set_number_field(item_handle(d, kWidth), w, wu);
  set_number_field(item_handle(d, kHeight), h, hu);
  set_real_field(item_handle(d, kResolution), r);

  PopupControl pw{}, ph{}, pr{};
  popup_attach(&pw, d, res::dialog::new_picture, kWidthUnit, -1, 105, nullptr, &wu, nullptr, true);
  popup_attach(&ph, d, res::dialog::new_picture, kHeightUnit, -1, 106, nullptr, &hu, nullptr, true);
  popup_attach(&pr, d, res::dialog::new_picture, kResolutionUnit, -1, 107, nullptr, &ru, nullptr, true);
  popup_fit_to_menu(&pw);
  popup_fit_to_menu(&ph);
  popup_fit_to_menu(&pr);

  SelIText(d, kWidth, 0, 32767);
  ShowWindow(d);
  bool refresh_wanted = true, confirmed = false;
  for (;;) {
    frame_default_button(d);
    if (refresh_wanted) {
      refresh(d, wu, hu, ru);
      refresh_wanted = false;
    }
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == kCancel) break;
    if (item == kOk) {
      double tw = 0, th = 0, tr = 0;
      if (!get_real_field(item_handle(d, kWidth), &tw, kMinField, kMaxField)) continue;
      if (!get_real_field(item_handle(d, kHeight), &th, kMinField, kMaxField)) continue;
      if (!get_real_field(item_handle(d, kResolution), &tr, kMinField, kMaxField)) continue;
      double rp = resolution_ppi(tr, ru);
      double wp = length_pixels(tw, wu, rp), hp = length_pixels(th, hu, rp);
      // Whatever key confirmed it, the size must be one a picture can have.
      // ... and one whose tile grid fits (at most 8,192 tiles).
      if (!side_ok(wp) || !side_ok(hp) ||
          SInt64(tiles_for_pixels(round_to_int(wp))) * tiles_for_pixels(round_to_int(hp)) > kMaxGridTiles) {
        show_message(res::message::number_out_of_range);
        continue;
      }
      *width = round_to_int(wp);
      *height = round_to_int(hp);
      *resolution = rp;
      *width_unit = wu;
      *height_unit = hu;
      *resolution_unit = ru;
      *colour = paper_color_edit;
      NewPictureDefaults save;
      save.width = tw;
      save.height = th;
      save.resolution = rp;
      save.width_unit = wu;
      save.height_unit = hu;
      save.resolution_unit = ru;
      save.paper_color = paper_color_edit;
      save_new_picture_defaults(save);
      confirmed = true;
      break;
    }
    switch (item) {
      case kWidth:
      case kHeight:
      case kResolution: refresh_wanted = true; break;
      case kWidthUnit:
      case kHeightUnit: {
        PopupControl* pc = item == kWidthUnit ? &pw : &ph;
        SInt16* unit = item == kWidthUnit ? &wu : &hu;
        SInt16 field = item == kWidthUnit ? kWidth : kHeight;
        SInt16 old = *unit;
        popup_track_click(pc);
        if (*unit != old) {
          double v = parse_dialog_number(item_handle(d, field));
          double ppi_now = resolution_ppi(parse_dialog_number(item_handle(d, kResolution)), ru);
          double px = to_pixels(v, old, ppi_now, v);
          v = from_pixels(px, *unit, ppi_now, px);
          set_number_field(item_handle(d, field), v, *unit);
          if (vx_dialog_peek(d)->editField == field - 1) SelIText(d, field, 0, 32767);
          refresh_wanted = true;
        }
        break;
      }
      case kResolutionUnit: {
        SInt16 old = ru;
        popup_track_click(&pr);
        if (ru != old) refresh_wanted = true;
        break;
      }
      case kPaperButton: {
        Str255 prompt;
        prompt[0] = 0;
        GetIndString(prompt, res::string_list::message, res::message::paper_color_prompt);
        RGBColor in{UInt16(((paper_color_edit >> 16) & 0xFF) * 257), UInt16(((paper_color_edit >> 8) & 0xFF) * 257),
                    UInt16((paper_color_edit & 0xFF) * 257)};
        RGBColor out = in;
        if (GetColor(Point{0, 0}, prompt, &in, &out)) {
          paper_color_edit = UInt32(out.red / 257) << 16 | UInt32(out.green / 257) << 8 | UInt32(out.blue / 257);
          GrafPtr saved;
          GetPort(&saved);
          SetPort(d);
          InvalRect(&paper_swatch_rect);
          SetPort(saved);
        }
        break;
      }
      default: break;
    }
  }
  popup_list_dispose(d);
  DisposDialog(d);
  return confirmed;
}
