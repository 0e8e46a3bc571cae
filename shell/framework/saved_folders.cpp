#include "shell/framework/saved_folders.h"

#include <cstring>

#include "platform/files/files.h"
#include "platform/kit/filenames.h"

void folder_path_to_dir_id(SavedFolder* folder, const UInt8* path) {
  *folder = SavedFolder{};
  if (path[0] == 0) return;
  // A damaged length byte must not make the path run into the next field.
  Str255 name;
  name[0] = path[0] < kFolderPathFieldSize ? path[0] : UInt8(kFolderPathFieldSize - 1);
  std::memcpy(name + 1, path + 1, name[0]);

  WDPBRec saved;
  PBHGetVol(&saved, false);
  ParamBlockRec set;
  set.volumeParam.ioNamePtr = name;
  if (PBSetVol(&set, false) != noErr) return;
  WDPBRec info;
  info.ioNamePtr = nullptr;
  info.ioVRefNum = 0;
  info.ioWDIndex = 0;
  if (PBGetWDInfo(&info, false) == noErr) *folder = SavedFolder{SInt16(-info.ioWDVRefNum), info.ioWDDirID};
  WDPBRec restore;
  restore.ioNamePtr = nullptr;
  restore.ioVRefNum = saved.ioWDVRefNum;
  restore.ioWDDirID = saved.ioWDDirID;
  PBHSetVol(&restore, false);
}

void dir_id_to_folder_path(const SavedFolder& folder, UInt8* path) {
  std::memset(path, 0, kFolderPathFieldSize);
  if (folder.volume == 0) return;
  // Room for the length byte and the closing backslash: a path that does
  // not fit is stored as none rather than cut into another folder's name.
  char text[kFolderPathFieldSize];
  SInt16 flags = 0;
  if (ASI_HFSPEC(folder.dir_id, SInt16(-folder.volume), &flags, text, kFolderPathFieldSize - 1) != noErr) return;
  ASI_COPYCTOP(text);
  const UInt8 length = UInt8(text[0]);
  std::memcpy(path, text, size_t(length) + 1);
  path[length + 1] = '\\';
  path[0] = UInt8(length + 1);
}
