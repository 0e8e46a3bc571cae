// The Program Manager client: the group and program item of the installed
// program, made through Program Manager's DDE command interface.
#pragma once
#include "platform/win/wintypes.h"

bool register_program_manager();
HWND create_dde_window(HINSTANCE instance);
LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
HWND connect_dde(const char* application, const char* topic);
HWND initiate_dde(ATOM application, ATOM topic);
// Non-zero when the server acknowledged the command positively.
int send_dde_command(HWND server, const char* text);
// The acknowledgement's positive bit, 1 for a data message, 0 when the wait
// ends otherwise (a terminate, or no answer within kDdeAckTicks).
int wait_dde_ack(HWND server);
void dde_reply_terminate(HWND to);
bool dde_create_group_file(const char* groupName, const char* groupFile);
bool dde_show_group(const char* groupName);
bool dde_delete_item(const char* itemName);
bool dde_add_item(const char* itemName, const char* commandLine);
void dde_exit_program_manager();
constexpr uint32_t kDdeAckTicks = 300;  // five seconds
