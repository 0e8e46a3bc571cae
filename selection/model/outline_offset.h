// Offsetting an outline tree outward or inward by a distance: mitred corners
// without a limit, runs of edges that turned back cut out, holes offset with
// it (they run the other way, so they move the other way).
#pragma once
#include "selection/model/outline.h"

enum : SInt16 { kOffsetDone = 0, kOffsetNoMemory = -1, kOffsetVanished = -2 };

// The tree must be oriented to 1 (orient_outline_tree) so that a positive
// distance grows it. Answers kOffsetDone, kOffsetNoMemory (this contour
// unchanged) or kOffsetVanished (every edge turned back).
SInt16 grow_shrink_outline(OutlineRecord* o, Fixed distance);
