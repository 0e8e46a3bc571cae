// What playback asks of the program's top (documents, tools, menus); the
// shell registers the routines at start-up.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/hooks.h"

struct PictureRecord;

// A new document window: width, height, resolution, width unit, height
// unit, resolution unit, paper colour.
extern HookList<SInt16, SInt16, double, SInt16, SInt16, SInt16, UInt32> new_picture_requested;
// Closes the window's document (the current one for none); false when none closed.
extern AnswerHook<Boolean, WindowPtr> document_close_requested;
extern HookList<PictureRecord*> document_current_requested;
extern HookList<PictureRecord*, Boolean> wet_layer_toggle_requested;
extern HookList<PictureRecord*> selection_paper_fill_requested;
