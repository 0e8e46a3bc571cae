/*
 * Until a routine is set here, lend_memory answers 0.
 */
#include "shell/framework/memory_lending.h"

AnswerHook<SInt32, SInt32> tile_memory_release;
