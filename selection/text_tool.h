// The text tool (ending and following the document: selection/outline_commands.h): typing glyph outlines at a pen position in the current
// picture, its caret and its point size.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"

struct PictureRecord;

extern Boolean text_mode;         // typing is on
extern Boolean text_caret_shown;  // the caret bar is drawn

// The click, its point in the document window's coordinates.
void place_text_origin(const EventRecord* event);
void type_text_char(PictureRecord* picture, UInt8 character);
void delete_last_text_char(PictureRecord* picture);
// Inverts the caret bar and flips text_caret_shown.
void toggle_text_caret(PictureRecord* picture);
void run_point_size_dialog();
