// Hooks of the image effects, the paint bucket and the plug-in host: each
// records the values the effect ran with.
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "session/recording/record_builder.h"
#include "color/effect_recording.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"


// The hooks that carry values share one form: return at once when no session hooks are active,
// otherwise start a builder with the opcode, add the fields in order and append. Nothing labels
// the fields in the calls, so their order and width are the record's layout; whatever reads the
// record must change along with them.
void record_motion_blur(float radius, float angle, float thinness) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_motion_blur).f32(radius).f32(angle).f32(thinness).append();
}

// With no values to store, the opcode alone is the record, and the builder is not needed here.
void record_enforce_printables() { record_plain_command(op_enforce_printables); }

// Three colours are followed by only two thresholds. The thresholds are doubles and go in through
// real, unlike the float values of other hooks, which use f32.
void record_apply_screen(UInt32 colour1, UInt32 colour2, UInt32 colour3, double threshold1, double threshold2,
                         SInt16 using_) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_apply_screen)
      .color(colour1).color(colour2).color(colour3).real(threshold1).real(threshold2).s16(using_).append();
}

void record_apply_surface_texture(SInt16 amount, SInt16 light_direction, SInt16 using_, SInt16 shiny) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_apply_surface_texture).s16(amount).s16(light_direction).s16(using_).s16(shiny).append();
}

// Maximum goes before minimum. Both are doubles, so a caller that swaps them compiles without
// complaint and records the factors reversed.
void record_adjust_dye_concentration(double maximum, double minimum, SInt16 using_) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_adjust_dye_concentration).real(maximum).real(minimum).s16(using_).append();
}

// The coverage source precedes the model; both are 16-bit, so the order is the only thing that
// tells them apart.
void record_color_overlay(double opacity, SInt16 using_, SInt16 model) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_color_overlay).real(opacity).s16(using_).s16(model).append();
}

void record_sharpen(float radius, float highlight, float shadow) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_sharpen).f32(radius).f32(highlight).f32(shadow).append();
}

void record_soften(float radius) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_soften).f32(radius).append();
}

void record_highpass(float radius) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_highpass).f32(radius).append();
}

void record_posterize(SInt16 levels) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_posterize).s16(levels).append();
}

void record_negative() { record_plain_command(op_negative); }

void record_fade(SInt16 percent) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_fade).s16(percent).append();
}

void record_flip_vertical() { record_plain_command(op_flip_vertical); }

void record_flip_horizontal() { record_plain_command(op_flip_horizontal); }

// Five 16-bit values in a row, in parameter order.
void record_equalize(SInt16 whole, SInt16 black, SInt16 white, SInt16 gamma, SInt16 gamma_width) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_equalize).s16(whole).s16(black).s16(white).s16(gamma).s16(gamma_width).append();
}





void record_blobs(SInt16 n, float minimum_size, float maximum_size, SInt16 subsample) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_blobs).s16(n).f32(minimum_size).f32(maximum_size).s16(subsample).append();
}

// Fixed values are passed on unconverted, so a spacing of 1.5 arrives as 0x00018000. The two
// SInt16 values, horizontal and quality, sit third and last among the Fixed ones.
void record_apply_marbling(Fixed spacing, Fixed offset, SInt16 horizontal, Fixed pull, Fixed waviness,
                           Fixed wavelength, Fixed phase, SInt16 quality) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_apply_marbling)
      .fixed(spacing).fixed(offset).s16(horizontal).fixed(pull).fixed(waviness).fixed(wavelength).fixed(phase)
      .s16(quality).append();
}

// The one record here of variable length. Five fields come first, the last being the count, then
// nine for each light: two lights make 5 + 18 = 23 fields.
void record_apply_lighting(float exposure, float ambient_red, float ambient_green, float ambient_blue,
                           const LightValues* lights, SInt16 count) {
  if (!session_hooks_active()) return;
  // A negative count, or lights promised with a null pointer, is recorded as no lights. This
  // happens before the count is written, so the stored count and the number of lights that follow
  // agree.
  if (count < 0 || (count > 0 && !lights)) count = 0;
  // A named builder, because the loop adds to it; append comes only after the last light.
  SessionRecordBuilder b(op_apply_lighting);
  b.f32(exposure).f32(ambient_red).f32(ambient_green).f32(ambient_blue).s16(count);
  for (SInt16 i = 0; i < count; ++i) {
    const LightValues& l = lights[i];
    b.f32(l.x).f32(l.y).f32(l.dist).f32(l.vx).f32(l.vy).f32(l.vz).f32(l.spread).f32(l.brightness).color(l.colour);
  }
  b.append();
}

// Floats and 16-bit values alternate here, so the fields cannot be regrouped by type without
// changing the layout.
void record_glass_distortion(float scale, SInt16 using_, float normalize, SInt16 nsamples) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_glass_distortion).f32(scale).s16(using_).f32(normalize).s16(nsamples).append();
}

void record_enforce_video_legal(SInt16 system) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_enforce_video_legal).s16(system).append();
}

void record_brightness_contrast(Fixed brightness, Fixed contrast) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_brightness_contrast).fixed(brightness).fixed(contrast).append();
}

