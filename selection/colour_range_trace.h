// Tracing a picture's mask into outlines: every region of selected pixels
// (mask byte below 128) becomes a closed contour along pixel edges, with
// the holes it has nested under it and the islands in those holes under
// them in turn.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/lists.h"

struct PictureRecord;

// The contours of the picture's mask inside `area` (picture pixels),
// appended to `list` as selected outline trees in the standard orientation.
// Contours of less than 4 square pixels are left out; regions that touch
// only at a corner are traced apart. False when memory ran out (nothing
// is appended then).
Boolean trace_mask_into_list(PictureRecord* picture, const Rect& area, ListHead* list);

// The colour-range dialog's trace: the current picture's mask inside the
// rectangle joins its outline list, the mask is rebuilt from the outlines
// and the frisket shows them. False when memory ran out.
Boolean trace_mask_to_outlines(const Rect& area);
