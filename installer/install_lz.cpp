/*
 * Keeps one table of four expansion routines, which the installer calls through install_lz(). It
 * starts with the linked routines and is replaced as a whole once the library has loaded.
 */
#include "installer/install_lz.h"

#include <string>

#include "platform/win/lzexpand.h"
#include "platform/win/module.h"

namespace {
HFILE linked_init(HFILE f) { return LZInit(f); }
int linked_read(HFILE f, LPSTR b, int n) { return LZRead(f, b, n); }
LONG linked_seek(HFILE f, LONG o, int w) { return LZSeek(f, o, w); }
void linked_close(HFILE f) { LZClose(f); }
InstallLz g_lz{linked_init, linked_read, linked_seek, linked_close};
}  // namespace

const InstallLz& install_lz() { return g_lz; }

bool install_load_lz_library(const char* systemDirectory) {
  // The name is appended as it is, so systemDirectory must end with a backslash.
  std::string path = std::string(systemDirectory) + "LZEXPAND.DLL";
  HINSTANCE lib = LoadLibrary(path.c_str());
  if (reinterpret_cast<uintptr_t>(lib) < 32) return false;
  InstallLz loaded{reinterpret_cast<HFILE (*)(HFILE)>(GetProcAddress(lib, "LZINIT")),
                   reinterpret_cast<int (*)(HFILE, LPSTR, int)>(GetProcAddress(lib, "LZREAD")),
                   reinterpret_cast<LONG (*)(HFILE, LONG, int)>(GetProcAddress(lib, "LZSEEK")),
                   reinterpret_cast<void (*)(HFILE)>(GetProcAddress(lib, "LZCLOSE"))};
  if (!loaded.init || !loaded.read || !loaded.seek || !loaded.close) {
    FreeLibrary(lib);
    return false;
  }
  // Assigned only after all four routines are found, so a failure leaves the former table in use.
  // The library stays loaded because the table now points into it.
  g_lz = loaded;
  return true;
}
