// Bounds and positions of floater groups.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// A group's bounds: the union of its members' (member groups first); an
// empty group keeps its bounds.
void compute_group_bounds(PictureRecord* group);
