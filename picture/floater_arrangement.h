// Changing a floater without touching the picture's pixels: its place in the
// drawing order, grouping, and its attributes. All act on the current
// document; a none floater does nothing. They record nothing: the floater
// list palette appends each one's record after it returns.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// ---- Stacking (the end of a list is on top) ----
// One step past the first floater above (below) that overlaps it, else to
// the end (start) of its own list.
void bring_floater_forward(PictureRecord* floater);
void send_floater_backward(PictureRecord* floater);
// To the end (start) of the picture's top-level list, out of any group.
void bring_floater_to_front(PictureRecord* floater);
void send_floater_to_back(PictureRecord* floater);
// Bounds that intersect with a non-empty area (touching edges do not).
Boolean floaters_overlap(const PictureRecord* a, const PictureRecord* b);

// ---- Groups ----
// The marked rows of the floater list, topmost first, become one group in
// the place of the topmost; it becomes the current floater.
void group_selected_floaters();
// The current floater, a group, gives way to its members in their order.
void ungroup_floater();
void offset_floater_tree(PictureRecord* floater, SInt16 dh, SInt16 dv);
void unmark_group_members(PictureRecord* record);
void drop_all_floaters();
