// Messages of string list 1 the recorder shows.
#pragma once
#include "platform/base/mactypes.h"

constexpr SInt16 kMessageOutOfMemory = 11;
constexpr SInt16 kMessageWriteError = 20;     // write error or disk full
constexpr SInt16 kMessageNotRecorded = 252;   // part of a command could not be recorded
constexpr SInt16 kMessageDefaultName = 6;     // the default name of a new session or look

// Shows message `number` in the message alert, noted in the log first.
void show_session_message(SInt16 number);
