// The plug-in scan and the Acquire, Export and Filter menus it builds.
#pragma once
#include "platform/base/mactypes.h"

// What the scan found (menu enabling reads them).
extern SInt16 acquire_plugin_count;
extern SInt16 export_plugin_count;
extern SInt16 filter_plugin_count;
extern SInt16 last_filter_menu_id;  // highest category submenu id in use, 0 for none

void build_plugin_menus();
