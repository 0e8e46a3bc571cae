// The program's Windows resources (string table, menus, accelerators,
// icons), read at run time from a small text file beside the module:
// <MODULE>.WRC (for the program VELMORIX.WRC). Its lines:
//
//   # comment
//   STRINGTABLE                 then lines:  ID "text"   ... END
//   MENU name                   then: POPUP "&Help" ... END, MENUITEM "&Index" 129,
//                               MENUITEM SEPARATOR, MENUITEM "x" 5 GRAYED|CHECKED; END
//   ACCELERATORS name           then lines:  KEY ID [SHIFT] [CONTROL] [ALT]   ... END
//                               KEY is VK_xxx, a quoted character ("a", "^C"), or a number
//   ICON name
//   DIALOG name X Y WIDTH HEIGHT   (the client area in pixels; X Y from the
//                               owner's client corner, or the screen's)
//                               then lines, each control's box in pixels
//                               within the client area, ended by END:
//     CAPTION "text"
//     PUSHBUTTON "text" ID X Y W H       DEFPUSHBUTTON "text" ID X Y W H
//     OWNERBUTTON ID X Y W H             (drawn by the dialog: WM_DRAWITEM)
//     CHECKBOX "text" ID X Y W H         AUTOCHECKBOX ... (checks itself when clicked)
//     RADIOBUTTON "text" ID X Y W H      (checked by the dialog procedure)
//     LISTBOX ID X Y W H                 COMBOBOX ID X Y W H (a drop-down list;
//                                        H is the closed box, the list opens below)
//     LTEXT "text" ID X Y W H            CTEXT ... RTEXT ... (word-wrapped)
//     EDITTEXT ID X Y W H                (one line)
//     ICON iconname ID X Y               (32 x 32)
//
// Commas between fields are allowed, as resource scripts write them.
// Strings take C escapes (\t \n \\ \") and "" for a quote.
#pragma once
#include <string>

#include "platform/win/wintypes.h"

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int max);  // answers the length copied
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);    // nullptr instance: the system icons
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);  // nullptr instance: the system cursors
BOOL DestroyIcon(HICON icon);
BOOL DestroyAcceleratorTable(HACCEL accel);
// Sends WM_COMMAND (high word 1) for a key-down matching the table; TRUE when it did.
int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg);
int CopyAcceleratorTable(HACCEL accel, ACCEL* entries, int count);

// The resources of an instance, parsed from text (tests) or from its file.
bool vx_win_load_resource_text(HINSTANCE instance, const std::string& text, std::string* error);
bool vx_win_load_resource_file(HINSTANCE instance, const std::string& hostPath, std::string* error);
std::string vx_icon_name(HICON icon);
void vx_winres_reset();
