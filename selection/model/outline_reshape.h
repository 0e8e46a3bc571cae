// Geometry of reshaping and smoothing outlines: the nearest boundary point,
// lengths along a contour, turning its start, the splice of a stroke into a
// stretch of it and the smoothing of a whole contour.
#pragma once
#include <vector>

#include "selection/model/outline.h"

// A place on a contour: on segment `segment` (point k to k + 1), `t` of its
// way along (16.16, 0 to below 1).
struct OutlinePosition {
  SInt32 segment;
  Fixed t;
};
inline bool position_before(OutlinePosition a, OutlinePosition b) {
  return a.segment < b.segment || (a.segment == b.segment && a.t < b.t);
}
inline bool same_position(OutlinePosition a, OutlinePosition b) { return a.segment == b.segment && a.t == b.t; }

// Searches the contour and its holes for the boundary point nearest to p
// that is nearer than *tolerance (16.16 pixels); each better hit lowers the
// tolerance and sets the answers. True when one was found.
bool find_nearest_outline_point(OutlinePoint p, Fixed* tolerance, OutlineRecord* contour, OutlineRecord** found,
                                OutlinePosition* at);
// The same on one contour without its holes, from a tolerance of 10,000 pixels.
OutlinePosition project_on_outline(OutlinePoint p, const OutlineRecord* contour);
OutlinePoint outline_point_at(const OutlineRecord* contour, OutlinePosition at);
Fixed outline_arc_length(const OutlineRecord* contour);
// The length from `a` forward to `b` (b not before a).
Fixed outline_span_length(const OutlineRecord* contour, OutlinePosition a, OutlinePosition b);
// Point k becomes point 0 (the closing point follows).
void rotate_outline_start(OutlineRecord* contour, SInt32 k);

// Which way a reshape stroke from `start` to `end` replaces a stretch:
// `forward` when the stroke runs with the point order, `wraps` when the
// stretch passes point 0. False when both ends are the same place.
struct ReshapeStretch {
  bool forward;
  bool wraps;
};
bool choose_reshape_stretch(const OutlineRecord* contour, OutlinePosition start, OutlinePosition end,
                            const std::vector<OutlinePosition>& interior, ReshapeStretch* out);

// The stroke's points blended into the stretch (s, ts) .. (e, te) of the
// contour (s before e in point order), the stroke weighed by its pressures
// ramped to 0 at both ends. Answers the new points, first and last on the
// old outline; an empty answer when no room could be had.
std::vector<OutlinePoint> blend_reshape_ends(const OutlineRecord* contour, const std::vector<OutlinePoint>& stroke,
                                             std::vector<Fixed> weights, OutlinePosition s, OutlinePosition e);
// Replaces points s + 1 .. e of the contour by `added`; false without memory.
bool splice_outline_points(OutlineRecord* contour, SInt32 s, SInt32 e, const std::vector<OutlinePoint>& added);
// Smooth mode: points s .. e (s at least 1) averaged over their neighbours.
void smooth_outline_stretch(OutlineRecord* contour, SInt32 s, SInt32 e);

// How many equal pieces smoothing cuts a segment of this length into (9:
// eight points at a quarter step apart near its ends).
SInt32 smoothing_pieces(Fixed length);
// Writes the densified points (without the closing one) and answers their count.
SInt32 densify_outline(const OutlineRecord* contour, OutlinePoint* out);
// Densifies the contour (step 10 pixels) and filters it with a raised-cosine
// window; false (unchanged) without memory.
bool smooth_outline_points(OutlineRecord* contour);

// The reshape weights (1 - cos(pi i / 5)) / 2 for i = 0..4.
Fixed reshape_end_weight(SInt32 i);
