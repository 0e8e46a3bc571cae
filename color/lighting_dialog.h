// The lighting dialog: a reduced copy of the target lit live, where lights
// are placed, aimed, added and deleted by dragging, their values and the
// exposure and ambient light set by sliders, and named light sets chosen
// from a row of thumbnails or saved.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// The cell of the light-set list chosen last and its name; kept for the run.
extern SInt16 light_set_index;
extern Str255 light_set_name;

// Dialog 87 on the picture's rectangle: true for OK with the light list,
// exposure and ambient as edited; false for Cancel or when it cannot open
// (exposure and ambient changes stay either way).
Boolean lighting_dialog(PictureRecord* picture, const Rect& rect, Boolean limit);

void CL_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
void CL_LIST_PROC(SInt16 message, Boolean selected, Rect* cell, Cell cell_index, SInt16 data_offset,
                  SInt16 data_length, ListHandle list);
Boolean CL_FILTER(DialogPtr dialog, EventRecord* event, SInt16* item);
