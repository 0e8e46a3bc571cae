// Resources of a loaded shared-object module. A module carries them as one
// block it exports under the names VX_RESOURCES (the bytes) and
// VX_RESOURCES_SIZE (a 32-bit byte count); the block holds entries, each:
// the type as zero-terminated text, a 16-bit number and a 32-bit byte count
// (both big-endian), then the bytes; an empty type ends it. The block comes
// from outside the program, so every count is checked against it.
#pragma once
#include "platform/win/wintypes.h"

struct HRSRC__;
using HRSRC = HRSRC__*;

// `name` is a number (MAKEINTRESOURCE); `type` a text such as "PiMI".
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
void* LockResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resource);
