// The dialogs that start and end a recording: the name of a new session
// (dialog 58) or look (dialog 94), the alert when that name is taken
// (83 / 95) and the recording options (dialog 101).
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_stream.h"

constexpr int kMaxStreamName = 63;  // names are cut to this at entry

enum StreamNameAnswer : SInt16 {
  kStreamNameChosen = 1,
  kStreamNameCancelled = 2,
  kStreamNameNoDialog = 3,  // the dialog could not be made
};

// Shows the name dialog with `name`, made unique in the kind's library, as
// its default. On OK `name` holds the name typed (at most 63 characters);
// a name already stored is taken only when the alert's Replace confirms it
// (`*replace` is set then: the stored stream of that name is to go),
// otherwise the dialog asks again.
StreamNameAnswer ask_stream_name(SessionStreamKind kind, StringPtr name, bool* replace);
// Alert 83 or 95: true when the stored stream of that name is to be replaced.
bool confirm_stream_replace(SessionStreamKind kind, ConstStringPtr name);
// Dialog 101: answers the record-brush-state option as the user left it.
bool ask_recording_options(bool record_brush_state);
// The first-chunk id of the stored stream of that name in the kind's library.
bool find_stored_stream(SessionStreamKind kind, ConstStringPtr name, SInt16* id);
