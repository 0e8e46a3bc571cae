// Importing a session text script: each line becomes a record of the
// session being recorded; nothing is executed. A bad line stops the import
// with stop alert 129 naming the error and the line.
#pragma once
#include "platform/base/mactypes.h"

// Records are appended to the recording under way (a chunk must be open).
// True when the whole file was read.
Boolean read_session_script(ConstStringPtr file_name, SInt16 volume);

// The error of the last import (0 none) and its line; tests read them.
struct ScriptReadError {
  SInt16 code;
  SInt32 line;
  Str255 expected;  // the third and fourth texts of the alert
  Str255 found;
};
extern ScriptReadError last_script_error;
