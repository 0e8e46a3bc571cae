// Running the plug-in of a plug-in menu item.
#pragma once
#include "platform/base/mactypes.h"

enum : SInt16 { kPluginAcquire = 0, kPluginExport = 1, kPluginFilter = 2 };

// `menu` is the filter category submenu (60..79) for filters, else 0.
void run_plugin(SInt16 kind, SInt16 item, SInt16 menu, SInt16 replay);
