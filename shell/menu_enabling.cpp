#include "shell/menu_enabling.h"

#include "platform/base/pending.h"
#include "platform/menus/menus.h"

void update_menu_items() {
  VX_PENDING("menu enabling from the program's state");
  DrawMenuBar();
}

void update_undo_item() { VX_PENDING("the Undo item's text and state"); }

SInt16 checked_scale_item = 0;

void disable_all_menus() { VX_PENDING("menus disabled whole"); }

Boolean frisket_can_be_selection() {
  VX_PENDING("frisket as selection test");
  return false;
}
