#include "brush/looks_commands.h"

#include "brush/looks_palette.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"

void refresh_looks_palette() {
  if (!looks_palette_window) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  PortScope port(looks_palette_window);
  if (looks_list) LDispose(looks_list);
  looks_list = nullptr;
  build_looks_list();
  SetCursor(&qd.arrow);
  SetPort(looks_palette_window);
  const Rect view = cell_row_view(looks_palette_window, 1);
  EraseRect(&view);
  InvalRect(&looks_palette_window->portRect);
}
