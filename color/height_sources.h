// The height fields of the relief effects (glass distortion, surface
// texture), chosen by their `using` setting, one row at a time.
#pragma once
#include "color/effect_frame.h"
#include "platform/base/mactypes.h"

struct PictureRecord;

enum : SInt16 {
  kHeightPaperGrain = 1,
  kHeightCloneDifference = 2,
  kHeightMask = 3,
  kHeightImageLuminance = 4,
  kHeightCloneLuminance = 5,
};

// A `using` outside 1..5 becomes paper grain; one of the clone's without a
// clone source, or mask with no selected outline and no mask made
// otherwise, becomes paper grain too.
SInt16 available_height_source(PictureRecord* document, SInt16 using_);

// Heights of `count` pixels `row` at picture row r from column left.
// `scratch` holds count pixels for the clone sources.
void fill_height_row(SInt16 using_, const UInt32* row, SInt32 r, SInt32 left, SInt32 count, UInt32* scratch,
                     float* heights);

// The rows a relief effect works through: the frame's rows, the heights of
// this row and the row above, and a scratch row for the sources.
struct ReliefRows {
  EffectRows rows;
  float* heights = nullptr;
  float* above = nullptr;
  UInt32* scratch = nullptr;
};
// False (message 11 shown, nothing held) when memory is short.
Boolean alloc_relief_rows(ReliefRows* rows, SInt32 width);
void free_relief_rows(ReliefRows* rows);
// The mean slope of the target's height field: from the second row on,
// sqrt((h[i] - h[i + 1])^2 + (p[i] - h[i])^2) for all but the last column,
// or with `heights_only` h[i] itself, over rows x columns. Progress under
// `progress_title` unless 0.
float measure_height_slope(const EffectTarget& target, SInt16 using_, ReliefRows* rows, Boolean heights_only,
                           SInt16 progress_title);
