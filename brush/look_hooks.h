// What the looks palette and icon windows ask of the sessions above them:
// playing a look's stream and recording the brush state. The session
// folder registers both at start-up.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/hooks.h"

// Plays the stream whose first chunk has this id (kind 2, a look); false
// when it could not be played or nothing plays streams.
extern AnswerHook<Boolean, SInt16, SInt16> look_player;
inline Boolean play_look(SInt16 first_chunk_id) { return look_player.ask(false, first_chunk_id, 2); }

// Appends the whole brush state to the session being recorded.
extern HookList<> brush_state_recorders;
