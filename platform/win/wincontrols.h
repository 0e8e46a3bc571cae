// The predefined control classes of dialogs and windows: BUTTON (push,
// default push, owner-drawn), EDIT (one line) and STATIC (text, icon).
// Controls tell their parent with WM_COMMAND: wParam the control's id,
// lParam the control's handle (low word) and the notification (high word).
#pragma once
#include "platform/win/wintypes.h"

constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_OWNERDRAW = 0xB, BS_TYPEMASK = 0xF;
constexpr DWORD ES_LEFT = 0x0, ES_AUTOHSCROLL = 0x80;
constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_TYPEMASK = 0xF;
constexpr DWORD WS_TABSTOP = 0x00010000, WS_GROUP = 0x00020000;  // on child windows

constexpr WORD BN_CLICKED = 0;
constexpr WORD EN_CHANGE = 0x0300;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NEXTDLGCTL = 0x0028;

// Owner-drawn buttons ask their parent to draw them with WM_DRAWITEM (lParam: this record).
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4;
constexpr UINT ODS_SELECTED = 1, ODS_FOCUS = 0x10;
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  DWORD itemData = 0;
};

// Shared by the control classes: the notification sent to the control's
// parent; the start of painting a control (the device context to draw in
// and the client rectangle); and of a white framed field (edit fields and
// list boxes), the client rectangle filled.
void vx_notify_parent(HWND control, WORD code);
HDC vx_begin_control_paint(HWND control, PAINTSTRUCT* ps, RECT* client);
HDC vx_begin_field_paint(HWND control, PAINTSTRUCT* ps, RECT* client);
