#include "shell/framework/cursor_globals.h"

#include "shell/framework/window_objects.h"

CursHandle arrow_cursor = nullptr;
CursHandle watch_cursor = nullptr;
SInt16 document_cursor_id = 0;

void show_watch_cursor() {
  if (watch_cursor && *watch_cursor) SetCursor(*watch_cursor);
}

void show_arrow_cursor() {
  if (arrow_cursor && *arrow_cursor)
    SetCursor(*arrow_cursor);
  else
    InitCursor();
}

void set_document_cursor(SInt16 id) {
  document_cursor_id = id;
  if (id == 0) {
    show_arrow_cursor();
    return;
  }
  if (Cursor* c = get_cursor_resource(id)) SetCursor(c);
}
