// Opening documents and the services the Windows side hands to the
// plug-in and print hosts.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"
#include "platform/win/wintypes.h"

// Opens a picture file (none: asks for one) in a new document window; true when one opened.
Boolean open_document_file(const FSSpec* file, UInt32 paperColor);
// The *.EFF plug-in bridge's frame commands (4347 to 4371).
LRESULT handle_eff_message(UINT command, LPARAM param);
// True while a plug-in's entry point runs (frame commands reach the bridge only then).
Boolean plugin_entry_running();
// The hook of the print dialog the kit shows.
UINT MYPRINTDLGHOOK(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog procedure of the print dialog's own controls.
UINT MYPRINTFILTER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
