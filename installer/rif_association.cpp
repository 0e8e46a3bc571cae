/*
 * Ties a file extension to the installed program through a profile entry. An entry that names
 * another program is kept and reported; an empty one, or one that already names this program, is
 * written afresh.
 */
#include "installer/rif_association.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "installer/install_state.h"
#include "platform/win/profile.h"

void associate_rif_files() {
  Installer& in = installer();
  std::string section = install_string(ires::extensions_section), key = install_string(ires::rif_key);
  std::string program = install_string(ires::program_file);
  char value[257] = {};
  GetProfileString(section.c_str(), key.c_str(), "", value, 256);
  // Exact case: a lower-case name is another program's association.
  if (value[0] && !std::strstr(value, program.c_str())) {
    install_message(ires::msg_association_exists, kInstallInform);
    return;
  }
  char line[kInstallPathSize + 32];
  // For example, destination C:\APP\, program X.EXE and key rif give "C:\APP\X.EXE ^.rif".
  int n = std::snprintf(line, sizeof line, "%s%s ^.%s", in.destination, program.c_str(), key.c_str());
  if (n < 0 || size_t(n) >= sizeof line) {
    install_message(ires::msg_bad_path, kInstallWarn, in.destination);
    return;
  }
  WriteProfileString(section.c_str(), key.c_str(), line);
}
