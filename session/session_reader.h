// Reading a stored session or look back item by item: the chunk boundaries
// are hidden, items come back in memory order, and every length is checked
// against the chunk that holds it.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_stream.h"

// A place in a stream: the chunk id in bits 32 to 47, the byte offset in that
// chunk in the low 32 bits (a full chunk's end, 65,536, must fit).
using SessionStreamPosition = SInt64;

enum SessionReadResult : SInt16 {
  kSessionItemRead = 0,
  kSessionStreamEnded = 1,    // the stream ended inside the item
  kSessionStreamDamaged = 2,  // a length or a chunk is wrong; reading stopped
};

struct SessionStreamReader {
  SInt16 res_file = -1;
  OSType first_type = kSessionFirstChunkType;
  OSType next_type = kSessionNextChunkType;
  SInt16 first_id = 0;
  SInt32 next_id = 0;      // one more than the id of the chunk held
  Handle chunk = nullptr;  // detached from the file; none after the end
  SInt32 read_offset = 0;
  SInt32 bytes_left = 0;
  SInt32 bytes_read = 0;   // sizes requested since opening
  Boolean last_chunk = true;
  Boolean damaged = false;
};

extern SessionStreamReader session_reader;

// Opens the stream whose first chunk has `id` in the kind's library; `name`
// (may be null) receives its name. Beeps and holds no chunk when it is missing.
Boolean open_session_stream(SInt16 id, SessionStreamKind kind, StringPtr name);
inline bool session_stream_holds_chunk() { return session_reader.chunk != nullptr; }
void close_session_stream();

// A null destination skips the bytes. Kind 5 delivers a double, kind 7 a
// SessionDistortBlock; `size` is ignored for both.
SInt16 read_session_item(void* dest, SInt32 size, SessionItemKind kind);
SInt16 read_session_header(SessionRecordHeader* header);
// The rest of the record (its length minus 4) into `dest` of `capacity` bytes.
SInt16 read_session_record_rest(const SessionRecordHeader& header, void* dest, SInt32 capacity);
// A length byte, the characters and the pad byte, into a Str255.
SInt16 read_session_pstring(StringPtr dest);
// Skips what follows the header just read (a long record in 32,000-byte
// steps); false when the record's length is wrong or the stream ends in it.
Boolean skip_session_record(const SessionRecordHeader& header);

SessionStreamPosition tell_session_stream();
Boolean seek_session_stream(SessionStreamPosition position);
