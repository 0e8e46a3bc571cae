// The installer's message boxes: task-modal, captioned with its string 204,
// the text its string table's, with the values formatted into it.
#pragma once
#include "platform/win/wintypes.h"


#include <string>
#include <vector>

int install_message(UINT id, UINT type, ...);

// The boxes shown in this run, in order (what a person saw: the string, the
// box type and the text).
struct InstallMessageShown {
  UINT id;
  UINT type;
  std::string text;
};
const std::vector<InstallMessageShown>& install_messages_shown();
void install_forget_messages();
// The box types of the installer's messages.
constexpr UINT kInstallWarn = MB_ICONEXCLAMATION;
constexpr UINT kInstallAsk = MB_ICONEXCLAMATION | MB_OKCANCEL;
constexpr UINT kInstallStop = MB_ICONSTOP;
constexpr UINT kInstallStopAsk = MB_ICONSTOP | MB_YESNO;
constexpr UINT kInstallInform = MB_ICONINFORMATION;
