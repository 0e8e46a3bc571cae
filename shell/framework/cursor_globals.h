// The program's cursors, loaded at start-up; none until then.
#pragma once
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/qdtypes.h"

extern CursHandle arrow_cursor;
extern CursHandle watch_cursor;

// Shows the watch while long work runs, and the arrow again after it.
void show_watch_cursor();
void show_arrow_cursor();
