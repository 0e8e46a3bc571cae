// The installer's three dialogs and the splash picture of the first.
#pragma once
#include "platform/win/wintypes.h"

int install_run_dialog(const char* templateName, DLGPROC proc, HWND owner);
BOOL CALLBACK INFODLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK PREFSDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK SUMMARYDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Draws the BMP file at path with its top-left corner at (x, y); false (after
// its message) when the file is missing, short or not the picture it says.
bool draw_install_splash(HDC dc, POINT at, const char* path);
// The 3-3-2 colour cube of palette displays.
HPALETTE create_install_palette();
