// The thumbnail browser of a picture folder and the thumbnails its preview
// file holds, as the open dialog shows them.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/lists/lists.h"
#include "platform/win/wintypes.h"

// Runs the browser on the folder (a working directory); true with the name
// of the file picked (empty when its cell held nothing), false when cancelled.
Boolean browse_image_files(SInt16 folder_volume, StringPtr file_name);
// Draws the folder's thumbnail of the named file into the box, its longer
// side fitted and centred; false when the folder has no thumbnail of it.
Boolean draw_file_thumbnail(SInt16 volume, SInt32 directory, ConstStringPtr name, HDC dc, const RECT* box);

// The browser's list definition (id 1004), its grid item's drawing and its
// dialog filter.
void LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 offset, SInt16 length,
               ListHandle list);
void DRAW_ITEM_PROC(WindowPtr window, SInt16 item);
Boolean DIALOGFILTER(DialogPtr dialog, EventRecord* event, SInt16* item);
