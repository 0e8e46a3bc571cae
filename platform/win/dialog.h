// Dialog boxes of Windows-side programs, made from the templates of their
// resource text (winres.h). A modal dialog box first asks the host's answer
// queue: an item number or a button's text presses that button (as a click
// would: the dialog procedure sees WM_COMMAND and decides), "cancel" presses
// IDCANCEL; "manual" or a person at the window runs it with real clicks and
// typing. Its caption, texts and answer are logged (category "dialog").
#pragma once
#include <functional>

#include "platform/host/answers.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wintypes.h"

constexpr UINT WM_INITDIALOG = 0x0110;

// The dialog's EndDialog result; -1 when there is no such template or the
// dialog cannot be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, int result);
// DialogBoxParam whose first answer was taken already by its caller (an
// interaction that asked the queue itself); later rounds ask the queue.
// `other` takes the answers that name no button (a file, say) in later
// rounds; true when it used the answer.
struct VxTakenAnswer {
  HostAnswerResult result = HostAnswerResult::Unanswered;
  HostAnswer answer;
  std::function<bool(HWND dialog, const HostAnswer& answer)> other;
};
int vx_dialog_box_answered(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam,
                           const VxTakenAnswer* taken);
// The default handling of dialog messages (what the dialog procedure leaves).
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Keyboard navigation of a dialog: Tab, Return (the default button), Escape
// (IDCANCEL); TRUE when the message was the dialog's (and was handled).
BOOL IsDialogMessage(HWND dialog, MSG* msg);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// The window procedure of the dialog class.
LRESULT CALLBACK vx_dialog_class_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// Dialogs running now (tests).
int vx_dialogs_open();
