#include "installer/install_app.h"

#include <cstdio>
#include <cstring>

#include "installer/install_checks.h"
#include "installer/install_copy.h"
#include "installer/install_dialogs.h"
#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "installer/install_progress.h"
#include "installer/install_state.h"
#include "installer/instlib.h"
#include "platform/win/globalmem.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "platform/win/winexec.h"

void load_installer_strings() {
  Installer& in = installer();
  std::string source = install_string(ires::default_source);
  std::snprintf(in.source, sizeof in.source, "%s", source.c_str());
  UINT n = GetWindowsDirectory(in.windows, sizeof in.windows - 1);
  if (n == 0 || n >= sizeof in.windows - 1) in.windows[0] = 0;
  std::string folder = install_string(ires::destination_folder);
  if (std::snprintf(in.destination, sizeof in.destination, "%s\\%s", in.windows, folder.c_str()) >=
      int(sizeof in.destination))
    in.destination[0] = 0;
  n = GetSystemDirectory(in.system, sizeof in.system - 1);
  if (n == 0 || n >= sizeof in.system - 1) in.system[0] = 0;
  in.groups = install_groups(in);
}

bool init_installer(HINSTANCE instance) {
  Installer& in = installer();
  in.instance = instance;
  load_installer_strings();
  in.buffer_handle = GlobalAlloc(GMEM_MOVEABLE, kInstallCopyBlock);
  if (!in.buffer_handle) return false;
  in.buffer = static_cast<char*>(GlobalLock(in.buffer_handle));
  return in.buffer != nullptr;
}

void show_install_complete() {
  std::string readme = install_string(ires::readme_file);
  install_message(ires::msg_complete, kInstallInform, readme.c_str());
}

void open_readme() {
  Installer& in = installer();
  std::string notepad = install_string(ires::notepad_file), readme = install_string(ires::readme_file);
  char command[2 * kInstallPathSize + 32];
  int n = std::snprintf(command, sizeof command, "%s%s %s%s", in.windows, notepad.c_str(), in.destination,
                        readme.c_str());
  if (n > 0 && size_t(n) < sizeof command) WinExec(command, SW_SHOW);
}

namespace {
void free_buffer() {
  Installer& in = installer();
  if (!in.buffer_handle) return;
  GlobalUnlock(in.buffer_handle);
  GlobalFree(in.buffer_handle);
  in.buffer_handle = nullptr;
  in.buffer = nullptr;
}
}  // namespace

int install_main(HINSTANCE instance, HINSTANCE previous, const char*, int) {
  if (!previous && !register_install_class(instance)) return 0;
  if (!init_installer(instance)) {
    install_message(ires::msg_no_memory, kInstallStop);
    free_buffer();
    return 0;
  }
  SetErrorMode(SEM_FAILCRITICALERRORS);
  if (!create_install_window(instance)) {
    free_buffer();
    return 0;
  }
  Installer& in = installer();
  if (probe_install_memory() < kInstallMinMemory) {
    install_message(ires::msg_no_memory, kInstallStop);
  } else if (install_run_dialog("INSTALL_INFO", INFODLGPROC, in.window) == 1 &&
             install_run_dialog("INSTALL_PREFS", PREFSDLGPROC, in.window) == 1 && install_files()) {
    show_install_complete();
    open_readme();
  }
  PostMessage(in.window, WM_CLOSE, 0, 0);
  MSG msg;
  int result = 0;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  result = int(msg.wParam);
  free_buffer();
  return result;
}
