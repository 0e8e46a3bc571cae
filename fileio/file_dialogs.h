// The open and save dialogs of document files and their remembered folders.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"
#include "platform/win/wintypes.h"

struct PictureRecord;

struct SaveDialogState {
  PictureRecord* picture;
  SInt16 format;
  Boolean uncompressed;
  Boolean save_mask;
  Boolean refresh_needed;
};
extern SaveDialogState save_dialog_state;

// The open dialog (types of every readable format); false when cancelled.
Boolean run_open_dialog(FSSpec* chosen);
// Hands the save dialog's type list (the entries the save hook maps to
// formats) to the next save dialog.
void offer_save_dialog_types();
// The save dialog with the default name; false when cancelled. The format
// choice and the two boxes are in save_dialog_state.
Boolean run_save_dialog(ConstStringPtr default_name, FSSpec* chosen, const PictureRecord* picture = nullptr);
// Draws the open dialog's information pane (its rectangle as the dialog
// last asked for it) for the file the dialog names.
void show_open_file_info(HWND dialog, HWND item, HDC dc);
