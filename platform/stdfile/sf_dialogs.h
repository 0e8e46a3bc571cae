// Standard File: the open and save dialogs. Our own dialog, drawn by the
// stand-in: the current folder, a folder list (".." first), a file list of
// the files the type list and the file filter let through, a name field,
// and the Open/Save and Cancel buttons. Headless, the queued answer is used:
// a path, cancel, or a button id (sent to the Windows hook as a command).
//
// The SFP forms take the kit's Windows hook of the file dialog in place of
// the modal filter. With a dialog id whose Windows template the program's
// resources hold (1600, 1602, 1603), the dialog is a Windows dialog box made
// from that template: the common controls (name box 1152, file list 1120,
// folder text 1088 and list 1121, type combo 1136, drive combo 1137, OK,
// Cancel) and the template's own items with their ids, which the hook
// reaches through the dialog window it is given (GetDlgItem, CheckDlgButton,
// SendDlgItemMessage). The hook gets the common-dialog messages in their
// order: WM_INITDIALOG with the parameter record, WM_DRAWITEM for
// owner-drawn items, WM_COMMAND (the id in the low word of wParam, the
// notification in the high word: the name box's EN_CHANGE, the file list's
// LBN_SELCHANGE, the type combo's CBN_SELCHANGE, the buttons), then the
// file-OK message with the parameter record. Answering non-zero keeps the
// dialog from doing its own part (for the file-OK message: keeps it open).
// Headless, a template dialog takes a queued file (put into the name box,
// then OK; refused, the dialog ends cancelled), cancel, an item id or a
// button's title (pressed; when that does not end the dialog the next
// answer goes on with it, a file among them), or manual.
// Without a template the stand-in's own dialog is used and the hook gets
// the same messages with that dialog's window.
#pragma once
#include <string>

#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/kit/standard_file.h"
#include "platform/win/wintypes.h"

using FileFilterProcPtr = Boolean (*)(CInfoPBPtr pb);  // true hides the file
using DlgHookProcPtr = SInt16 (*)(SInt16 item, DialogPtr theDialog);
using VxFileDialogHook = UINT (*)(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

constexpr SInt16 sfHookFirstCall = -1;
// Control ids of the common-dialog protocol.
enum : int { kSfNameBox = 1152, kSfFileList = 1120, kSfFolderList = 1121, kSfTypeCombo = 1136 };
constexpr UINT kSfEnChange = 0x0300, kSfLbnSelChange = 1, kSfCbnSelChange = 1;
// The file-OK message (sent with the parameter record before the dialog closes).
constexpr UINT kSfFileOkMessage = 0xC100;
constexpr UINT kSfInitDialog = 0x0110;
// The checks of an open dialog's OK, in VxFileDialogParams::flags (a hook may
// remove them). With kSfNoValidate any name passes, an empty one too: the
// dialog ends on OK and its reply is not good (the folder is the params').
constexpr DWORD kSfNoValidate = 0x0100, kSfPathMustExist = 0x0800, kSfFileMustExist = 0x1000;

// What the hook sees of the dialog (the lParam of WM_INITDIALOG and of the file-OK message).
struct VxFileDialogParams {
  bool save = false;
  SInt16 templateID = 0;
  std::string folder;      // host path of the folder shown
  std::string fileName;    // the name in the name box
  int typeIndex = 0;       // the type combo's selection (0: the first type)
  DWORD flags = 0;
};

void SFGetFile(Point where, ConstStringPtr prompt, FileFilterProcPtr fileFilter, SInt16 numTypes,
               const OSType* typeList, DlgHookProcPtr dlgHook, SFReply* reply);
void SFPutFile(Point where, ConstStringPtr prompt, ConstStringPtr origName, DlgHookProcPtr dlgHook, SFReply* reply);
void SFPGetFile(Point where, ConstStringPtr prompt, FileFilterProcPtr fileFilter, SInt16 numTypes,
                const OSType* typeList, DlgHookProcPtr dlgHook, SFReply* reply, SInt16 dlgID,
                VxFileDialogHook filterProc);
void SFPPutFile(Point where, ConstStringPtr prompt, ConstStringPtr origName, DlgHookProcPtr dlgHook,
                SFReply* reply, SInt16 dlgID, VxFileDialogHook filterProc);

// The type list of the next save dialog only, each type one entry of its
// type combo in this order; without it a save dialog offers the kit's
// file-type table. A name without an extension gets the chosen entry's.
void vx_sf_set_save_types(const OSType* types, int count);
// Stand-in: the folder the next dialog opens in (host path; empty: the current one).
void vx_sf_set_folder(const std::string& hostPath);
std::string vx_sf_folder();
// The host path a reply names ("" when it is not good).
std::string vx_sf_reply_path(const SFReply& reply);
// The file dialog shown now (nullptr when none), for tests that click in it.
DialogPtr vx_sf_dialog();
// The Windows dialog box of a template file dialog shown now (nullptr when none).
HWND vx_sf_window();
