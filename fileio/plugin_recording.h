// The plug-in host's recording hook.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_opcodes.h"
#include "platform/memory/memory.h"

// Data over 30,000 bytes is left out (the user is told); none: size 0.
void record_plugin_filter(ConstStringPtr plugin, ConstStringPtr filter, Handle data);
