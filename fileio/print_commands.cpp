/*
 * Runs the print options dialog and starts printing of the current picture. The dialog works on
 * copies of the settings and writes them to print_settings only after every field has passed its
 * range check, so Cancel or a refused value leaves them untouched. Storing new values ends with a
 * rebuild of the transfer table, which is derived from gamma and dot gain.
 */
#include "fileio/print_commands.h"

#include <cmath>

#include "fileio/print_settings.h"
#include "fileio/printing.h"
#include "picture/picture_globals.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/popups.h"

namespace {

// Screen fields alternate from item 10: ink n has its angle at 10 + 2n and its frequency at 11 +
// 2n, so ink 3 uses items 16 and 17.
enum : SInt16 {
  kOK = 1,
  kCancel = 2,
  kFit = 3,
  kGamma = 4,
  kDotGain = 5,
  kScreenKind = 8,
  kScreenKindTitle = 9,
  kFirstScreenField = 10,  // angle, frequency per ink
};
constexpr SInt16 kScreenKindMenu = 112;

ControlHandle control(DialogPtr d, SInt16 item) { return reinterpret_cast<ControlHandle>(dialog_item_handle(d, item)); }

// A real field within the range; a refused one is selected for correcting.
bool read_real(DialogPtr d, SInt16 item, double lo, double hi, double* v) {
  if (get_real_field(dialog_item_handle(d, item), v, lo, hi) && std::isfinite(*v)) return true;
  SelIText(d, item, 0, 255);
  return false;
}

}  // namespace

void print_image() {
  if (!current_picture) return;
  print_document(true, print_selection_only(current_picture));
}

void run_print_options_dialog() {
  // Must come before the choice of template, since print_device_kind reads the print record.
  init_print_record();
  // The smaller bitmap template is used only when a record exists, its device is not PostScript
  // and the method is kPrintGdi.
  const bool postscript_dialog = !print_settings.record || print_device_kind() == kPrDevPostScript ||
                                 print_settings.method != kPrintGdi;
  const SInt16 id = postscript_dialog ? res::dialog::print_options : res::dialog::print_options_bitmap;
  DialogPtr d = new_dialog_centred(id, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return;
  }
  const WindowPtr w = reinterpret_cast<WindowPtr>(d);
  // The pop-up changes this copy, which reaches the settings only on OK.
  SInt16 screen_kind = print_settings.screen_kind;
  PopupControl kind_popup{};
  popup_list_init(w);
  if (postscript_dialog) {
    popup_attach(&kind_popup, w, id, kScreenKind, kScreenKindTitle, kScreenKindMenu, nullptr, &screen_kind,
                 POPUP_DIALOG_UPDATE, true);
    for (int ink = 0; ink < 4; ++ink) {
      set_real_field_digits(dialog_item_handle(d, SInt16(kFirstScreenField + ink * 2)), print_settings.screens.angle[ink], 2);
      set_real_field_digits(dialog_item_handle(d, SInt16(kFirstScreenField + ink * 2 + 1)),
                            print_settings.screens.frequency[ink], 2);
    }
  }
  SetCtlValue(control(d, kFit), print_settings.fit_to_page ? 1 : 0);
  set_real_field_digits(dialog_item_handle(d, kGamma), print_settings.gamma, 2);
  set_int_field(dialog_item_handle(d, kDotGain), print_settings.dot_gain);
  SelIText(d, kGamma, 0, 255);
  ShowWindow(w);
  SetPort(reinterpret_cast<GrafPtr>(d));
  frame_default_button(d);
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kCancel) break;
    if (hit == kFit) {
      SetCtlValue(control(d, kFit), GetCtlValue(control(d, kFit)) ? 0 : 1);
    } else if (hit == kScreenKind && postscript_dialog) {
      popup_track_click(&kind_popup);
    } else if (hit == kOK) {
      // A gamma of 0 or less would make the tones meaningless.
      double gamma = 0;
      SInt16 gain = 0;
      if (!read_real(d, kGamma, 0.01, 10.0, &gamma)) continue;
      if (!get_int_field(dialog_item_handle(d, kDotGain), &gain, 0, 100)) {
        SelIText(d, kDotGain, 0, 255);
        continue;
      }
      // Starting from the current table keeps its flags, which the dialog has no field for.
      ScreenTable screens = print_settings.screens;
      bool all = true;
      for (int ink = 0; ink < 4 && postscript_dialog && all; ++ink) {
        double angle = 0, frequency = 0;
        // The && stops at the first refused field, so that field keeps the selection read_real
        // gave it. The zeros then stored below do no harm, because the copy is dropped when `all`
        // is false.
        all = read_real(d, SInt16(kFirstScreenField + ink * 2), -360.0, 360.0, &angle) &&
              read_real(d, SInt16(kFirstScreenField + ink * 2 + 1), 1.0, 1000.0, &frequency);
        screens.angle[ink] = float(angle);
        screens.frequency[ink] = float(frequency);
      }
      if (!all) continue;
      print_settings.fit_to_page = GetCtlValue(control(d, kFit)) != 0;
      print_settings.gamma = float(gamma);
      print_settings.dot_gain = gain;
      if (postscript_dialog) {
        print_settings.screens = screens;
        print_settings.screen_kind = screen_kind;
      }
      // Has to follow the assignments above, as it reads gamma and dot gain from print_settings.
      build_transfer_table();
      break;
    }
  }
  // The pop-up list belongs to the window, so it goes while the window still exists.
  popup_list_dispose(w);
  DisposeDialog(d);
}
