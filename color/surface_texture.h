// Surface texture: a height field lit from one of eight directions, slopes
// turned away darkened and, when shiny, a highlight on those facing it.
#pragma once
#include "color/effect_frame.h"
#include "color/height_sources.h"
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"

extern SInt16 surface_amount;           // percent, 0..100
extern SInt16 surface_light_direction;  // 0..7, 0 from the top, clockwise
extern SInt16 surface_using;            // a height source, 1..5
extern Boolean surface_shiny;
extern float surface_normalize;  // the mean slope the last preview measured

struct SurfaceLighting {
  float relief = 0.006f;  // K
  float diffuse_weight = 1.0f;
  float l1x = 0, l1y = 0, l1z = 0;
  float specular_weight = 1.0f;
  float l2x = 0, l2y = 0, l2z = 0;
};
extern SurfaceLighting surface_lighting;

// The light vectors for a direction and the weights rescaled so a flat
// surface keeps its brightness.
void prepare_surface_lighting(SurfaceLighting* l, SInt16 direction, Boolean shiny);
// One row shaded; the last pixel stays as it is.
void shade_surface_row(const SurfaceLighting& l, const float* heights, const float* above, UInt32* pixels,
                       SInt32 count, Boolean shiny);

// The engine over the target through `rows`; `stored` of 0 measures the
// field first. Answers the normalisation used.
float apply_surface_relief(const EffectTarget& target, ReliefRows* rows, SInt16 amount, SInt16 direction,
                           SInt16 using_, Boolean shiny, Boolean preview, float stored);

void AS_USERITEMPROC(WindowPtr dialog, SInt16 item);
