/*
 * Gives the playback hooks their single definition; they are built here before any routine can be
 * registered.
 */
#include "session/playback_shell_hooks.h"

HookList<SInt16, SInt16, double, SInt16, SInt16, SInt16, UInt32> new_picture_requested;
AnswerHook<Boolean, WindowPtr> document_close_requested;
HookList<PictureRecord*> document_current_requested;
HookList<PictureRecord*, Boolean> wet_layer_toggle_requested;
HookList<PictureRecord*> selection_paper_fill_requested;
