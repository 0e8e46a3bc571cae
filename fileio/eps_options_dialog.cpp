// The EPS options dialog: the export's choices, kept for the program's run.
#include "fileio/eps_export.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/popups.h"

namespace {

// These are the item numbers of the dialog's template. kHex to kPrintScreens must stay
// consecutive, because the event loop toggles them as one range.
enum : SInt16 {
  kOK = 1,
  kCancel = 2,
  kHex = 3,
  kNoLevel = 4,
  kNoScreens = 5,
  kWhiteOutside = 6,
  kPrintScreens = 7,
  kScreenTitle = 8,
  kScreenKind = 9,
  kComposite = 10,
  kGrey = 11,
  kColour = 12,
};
constexpr SInt16 kScreenMenu = 126;

ControlHandle control(DialogPtr d, SInt16 item) { return reinterpret_cast<ControlHandle>(dialog_item_handle(d, item)); }
bool on(DialogPtr d, SInt16 item) { return GetCtlValue(control(d, item)) != 0; }
void set(DialogPtr d, SInt16 item, bool v) { SetCtlValue(control(d, item), v ? 1 : 0); }

// The composite's kind only counts with a composite.
void show_composite_kind(DialogPtr d) {
  // HiliteControl takes 0 for an active control and 255 for a dimmed one.
  const SInt16 state = on(d, kComposite) ? 0 : 255;
  HiliteControl(control(d, kGrey), state);
  HiliteControl(control(d, kColour), state);
}

}  // namespace

Boolean run_eps_options_dialog() {
  DialogPtr d = new_dialog_centred(res::dialog::eps_options, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  const WindowPtr w = reinterpret_cast<WindowPtr>(d);
  // The dialog works on a copy, so Cancel leaves eps_options as it was.
  EpsOptions o = eps_options;
  PopupControl kind{};
  popup_list_init(w);
  // The pop-up is bound to o.screen_kind, which is why the OK branch reads back the boxes and
  // buttons but not the screen kind.
  popup_attach(&kind, w, res::dialog::eps_options, kScreenKind, kScreenTitle, kScreenMenu, nullptr, &o.screen_kind,
               POPUP_DIALOG_UPDATE, true);
  set(d, kHex, o.hex_data);
  set(d, kNoLevel, o.no_language_level);
  set(d, kNoScreens, o.no_screens);
  set(d, kWhiteOutside, o.white_outside);
  set(d, kPrintScreens, o.screens_from_print);
  set(d, kComposite, o.composite);
  set(d, kGrey, o.composite_grey);
  set(d, kColour, !o.composite_grey);
  show_composite_kind(d);
  ShowWindow(w);
  SetPort(reinterpret_cast<GrafPtr>(d));
  frame_default_button(d);
  Boolean accepted = false;
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kCancel) break;
    if (hit == kOK) {
      o.hex_data = on(d, kHex);
      o.no_language_level = on(d, kNoLevel);
      o.no_screens = on(d, kNoScreens);
      o.white_outside = on(d, kWhiteOutside);
      o.screens_from_print = on(d, kPrintScreens);
      o.composite = on(d, kComposite);
      o.composite_grey = on(d, kGrey);
      eps_options = o;
      accepted = true;
      break;
    }
    // The modal loop just reports the hit, so the box's value is flipped here.
    if (hit >= kHex && hit <= kPrintScreens) set(d, hit, !on(d, hit));
    if (hit == kComposite) {
      set(d, kComposite, !on(d, kComposite));
      show_composite_kind(d);
    }
    // Grey and colour act as a radio pair: one is set and the other cleared. Without a composite
    // the click is ignored, in line with their dimmed state.
    if ((hit == kGrey || hit == kColour) && on(d, kComposite)) {
      set(d, kGrey, hit == kGrey);
      set(d, kColour, hit == kColour);
    }
    if (hit == kScreenKind) popup_track_click(&kind);
  }
  // The pop-up list is tied to the window, so it is disposed of while the window still exists.
  popup_list_dispose(w);
  DisposeDialog(d);
  return accepted;
}
