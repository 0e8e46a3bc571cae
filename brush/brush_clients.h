// What the brush folder asks of the folders above it, registered at start-up.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/hooks.h"

// Asks a look's name and stores the brush as a look; true with its name and id.
extern AnswerHook<Boolean, StringPtr, SInt16*> brush_look_saver;
