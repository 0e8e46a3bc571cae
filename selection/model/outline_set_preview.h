// The silhouette of a stored outline set (or a bare point array), as the
// frisket library and the library mover preview it.
#pragma once
#include <utility>
#include <vector>

#include "platform/base/mactypes.h"
#include "selection/model/outline.h"

// A filled silhouette of the block fitted into `box` of the current port;
// frees the block.
void draw_outline_set_preview(Handle block, const Rect* box);
// The spans of one silhouette row: crossings of the closed polygons' edges
// with the row's y (16.16), at most 50, paired left to right.
std::vector<std::pair<SInt32, SInt32>> silhouette_row_spans(const std::vector<std::vector<OutlinePoint>>& polygons,
                                                            Fixed y);
