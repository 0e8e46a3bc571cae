// The program's handling of events in modeless dialogs and dialog palettes,
// the flag modal dialog loops raise, and the cancel check long work polls.
#pragma once
#include "platform/events/events.h"
#include "platform/dialogs/dialogs.h"
#include "platform/wm/windows.h"

// 1 while a modal dialog loop of the program sits in ModalDialog.
extern SInt16 modal_dialog_running;
// Sticky: set by user_cancelled, cleared by the code that starts long work.
extern Boolean cancel_requested;

// Hands the event to the dialog; true with the item hit when an item was.
Boolean handle_dialog_event(EventRecord* event, WindowPtr dialog, SInt16* item);
// Command-period waiting in the event queue: the pending input is dropped and the flag set.
Boolean user_cancelled();
// ModalDialog with modal_dialog_running raised around it.
void run_modal_dialog(ModalFilterProcPtr filter, SInt16* item);
