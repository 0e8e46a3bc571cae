// The plug-in menus: Acquire, Export and the filter categories of the
// Effects menu (filters are repeatable like effects).
#include "fileio/plugin_commands.h"
#include "shell/menu_commands.h"

void plugin_menu_command(SInt16 menu, SInt16 item) {
  if (menu == kAcquireMenuId) {
    run_plugin(kPluginAcquire, item, 0, 0);
  } else if (menu == kExportMenuId) {
    run_plugin(kPluginExport, item, 0, 0);
  } else if (menu >= kFirstFilterMenuId && menu <= kLastFilterMenuId) {
    run_plugin(kPluginFilter, item, menu, 0);
    remember_last_command(menu, item);
  }
}
