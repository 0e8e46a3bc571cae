// Cubic Bezier curves flattened into points by halving: at most nine
// pieces deep, each finished piece giving its mid and end points.
#pragma once
#include "platform/base/mactypes.h"
#include "selection/model/outline.h"

constexpr SInt32 kFlattenOutputPoints = 525;
constexpr SInt32 kFlattenFrames = 9;

// The output area and the point count of the last flattening.
extern OutlinePoint* flatten_output;
extern SInt32 flatten_count;

// Makes the work areas; false (nothing kept) without memory.
bool prepare_flattening();
void lock_flattening();
void free_flattening();

// Writes the points of the curve from p0 to p3 into flatten_output, p0
// first and p3 last; pieces flatter than `tolerance` (16.16 pixels) stop.
void flatten_bezier(OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, Fixed tolerance);
// The distance of `mid` from the chord p0..p3 (from p0 when they coincide).
Fixed chord_flatness(OutlinePoint p0, OutlinePoint p3, OutlinePoint mid);
