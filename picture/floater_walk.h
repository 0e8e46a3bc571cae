// The floater tree: a depth-first walk over a document's floaters and groups
// (forward = bottom to top, backward = top to bottom), and the flattened
// reads built on it: a picture row, column or pixel with every floater
// composited over it by its own kernel.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/lists.h"

struct PictureRecord;

// A group may hold groups down to this many levels below the document's
// list (the walk's fixed stack). Deeper trees are refused where they are
// made; the walk itself never enters a level it has no room for.
constexpr SInt16 kFloaterWalkLevels = 16;

struct FloaterWalk {
  ListHead* walk_positions[kFloaterWalkLevels];
  ListHead* walk_heads[kFloaterWalkLevels];
  SInt16 walk_depth;
  Boolean walk_returns_groups;
};
extern FloaterWalk floater_walk;

void begin_floater_walk(ListHead* head, Boolean also_groups);
PictureRecord* next_floater();  // none at the end; sets the record's depth
void begin_floater_walk_backward(ListHead* head, Boolean also_groups);
PictureRecord* next_floater_backward();
// The outermost closed group the backward walk is inside, else `floater`.
PictureRecord* first_closed_group_in_walk(PictureRecord* floater);
// The outermost group holding `floater`, the floater itself in the top
// list, or none when it is not in the document's tree.
PictureRecord* find_floater_parent(PictureRecord* document, PictureRecord* floater);

// Levels of groups below `record`'s list (0: no groups in it).
SInt16 floater_tree_depth(const PictureRecord* record);
// Whether a group `group` may be put into a list `levels_above` levels below
// the document's top list without passing the walk's depth.
Boolean floater_nesting_fits(const PictureRecord* group, SInt16 levels_above);

// One shared row buffer of max(width, height) pixels for the flattening
// reads; its owner allocates it before a series of calls and frees it after.
extern UInt32* floater_row_buffer;
extern SInt32 floater_row_buffer_pixels;
Boolean alloc_floater_row_buffer(PictureRecord* document);
void set_floater_row_buffer(UInt32* buffer, SInt32 pixels);
void free_floater_row_buffer();

constexpr UInt32 kOutsidePictureGrey = 0x00606060u;

// Each answers false when the shared buffer is missing or too small, or a
// tile could not be had; the destination then holds what could be read.
Boolean composite_floaters_into_row(PictureRecord* document, SInt32 y, SInt32 x, SInt32 count,
                                    UInt32* destination);
Boolean composite_floaters_into_column(PictureRecord* document, SInt32 y, SInt32 x, SInt32 count,
                                       UInt32* destination);
// A row as the user sees it: grey outside the picture; `substitute`, when
// met, is composited from `substitute_row` (its colours with its own mask).
Boolean composite_row_for_display(PictureRecord* document, SInt32 y, SInt32 x, SInt32 count,
                                  UInt32* destination, PictureRecord* substitute,
                                  const UInt32* substitute_row);
UInt32 pixel_with_floaters_at(PictureRecord* document, SInt32 x, SInt32 y);
UInt32 pixel_with_floaters_local(PictureRecord* record, SInt32 x, SInt32 y);
UInt32 composite_one_pixel(const PictureRecord* floater, UInt32 destination, UInt32 floater_pixel);
