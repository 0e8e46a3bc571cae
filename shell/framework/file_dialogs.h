// The program's file dialogs: an open dialog narrowed to up to two file
// types and one creator, a save dialog, an "open or create" dialog with a
// New button, and resource files made with their Finder type and creator.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"
#include "platform/win/wintypes.h"

// Set by callers before get_file_of_type (0: none / any creator).
extern OSType open_file_types[2];
extern OSType open_file_creator;
// The volume (or working directory) of the last reply; after a cancelled
// dialog, the current default volume.
extern SInt16 last_file_volume;
extern Boolean new_file_requested;

constexpr SInt16 kOpenNewTemplate = 1603;
constexpr int kNewFileButton = 1027;

// The open dialog's filter: true hides the file.
Boolean FILTER(CInfoPBPtr pb);
// Names are zero-terminated (out: at most 63 characters and the zero).
bool get_file_of_type(const char* prompt, char* name_out);
bool put_file_named(const char* prompt, char* name_out, const char* default_name);
// Length-prefixed prompt and name; a new file is created when New is pressed.
bool get_file_custom(ConstStringPtr prompt, StringPtr name_out, SInt16* volume_out, OSType type1, OSType type2,
                     OSType creator);
// The Windows hook of the open-or-create dialog.
UINT STDOPENNEWFILTER(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// noErr, or the error of the first call that failed (the default volume
// is restored either way).
OSErr create_resource_file(ConstStringPtr name, SInt16 volume, OSType file_type, OSType creator);
