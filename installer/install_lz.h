// The LZ expansion routines the installer calls: those of LZEXPAND.DLL in the
// system directory once install_load_lz_library found it, else the ones the
// platform links in (the installer's own routines under test).
#pragma once
#include "platform/win/dos.h"
#include "platform/win/wintypes.h"

struct InstallLz {
  HFILE (*init)(HFILE source);
  int (*read)(HFILE file, LPSTR buffer, int count);
  LONG (*seek)(HFILE file, LONG offset, int origin);
  void (*close)(HFILE file);
};
const InstallLz& install_lz();
// Loads LZEXPAND.DLL from the system directory; false when it is missing or
// lacks an export (the installer cannot run without it).
bool install_load_lz_library(const char* systemDirectory);
