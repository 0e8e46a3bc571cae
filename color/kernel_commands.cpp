// The four kernel filter commands: target, dialog unless replaying, the
// memory held before anything is recorded, record, undo, engine.
#include "color/effect_commands.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/kernel_dialog.h"
#include "color/kernel_filters.h"
#include "shell/framework/program_hooks.h"

namespace {

bool empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// The pointers lead to the global settings, so what the dialog or clamp_kernel_settings changes
// there is what the engine then reads. A null `second` or `third` means the filter has no such
// setting, and 0 is passed on.
void run_kernel(SInt16 kind, float* radius, float* second, float* third, SInt16 replaying) {
  EffectTarget t;
  if (!find_effect_target(&t) || empty(t.rect)) return;
  if (replaying) {
    // A replay has no sliders to hold the values in range, so the globals behind the pointers are
    // clamped here instead.
    clamp_kernel_settings();
  } else if (!convolution_dialog(t.record, t.rect, kind, radius, second, third, t.limit_to_selection)) {
    menus_changed();
    return;
  }
  // Read after the dialog or the clamp, not before, or the run would use values that have since
  // changed.
  const float b = second ? *second : 0.0f, c = third ? *third : 0.0f;
  ConvolutionRun run;
  if (!begin_convolution(&run, kind, t.record, t.rect, *radius, b, c, t.limit_to_selection, false)) return;
  switch (kind) {
    case kKernelSoften: record_soften(*radius); break;
    case kKernelHighpass: record_highpass(*radius); break;
    case kKernelSharpen: record_sharpen(*radius, b, c); break;
    default: record_motion_blur(*radius, b, c); break;
  }
  save_effect_undo(t);
  // Frees the run's memory as well, so no end_convolution follows.
  run_convolution(&run);
  finish_effect(t);
}

}  // namespace

void run_soften(SInt16 replaying) { run_kernel(kKernelSoften, &soften_radius, nullptr, nullptr, replaying); }

void run_highpass(SInt16 replaying) { run_kernel(kKernelHighpass, &highpass_radius, nullptr, nullptr, replaying); }

void run_sharpen(SInt16 replaying) {
  run_kernel(kKernelSharpen, &sharpen_radius, &sharpen_highlight, &sharpen_shadow, replaying);
}

void run_motion_blur(SInt16 replaying) {
  run_kernel(kKernelMotionBlur, &motion_blur_radius, &motion_blur_angle, &motion_blur_thinness, replaying);
}
