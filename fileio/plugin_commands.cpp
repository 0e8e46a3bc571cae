#include "fileio/plugin_commands.h"

#include "platform/base/pending.h"

void run_plugin(SInt16, SInt16, SInt16, SInt16) { VX_PENDING("plug-in host: running a plug-in"); }
