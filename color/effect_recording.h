// The recording hooks of the image effects and colours: each records the
// values the effect ran with.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_opcodes.h"

// The values are float, as the record stores them, so a caller's double is narrowed at the call.
void record_motion_blur(float radius, float angle, float thinness);
void record_enforce_printables();
void record_apply_screen(UInt32 colour1, UInt32 colour2, UInt32 colour3, double threshold1, double threshold2,
                         SInt16 using_);
void record_apply_surface_texture(SInt16 amount, SInt16 light_direction, SInt16 using_, SInt16 shiny);
void record_adjust_dye_concentration(double maximum, double minimum, SInt16 using_);
void record_color_overlay(double opacity, SInt16 using_, SInt16 model);
void record_sharpen(float radius, float highlight, float shadow);
void record_soften(float radius);
void record_highpass(float radius);
void record_posterize(SInt16 levels);
void record_negative();
void record_fade(SInt16 percent);
void record_flip_vertical();
void record_flip_horizontal();
// All five parameters have one type, so the compiler cannot catch two that change places.
void record_equalize(SInt16 whole, SInt16 black, SInt16 white, SInt16 gamma, SInt16 gamma_width);
void record_blobs(SInt16 n, float minimum_size, float maximum_size, SInt16 subsample);
// Fixed is an integer type: a plain 2 means 2/65536, and two units must be passed as 2 << 16.
void record_apply_marbling(Fixed spacing, Fixed offset, SInt16 horizontal, Fixed pull, Fixed waviness,
                           Fixed wavelength, Fixed phase, SInt16 quality);

// One light as record_apply_lighting takes it. Its fields are written one by one, so a new field
// also needs a write there and lengthens each light's record. There are no default values; the
// caller fills in all nine.
struct LightValues {
  float x, y, dist, vx, vy, vz, spread, brightness;
  UInt32 colour;
};
// lights must hold at least count elements and is read only during the call.
void record_apply_lighting(float exposure, float ambient_red, float ambient_green, float ambient_blue,
                           const LightValues* lights, SInt16 count);
void record_glass_distortion(float scale, SInt16 using_, float normalize, SInt16 nsamples);
void record_enforce_video_legal(SInt16 system);
void record_brightness_contrast(Fixed brightness, Fixed contrast);

