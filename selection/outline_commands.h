// Outline (frisket) commands of the Edit menu, and keeping the frisket
// palette and the text tool in step when another document becomes current.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

void select_all_outlines(PictureRecord* picture);
void deselect_all_outlines(PictureRecord* picture);
// Shows or hides the handles of the picture's selected outlines.
void toggle_outline_handles(PictureRecord* picture);
void colour_range_dialog();
// True while the colour-range dialog runs (the menus stay as they are then).
Boolean colour_range_dialog_running();

void sync_frisket_palette();
void end_text_mode(PictureRecord* picture);
void sync_text_tool_to_picture(PictureRecord* picture);

// The current frisket library's file (-1 when none is open) and volume.
void current_frisket_library(SInt16* file, SInt16* volume);
