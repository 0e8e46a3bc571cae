// The LISTBOX and COMBOBOX control classes (a list of text rows with one
// selected; the combo box as a drop-down list), and check boxes of BUTTON.
// They tell their parent with WM_COMMAND as the other controls do.
#pragma once
#include "platform/win/wintypes.h"

// Check boxes (BUTTON styles) and their messages.
constexpr DWORD BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4;
constexpr UINT BM_GETCHECK = WM_USER + 0, BM_SETCHECK = WM_USER + 1;
constexpr UINT BST_UNCHECKED = 0, BST_CHECKED = 1;

// List boxes.
constexpr DWORD LBS_NOTIFY = 0x1, LBS_SORT = 0x2;
constexpr UINT LB_ADDSTRING = WM_USER + 1, LB_INSERTSTRING = WM_USER + 2, LB_DELETESTRING = WM_USER + 3,
               LB_RESETCONTENT = WM_USER + 5, LB_SETCURSEL = WM_USER + 7, LB_GETCURSEL = WM_USER + 9,
               LB_GETTEXT = WM_USER + 10, LB_GETTEXTLEN = WM_USER + 11, LB_GETCOUNT = WM_USER + 12,
               LB_GETTOPINDEX = WM_USER + 15, LB_SETTOPINDEX = WM_USER + 24;
constexpr WORD LBN_SELCHANGE = 1, LBN_DBLCLK = 2;
constexpr LRESULT LB_ERR = -1;
constexpr int kListRowHeight = 16;

// Combo boxes (drop-down lists).
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr UINT CB_ADDSTRING = WM_USER + 3, CB_DELETESTRING = WM_USER + 4, CB_GETCOUNT = WM_USER + 6,
               CB_GETCURSEL = WM_USER + 7, CB_GETLBTEXT = WM_USER + 8, CB_GETLBTEXTLEN = WM_USER + 9,
               CB_INSERTSTRING = WM_USER + 10, CB_RESETCONTENT = WM_USER + 11, CB_SETCURSEL = WM_USER + 14,
               CB_SHOWDROPDOWN = WM_USER + 15, CB_GETDROPPEDSTATE = WM_USER + 23;
constexpr WORD CBN_SELCHANGE = 1, CBN_DROPDOWN = 7;
constexpr LRESULT CB_ERR = -1;

BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears the other buttons first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

namespace vxwin {
LRESULT CALLBACK list_box_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT CALLBACK combo_box_proc(HWND h, UINT m, WPARAM w, LPARAM l);
// The check-box part of the BUTTON class (styles BS_CHECKBOX, BS_AUTOCHECKBOX,
// BS_RADIOBUTTON; a radio button is checked by its dialog procedure).
bool is_check_box(HWND h);
LRESULT check_box_message(HWND h, UINT m, WPARAM w, LPARAM l, bool* handled);
}  // namespace vxwin
