// Playing recorded sessions and brush looks back, record by record.
#pragma once
#include "platform/base/mactypes.h"

// kind 1 a recorded session, 2 a look. False when the stream could not be
// opened or the playback was cancelled.
Boolean play_session(SInt16 first_chunk_id, SInt16 kind);

// Sessions playing inside one another; one already playing is passed over.
constexpr int kMaxNestedSessions = 16;
int playing_session_depth();
bool session_is_playing(SInt16 first_chunk_id, SInt16 kind);
