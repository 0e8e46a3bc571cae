// Playing recorded sessions back, and the session manager that chooses one.
#pragma once
#include "platform/base/mactypes.h"

// The chosen session's first chunk id, -1 when none was chosen.
SInt16 run_session_manager();
// kind 1 a recorded session, 2 a look. False when it could not be played.
Boolean play_session(SInt16 first_chunk_id, SInt16 kind);
// The session chosen in the Play Session menu (menu 133).
void play_session_by_key(SInt16 item);
