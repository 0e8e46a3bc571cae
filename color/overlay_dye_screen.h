// Colour overlay, dye concentration and the three-colour screen: their
// settings and engines. Each one's strength or choice can follow a
// coverage source (its `using` setting).
#pragma once
#include "color/effect_frame.h"
#include "platform/base/mactypes.h"

extern double overlay_opacity;  // 0..1, 1 at start
extern SInt16 overlay_using;    // 1 uniform, 2 paper grain, 3 mask, 4 image, 5 clone-source luminance
extern SInt16 overlay_model;    // 0 dye, 1 hiding

extern double dye_maximum;  // density factors 0..8, 1 unchanged; 1 and 0.5 at start
extern double dye_minimum;
extern SInt16 dye_using;  // numbered as overlay_using, 1 at start

extern UInt32 screen_colors[3];  // 0x00RRGGBB
extern double screen_threshold1, screen_threshold2;  // 0..2, 1.1 and 0.8 at start
extern SInt16 screen_using;  // 1 paper grain, 2 mask, 3 image, 4 clone-source luminance

// The coverage source of each effect's `using` numbering.
Coverage overlay_coverage(SInt16 using_);  // also dye concentration
Coverage screen_coverage(SInt16 using_);

// One row of each effect (the mask byte kept); `coverage` none for uniform.
struct OverlayWork {
  UInt32 color;
  UInt16 weight;  // W
  SInt16 model;
};
void overlay_row(UInt32* pixels, const UInt8* coverage, SInt32 count, void* work);
struct DyeWork {
  SInt32 fmax, fmin;
};
void dye_row(UInt32* pixels, const UInt8* coverage, SInt32 count, void* work);
struct ScreenWork {
  UInt32 colors[3];
  SInt32 t1, t2;
};
void screen_row(UInt32* pixels, const UInt8* coverage, SInt32 count, void* work);

// The working values: W = opacity x 65536 + 0.5 (65535 at most); F =
// factor x 8191.875 + 0.5; T = threshold x 255 + 0.5.
UInt16 overlay_weight(double opacity);
SInt32 dye_factor(double factor);
SInt32 screen_threshold(double threshold);

// The engines over a target (into the pixels, or the preview pane's rows),
// through `rows` or, when none, rows of their own (message 11 when short).
void apply_color_overlay(const EffectTarget& target, EffectRows* rows, Boolean preview);
void apply_dye_concentration(const EffectTarget& target, EffectRows* rows, Boolean preview);
void apply_color_screen(const EffectTarget& target, EffectRows* rows, double threshold1, double threshold2,
                        const UInt32* colors, SInt16 using_, Boolean preview);

// Settings from a session held to the dialogs' ranges; a `using` off its
// menu becomes the default.
void clamp_overlay_settings();
void clamp_dye_settings();
void clamp_screen_settings();
