// The one clone source of the program: the picked point, the offset from
// target to source that the first dab fixes, its jitter, the rectangle of
// the current clone dab, and the cross-hair shown in the source's window.
#pragma once
#include "picture/picture_globals.h"
#include "platform/base/mactypes.h"

struct EventRecord;

extern Point clone_source_point;       // picked in clone_source_picture
extern Boolean clone_source_set;       // the next dab fixes the offset
extern Point clone_offset;             // target point + offset = source point
extern Point clone_base_offset;        // the fixed offset; jitter varies clone_offset around it
extern UInt32 clone_jitter_tick;       // tick of the last jitter, 0 = none yet
extern Rect clone_dab_rect;            // target rectangle whose source is in dab_source_buffer
extern Boolean clone_cursor_shown;
extern Point clone_cursor_point;
// The preferences' clone cross-hair option (flags bit 0).
extern Boolean clone_crosshair_wanted;

// Fixes the offset for a new source: (0, 0) when pending, else the picked
// point minus the dab's position (v, h); clears clone_source_set.
void fix_clone_offset(SInt32 v, SInt32 h);

// The current picture becomes the clone source at the clicked point.
void pick_clone_source(const EventRecord* event);
// The exclusive-or cross-hair at source point (v, h) in the source's window.
void draw_clone_cursor(SInt32 v, SInt32 h);
void erase_clone_cursor();
void clone_cursor_hidden();
