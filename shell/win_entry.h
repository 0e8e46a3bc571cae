// The program's Windows side: the entry point, the window classes, the frame
// and its client, the kit session and the start-up checks of the machine.
#pragma once
#include <string>

#include "platform/base/mactypes.h"
#include "platform/kit/session.h"
#include "platform/win/catch.h"
#include "platform/win/wintypes.h"

extern HINSTANCE app_instance;
extern HACCEL accelerator_table;
extern char help_file_path[260];
extern HWND next_clipboard_viewer;
extern CATCHBUF quit_catch_point;
extern const char* launch_command_line;
extern int launch_show_command;
extern UInt32 port_session_flags;  // bit 0: document windows are MDI children
extern FARPROC kit_proc_instance_maker;
extern FARPROC kit_proc_instance_freer;
extern SInt16 window_update_running;
extern FileTypeEntry file_type_table[26];
extern MenuExtraEntry menu_extra_table[3];

// Answers the program's exit status: 0, or 1 when start-up failed (after its message).
extern int startup_exit_status;
int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
BOOL register_window_classes(HINSTANCE instance, UINT extraClassStyle);
BOOL init_application_instance(HINSTANCE instance, int showCommand);
BOOL create_main_windows(const char* title, int showCommand);
BOOL check_startup_environment();
void end_port_session();

// The start-up check codes: the kit's (1..3), the display's (100, 101) and memory's (102).
SInt16 startup_check_code(HWND frame);
// The string of the message box shown for a failed check.
UINT startup_check_message_id(SInt16 code);

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SUBWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SUBMDIWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT document_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int mdi);
void open_dropped_files(HWND hwnd, HDROP drop);
// Puts the Toolbox menu bar into the frame's menu bar, after the frame's own menus.
void place_toolbox_menu_bar();

SInt16 MYAPPSCRAP(SInt16 request, SInt16 format, HDC dc, Handle scrap, OSType scrapType, void* data, SInt32* length);
FARPROC APP_MAKEPROCINST(FARPROC proc, HINSTANCE instance);
void APP_FREEPROCINST(FARPROC instance);
UINT MYPRINTDLGHOOK(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
