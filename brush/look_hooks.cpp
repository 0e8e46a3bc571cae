#include "brush/look_hooks.h"

AnswerHook<Boolean, SInt16, SInt16> look_player;
HookList<> brush_state_recorders;
