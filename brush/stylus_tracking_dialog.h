// The stylus tracking dialog (dialog 20): four sliders for the speed and
// pressure response and a test area whose stroke proposes values.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

void run_stylus_tracking_dialog();
void SCA_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item);

// What a test stroke gathered: its fastest speed and highest pressure and
// the sums their means come from.
struct StylusStrokeStats {
  Fixed max_speed = 0, max_pressure = 0;
  double speed_sum = 0, pressure_sum = 0;
  SInt32 count = 0;
};
void add_stylus_sample(StylusStrokeStats* stats, Fixed speed, Fixed pressure);
// The maxima become the scales; the powers map the means to one half,
// limited to -4.0 .. 4.0. A side whose maximum equals its mean (or is 0)
// proposes nothing.
struct StylusProposal {
  Boolean velocity = false, pressure = false;
  Fixed velocity_scale = 0, velocity_power = 0, pressure_sensitivity = 0, pressure_power = 0;
};
StylusProposal propose_stylus_values(const StylusStrokeStats& stats);
