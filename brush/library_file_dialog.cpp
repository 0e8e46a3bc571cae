/*
 * Asks the user for a library file of one of two types and remembers its folder, so the next call
 * opens there. The folder is handed to the file dialog through shared globals, and the choice
 * comes back as a Pascal string with its volume.
 */
#include "brush/library_file_dialog.h"

#include <cstring>

#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/program_env.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/strings.h"

namespace {
constexpr int kLibraryFolder = 3;  // in saved_folders
}  // namespace

bool choose_library_file(SInt16 prompt, OSType type, OSType other_type, Str255 name, SInt16* volume) {
  Str255 text;
  text[0] = 0;
  GetIndString(text, res::string_list::message, prompt);
  pstring_to_cstring(text);
  open_file_types[0] = type;
  open_file_types[1] = other_type;
  char chosen[64] = {};
  // The dialog opens in the last library folder, as the file dialogs read it.
  SavedFolder& folder = saved_folders[kLibraryFolder];
  if (folder.volume != 0) {
    sf_save_disk = folder.volume;
    cur_dir_store = folder.dir_id;
  }
  // On cancel, `name`, `*volume` and the remembered folder keep their values.
  if (!get_file_of_type(reinterpret_cast<char*>(text), chosen)) return false;
  WDPBRec wd{};
  wd.ioVRefNum = last_file_volume;
  // The volume is stored negated, the form sf_save_disk expects.
  if (PBGetWDInfo(&wd, false) == noErr) folder = SavedFolder{SInt16(-wd.ioWDVRefNum), wd.ioWDDirID};
  std::memcpy(name, chosen, sizeof chosen);
  cstring_to_pstring(name);
  *volume = last_file_volume;
  return true;
}
