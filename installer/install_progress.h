// The progress window: the status line, the current file and a bar with its
// percentage, and the Abort button.
#pragma once
#include <string>

#include "installer/install_state.h"

constexpr int kInstallAbortId = 301;
inline const COLORREF kInstallBarColor = RGB(127, 0, 127);

bool register_install_class(HINSTANCE instance);
// The hidden progress window and its Abort button; false when it cannot be made.
bool create_install_window(HINSTANCE instance);
LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void paint_install_progress(HDC dc);
void set_install_progress_texts(const InstallFileGroup* group, int entry);
void set_install_progress_status(const std::string& status, const std::string& file);
void advance_install_progress(DWORD bytes);
int install_round_half_up(float value);
// The fraction copied, kept in 0..1 whatever the counts say.
float install_progress_fraction(const InstallProgress& p);
// Centres a window in its parent's client area, or on the screen.
void install_center_window(HWND window, HWND parent);
