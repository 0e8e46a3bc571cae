#include "fileio/plugin_menus.h"

#include "platform/base/pending.h"

SInt16 acquire_plugin_count = 0;
SInt16 export_plugin_count = 0;
SInt16 filter_plugin_count = 0;
SInt16 last_filter_menu_id = 0;

void build_plugin_menus() {
  // Nothing is scanned: no plug-in counts as found, so their items stay disabled.
  VX_PENDING("plug-in scan and menus");
  acquire_plugin_count = export_plugin_count = filter_plugin_count = 0;
  last_filter_menu_id = 0;
}
