// INSTALL.EXE, the program the user starts from the first disk.
#include "installer/program_start.h"
#include "installer/setup_ids.h"
#include "installer/setup_routines.h"
#include "platform/win/wintypes.h"

int main() {
  if (!installer_start("install", sres::resource_text)) return 2;
  int result = setup_main("", SW_SHOWNORMAL);
  installer_stop();
  return result == 1 ? 0 : 1;
}
