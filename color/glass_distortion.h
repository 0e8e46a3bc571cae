// Glass distortion: every pixel replaced by the one found by stepping
// against the local slope of a height field, scaled by the strength and
// normalised by the field's mean slope.
#pragma once
#include "color/effect_frame.h"
#include "color/height_sources.h"
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"

extern float glass_scale;      // strength
extern SInt16 glass_using;     // a height source, 1..5
extern float glass_normalize;  // the mean slope the last run measured
extern SInt16 glass_samples;   // 1..20; 20 displaces along the last stroke

// The 16.16 strength for a normalisation (scale^2 alone when it is 0),
// saturated.
Fixed glass_strength(float scale, float normalization);

// The engine's rows: the relief rows and the row of new pixels. False
// (message 11 shown, nothing held) when memory is short.
struct GlassRows {
  ReliefRows relief;
  UInt32* out = nullptr;
};
Boolean alloc_glass_rows(GlassRows* rows, SInt32 width);
void free_glass_rows(GlassRows* rows);

// The engine over the target (its rectangle, or in preview the pane's part
// of it). `stored` of none or 0 measures the field first. Without `rows`
// it takes its own. Answers the normalisation used; 0 without change when
// memory is short.
float apply_glass_distortion(const EffectTarget& target, float scale, SInt16 using_, SInt16 samples,
                             Boolean preview, const float* stored, GlassRows* rows = nullptr);

void GL_USERITEMPROC(WindowPtr dialog, SInt16 item);
