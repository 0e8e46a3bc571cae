// The folders the file dialogs last used, kept in the settings file as
// full paths ('SVSF' 0).
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/program_env.h"

constexpr SInt32 kFolderPathFieldSize = 128;  // a stored path field
constexpr SInt32 kSavedFoldersSize = 1796;
constexpr SInt32 kSavedFolderEntries = 6;

// A stored path field (128 bytes, length-prefixed) to a folder reference;
// (0, 0) when the field is empty or names no existing folder. A length byte
// larger than the field is read as the field's length.
void folder_path_to_dir_id(SavedFolder* folder, const UInt8* path);
// A folder reference to a stored path field: the full path ending in a
// backslash, the rest zero; all zero without a volume, when the path cannot
// be formed or when it does not fit the field.
void dir_id_to_folder_path(const SavedFolder& folder, UInt8* path);
