// Colour set commands of the Canvas menu on the current picture.
#pragma once
#include <string>

#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/hooks.h"

// The file layer writes a set's text into a new file of that folder;
// registered at start-up. On failure no partial file is left.
extern AnswerHook<OSErr, const char*, SInt16, const std::string*> color_set_text_writer;
void DC_USER_ITEM_PROC(WindowPtr dialog, SInt16 item);

void pick_color_set_colors();
void annotate_colors();
