#include "session/session_library.h"

#include <cstring>

#include "platform/base/pending.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_messages.h"
#include "shell/framework/program_env.h"

Str255 session_library_name = {0};

namespace {
}

Boolean open_session_library(ConstStringPtr name, SInt16 volume) {
  SInt16 saved = CurResFile();
  SInt16 file = OpenRFPerm(name, volume, fsRdWrPerm);
  UseResFile(saved);
  if (file == -1) {
    show_session_message(res::message::library_not_changed);
    return false;
  }
  SInt16 previous = session_library_file;
  // The settings file stays open for the program's lifetime.
  bool closePrevious = previous > 0 && previous != settings_resource_file && previous != file;
  if (closePrevious) CloseResFile(previous);
  UseResFile(closePrevious && saved == previous ? file : saved);
  session_library_file = file;
  session_library_volume = volume;
  std::memcpy(session_library_name, name, size_t(name[0]) + 1);
  return true;
}

void play_session_command() {
  // Nothing is played until session playback is built; the library stays open.
  VX_PENDING("playing a session of the session library");
}
