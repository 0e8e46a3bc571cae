// The recorder: appends typed items to the stream under way and stores it
// in 64 KB chunk resources of the session or look library. Every append is
// ignored while no chunk is open, so hooks may be called at any time.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_stream.h"


struct SessionRecorder {
  SessionStreamKind stream_kind = kSessionStreamRecorded;
  SInt16 res_file = -1;
  OSType first_type = kSessionFirstChunkType;
  OSType next_type = kSessionNextChunkType;
  SInt32 next_id = 0;          // id of the next stored chunk (kept wide: see store)
  SInt16 first_id = 0;         // id of the stream's first chunk
  Boolean first_stored = false;  // a first chunk of this stream is in the file
  Handle chunk = nullptr;      // 65,536 bytes while a stream is under way
  SInt32 write_offset = 0;
  SInt32 bytes_free = 0;
  Boolean first_chunk = false;  // the next stored chunk is the first of its stream
  Boolean write_failed = false;  // a chunk could not be stored; the stream was dropped
};

extern SessionRecorder session_recorder;
extern Boolean session_recording;         // a session recording is running
extern Boolean record_brush_state_option;  // record the brush and colours at the start

// The refNum of the kind's library (-1 when none is open).
SInt16 session_stream_file(SessionStreamKind kind);
void set_session_stream_kind(SessionStreamKind kind);

// Next id: one above the largest id (signed) of either chunk type in the
// kind's file; from -1 for sessions, 0 for looks.
void find_next_session_chunk_id(SessionStreamKind kind);
Boolean new_session_chunk();
inline bool session_chunk_open() { return session_recorder.chunk != nullptr; }
// Hooks record only while a recording runs (playback pauses it) and a chunk is open.
inline bool session_hooks_active() { return session_recording && session_recorder.chunk != nullptr; }

void append_session_item(const void* data, SInt32 size, SessionItemKind kind);
// Appends stream bytes as they are (the hooks build whole records).
void append_session_bytes(const void* bytes, SInt32 size);
// Appends a length-prefixed string and its pad byte.
void append_session_pstring(ConstStringPtr s);

// Stores the open chunk when it holds anything, or, with keep_empty, when the
// stream has stored nothing yet.
void flush_session_chunk(Boolean keep_empty = false);
// Removes every chunk stored for the stream under way and recomputes next id.
void discard_session_chunks();
// Drops the open chunk without storing it.
void drop_session_chunk();

void record_plain_command(SInt16 opcode);
void record_command_with_subcode(SInt16 opcode, SInt16 subcode);
void record_string_command(SInt16 opcode, ConstStringPtr s);
