// Cubic Bezier curves flattened into points by halving: at most nine
// pieces deep, each finished piece giving its mid and end points.
#pragma once
#include "platform/base/mactypes.h"
#include "selection/model/outline.h"

constexpr SInt32 kFlattenFrames = 9;
constexpr SInt32 kGlyphFlattenFrames = 10;  // glyph curves go one halving deeper
constexpr SInt32 kFlattenOutputPoints = 1025;  // 2 x 2^9 leaf points and the start

// The output area and the point count of the last flattening.
extern OutlinePoint* flatten_output;
extern SInt32 flatten_count;

// Makes the work areas; false (nothing kept) without memory.
bool prepare_flattening();
void lock_flattening();
void free_flattening();

// Writes the points of the curve from p0 to p3 into flatten_output, p0
// first and p3 last; pieces flatter than `tolerance` (16.16 pixels) stop.
// `frames` (at most kGlyphFlattenFrames) bounds the depth: frames - 1 halvings.
void flatten_bezier(OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, Fixed tolerance,
                    SInt32 frames = kFlattenFrames);
// The distance of `mid` from the chord p0..p3 (from p0 when they coincide).
Fixed chord_flatness(OutlinePoint p0, OutlinePoint p3, OutlinePoint mid);
