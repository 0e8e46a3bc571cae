// The message queue of the program's one task: posted messages, input made
// from host input (mouse, keys, dropped files, close requests), paint
// messages for invalid windows and the quit message, in Windows' order.
#pragma once
#include "platform/win/wintypes.h"

BOOL SetMessageQueue(int size);  // 8..120 messages... as many as asked up to 256
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // HWND_BROADCAST: every top-level window
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // HWND_BROADCAST: every top-level window
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Waits until a message comes; answers FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
LRESULT DispatchMessage(const MSG* msg);
// Key-down messages that make a character post WM_CHAR (WM_SYSCHAR with Alt).
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
// Waits until a message or host input is there (sleeping: no busy loop).
void WaitMessage();
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
// Extra information of the last message taken (input messages: see vx_input_info).
LPARAM GetMessageExtraInfo();
int GetKeyState(int virtKey);  // high bit: down
// The pointer as the input taken so far left it (screen pixels).
BOOL GetCursorPos(POINT* point);
int GetAsyncKeyState(int virtKey);

// What the stand-in keeps of the host input behind an input message: the
// Macintosh character and key codes and modifier bits (platform/host/host.h),
// so that the kit can make exact Toolbox events of it.
struct VxInputInfo {
  bool from_host = false;
  uint8_t char_code = 0;
  uint8_t key_code = 0;
  uint16_t modifiers = 0;  // kHostCmd ... as the host gives them
  bool auto_repeat = false;
  int button = 1;
};
VxInputInfo vx_input_info(LPARAM extraInfo);

// Virtual key of a Macintosh key code (0 when none).
int vx_mac_key_to_vk(uint8_t keyCode, uint8_t charCode);

// Moves pending host input into the queue (0: do not wait; else waits up to
// that many ticks for some). Answers true when something was queued. The
// Event Manager's pump and GetMessage call it.
bool vx_pump_host_input(uint32_t waitTicks);
// The same for a Windows modal loop (a dialog box): events waiting in the
// Macintosh event queue are not its to take, so they do not hold the input back.
bool vx_pump_host_input_modal(uint32_t waitTicks);

// PeekMessage over what is already waiting, without taking new host input
// (a loop that empties the queue sees each new input only once it comes back).
BOOL vx_peek_waiting_message(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);

// The quit message was posted and not yet taken.
bool vx_quit_pending(int* exitCode);
// Number of posted messages waiting (tests).
int vx_posted_count();
// Input or posted messages wait (a drive script holds its next step meanwhile).
bool vx_input_backlog();
void vx_messages_reset();

// Modal tracking loops (moving, sizing, menus) take the host's mouse input
// themselves: the next mouse input, waiting up to waitTicks; other input is
// queued as messages as usual. False on time-out.
struct VxTrackInput {
  int x = 0, y = 0;
  bool down = false;   // button state after this input
  bool escape = false; // the Escape key was pressed
  bool released = false;
};
bool vx_track_next(VxTrackInput* out, uint32_t waitTicks);
