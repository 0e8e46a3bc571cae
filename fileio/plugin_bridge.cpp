// The *.EFF plug-in bridge's side of the frame window.
#include "fileio/document_open.h"
#include "platform/base/pending.h"

LRESULT handle_eff_message(UINT, LPARAM) {
  VX_PENDING("the *.EFF plug-in bridge");
  return 0;
}

Boolean plugin_entry_running() { return false; }  // no plug-in host runs plug-ins yet
