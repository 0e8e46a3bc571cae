#include "shell/saved_folders.h"

#include <cstring>

#include "platform/base/pending.h"

void folder_path_to_dir_id(SavedFolder* folder, const UInt8*) {
  VX_PENDING("saved folder paths");
  *folder = SavedFolder{};
}
void dir_id_to_folder_path(const SavedFolder&, UInt8* path) {
  VX_PENDING("saved folder paths");
  std::memset(path, 0, kFolderPathFieldSize);
}
