// The window procedures: they hand Windows messages to the kit, which turns
// them into Toolbox events for the main event loop.
#include <cstring>

#include "fileio/document_open.h"
#include "platform/kit/filenames.h"
#include "platform/kit/forward.h"
#include "platform/dialogs/dialogs.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/regions.h"
#include <algorithm>

#include "platform/win/dos.h"
#include "platform/win/mdi.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/shellapi.h"
#include "platform/win/window.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/app_startup.h"
#include "shell/event_loop.h"
#include "shell/frame_window.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"
#include "shell/framework/window_objects.h"
#include "shell/quit.h"
#include "shell/quit_command.h"
#include "shell/framework/dialog_events.h"
#include "shell/win_entry.h"

namespace {

bool is_mouse_message(UINT msg) {
  switch (msg) {
    case WM_SETCURSOR: case WM_NCHITTEST: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      return true;
  }
  return false;
}

LRESULT frame_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (port_session_flags & 1) return DefFrameProc(hwnd, mdi_client_window, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The help viewer opens only a help file that is there; without one the
// user is told, not left with a choice that does nothing.
bool help_file_ready() {
  OFSTRUCT info{};
  if (help_file_path[0] && OpenFile(help_file_path, &info, OF_EXIST) != HFILE_ERROR) return true;
  show_message(res::message::help_not_installed);
  return false;
}

constexpr const char* kHelpKeys[] = {"command", "glossary", "keyboard", "procedures", "windows"};

LRESULT frame_command(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // The *.EFF bridge's commands mean something only while a plug-in runs.
  if (id >= 4347 && id <= 4371) {
    if (plugin_entry_running()) return handle_eff_message(id, lParam);
    return 0;
  }
  if (id >= 0xF000) return frame_default(hwnd, WM_COMMAND, wParam, lParam);
  if (id & 0x3F00) return ASI_EVENTMENUSEL(id);
  switch (id) {
    case 128:
      ASI_EVENTMENUSEL(0);
      return frame_default(hwnd, WM_COMMAND, wParam, lParam);
    case 129:
      if (help_file_ready()) WinHelp(hwnd, help_file_path, HELP_INDEX, 0);
      return 0;
    case 130: case 131: case 132: case 133: case 134:
      if (help_file_ready()) WinHelp(hwnd, help_file_path, HELP_KEY, reinterpret_cast<uintptr_t>(kHelpKeys[id - 130]));
      return 0;
    case 136:
      if (help_file_ready()) WinHelp(hwnd, help_file_path, HELP_HELPONHELP, 0);
      return 0;
  }
  return frame_default(hwnd, WM_COMMAND, wParam, lParam);
}

// Closes every document, asking to save each; false when the user kept one open.
bool documents_may_close() { return quit_application_documents(); }

}  // namespace

bool menu_bar_placed = false;

namespace {
// The Toolbox desktop is the client window's area, in the global (screen)
// coordinates the Window Manager works in. It is set as soon as the client
// moves, not at the next pass, so that windows placed before then (a
// document opened at launch) land inside it.
void desktop_follows_client() {
  if (!gray_rgn || !mdi_client_window) return;
  RECT c = vx_client_screen_rect(mdi_client_window);
  vx_wm_set_desktop(Rect{SInt16(c.top), SInt16(c.left), SInt16(c.bottom), SInt16(c.right)});
}
}  // namespace

void place_toolbox_menu_bar() {
  if (!frame_window) return;
  menu_bar_placed = true;
  // The program's menu bar is the strip at the top of the frame's client
  // area; the client window (and with it the desktop) lies below it.
  RECT c = vx_client_screen_rect(frame_window);
  SInt16 h = GetMBarHeight();
  vx_menu_bar_set_rect(Rect{SInt16(c.top), SInt16(c.left), SInt16(c.top + h), SInt16(c.right)});
  if (mdi_client_window)
    SetWindowPos(mdi_client_window, nullptr, 0, h, c.right - c.left, std::max(0, int(c.bottom - c.top - h)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (!IsIconic(frame_window)) desktop_follows_client();
  DrawMenuBar();
}

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool isFrame = hwnd == frame_window;
  if (is_mouse_message(msg)) return ASI_EVENTMOUSE(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      DragAcceptFiles(hwnd, TRUE);
      return 0;
    case WM_DESTROY:
      DragAcceptFiles(hwnd, FALSE);
      if (isFrame) {
        WinHelp(hwnd, help_file_path, HELP_QUIT, 0);
        PostQuitMessage(0);
        end_port_session();
        frame_window = nullptr;
      }
      return 0;
    case WM_SIZE:
      if (!isFrame) return frame_default(hwnd, msg, wParam, lParam);
      if (mdi_client_window)
        SetWindowPos(mdi_client_window, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      // Placing the menu bar moves the client, and the desktop with it.
      if (menu_bar_placed) place_toolbox_menu_bar();
      else if (!IsIconic(hwnd)) desktop_follows_client();
      return 0;
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
      return ASI_EVENTACTIVATE(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      // Without a document the keys stay with the frame, which hands them to the kit.
      if (isFrame && (port_session_flags & 1) && !vx_mdi_active_child(mdi_client_window)) return 0;
      return frame_default(hwnd, msg, wParam, lParam);
    case WM_CLOSE:
      // Closing the frame is the Quit command: it asks to save and leaves only when every document closed.
      if (isFrame) {
        quit_command();
        return 0;
      }
      return frame_default(hwnd, msg, wParam, lParam);
    case WM_QUERYENDSESSION: {
      // Only the save questions here: the shutdown itself waits for the confirmed end.
      ASI_ENDSESSION(1);
      bool mayEnd = documents_may_close();
      ASI_ENDSESSION(0);
      DrawMenuBar();
      return mayEnd ? 1 : 0;
    }
    case WM_ENDSESSION:
      if (wParam && isFrame) quit_command();
      return 0;
    case WM_SYSCOLORCHANGE:
      ASI_INITCOLORS();
      return 0;
    case WM_WININICHANGE:
      ASI_WININICHANGE(reinterpret_cast<LPCSTR>(lParam));
      return 0;
    case WM_ACTIVATEAPP:
      ASI_ACTIVATEAPP(wParam ? 1 : 0);
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return ASI_MENUUSERITEM(hwnd, msg, wParam, lParam);
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      return ASI_NCMESSAGE(hwnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_ERASEBKGND: {
      LRESULT r = frame_default(hwnd, msg, wParam, lParam);
      if (isFrame && menu_bar_placed) {
        InvalMenuBar();  // the frame's own painting covered the program's menu titles
        DrawMenuBar();
      }
      return r;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      ASI_EVENTKEY(hwnd, msg, wParam, lParam);
      return 0;
    case WM_COMMAND:
      return frame_command(hwnd, wParam, lParam);
    case WM_SYSCOMMAND:
      if (!ASI_SYSCOMMAND(1, hwnd, wParam & 0xFFF0)) return frame_default(hwnd, msg, wParam, lParam);
      return 0;
    case WM_INITMENU:
      update_undo_item();
      return 1;
    case WM_INITMENUPOPUP:
      ASI_INITMENUMSG(reinterpret_cast<HMENU>(wParam));
      return 1;
    case WM_MENUSELECT:
      return ASI_MENUSELECT(hwnd, msg, wParam, lParam);
    case WM_ENTERIDLE:
      ASI_ENTERIDLE(hwnd, msg, wParam, lParam);
      return 0;
    case WM_DROPFILES:
      open_dropped_files(hwnd, reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_DRAWCLIPBOARD:
      if (next_clipboard_viewer) SendMessage(next_clipboard_viewer, msg, wParam, lParam);
      ASI_DRAWCLIPBOARD();
      return 0;
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wParam) == next_clipboard_viewer)
        next_clipboard_viewer = reinterpret_cast<HWND>(lParam);
      else if (next_clipboard_viewer)
        SendMessage(next_clipboard_viewer, msg, wParam, lParam);
      return 0;
    case WM_QUERYNEWPALETTE:
      return ASI_QUERYNEWPALETTE(hwnd);
    case WM_PALETTECHANGED:
      ASI_PALETTECHANGED(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_USER + 1:
      Throw(quit_catch_point, -1);
  }
  return frame_default(hwnd, msg, wParam, lParam);
}

LRESULT document_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int mdi) {
  auto def = [&] { return mdi ? DefMDIChildProc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam); };
  if (is_mouse_message(msg)) return ASI_EVENTMOUSE(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      DragAcceptFiles(hwnd, TRUE);
      return def();
    case WM_DESTROY:
      DragAcceptFiles(hwnd, FALSE);
      return def();
    case WM_MOVE: case WM_SIZE: case WM_ERASEBKGND: case WM_HSCROLL: case WM_VSCROLL:
      return ASI_WINDCHANGE(hwnd, msg, wParam, lParam);
    case WM_ACTIVATE: case WM_CHILDACTIVATE: case WM_MDIACTIVATE:
      ASI_EVENTACTIVATE(hwnd, msg, wParam, lParam);
      return def();
    case WM_MOUSEACTIVATE:
      return ASI_EVENTACTIVATE(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
      LRESULT r = 0;
      if (!ASI_EVENTUPDATE(hwnd)) r = def();
      // The event loop waits behind a modal dialog or alert: repaint the window
      // from here, once. A window without an object (the dialog itself) is
      // left to the dialog's own loop, which draws its items.
      if ((modal_dialog_running || vx_modal_loop_running()) && !window_update_running) {
        WindowPtr w = ASI_GETWPTR(hwnd);
        if (w && window_object_of(w)) {
          window_update_running = 1;
          update_window_now(w);
          window_update_running = 0;
        }
      }
      return r;
    }
    case WM_QUERYENDSESSION:
      ASI_GETWPTR(hwnd);
      return 1;
    case WM_GETMINMAXINFO:
      if (!ASI_GETMINMAXINFO(hwnd, reinterpret_cast<MINMAXINFO*>(lParam))) return def();
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return ASI_USERITEM(hwnd, msg, wParam, lParam);
    case WM_NCCALCSIZE: case WM_NCPAINT: case WM_NCACTIVATE:
      return ASI_NCMESSAGE(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR:
      ASI_EVENTKEY(hwnd, msg, wParam, lParam);
      return 0;
    case WM_COMMAND:
      ASI_EVENTCOMMAND(hwnd, msg, wParam, lParam);
      return def();
    case WM_SYSCOMMAND:
      if (!ASI_SYSCOMMAND(0, hwnd, wParam & 0xFFF0)) return def();
      return 0;
    case WM_DROPFILES:
      open_dropped_files(hwnd, reinterpret_cast<HDROP>(wParam));
      return 0;
  }
  return def();
}

LRESULT CALLBACK SUBWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return document_window_proc(hwnd, msg, wParam, lParam, 0);
}

LRESULT CALLBACK SUBMDIWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return document_window_proc(hwnd, msg, wParam, lParam, 1);
}

void open_dropped_files(HWND, HDROP drop) {
  UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  if (count > 0) {
    ASI_TOPMAINWND();
    for (UINT i = 0; i < count; ++i) {
      char path[257] = {};
      DragQueryFile(drop, i, path, sizeof path);
      SFReply reply;
      ASI_DOSFSPEC2MACSFREPLY(path, &reply);
      Boolean firstPrint = false;
      if (reply.good) open_launch_document(reply.fName, reply.vRefNum, false, &firstPrint);
    }
  }
  DragFinish(drop);
}
