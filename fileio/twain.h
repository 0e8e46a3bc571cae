// TWAIN acquisition: the application identity, the source manager (loaded
// only while it is needed) and the message hook that hands the program's
// messages to an open source.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/win/twain.h"

// True when the source manager was found and no source is enabled (File
// items 13 and 14).
extern Boolean twain_present;

struct TwainState {
  TW_IDENTITY app{};
  TW_IDENTITY source{};
  HINSTANCE library = nullptr;
  DSMENTRYPROC entry = nullptr;
  Boolean manager_open = false, source_open = false, waiting = false, found = false;
};
extern TwainState twain;

void init_twain();
// True when the manager is loaded and open.
Boolean load_twain_manager();
void unload_twain_manager();
// One triplet to the manager with the open source (or none) as destination.
TW_UINT16 twain_call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, bool toSource = true);
// The kit's message hook while a source is open: true when the source took it.
BOOL PROCESSDCMESSAGE(MSG* message);
// The source's notices the hook saw: a transfer is ready, or it asks to be closed.
void twain_transfer_ready();
void twain_close_source();
