#include "shell/window_menu.h"

#include "platform/base/pending.h"

void rebuild_window_menu() { VX_PENDING("Window menu document list"); }

PictureRecord* window_menu_document(SInt16 item) {
  (void)item;
  VX_PENDING("Window menu document list");
  return nullptr;
}

Boolean choose_window_menu_document(SInt16 item) {
  (void)item;
  VX_PENDING("Window menu document list");
  return false;
}
