// Memory lending as any folder asks for it: before a large allocation the
// code has the tile pool free tiles worth the bytes it needs. The picture
// model registers its pool at start-up; without a pool nothing is lent.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/hooks.h"

// Frees tiles worth at least `bytes`; answers the bytes freed.
extern AnswerHook<SInt32, SInt32> tile_memory_release;
inline SInt32 lend_memory(SInt32 bytes) { return tile_memory_release.ask(0, bytes); }
