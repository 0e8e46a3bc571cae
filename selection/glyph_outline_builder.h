// Glyph outlines: the transform from a font's glyph space to the picture,
// and the builder both font readers emit their contours into.
#pragma once
#include "platform/base/mactypes.h"
#include "selection/model/outline.h"

// x' = a x + c y + e, y' = b x + d y + f (16.16 multiplications). The
// entries are 16.16 values held in 64 bits: a Type 1 matrix keeps glyph units
// as plain integers, so a large glyph's entries pass 32,767.
struct GlyphTransform {
  SInt64 a, b, c, d;
  Fixed e, f;
};
extern GlyphTransform glyph_transform;

// Side-bearing and advance of a glyph, 16.16 picture pixels.
struct GlyphAdvance {
  Fixed side_x, side_y;
  Fixed advance_x, advance_y;
};

// From a Type 1 font matrix (glyph coordinates stay plain integers): each
// entry becomes round(m x 2^32), a, c and e are scaled by size, b, d and f
// by -size, and the origin is added to e and f.
void set_type1_transform(const double matrix[6], Fixed origin_x, Fixed origin_y, Fixed size);
void set_plain_transform(Fixed origin_x, Fixed origin_y, Fixed sx, Fixed sy);
OutlinePoint transform_glyph_point(OutlinePoint p);
OutlinePoint transform_glyph_vector(Fixed x, Fixed y);

// Frees an unfinished contour and starts a new one with room for 50 points.
void begin_glyph_outline();
// Appends a point already in picture coordinates; after a failed growth
// every later point is dropped and the contour will not finish.
void add_glyph_point(OutlinePoint p);
// The cubic from the last point, flattened to 1/16 pixel in at most nine halvings.
void glyph_curve_to(OutlinePoint c1, OutlinePoint c2, OutlinePoint p3);
// The finished contour (bounds made, handle trimmed), or none when it
// failed or holds no point; either way the builder is empty afterwards.
OutlineRecord* end_glyph_outline();
// True while a contour is being built.
bool glyph_outline_open();
// Appends `outline` to the list and nests it among the outlines the glyph
// added after `glyph_start` (a node of the list): inside the newest one whose
// tree holds its first point, or around every earlier one inside it.
void finish_glyph_contour(ListHead* list, OutlineRecord* outline, ListHead* glyph_start);
// Ends the open contour and finishes it; message 11 when it could not be made.
void close_glyph_contour(ListHead* list, ListHead* glyph_start);
