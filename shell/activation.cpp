#include "shell/activation.h"

#include "picture/clipboard.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/window_objects.h"

void hilite_palettes(Boolean flag) {
  if (!window_object_list) return;
  for (ListHead* n = window_object_list->next; n != window_object_list; n = n->next) {
    auto* o = reinterpret_cast<WindowObject*>(n);
    if (has_class_bit(o, kClassPalette) && o->window) HiliteWindow(o->window, flag);
  }
}

void resume_application(Boolean importScrap) {
  app_active = true;
  if (importScrap) check_scrap_changed();
  hilite_palettes(true);
  if (current_picture_window) {
    if (!vx_peek(current_picture_window)->hilited) HiliteWindow(current_picture_window, true);
    draw_document_window_frame(current_picture_window);
  }
}

void suspend_application() {
  app_active = false;
  if (clipboard_export_pending) export_selection_to_scrap();
  hilite_palettes(false);
  for (WindowPtr w = FrontWindow(); w; w = reinterpret_cast<WindowPtr>(vx_peek(w)->nextWindow)) {
    if (!is_document_object(w)) continue;
    if (vx_peek(w)->hilited) HiliteWindow(w, false);
    draw_document_window_frame(w);
  }
}
