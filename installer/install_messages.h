// The installer's message boxes: task-modal, captioned with its string 204,
// the text its string table's, with the values formatted into it.
#pragma once
#include "platform/win/wintypes.h"

int install_message(UINT id, UINT type, ...);
// The box types of the installer's messages.
constexpr UINT kInstallWarn = MB_ICONEXCLAMATION;
constexpr UINT kInstallAsk = MB_ICONEXCLAMATION | MB_OKCANCEL;
constexpr UINT kInstallStop = MB_ICONSTOP;
constexpr UINT kInstallStopAsk = MB_ICONSTOP | MB_YESNO;
constexpr UINT kInstallInform = MB_ICONINFORMATION;
