// Acquire and export runs of a plug-in module.
#pragma once
#include "fileio/plugin_entries.h"
#include "fileio/plugin_records.h"

// A new picture from the module, in a document window. 0 done, 1 failed.
SInt16 run_acquire_plugin(PluginEntryProc entry, PluginEntry* plugin);
// The front picture handed to the module. 0 done, 1 failed.
SInt16 run_export_plugin(PluginEntryProc entry, PluginEntry* plugin);
