// The hook of the print dialog the kit shows.
#include "fileio/document_open.h"
#include "platform/base/pending.h"

UINT MYPRINTDLGHOOK(HWND, UINT, WPARAM, LPARAM) {
  VX_PENDING("the print dialog hook");
  return 0;
}
