// Exporting a stored session as a text script: one line (a few for blocks)
// per record, in the words the script reader takes back.
#pragma once
#include <string>

#include "platform/base/mactypes.h"
#include "session/recording/session_stream.h"

enum class ScriptExportResult : SInt16 {
  kWritten = 0,   // the text holds the whole session
  kNoChunk = 1,   // the session has no chunk: nothing to write
  kDamaged = 2,   // a record could not be read
};

// Lines end in CR LF; numbers use '.' whatever the locale.
ScriptExportResult export_session_script(SInt16 id, SessionStreamKind kind, std::string* text);
