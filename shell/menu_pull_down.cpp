#include "picture/clipboard.h"
#include "shell/menu_enabling.h"

void prepare_menus_for_pull_down() {
  update_undo_item();
  check_scrap_changed();
}
