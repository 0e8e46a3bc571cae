// Running the plug-in of a plug-in menu item.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/memory/memory.h"

enum : SInt16 { kPluginAcquire = 0, kPluginExport = 1, kPluginFilter = 2 };

// `menu` is the filter menu (60..79) for filters, else 0. `recorded` holds
// a session's parameters for a replay (nullptr otherwise). 0 done, 1 failed.
SInt16 run_plugin(SInt16 kind, SInt16 item, SInt16 menu, Handle recorded);
