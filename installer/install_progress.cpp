/*
 * Draws the progress window and keeps it current while files are copied. The copy changes the
 * texts and the byte count in installer().progress through functions that invalidate only the
 * affected rectangle and repaint at once; MAINWNDPROC then has paint_install_progress draw from
 * that state. The Abort button posts a quit message, which install_poll_messages picks up between
 * blocks. register_install_class must run before create_install_window, which also works out the
 * text positions used in painting.
 */
#include "installer/install_progress.h"

#include <algorithm>
#include <cstdio>

#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/message.h"
#include "platform/win/wincontrols.h"
#include "platform/win/window.h"
#include "platform/win/winres.h"

namespace {
constexpr int kWindowWidth = 400, kWindowHeight = 165;
}

int install_round_half_up(float value) {
  // The cast drops the fraction, so this suits values from 0 up: 2.5 gives 3 and 2.4 gives 2.
  int whole = int(value);
  return value - float(whole) >= 0.5f ? whole + 1 : whole;
}

float install_progress_fraction(const InstallProgress& p) {
  // The total is 0 until a group has been sized; the bar then stands empty instead of the code
  // dividing by zero.
  if (p.total == 0) return 0.0f;
  return std::clamp(float(p.copied) / float(p.total), 0.0f, 1.0f);
}

void install_center_window(HWND window, HWND parent) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top, x, y;
  if (parent) {
    RECT pc;
    GetClientRect(parent, &pc);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    x = origin.x + (pc.right - w) / 2;
    y = origin.y + (pc.bottom - h) / 2;
  } else {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    x = (sw - w) / 2;
    // Places the window near the top rather than in the middle. On a screen 480 high, with a frame
    // of 4 and captions of 20, a window 165 high gets the smaller of 157 and 44, so y is 44; the
    // next line keeps it on the screen.
    y = std::min((sh - h) / 2, GetSystemMetrics(SM_CYFRAME) + 2 * GetSystemMetrics(SM_CYCAPTION));
    y = std::max(0, std::min(y, sh - h));
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool register_install_class(HINSTANCE instance) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "InstallIcon");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
  wc.lpszClassName = "Install";
  return RegisterClass(&wc) != 0;
}

bool create_install_window(HINSTANCE instance) {
  Installer& in = installer();
  std::string caption = install_string(ires::caption);
  // WM_CREATE arrives during this call, before in.window is set, so MAINWNDPROC centres the window
  // by its own hwnd. Without WS_VISIBLE the window stays hidden until install_files shows it.
  in.window = CreateWindow("Install", caption.c_str(), WS_POPUP | WS_CAPTION, 0, 0, kWindowWidth, kWindowHeight,
                           nullptr, nullptr, instance, nullptr);
  if (!in.window) return false;
  std::string abort = install_string(ires::abort_label);
  in.abort_button = CreateWindow("BUTTON", abort.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 160, 105, 80, 25,
                                 in.window, reinterpret_cast<HMENU>(uintptr_t(kInstallAbortId)), instance, nullptr);
  // The layout follows the window font's measures.
  HDC dc = GetDC(in.window);
  std::string label = install_string(ires::file_label);
  DWORD extent = GetTextExtent(dc, label.c_str(), int(label.size()));
  ReleaseDC(in.window, dc);
  int textHeight = HIWORD(extent);
  InstallProgress& p = in.progress;
  p.status_rect = RECT{40, 15, kWindowWidth, 15 + textHeight};
  p.label = POINT{40, 40};
  // A label 30 wide and 16 high puts the file name at x 70 and the bottom of its rectangle at 56.
  p.file_rect = RECT{40 + LOWORD(extent), 40, 360, 40 + textHeight};
  return in.abort_button != nullptr;
}

void paint_install_progress(HDC dc) {
  Installer& in = installer();
  const InstallProgress& p = in.progress;
  HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  // Cleared before the text is drawn, so a shorter status leaves nothing of a longer one behind.
  FillRect(dc, &p.status_rect, window);
  TextOut(dc, p.status_rect.left, p.status_rect.top, p.status.c_str(), int(p.status.size()));
  std::string label = install_string(ires::file_label);
  TextOut(dc, p.label.x, p.label.y, label.c_str(), int(label.size()));
  FillRect(dc, &p.file_rect, window);
  TextOut(dc, p.file_rect.left, p.file_rect.top, p.file.c_str(), int(p.file.size()));

  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(dc, &p.bar, black);
  DeleteObject(black);
  float f = install_progress_fraction(p);
  int width = p.bar.right - p.bar.left;
  int w = install_round_half_up(float(width) * f);
  // Inside the frame: w pixels of the bar's colour from the left (never past
  // the frame), white after them.
  int split = std::min(p.bar.left + 1 + w, int(p.bar.right) - 1);
  // With the bar from 40 to 360 and f at 0.5, w is 160 and split is 201. At 1.0, w is 320 and
  // split is held at 359, which leaves rest empty.
  RECT filled{p.bar.left + 1, p.bar.top + 1, split, p.bar.bottom - 1};
  RECT rest{split, p.bar.top + 1, p.bar.right - 1, p.bar.bottom - 1};
  HBRUSH bar = CreateSolidBrush(kInstallBarColor);
  if (filled.right > filled.left) FillRect(dc, &filled, bar);
  DeleteObject(bar);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  if (rest.right > rest.left) FillRect(dc, &rest, white);
  DeleteObject(white);

  // The percentage in green on black, exclusive-or'ed onto the bar so it
  // reads over both colours.
  char percent[16];
  std::snprintf(percent, sizeof percent, "%.0f%%", double(f) * 100.0);
  DWORD extent = GetTextExtent(dc, percent, -1);
  int tw = LOWORD(extent), th = HIWORD(extent);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bits = CreateCompatibleBitmap(dc, tw, th);
  HBITMAP old = SelectObject(mem, bits);
  RECT all{0, 0, tw, th};
  HBRUSH blackFill = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(mem, &all, blackFill);
  DeleteObject(blackFill);
  SetTextColor(mem, RGB(0, 255, 0));
  SetBkColor(mem, RGB(0, 0, 0));
  TextOut(mem, 0, 0, percent, -1);
  int x = (kWindowWidth - tw) / 2;
  int y = p.bar.top + (p.bar.bottom - p.bar.top - th) / 2;
  // Black is 0 and leaves the bar as it is, while green flips the green channel: in full colour,
  // white turns to (255, 0, 255) and the bar's (127, 0, 127) to (127, 255, 127).
  BitBlt(dc, x, y, tw, th, mem, 0, 0, SRCINVERT);
  SelectObject(mem, old);
  DeleteObject(bits);
  DeleteDC(mem);
}

void set_install_progress_status(const std::string& status, const std::string& file) {
  Installer& in = installer();
  InstallProgress& p = in.progress;
  bool changed = false;
  if (status != p.status) {
    p.status = status;
    InvalidateRect(in.window, &p.status_rect, TRUE);
    changed = true;
  }
  if (file != p.file) {
    p.file = file;
    InvalidateRect(in.window, &p.file_rect, TRUE);
    changed = true;
  }
  // Paints at once instead of leaving it until the next message poll; unchanged texts cause no
  // repaint.
  if (changed) UpdateWindow(in.window);
}

void set_install_progress_texts(const InstallFileGroup* group, int entry) {
  if (!group || entry < 0 || size_t(entry) >= group->entries.size()) return;
  const InstallFileEntry& e = group->entries[size_t(entry)];
  set_install_progress_status(e.status, e.name);
}

void advance_install_progress(DWORD bytes) {
  Installer& in = installer();
  in.progress.copied += bytes;
  // FALSE skips the erase: painting covers the whole bar anyway, and erasing it for every block
  // would make it flicker.
  InvalidateRect(in.window, &in.progress.bar, FALSE);
  UpdateWindow(in.window);
}

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      install_center_window(hwnd, nullptr);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint_install_progress(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kInstallAbortId) {
        // The box runs its own message loop, so the copy waits until it is answered. Yes posts the
        // quit message that makes install_poll_messages return 1, and the copy then stops.
        if (install_message(ires::msg_really_abort, kInstallStopAsk) == IDYES) PostQuitMessage(0);
        return 0;
      }
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
