// Image > Resize (dialog 62, modal): the new width, height and resolution
// with their units, then the pixels resampled. Not recorded, not undoable.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "color/effect_commands.h"
#include "color/model/resize_fields.h"
#include "color/resize_pixels.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/undo_level.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "picture/selection_float_helpers.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/popups.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/units.h"

// Declared ahead of the unnamed namespace because the dialog helpers inside it call this function,
// which is defined after them with external linkage.
void show_memory_size(double width, double height, DialogPtr dialog, SInt16 item);

namespace {

// The loop in ask_size reacts to 1, 2 and 4 to 10; items 11 to 18 are only written as text.
enum : SInt16 {
  kOk = 1,
  kCancel = 2,
  kWidth = 4,
  kWidthUnit = 5,
  kHeight = 6,
  kHeightUnit = 7,
  kResolution = 8,
  kResolutionUnit = 9,
  kKeep = 10,
  kCurrentMemory = 11,
  kNewMemory = 12,
  kCurrentWidth = 13,
  kCurrentHeight = 14,
  kCurrentResolution = 15,
  kWidthUnitName = 16,
  kHeightUnitName = 17,
  kResolutionUnitName = 18,
};
constexpr SInt16 kWidthMenu = 113, kHeightMenu = 114, kResolutionMenu = 107;
// These limits apply when OK is hit, to width, height and resolution alike and whatever the unit;
// typing is parsed without them.
constexpr double kMinField = 0.2, kMaxField = 10000.0;


Handle item(DialogPtr d, SInt16 i) { return dialog_item_handle(d, i); }

SInt16 number_kind(SInt16 unit) { return unit == unit_pixels ? 1 : 2; }

// Builds a Pascal string, whose first byte is the length, so text beyond 255 bytes is cut.
void set_text(DialogPtr d, SInt16 i, const char* s) {
  Str255 t;
  const size_t n = std::min<size_t>(std::strlen(s), 255);
  t[0] = UInt8(n);
  std::memcpy(t + 1, s, n);
  SetIText(item(d, i), t);
}

void set_list_text(DialogPtr d, SInt16 i, SInt16 index) {
  Str255 t;
  t[0] = 0;
  GetIndString(t, res::string_list::unit_name, index);
  SetIText(item(d, i), t);
}

// The units exist twice: `fields` holds the unit its numbers are in, while the three values here
// are written by the pop-ups. A difference between them is how the loop notices a new choice. The
// pop-ups hold the addresses of these values, so the struct must stay in place while they are
// attached.
struct ResizeDialog {
  DialogPtr dialog = nullptr;
  ResizeFields fields;
  PopupControl width_popup{}, height_popup{}, resolution_popup{};
  SInt16 width_unit = 1, height_unit = 1, resolution_unit = 1;  // the pop-ups' values
};

// Rewrites the fields from the model, except the one being typed in, whose text would otherwise
// change under the user's hands. No item has number 0, so passing 0 rewrites them all.
void show_fields(ResizeDialog& g, SInt16 except) {
  const ResizeFields& f = g.fields;
  if (except != kWidth) set_number_field(item(g.dialog, kWidth), f.width, number_kind(f.width_unit));
  if (except != kHeight) set_number_field(item(g.dialog, kHeight), f.height, number_kind(f.height_unit));
  if (except != kResolution) set_real_field(item(g.dialog, kResolution), f.resolution);
  SetCtlValue(reinterpret_cast<ControlHandle>(item(g.dialog, kKeep)), f.keep_pixels ? 1 : 0);
  show_memory_size(resize_new_width_px(f), resize_new_height_px(f), g.dialog, kNewMemory);
}

void show_current(ResizeDialog& g) {
  const ResizeFields& f = g.fields;
  // from_pixels is given pixels per inch, so a resolution per centimetre is converted first: 100
  // per cm becomes 254.
  const double ppi = f.resolution_unit == resolution_per_cm ? f.current_resolution * 2.54 : f.current_resolution;
  // The current size in the current units; percent shows as pixels.
  const SInt16 wu = f.width_unit == unit_percent ? unit_pixels : f.width_unit;
  const SInt16 hu = f.height_unit == unit_percent ? unit_pixels : f.height_unit;
  char text[64];
  std::snprintf(text, sizeof text, wu == unit_pixels ? "%.0f" : "%.3f",
                from_pixels(f.current_width, wu, ppi, f.current_width));
  set_text(g.dialog, kCurrentWidth, text);
  std::snprintf(text, sizeof text, hu == unit_pixels ? "%.0f" : "%.3f",
                from_pixels(f.current_height, hu, ppi, f.current_height));
  set_text(g.dialog, kCurrentHeight, text);
  std::snprintf(text, sizeof text, "%.1f", f.current_resolution);
  set_text(g.dialog, kCurrentResolution, text);
  set_list_text(g.dialog, kWidthUnitName, wu);
  set_list_text(g.dialog, kHeightUnitName, hu);
  // The resolution units' names are in the same string list as the size units' names, six places
  // further on.
  set_list_text(g.dialog, kResolutionUnitName, SInt16(f.resolution_unit + 6));
  show_memory_size(f.current_width, f.current_height, g.dialog, kCurrentMemory);
}

void select_if_active(DialogPtr d, SInt16 field) {
  // The Dialog Manager stores the active edit field as its item number minus one. Selecting 0 to
  // 32767 takes the whole text.
  if (vx_dialog_peek(d)->editField == field - 1) SelIText(d, field, 0, 32767);
}

// Runs the dialog; true with the factor and the new resolution (pixels per inch).
bool ask_size(PictureRecord* p, double* factor, double* resolution_ppi, SInt16* resolution_unit) {
  ResizeDialog g;
  SetCursor(&qd.arrow);
  g.dialog = new_dialog_centred(res::dialog::resize, nullptr, vx_in_front());
  if (!g.dialog) return false;
  SetPort(g.dialog);
  popup_list_init(g.dialog);
  const SInt16 ru = p->resolution_unit == resolution_per_cm ? resolution_per_cm : resolution_per_inch;
  // The record's pixels_per_unit is read as pixels per inch even when its unit is centimetres;
  // only the value given to the fields is divided by 2.54, so 254 starts as 100 per cm. Zero or
  // less falls back to 72.
  const double ppi = p->pixels_per_unit > 0 ? double(p->pixels_per_unit) : 72.0;
  start_resize_fields(&g.fields, p->width, p->height, ru == resolution_per_cm ? ppi / 2.54 : ppi, p->width_unit,
                      p->height_unit, ru);
  // Filled before the pop-ups are attached to them, and from the fields, so that both copies of
  // each unit start equal.
  g.width_unit = g.fields.width_unit;
  g.height_unit = g.fields.height_unit;
  g.resolution_unit = g.fields.resolution_unit;
  popup_attach(&g.width_popup, g.dialog, res::dialog::resize, kWidthUnit, -1, kWidthMenu, nullptr, &g.width_unit,
               nullptr, true);
  popup_attach(&g.height_popup, g.dialog, res::dialog::resize, kHeightUnit, -1, kHeightMenu, nullptr,
               &g.height_unit, nullptr, true);
  popup_attach(&g.resolution_popup, g.dialog, res::dialog::resize, kResolutionUnit, -1, kResolutionMenu, nullptr,
               &g.resolution_unit, nullptr, true);
  popup_fit_to_menu(&g.width_popup);
  popup_fit_to_menu(&g.height_popup);
  popup_fit_to_menu(&g.resolution_popup);
  show_current(g);
  show_fields(g, 0);
  SelIText(g.dialog, kWidth, 0, 32767);
  ShowWindow(g.dialog);
  frame_default_button(g.dialog);
  bool ok = false;
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kCancel) break;
    ResizeFields& f = g.fields;
    if (hit == kOk) {
      double w = 0, h = 0, r = 0;
      // All three numbers are read into locals before the model is touched. A refused one leaves
      // the fields as they were and the dialog open.
      if (!get_real_field(item(g.dialog, kWidth), &w, kMinField, kMaxField)) continue;
      if (!get_real_field(item(g.dialog, kHeight), &h, kMinField, kMaxField)) continue;
      if (!get_real_field(item(g.dialog, kResolution), &r, kMinField, kMaxField)) continue;
      // Assigned directly, not through the edit_resize calls, so that accepting one number does
      // not recalculate another.
      f.width = w;
      f.height = h;
      f.resolution = r;
      // The record stores its sides as SInt16, hence the limit. The rounding matches the later
      // resampling: 32767.4 passes as 32767, while 32767.5 becomes 32768 and is refused. With
      // keep_pixels on, the check is skipped.
      if (!f.keep_pixels) {
        const double nw = std::floor(resize_new_width_px(f) + 0.5), nh = std::floor(resize_new_height_px(f) + 0.5);
        if (nw > 32767 || nh > 32767) {
          show_message(res::message::number_out_of_range);
          continue;
        }
      }
      // Percent is relative to the present size and is not stored; the record then keeps its
      // earlier unit. Cancel never gets here, so it leaves the units alone.
      if (f.width_unit != unit_percent) p->width_unit = f.width_unit;
      if (f.height_unit != unit_percent) p->height_unit = f.height_unit;
      *factor = resize_factor(f);
      *resolution_ppi = resize_resolution_ppi(f);
      *resolution_unit = f.resolution_unit;
      ok = true;
      break;
    }
    switch (hit) {
      case kWidth:
        // The model recalculates from the typed number, then the other fields are redrawn around
        // it.
        edit_resize_width(&f, parse_dialog_number(item(g.dialog, kWidth)));
        show_fields(g, kWidth);
        break;
      case kHeight:
        edit_resize_height(&f, parse_dialog_number(item(g.dialog, kHeight)));
        show_fields(g, kHeight);
        break;
      case kResolution:
        edit_resize_resolution(&f, parse_dialog_number(item(g.dialog, kResolution)));
        show_fields(g, kResolution);
        break;
      case kWidthUnit:
        // Tracking has already stored the choice in g.width_unit, while f.width_unit still names
        // the unit of the present numbers. Picking the same unit again therefore changes nothing.
        if (popup_track_click(&g.width_popup) && g.width_unit != f.width_unit) {
          change_resize_width_unit(&f, g.width_unit);
          show_fields(g, 0);
          show_current(g);
          // The field's text has just been replaced, so it is selected again if the user was in
          // it.
          select_if_active(g.dialog, kWidth);
        }
        break;
      case kHeightUnit:
        if (popup_track_click(&g.height_popup) && g.height_unit != f.height_unit) {
          change_resize_height_unit(&f, g.height_unit);
          show_fields(g, 0);
          show_current(g);
          select_if_active(g.dialog, kHeight);
        }
        break;
      case kResolutionUnit:
        if (popup_track_click(&g.resolution_popup) && g.resolution_unit != f.resolution_unit) {
          change_resize_resolution_unit(&f, g.resolution_unit);
          show_fields(g, 0);
          show_current(g);
          select_if_active(g.dialog, kResolution);
        }
        break;
      case kKeep:
        set_resize_keep_pixels(&f, !f.keep_pixels);
        show_fields(g, 0);
        break;
      default: break;
    }
  }
  // The pop-ups belong to the dialog and go before it. The current port then moves to the
  // picture's window, as the dialog's port no longer exists.
  popup_list_dispose(g.dialog);
  DisposeDialog(g.dialog);
  if (p->window) SetPort(p->window);
  return ok;
}

}  // namespace

void show_memory_size(double width, double height, DialogPtr dialog, SInt16 item_number) {
  // Each side is rounded to whole pixels, negatives count as 0, and a pixel takes 4 bytes. 640 x
  // 480 gives 1,228,800 bytes, which is past 1,048,576 and shows as 2 in megabytes, since
  // fractions round up; 200 x 100 gives 80,000 bytes and shows as 79 in kilobytes.
  const double bytes = std::max(0.0, std::floor(width + 0.5)) * std::max(0.0, std::floor(height + 0.5)) * 4.0;
  Str255 unit;
  unit[0] = 0;
  char text[64];
  if (bytes < 1048576.0) {
    GetIndString(unit, res::string_list::message, res::message::kilobytes);
    // A Pascal string has no terminating zero, so its length byte limits what is printed.
    std::snprintf(text, sizeof text, "%.0f %.*s", std::ceil(bytes / 1024.0), int(unit[0]), unit + 1);
  } else {
    GetIndString(unit, res::string_list::message, res::message::megabytes);
    std::snprintf(text, sizeof text, "%.0f %.*s", std::ceil(bytes / 1048576.0), int(unit[0]), unit + 1);
  }
  set_text(dialog, item_number, text);
}

// Stores the resolution first and resamples second, because a new resolution can stand without any
// change of pixels. The old values are kept so that a failed resampling can put them back.
void run_resize(SInt16) {
  PictureRecord* p = current_picture;
  if (!p) return;
  double factor = 1, ppi = 72;
  SInt16 resolution_unit = 1;
  if (!ask_size(p, &factor, &ppi, &resolution_unit)) return;
  const float old_resolution = p->pixels_per_unit;
  const SInt16 old_unit = p->resolution_unit;
  const Boolean old_changed = p->changed;
  p->resolution_unit = resolution_unit;
  // Compared as float, the type the record stores, so that the double's extra digits do not count
  // as a change. A new unit with the same resolution does not mark the picture as changed.
  if (float(ppi) != old_resolution) {
    p->pixels_per_unit = float(ppi);
    p->changed = true;
    menus_changed();
    clear_undo();
  }
  // A factor strictly between 0.99 and 1.01 leaves the pixels alone: at 1.005 only the resolution
  // and units are stored.
  if (factor > 0.99 && factor < 1.01) return;
  {
    // Lives to the end of this block, so it covers ending the tool's work, deselecting and
    // resampling. Both preparations come before the pixel grid is replaced.
    RecordingPaused paused;
    tool_interaction_finished();
    deselect_picture(p);
    if (resize_picture_pixels(p, factor)) {
      p->changed = true;
      // The window follows the new size (its scroll memories were reset).
      view_scale_chosen(p->zoom_level, nullptr);
      if (p->window) {
        SetPort(p->window);
        InvalRect(&p->window->portRect);
      }
    } else {
      // The pixels kept their old size, so the resolution, its unit and the changed flag return to
      // the values that went with it.
      p->pixels_per_unit = old_resolution;
      p->resolution_unit = old_unit;
      p->changed = old_changed;
    }
  }
  menus_changed();
  // Undo data made for the old size does not fit the new grids.
  clear_undo();
}
