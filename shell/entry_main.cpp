// The program's entry point: the host screen, then the Windows entry point.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/host/host.h"
#include "platform/win/dos.h"
#include "platform/win/module.h"
#include "platform/win/wintypes.h"
#include "shell/win_entry.h"

int main(int argc, char** argv) {
  std::string error;
  if (!host_start(&error)) {
    // A host setting the program cannot run with, as a bad drive script is.
    std::fprintf(stderr, "velmorix: %s\n", error.c_str());
    return 2;
  }
  // The command line the entry point is given: the arguments, blank-separated,
  // with the files this machine names turned into the DOS paths the program
  // reads (a file outside every drive stays as it was given).
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    std::string arg = argv[i];
    std::error_code ec;
    if (std::filesystem::is_regular_file(arg, ec)) {
      std::string dos = vx_host_to_dos_path(arg);
      if (!dos.empty()) arg = dos;
    }
    commandLine += arg;
  }
  int status = WinMain(vx_main_instance(), nullptr, commandLine.c_str(), SW_SHOWNORMAL);
  host_stop();
  return status;
}
