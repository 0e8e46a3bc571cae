// Perspective distortion: the current floater mapped onto a quadrilateral
// through a projective mapping; pixels resampled through its inverse, the
// outlines carried through it forward.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/lists.h"

struct PictureRecord;

struct ProjectiveMapping {
  PictureRecord* source = nullptr;
  double corners[8] = {};     // x, y of corners 0..3 (images of top-left, top-right, bottom-right, bottom-left)
  double references[8] = {};  // images of the middles of the edges 0-1, 1-2, 2-3, 3-0
  double forward[8] = {};     // a, d, g, b, e, h, c, f
  double inverse[9] = {};     // p1..p9
  Boolean oversampled = false;
};
extern ProjectiveMapping projective_mapping;

void compute_projective_mapping(ProjectiveMapping* m);
void map_reference_points(ProjectiveMapping* m);
// (u, v) of the unit square to the quadrilateral.
void map_forward(const ProjectiveMapping& m, double u, double v, double* x, double* y);
void map_outline_through_mapping(ListHead* outlines, const ProjectiveMapping& m, SInt32 width, SInt32 height);
// Whether the four corners make a convex quadrilateral turning the way the
// untouched rectangle does; a point on the line of its neighbours counts as folded.
Boolean mapping_is_convex(const double corners[8]);
// Fills `destination` (corners in its coordinates) from the mapping's source.
// `row` holds the destination's width (none: one is had here).
void render_distorted_floater(ProjectiveMapping* m, PictureRecord* destination, Boolean oversampled,
                              Boolean keep_pixel_mask, UInt32* row = nullptr);
// Replaces the current floater by its distorted copy (the dialog's OK and
// session playback). A folded or degenerate quadrilateral, or values that
// are not finite, change nothing.
void replay_distort(ProjectiveMapping* m, Boolean oversampled);
// The mapping's 33 values in the recorded order.
void mapping_values(const ProjectiveMapping& m, double values[33]);
