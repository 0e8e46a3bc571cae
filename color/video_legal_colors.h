// Video-legal colours: pixels whose NTSC or PAL composite signal would be
// too strong are scaled toward black, keeping their hue and mask byte.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct EffectTarget;

constexpr SInt16 kVideoSystemNtsc = 1, kVideoSystemPal = 2;
extern SInt16 video_legal_system;  // 1 NTSC (at start), 2 PAL

// The engine over the target for the system (into the preview's rows with
// `preview`). False when the limiter's tables or the rows cannot be had
// (the latter after the out-of-memory message).
Boolean apply_video_legal_colors(const EffectTarget& target, SInt16 system, Boolean preview);
// Playback: the recorded system (one off the menu becomes NTSC), then the effect.
void replay_video_legal_colors(SInt16 system);
void VL_USERITEMPROC(WindowPtr dialog, SInt16 item);
