// The modeless loop of effect dialogs: Return and Enter are OK, Escape and
// the close box Cancel; the dialog's items go to the effect, every other
// window is served while the dialog is open.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"

enum class EffectChoice : SInt16 { keep_going, ok, cancel };

struct EffectDialogHandlers {
  // An item of the dialog was hit.
  EffectChoice (*item_hit)(DialogPtr dialog, SInt16 item, EventRecord* event, void* data) = nullptr;
  // The cursor over the dialog on null and update events (none: the preview's).
  void (*set_cursor)(EventRecord* event, void* data) = nullptr;
  void* data = nullptr;
  Boolean paper_allowed = false;
};

// Runs until OK (true) or Cancel (false).
Boolean run_modeless_effect_dialog(DialogPtr dialog, const EffectDialogHandlers& handlers);

// Dialog `id` centred in front of every window and made the port, the arrow
// showing; none when it cannot be made.
DialogPtr open_effect_dialog(SInt16 id);
// Ends the dialog's preview (if it has one), disposes the dialog and makes
// the current document's window the port again.
void close_effect_dialog(DialogPtr dialog);
