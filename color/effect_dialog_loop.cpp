/*
 * Opens a modeless effect dialog, runs its events and closes it. Events that belong to the dialog
 * pass through the keys, the cursor, the preview and DialogSelect in that order; the others go to
 * route_effect_dialog_event, which can also end the loop as a Cancel. The loop leaves the dialog
 * open when it returns, so the caller must still call close_effect_dialog.
 */
#include "color/effect_dialog_loop.h"

#include <string>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/log.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/menus/menus.h"
#include "platform/wm/windows.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/preview_pane.h"

namespace {

constexpr UInt32 kSleepTicks = 10;

// Null events count as the dialog's, which keeps its cursor and text caret alive while idle. A
// mouse event must fall in this dialog's content, so a click on its title bar goes to the router.
bool belongs_to_dialog(const EventRecord& e, DialogPtr dialog) {
  if (e.what == osEvt) return false;
  if (e.what == mouseDown || e.what == mouseUp) {
    WindowPtr w = nullptr;
    if (FindWindow(e.where, &w) != inContent || w != dialog) return false;
  }
  if (e.what == updateEvt || e.what == activateEvt)
    if (reinterpret_cast<WindowPtr>(e.message) != dialog) return false;
  return e.what == nullEvent || IsDialogEvent(&e);
}

}  // namespace

Boolean run_modeless_effect_dialog(DialogPtr dialog, const EffectDialogHandlers& h) {
  HiliteMenu(0);  // the command that opened the dialog is done with its menu
  Str255 title;
  GetWTitle(dialog, title);
  // A Str255 holds its length in byte 0 and has no terminator, so a four-letter title is four
  // characters from title + 1.
  vx_log("dialogs", "modeless " + std::string(reinterpret_cast<const char*>(title + 1), title[0]));
  for (;;) {
    EventRecord e;
    // Waiting, not polling: the dialog sleeps until input comes.
    WaitNextEvent(everyEvent, &e, kSleepTicks, nullptr);
    if (!belongs_to_dialog(e, dialog)) {
      if (!route_effect_dialog_event(&e, dialog, h.paper_allowed, nullptr)) return false;
      continue;
    }
    if (e.what == keyDown || e.what == autoKey) {
      // Tested before DialogSelect, so that Return, Enter and Escape never reach a text field.
      const char c = char(e.message & charCodeMask);
      if (c == 13 || c == 3) return true;
      if (c == 27) return false;
    }
    if (e.what == nullEvent || e.what == updateEvt) {
      if (h.set_cursor) h.set_cursor(&e, h.data);
      else preview_set_cursor(&e);
    }
    if (e.what == mouseDown) preview_drag(&e);
    DialogPtr hit_dialog = nullptr;
    SInt16 item = 0;
    if (DialogSelect(&e, &hit_dialog, &item) && hit_dialog == dialog) {
      // Items 1 and 2 end the loop here, so the effect's item_hit never receives them.
      if (item == 1) return true;
      if (item == 2) return false;
      if (h.item_hit) {
        const EffectChoice choice = h.item_hit(dialog, item, &e, h.data);
        if (choice != EffectChoice::keep_going) return choice == EffectChoice::ok;
      }
    }
  }
}

DialogPtr open_effect_dialog(SInt16 id) {
  SetCursor(&qd.arrow);
  DialogPtr dialog = new_dialog_centred(id, nullptr, vx_in_front());
  if (dialog) SetPort(dialog);
  return dialog;
}

void close_effect_dialog(DialogPtr dialog) {
  // The preview ends while its dialog still exists, and the port moves last because the disposed
  // dialog may have been the current one.
  end_preview();
  DisposeDialog(dialog);
  if (current_picture && current_picture->window) SetPort(current_picture->window);
}
