#include "session/session_playback.h"

#include "platform/base/pending.h"

SInt16 run_session_manager() {
  VX_PENDING("session manager dialog");
  return -1;
}

Boolean play_session(SInt16, SInt16) {
  VX_PENDING("session playback");
  return false;
}

void play_session_by_key(SInt16) { VX_PENDING("session playback from the Play Session menu"); }
