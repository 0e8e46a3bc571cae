/*
 * Starts the host and then loads the program's resource text into the main instance, stopping the
 * host again if that fails, so installer_stop belongs only after a start that answered true.
 */
#include "installer/program_start.h"

#include <cstdio>
#include <string>

#include "platform/host/host.h"
#include "platform/win/module.h"
#include "platform/win/winres.h"

bool installer_start(const char* programName, const char* resourceText) {
  std::string error;
  if (!host_start(&error)) {
    std::fprintf(stderr, "%s: %s\n", programName, error.c_str());
    return false;
  }
  if (!vx_win_load_resource_text(vx_main_instance(), resourceText, &error)) {
    std::fprintf(stderr, "%s: its resources cannot be read: %s\n", programName, error.c_str());
    host_stop();
    return false;
  }
  return true;
}

void installer_stop() { host_stop(); }
