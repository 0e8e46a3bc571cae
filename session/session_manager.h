// The session manager (dialog 57): lists the library's sessions to play,
// describe or delete them, and opens other session files.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"

// The chosen session's first chunk id, -1 when none is to be played.
SInt16 run_session_manager();
// Dialog 84: the session's name, recording date and time, artist and size.
void show_session_info(ConstStringPtr name);

// The list item's drawing procedure and the dialog's filter.
void SLIBLISTPROC(WindowPtr dialog, SInt16 item);
Boolean SLIBDIALOGFILTER(DialogPtr dialog, EventRecord* event, SInt16* item);
