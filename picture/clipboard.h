// The program's clipboard and its exchange with the system clipboard (the
// kit's scrap). The scrap is written lazily, only when the program is
// suspended or quits, and read back when its change count shows that
// another program put something there.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

extern SInt16 scrap_count_seen;            // the scrap's count when last cleared, written or read
extern Boolean clipboard_export_pending;   // Copy's floater is not on the scrap yet

// Imports the scrap when its change count moved since it was last seen.
void check_scrap_changed();
// Puts the clipboard floater on the scrap; true when the size warning was shown.
Boolean export_selection_to_scrap();
void read_scrap_picture();
OSErr clear_system_scrap();
void remember_scrap_count();

// Room on the heap for `bytes` more, the tile pool lending the shortfall
// (bytes + 193,536 - the free memory) when it can lend all but 64,000 of it.
Boolean make_scrap_room(SInt64 bytes);
// A scrap picture's frame is imported when both sides are 2 or more and it
// holds at most 16,000,000 pixels.
Boolean scrap_frame_acceptable(SInt32 height, SInt32 width);

// The scrap's picture of a floater: the 10-byte header, then a top-down
// 32-bit bitmap, written in bands of 64 KB of rows. None when memory is short.
Handle make_scrap_picture(PictureRecord* floater);
// A floater from a scrap picture of `size` bytes; none when the picture is
// damaged, smaller than 2 pixels a side or larger than 16,000,000 pixels,
// or memory runs short. *made says whether a floater had been made when it failed.
PictureRecord* floater_from_scrap_picture(const UInt8* picture, SInt32 size, Boolean* made);
