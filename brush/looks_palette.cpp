#include "brush/looks_palette.h"

#include <cstring>

#include "brush/icon_windows.h"
#include "platform/base/pending.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "shell/framework/program_env.h"
#include "shell/framework/messages.h"

Str255 looks_library_name = {0};

namespace {
}

Boolean open_looks_library(ConstStringPtr name, SInt16 volume) {
  SInt16 saved = CurResFile();
  SInt16 previous = looks_library_file;
  SInt16 file = OpenRFPerm(name, volume, fsRdWrPerm);
  if (file == -1) {
    UseResFile(saved);
    show_message(res::message::library_not_opened_check);
    return false;
  }
  // The settings file stays open for the program's lifetime.
  bool closePrevious = previous > 0 && previous != settings_resource_file && previous != file;
  if (closePrevious) CloseResFile(previous);
  UseResFile(closePrevious && saved == previous ? file : saved);
  looks_library_file = file;
  looks_library_volume = volume;
  std::memcpy(looks_library_name, name, size_t(name[0]) + 1);
  if (previous > 0) mark_icon_window(kIconWindowLook, false, nullptr);
  return true;
}

void create_looks_palette() {
  // Without the palette no look can be chosen; looks stay in the library.
  VX_PENDING("looks palette");
}
