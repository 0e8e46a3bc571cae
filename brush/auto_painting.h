// Auto-painting: auto clone over a rectangle and random dabs from the
// recorded stroke (auto playback).
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

// Both paint over `area` (picture coordinates), answer the number of dabs
// painted and give the changed rectangle in `dirty` (empty when none).
SInt32 auto_paint(const Rect& area, Rect* dirty, SInt16 replay, SInt32 replay_count);
SInt32 paint_random_dabs(const Rect& area, Rect* dirty, SInt16 replay, SInt32 replay_count);
