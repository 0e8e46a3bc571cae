// One filter module's run over the selection or the current floater.
#pragma once
#include "fileio/plugin_entries.h"
#include "fileio/plugin_records.h"
#include "platform/memory/memory.h"

// 0 done, 1 failed. `recorded` holds a session's parameters (a replay:
// no parameters call, nothing recorded); `menu` and `item` name the filter
// for the session record.
SInt16 run_filter_plugin(PluginEntryProc entry, PluginEntry* plugin, SInt16 menu, SInt16 item, Handle recorded);
