// The program's part of the Windows print dialog: its own template with the
// print methods and Print Grayscale, and the method it hands back.
#include "fileio/document_open.h"
#include "fileio/print_settings.h"
#include "platform/print/printing.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/module.h"
#include "platform/win/window.h"

namespace {

// A method's radio button is kMethodBase plus the method number: separations, method 3, is button
// 1063. The first and last buttons therefore have to match methods 1 and 4.
enum : int { kGreyscaleBox = 1042, kMethodBase = 1060, kFirstMethod = 1061, kLastMethod = 1064 };
constexpr WORD kPrintTemplate = 1601;

// The choice while the dialog is up; it reaches print_settings only when the dialog is confirmed.
SInt16 dialog_method = kPrintColourPostScript;
FARPROC filter_instance = nullptr;

void show_greyscale_box(HWND dialog) {
  if (HWND box = GetDlgItem(dialog, kGreyscaleBox)) ShowWindow(box, dialog_method == kPrintGdi ? SW_SHOW : SW_HIDE);
}

}  // namespace

UINT MYPRINTFILTER(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    CheckRadioButton(dialog, kFirstMethod, kLastMethod, kMethodBase + dialog_method);
    CheckDlgButton(dialog, kGreyscaleBox, print_greyscale ? BST_CHECKED : BST_UNCHECKED);
    show_greyscale_box(dialog);
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  const int id = LOWORD(wParam);
  if (id == kGreyscaleBox) {
    print_greyscale = !print_greyscale;
    CheckDlgButton(dialog, kGreyscaleBox, print_greyscale ? BST_CHECKED : BST_UNCHECKED);
    return 1;
  }
  if (id >= kFirstMethod && id <= kLastMethod) {
    dialog_method = SInt16(id - kMethodBase);
    CheckRadioButton(dialog, kFirstMethod, kLastMethod, id);
    // The box applies to kPrintGdi alone, so its visibility follows each change of method.
    show_greyscale_box(dialog);
    return 1;
  }
  // Zero leaves the message to the dialog's default handling; the 1 returned above marks a command
  // as dealt with.
  return 0;
}

UINT MYPRINTDLGHOOK(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* pd = reinterpret_cast<PRINTDLG*>(lParam);
  if (!pd || (pd->Flags & (PD_PRINTSETUP | PD_RETURNDEFAULT))) return 0;
  if (msg == kPrintHookBefore) {
    // These flags make the system use the hook and template set below; the after call clears them
    // again so they do not outlast this dialog.
    pd->Flags |= PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE;
    HINSTANCE self = GetModuleHandle(nullptr);
    // Kept in filter_instance so that the after call can free it.
    filter_instance = MakeProcInstance(reinterpret_cast<FARPROC>(MYPRINTFILTER), self);
    pd->lpfnPrintHook = reinterpret_cast<LPPRINTHOOKPROC>(filter_instance);
    pd->hInstance = self;
    pd->lpPrintTemplateName = MAKEINTRESOURCE(kPrintTemplate);
    dialog_method = print_settings.method;
    pd->lCustData = dialog_method;
  } else if (msg == kPrintHookAfter) {
    pd->Flags &= ~(PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE);
    if (filter_instance) FreeProcInstance(filter_instance);
    filter_instance = nullptr;
    pd->lpfnPrintHook = nullptr;
    // A zero wParam discards the method picked in the dialog.
    if (wParam) print_settings.method = dialog_method;
  }
  return 0;
}
