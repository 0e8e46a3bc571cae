// Global memory: blocks outside the Toolbox heap, as Windows hands them out
// (the clipboard, DDE commands, the installer's copy buffer). The stand-in
// limits the total to a budget so that a failed allocation can be seen.
// Handles fit 16 bits.
#pragma once
#include "platform/win/wintypes.h"

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL mem);  // nullptr on success
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
DWORD GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);  // lock count in the low byte
HGLOBAL GlobalHandle(const void* p);
bool vx_global_valid(HGLOBAL mem);
int vx_global_live();
void vx_global_set_budget(uint64_t bytes);  // tests
