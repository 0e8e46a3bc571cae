/*
 * Makes a program group and one item in it by sending bracketed text commands to Program Manager
 * over DDE. register_program_manager drives the exchange: it creates the client window, then each
 * command is formatted and sent, and the first send makes the connection. A command is posted and
 * then waited for in a small message loop, while the window procedure stores the server and the
 * last acknowledgement in g_dde for the waiting code to read. That shared state serves one
 * conversation and one outstanding command at a time.
 */
#include "installer/progman_client.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "installer/install_state.h"
#include "installer/instlib.h"
#include "platform/osutils/clock.h"
#include "platform/win/dde.h"
#include "platform/win/globalmem.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "platform/win/winexec.h"

namespace {

// `initiating` tells the window procedure how to read a WM_DDE_ACK: the answer to an initiate
// carries two atoms, the answer to a command a packed status. `positive` holds the acknowledge bit
// of the latest command.
struct DdeClient {
  HWND window = nullptr;
  HWND server = nullptr;
  bool initiating = false;
  WORD positive = 0;
  bool progman_started = false;
};
DdeClient g_dde;

// Formats a command into its buffer; message 179 and false when it does not fit.
template <size_t N>
bool format_command(char (&out)[N], const char* format, const char* a, const char* b = "", const char* c = "") {
  int n = std::snprintf(out, N, format, a, b, c);
  // snprintf answers the length it wanted, so a result equal to N already means a lost character:
  // 80 characters do not fit a char[80].
  if (n < 0 || size_t(n) >= N) {
    install_message(ires::msg_bad_path, kInstallWarn, a);
    return false;
  }
  return true;
}

// Connects on first use. After a failure the next command tries again, but progman_started keeps
// it from launching Program Manager a second time.
bool ensure_connected() {
  if (g_dde.server) return true;
  g_dde.server = connect_dde("PROGMAN", "PROGMAN");
  if (!g_dde.server) return false;
  BringWindowToTop(g_dde.server);
  ShowWindow(g_dde.server, SW_RESTORE);
  // Nobody works in Program Manager while the installer talks to it.
  EnableWindow(g_dde.server, FALSE);
  return true;
}

bool send(const char* text) {
  if (!ensure_connected()) return false;
  return send_dde_command(g_dde.server, text) != 0;
}

}  // namespace

HWND create_dde_window(HINSTANCE instance) {
  WNDCLASS wc;
  wc.lpfnWndProc = DDEWNDPROC;
  wc.hInstance = instance;
  wc.lpszClassName = "ddeClass";
  WNDCLASS existing;
  // Registering a class name twice fails, so a class left by an earlier call is reused.
  if (!GetClassInfo(instance, "ddeClass", &existing) && !RegisterClass(&wc)) return nullptr;
  return CreateWindow("ddeClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

void dde_reply_terminate(HWND to) {
  PostMessage(to, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(g_dde.window), 0);
}

LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DDE_TERMINATE: {
      HWND from = reinterpret_cast<HWND>(wParam);
      dde_reply_terminate(from);
      // Forgetting the server makes the next send connect again instead of posting to a window
      // that has ended the conversation.
      if (from == g_dde.server) g_dde.server = nullptr;
      return 0;
    }
    case WM_DDE_ACK:
      if (g_dde.initiating) {
        // With several answers to the broadcast the last one wins. The two atoms in lParam came
        // with the answer and are deleted by its receiver.
        g_dde.server = reinterpret_cast<HWND>(wParam);
        GlobalDeleteAtom(ATOM(LOWORD(uintptr_t(lParam))));
        GlobalDeleteAtom(ATOM(HIWORD(uintptr_t(lParam))));
      } else {
        uintptr_t status = 0, handle = 0;
        // The status is unpacked before the packed lParam is freed, as it is read from there.
        UnpackDDElParam(WM_DDE_ACK, lParam, &status, &handle);
        FreeDDElParam(WM_DDE_ACK, lParam);
        g_dde.positive = WORD(status) & kDdeAck;
      }
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND initiate_dde(ATOM application, ATOM topic) {
  // SendMessage returns after the servers have answered, so the flag covers just the broadcasts.
  // Left on, it would make a command's acknowledgement read as a pair of atoms.
  g_dde.initiating = true;
  g_dde.server = nullptr;
  LPARAM atoms = MAKELPARAM(application, topic);
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(g_dde.window), atoms);
  // Program Manager is started once, however often the installer asks.
  if (!g_dde.server && !g_dde.progman_started) {
    g_dde.progman_started = true;
    // WinExec answers 31 or less for an error. After a start the broadcast is repeated, since
    // nobody answered the first one.
    if (WinExec("PROGMAN", SW_SHOWNORMAL) > 31)
      SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(g_dde.window), atoms);
  }
  g_dde.initiating = false;
  return g_dde.server;
}

HWND connect_dde(const char* application, const char* topic) {
  ATOM app = GlobalAddAtom(application), top = GlobalAddAtom(topic);
  HWND server = initiate_dde(app, top);
  // The broadcast has returned by now, so this side's references to the atoms are no longer
  // needed.
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(top);
  return server;
}

int wait_dde_ack(HWND server) {
  uint32_t until = TickCount() + kDdeAckTicks;
  int quitCode = 0;
  for (;;) {
    MSG msg;
    // Only DDE messages are taken out, so keyboard, mouse and paint messages stay queued during
    // the wait.
    if (!PeekMessage(&msg, nullptr, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
      if (vx_quit_pending(&quitCode) || TickCount() >= until) return 0;
      vx_clock_sleep(1);
      continue;
    }
    HWND from = reinterpret_cast<HWND>(msg.wParam);
    // Dispatching comes first because DDEWNDPROC sets g_dde.positive, which is read just below.
    // Messages for other windows or from other senders are handled too but do not end the wait.
    DispatchMessage(&msg);
    if (msg.hwnd != g_dde.window || from != server) continue;
    if (msg.message == WM_DDE_ACK) return g_dde.positive ? 1 : 0;
    if (msg.message == WM_DDE_DATA) return 1;
    if (msg.message == WM_DDE_TERMINATE) return 0;
  }
}

int send_dde_command(HWND server, const char* text) {
  size_t n = std::strlen(text);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(n + 1));
  if (!mem) return 0;
  char* p = static_cast<char*>(GlobalLock(mem));
  std::memcpy(p, text, n + 1);
  GlobalUnlock(mem);
  // Cleared before posting, so an earlier command's acknowledgement cannot count for this one.
  g_dde.positive = 0;
  int result = 0;
  if (PostMessage(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(g_dde.window), reinterpret_cast<LPARAM>(mem)))
    result = wait_dde_ack(server);
  GlobalFree(mem);
  return result;
}

bool dde_create_group_file(const char* groupName, const char* groupFile) {
  char windows[65];
  UINT n = GetWindowsDirectory(windows, sizeof windows);
  // A result as large as the buffer or larger is the size needed, not the length of a path that
  // was stored.
  if (n == 0 || n >= sizeof windows) return false;
  char command[200];
  return format_command(command, "[creategroup(%s,%s\\%s)]", groupName, windows, groupFile) && send(command);
}

bool dde_show_group(const char* groupName) {
  // The fixed text takes 15 characters, so a group name of up to 64 fits with the terminator.
  char command[80];
  return format_command(command, "[showgroup(%s,1)]", groupName) && send(command);
}

bool dde_delete_item(const char* itemName) {
  char command[80];
  return format_command(command, "[deleteitem(%s)]", itemName) && send(command);
}

bool dde_add_item(const char* itemName, const char* commandLine) {
  char command[200];
  // The command line is given twice: as the command to run and as the file the icon comes from,
  // with icon index 0.
  return format_command(command, "[additem(%s,%s,%s,0)]", commandLine, itemName, commandLine) && send(command);
}

void dde_exit_program_manager() {
  // Without a connection there is nothing to close, and Program Manager is not started just to be
  // shut.
  if (!g_dde.server) return;
  HWND server = g_dde.server;
  EnableWindow(server, TRUE);
  send_dde_command(server, "[exitprogman(1)]");
  g_dde.server = nullptr;
}

// Answers false only when the client window cannot be created; refused commands and a path that is
// too long still end in true.
bool register_program_manager() {
  Installer& in = installer();
  g_dde = DdeClient{};
  g_dde.window = create_dde_window(in.instance);
  if (!g_dde.window) return false;
  std::string group = install_string(ires::group_name), file = install_string(ires::group_file);
  std::string item = install_string(ires::item_name), program = install_string(ires::program_file);
  char commandLine[kInstallPathSize];
  // The commands' answers are not used: a refused one does not stop the rest.
  dde_create_group_file(group.c_str(), file.c_str());
  dde_show_group(group.c_str());
  // The join adds no separator, so in.destination has to end in a backslash already.
  if (instlib_join(commandLine, sizeof commandLine, in.destination, program.c_str())) {
    dde_delete_item(item.c_str());  // an item left by an earlier installation
    dde_add_item(item.c_str(), commandLine);
  } else {
    install_message(ires::msg_bad_path, kInstallWarn, in.destination);
  }
  // Program Manager is given back on every way out.
  if (g_dde.server) EnableWindow(g_dde.server, TRUE);
  dde_exit_program_manager();
  DestroyWindow(g_dde.window);
  g_dde.window = nullptr;
  return true;
}
