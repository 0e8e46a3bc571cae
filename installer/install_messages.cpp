/*
 * Formats a string from the string table, records it and shows it in a message box, returning the
 * button that was pressed.
 */
#include "installer/install_messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "installer/install_ids.h"
#include "installer/install_state.h"
#include "platform/win/msgbox.h"

namespace {
std::vector<InstallMessageShown> g_shown;
}

const std::vector<InstallMessageShown>& install_messages_shown() { return g_shown; }
void install_forget_messages() { g_shown.clear(); }

int install_message(UINT id, UINT type, ...) {
  std::string format = install_string(id);
  char text[1024];
  va_list args;
  va_start(args, type);
  // The arguments must match the format marks in the string table, which the compiler cannot
  // check; text past 1023 characters is cut.
  std::vsnprintf(text, sizeof text, format.c_str(), args);
  va_end(args);
  g_shown.push_back(InstallMessageShown{id, type | MB_TASKMODAL, text});
  std::string caption = install_string(ires::caption);
  return MessageBox(installer().window, text, caption.c_str(), type | MB_TASKMODAL);
}
