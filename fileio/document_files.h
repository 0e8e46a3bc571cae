// Document open and save: format codes, file creation for every writer,
// the open and save dialogs with their hooks, Save, Save As, Revert, Clone.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"
#include "platform/win/wintypes.h"

struct PictureRecord;

enum : SInt16 {
  kFormatNative = 1,
  kFormatTiff = 2,
  kFormatPict = 3,
  kFormatPhotoshop = 4,
  kFormatPhotoshopResource = 5,
  kFormatBmp = 6,
  kFormatPcx = 7,
  kFormatTarga = 8,
  kFormatEps = 9,
};

// Set by create_document_file: the file it replaces had the same type and creator.
extern Boolean last_replaced_same_type;

// The format code of a Finder type (0 when none reads it) and of a name's
// first recognised extension (-1 when none).
SInt16 format_from_file_type(OSType type);
SInt16 format_from_extension(ConstStringPtr name);

// Creates the file at the picture's file location and opens it for
// writing in main_file_stream's parameter block; false after showing why.
// The data go to a new file beside the old one, which stays untouched
// until finish_document_file replaces it.
Boolean create_document_file(PictureRecord* picture, SInt32 needed_bytes, OSType type, OSType creator);
// Closes the file made by create_document_file. With `keep` the new file
// takes the old one's place (Finder information by the same-type rule);
// without, it is deleted and the old file stays as it was. False when the
// file could not be closed or put in place. The volume is flushed.
Boolean finish_document_file(PictureRecord* picture, Boolean keep);
// The new file create_document_file is writing (false when none is open).
Boolean pending_document_file(FSSpec* file);
// A complete new file that an interrupted save left beside the document
// NAME is kept under "NAME recovered" and the user is told; true when there
// was one.
Boolean keep_unfinished_save(SInt16 volume, SInt32 directory, ConstStringPtr name);
// Tests: asked once the new file is complete and before it replaces the
// old one; answering true stops the save there, as a crash would.
extern bool (*save_interruption_hook)();

// none as `file` asks with the open dialog. Reverting (into_current) reads
// into a fresh record and swaps it into the current document only when
// the whole read succeeded.
PictureRecord* read_document_file(const FSSpec* file, Boolean into_current);
Boolean save_document(PictureRecord* picture, Boolean force_dialog);
Boolean save_document_as(PictureRecord* picture);
// File > Revert: the current document's file read again into it.
Boolean revert_document();
void clone_picture(SInt16 modifiers, const FSSpec* file);

// The dialogs' Windows hooks.
UINT STDWINFILTER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
UINT STDWINSAVEFILTER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The picture's file location (volume, folder, name).
FSSpec picture_file_spec(const PictureRecord* picture);
