// The session library: the resource file that holds the recorded sessions.
// At start-up it is the settings file; a session file can take its place.
#pragma once
#include <vector>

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
// Plays a session with every menu off and the Stroke menu highlighted.
void play_session_with_menus_off(SInt16 id);
// Waits up to 120 ticks for a key and plays the session whose name ends
// in a backslash and that letter.
void play_session_by_key();

// The names (at most 63 characters) of the library's sessions, in the
// manager's order, with their first chunk ids. The recording under way's
// unnamed first chunk is never listed.
struct SessionEntry {
  Str63 name;
  SInt16 id;
};
std::vector<SessionEntry> list_sessions();
// Byte by byte as signed characters; a longer name is greater when equal
// up to the shorter length. True when a belongs after b.
bool session_name_greater(ConstStringPtr a, ConstStringPtr b);

// The first chunk id of the named session; false when there is none.
bool find_session(ConstStringPtr name, SInt16* id);
// Bytes of the session's first chunk and its continuation chunks.
SInt32 get_session_size(SInt16 id);
// Removes the session's first chunk and its continuation chunks up to the
// first missing id.
void delete_session(ConstStringPtr name);
