#include "brush/brush_clients.h"

AnswerHook<Boolean, StringPtr, SInt16*> brush_look_saver;
