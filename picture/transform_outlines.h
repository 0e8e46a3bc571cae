// Outlines carried from a floater to its transformed copy, and the mask made
// again from them.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/lists.h"

struct PictureRecord;

// The rotation's matrix (16.16) and the old and new centres it turns about.
struct OutlineTurn {
  Fixed m11 = 0x10000, m12 = 0, m21 = 0, m22 = 0x10000;
  Fixed old_x = 0, old_y = 0, new_x = 0, new_y = 0;
};
void turn_outline_list(ListHead* list, const OutlineTurn& turn);

// When `from` has outlines they are copied into `to` and moved by `map`; `to`
// takes the feather; unless keep_mask its mask is made again from them.
// `to`'s mask then counts as made from outlines, its mask bounds the part
// the rasterising touched (the whole floater when nothing was).
template <class Map>
void carry_outlines(PictureRecord* from, PictureRecord* to, Boolean keep_mask, Map map);

void carry_outlines_with(PictureRecord* from, PictureRecord* to, Boolean keep_mask, void (*map)(ListHead*, void*),
                         void* context, Boolean limit_to_radius);

template <class Map>
void carry_outlines(PictureRecord* from, PictureRecord* to, Boolean keep_mask, Map map) {
  carry_outlines_with(
      from, to, keep_mask, [](ListHead* l, void* c) { (*static_cast<Map*>(c))(l); }, &map, false);
}
