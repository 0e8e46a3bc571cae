#include "shell/framework/cursor_globals.h"

CursHandle arrow_cursor = nullptr;
CursHandle watch_cursor = nullptr;

void show_watch_cursor() {
  if (watch_cursor && *watch_cursor) SetCursor(*watch_cursor);
}

void show_arrow_cursor() {
  if (arrow_cursor && *arrow_cursor)
    SetCursor(*arrow_cursor);
  else
    InitCursor();
}
