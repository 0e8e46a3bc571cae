// Starting and finishing a session recording, saving a brush look, and the
// recording options.
#pragma once
#include "platform/base/mactypes.h"

// Opens a new session stream in the session library and records its
// opening records (artist, start time, reference rectangle, brush state).
void start_session_recording();
// Records the end time, stores the last chunk and names the session; a
// cancelled name removes the chunks.
void finish_session_recording();
// Records the brush state as a look in the look library and names it;
// answers true with the name and the look's first chunk id.
Boolean save_brush_look(StringPtr name, SInt16* id);
// The current brush, paper and portfolio, as records of the stream under way.
void record_brush_state();
void run_recording_options();
// A text script read into a new session of the library under a name asked
// first; a script that fails leaves no chunks behind.
Boolean import_session_script(ConstStringPtr file, SInt16 volume);

// The session's own bookkeeping records.
void record_time_stamp(SInt16 opcode);  // op_start_time or op_end_time
void record_playback_session(ConstStringPtr name);
void record_playback_reference_rectangle();
