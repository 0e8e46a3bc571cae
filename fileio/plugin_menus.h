// The plug-in scan and the Acquire, Export and Filter menus it builds.
#pragma once
#include <string>

#include "platform/base/mactypes.h"
#include "platform/win/wintypes.h"

// What the scan found (menu enabling reads them).
extern SInt16 acquire_plugin_count;
extern SInt16 export_plugin_count;
extern SInt16 filter_plugin_count;
extern SInt16 last_filter_menu_id;  // highest category submenu id in use, 0 for none
extern std::string plugin_folder_path;  // the scanned folder (Linux path), empty for none

void build_plugin_menus();

// Lists the module's entry n of one kind (the kind resource's bytes given)
// when its "PiMI" resource and entry point are good; else skips it silently.
void read_plugin_description(HINSTANCE module, const UInt8* kind, Size kindSize, OSType kindCode, SInt16 n,
                             const std::string& path);

// Lists the entries an *.EFF module (without description resources) names
// through "PI_QueryMenu" in menu 60: enabled ones whose ordinal it exports.
void add_eff_menu_items(HINSTANCE module, const std::string& path);
