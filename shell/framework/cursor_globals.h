// The program's cursors, loaded at start-up; none until then.
#pragma once
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/qdtypes.h"

extern CursHandle arrow_cursor;
extern CursHandle watch_cursor;

// Shows the watch while long work runs, and the arrow again after it.
void show_watch_cursor();
void show_arrow_cursor();

// The cursor id the last adjust over a document chose (0 = the arrow); the
// stand-in and the tests read it back.
extern SInt16 document_cursor_id;
// Shows cursor resource `id` over a document (0 = the arrow) and notes it.
void set_document_cursor(SInt16 id);
