// What a loaded module may call of the system. Modules are shared objects
// here; the loader binds their imports by pointing the table pointer a
// module exports as VX_IMPORTS at the system's table, as the Windows
// loader fills a module's import references. A module that exports no such
// pointer calls nothing of the system.
#pragma once
#include <cstdint>

#include "platform/win/wintypes.h"

struct VxModuleImports {
  uint32_t size;  // sizeof(VxModuleImports) of the system that bound it
  LRESULT (*SendMessage)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HGLOBAL (*GlobalAlloc)(UINT flags, DWORD bytes);
  void* (*GlobalLock)(HGLOBAL mem);
  BOOL (*GlobalUnlock)(HGLOBAL mem);
  HGLOBAL (*GlobalFree)(HGLOBAL mem);
  DWORD (*GlobalSize)(HGLOBAL mem);
};

// The name of the exported pointer, and the name an exported procedure
// carries to be found by ordinal n: VX_ORDINAL_n.
#define VX_IMPORTS_SYMBOL "VX_IMPORTS"
#define VX_ORDINAL_PREFIX "VX_ORDINAL_"
