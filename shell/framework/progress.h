// The progress display of long operations: dialog 99 with a bar whose
// marker only moves forward. A deferred display opens only when the work
// has lasted over 120 ticks and is not yet half done.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"

void begin_progress(ConstStringPtr title);
void begin_progress_mode(ConstStringPtr title, Boolean deferred);
void update_progress(SInt32 fraction);  // of 65,536 (clamped to 0..65,535)
void end_progress();
// The user item procedure of the bar.
void WK_DRAW(WindowPtr dialog, SInt16 item);
void draw_progress_bar();

// The display as it stands (tests and the cancel check's callers).
DialogPtr progress_dialog_now();   // nullptr while none is open
bool progress_running();           // begun and not yet ended
SInt16 progress_marker_position();
