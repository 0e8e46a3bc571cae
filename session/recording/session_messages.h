// Messages of string list 1 the recorder shows.
#pragma once
#include "platform/base/mactypes.h"

// Shows message `number` in the message alert, noted in the log first.
void show_session_message(SInt16 number);
