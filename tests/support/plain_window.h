// A Windows window of a class of its own whose messages all go to the
// default procedure: the frame or a document's Windows side for tests that
// need one without the program's. Header-only over the Windows stand-in.
#pragma once
#include "platform/win/window.h"

// Registers `class_name` and makes a hidden top-level window of it; null
// when it could not be made.
inline HWND plain_window(const char* class_name, int width, int height) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = class_name;
  RegisterClass(&wc);
  return CreateWindow(class_name, "", 0, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}
