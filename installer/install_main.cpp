// INSCOPY.EXE, the installer setup starts from the temporary directory.
#include <cstdio>

#include "installer/install_app.h"
#include "installer/install_ids.h"
#include "installer/install_lz.h"
#include "installer/program_start.h"
#include "platform/win/module.h"

int main() {
  if (!installer_start("inscopy", ires::resource_text)) return 2;
  char system[130];
  UINT n = GetSystemDirectory(system, sizeof system - 1);
  if (n == 0 || n >= sizeof system - 1) return 1;
  if (system[n - 1] != '\\') {
    system[n] = '\\';
    system[n + 1] = 0;
  }
  // The installer links the LZ expansion library: without it, it cannot start.
  if (!install_load_lz_library(system)) {
    std::fprintf(stderr, "inscopy: the library %sLZEXPAND.DLL is missing or damaged\n", system);
    installer_stop();
    return 1;
  }
  int result = install_main(vx_main_instance(), nullptr, "", SW_SHOWNORMAL);
  installer_stop();
  return result;
}
