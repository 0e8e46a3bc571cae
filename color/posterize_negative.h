// Posterize (a per-channel quantiser with a live preview) and negative.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

struct PictureRecord;

extern SInt16 posterize_levels;  // 2..128, 8 at start

void build_posterize_table(UInt8* table, SInt16 levels);
// The engines over the effect target; false after the out-of-memory message.
Boolean apply_posterize(SInt16 levels, Boolean preview);
Boolean apply_negative();
// Playback: the recorded level count clamped to 2..128 (1 would divide by zero).
void replay_posterize(SInt16 levels);
void PO_USERITEMPROC(WindowPtr window, SInt16 item);
