#include "fileio/plugin_commands.h"

#include "platform/base/pending.h"

SInt16 run_plugin(SInt16 kind, SInt16, SInt16, Handle) {
  switch (kind) {
    case kPluginAcquire: VX_PENDING("plug-in host: acquire plug-ins"); break;
    case kPluginExport: VX_PENDING("plug-in host: export plug-ins"); break;
    default: VX_PENDING("plug-in host: filter plug-ins"); break;
  }
  return 1;
}
