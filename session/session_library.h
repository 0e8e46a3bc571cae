// The session library: the resource file that holds the recorded sessions.
// At start-up it is the settings file; a session file can take its place.
#pragma once
#include "platform/base/mactypes.h"

extern Str255 session_library_name;

// Opens the file read-write and makes it the session library; the previous
// library is closed unless it is the settings file or the same file. On
// failure message 174 and the previous library stays. The current resource
// file is kept.
Boolean open_session_library(ConstStringPtr name, SInt16 volume);

// The Play Session command: plays the library's only session or the one
// chosen in the session manager.
void play_session_command();
