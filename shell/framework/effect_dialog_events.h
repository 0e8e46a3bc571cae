// The events an effect dialog's loop does not take itself: other windows'
// updates, the dialog's title bar and close box, the preview pane, and the
// paper palette when the effect reads the paper.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "shell/framework/hooks.h"

struct WindowObject;

// The effect draws its preview over the current document while it updates.
using EffectUpdateCallback = void (*)(EventRecord* event);

// False only when the dialog's close box was clicked and released inside
// (the caller ends its loop as on Cancel); true otherwise.
Boolean route_effect_dialog_event(EventRecord* event, DialogPtr dialog, Boolean paper_clicks_allowed,
                                  EffectUpdateCallback update);

// Registered at start-up by the folders that own these windows.
// The paper palette's object, or none.
extern AnswerHook<WindowObject*> effect_paper_palette;
// Hands the click to the paper palette; true when the current paper changed.
extern AnswerHook<Boolean, WindowObject*, EventRecord*, Point> effect_paper_palette_click;
// The current document's window, or none.
extern AnswerHook<WindowPtr> effect_current_document_window;
// The current document's window is hilited again when an application window is in front.
extern HookList<> effect_document_rehilite;
