#include "session/recording/session_recorder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_items.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_messages.h"

SessionRecorder session_recorder;
Boolean session_recording = false;
Boolean record_brush_state_option = false;

namespace {

constexpr SInt32 kHighestChunkId = 32767;

// Restores the current resource file when it goes out of scope.
struct CurrentResFile {
  SInt16 saved = CurResFile();
  ~CurrentResFile() { UseResFile(saved); }
};

bool use_file(SInt16 refNum) {
  if (refNum < 0) return false;
  UseResFile(refNum);
  return ResError() == noErr && CurResFile() == refNum;
}

// The stream cannot go on: drop what was stored of it and tell the user.
void abandon_stream(Handle failed) {
  SessionRecorder& r = session_recorder;
  if (failed) DisposeHandle(failed);
  r.chunk = nullptr;
  discard_session_chunks();
  if (use_file(r.res_file)) UpdateResFile(r.res_file);
  session_recording = false;
  r.write_failed = true;
  vx_log("session", "chunk write failed; recording stopped");
  show_session_message(res::message::file_not_written_disk_full);
}

// Stores the chunk handle as the stream's next chunk resource; false when it
// could not be stored (the stream is abandoned then).
bool store_chunk() {
  SessionRecorder& r = session_recorder;
  Handle h = r.chunk;
  CurrentResFile keep;
  // Ids must stay consecutive as signed 16-bit values; never wrap.
  if (r.next_id > kHighestChunkId || !use_file(r.res_file)) {
    abandon_stream(h);
    return false;
  }
  SInt16 id = SInt16(r.next_id);
  static const unsigned char kNoName[1] = {0};
  OSType type = r.first_chunk ? r.first_type : r.next_type;
  AddResource(h, type, id, kNoName);
  if (ResError() != noErr) {
    abandon_stream(h);
    return false;
  }
  if (r.first_chunk) {
    r.first_id = id;
    r.first_stored = true;
  }
  r.next_id++;
  r.first_chunk = false;
  WriteResource(h);
  if (ResError() != noErr) {
    RemoveResource(h);  // the handle is ours again
    abandon_stream(h);
    return false;
  }
  DetachResource(h);
  r.write_offset = 0;
  r.bytes_free = kSessionChunkSize;
  return true;
}

}  // namespace

SInt16 session_stream_file(SessionStreamKind kind) {
  return kind == kSessionStreamLook ? looks_library_file : session_library_file;
}

void set_session_stream_kind(SessionStreamKind kind) {
  SessionRecorder& r = session_recorder;
  r.stream_kind = kind;
  r.res_file = session_stream_file(kind);
  r.first_type = kind == kSessionStreamLook ? kLookFirstChunkType : kSessionFirstChunkType;
  r.next_type = kind == kSessionStreamLook ? kLookNextChunkType : kSessionNextChunkType;
}

void find_next_session_chunk_id(SessionStreamKind kind) {
  SInt32 highest = kind == kSessionStreamLook ? 0 : -1;
  SInt16 file = session_stream_file(kind);
  OSType types[2] = {kind == kSessionStreamLook ? kLookFirstChunkType : kSessionFirstChunkType,
                     kind == kSessionStreamLook ? kLookNextChunkType : kSessionNextChunkType};
  CurrentResFile keep;
  if (use_file(file)) {
    SetResLoad(false);
    for (OSType t : types) {
      SInt16 n = Count1Resources(t);
      for (SInt16 i = 1; i <= n; ++i) {
        Handle h = Get1IndResource(t, i);
        if (!h) continue;
        SInt16 id;
        ResType type;
        GetResInfo(h, &id, &type, nullptr);
        highest = std::max<SInt32>(highest, id);
      }
    }
    SetResLoad(true);
  }
  session_recorder.next_id = highest + 1;
}

Boolean new_session_chunk() {
  SessionRecorder& r = session_recorder;
  if (!r.chunk) r.chunk = NewHandle(kSessionChunkSize);
  if (!r.chunk) return false;
  r.write_offset = 0;
  r.bytes_free = kSessionChunkSize;
  r.first_chunk = true;
  r.first_stored = false;
  r.first_id = SInt16(std::clamp<SInt32>(r.next_id, -32768, kHighestChunkId));
  r.write_failed = false;
  return true;
}

void append_session_bytes(const void* bytes, SInt32 size) {
  SessionRecorder& r = session_recorder;
  const UInt8* src = static_cast<const UInt8*>(bytes);
  while (r.chunk && size > 0) {
    SInt32 n = std::min(size, r.bytes_free);
    std::memcpy(*r.chunk + r.write_offset, src, size_t(n));
    r.write_offset += n;
    r.bytes_free -= n;
    src += n;
    size -= n;
    // A full chunk is stored at once, even when the item ends with it.
    if (r.bytes_free == 0 && !store_chunk()) return;
  }
}

void append_session_item(const void* data, SInt32 size, SessionItemKind kind) {
  if (!session_recorder.chunk || !data) return;
  std::vector<UInt8> stored;
  encode_session_item(data, size, kind, stored);
  append_session_bytes(stored.data(), SInt32(stored.size()));
}

void append_session_pstring(ConstStringPtr s) {
  if (!session_recorder.chunk) return;
  UInt8 buf[256] = {};
  std::memcpy(buf, s, size_t(s[0]) + 1);
  append_session_bytes(buf, stored_pstring_size(s));
}

void flush_session_chunk(Boolean keep_empty) {
  SessionRecorder& r = session_recorder;
  if (!r.chunk) return;
  // A stream with nothing in it is stored as one empty chunk when asked,
  // so that it can still be named.
  if (r.bytes_free != kSessionChunkSize || (keep_empty && !r.first_stored)) {
    SetHandleSize(r.chunk, kSessionChunkSize - r.bytes_free);
    if (MemError() != noErr || !store_chunk()) {
      if (r.chunk) abandon_stream(r.chunk);
      return;
    }
  }
  DisposeHandle(r.chunk);
  r.chunk = nullptr;
}

void drop_session_chunk() {
  SessionRecorder& r = session_recorder;
  if (r.chunk) DisposeHandle(r.chunk);
  r.chunk = nullptr;
}

void discard_session_chunks() {
  SessionRecorder& r = session_recorder;
  if (r.first_stored) {
    CurrentResFile keep;
    if (use_file(r.res_file)) {
      SetResLoad(false);
      for (SInt32 id = r.first_id; id < r.next_id; ++id) {
        Handle h = Get1Resource(id == r.first_id ? r.first_type : r.next_type, SInt16(id));
        if (!h) continue;
        RemoveResource(h);
        DisposeHandle(h);
      }
      SetResLoad(true);
    }
  }
  // Nothing of this stream remains; never touch an earlier stream's chunks.
  r.first_stored = false;
  find_next_session_chunk_id(r.stream_kind);
}

namespace {
void append_header(SInt16 opcode, SInt16 subcode, UInt16 length) {
  UInt8 h[4] = {UInt8(opcode), UInt8(subcode), 0, 0};
  put_be16(h + 2, length);
  append_session_bytes(h, 4);
}
}  // namespace

void record_plain_command(SInt16 opcode) { record_command_with_subcode(opcode, 0); }

void record_command_with_subcode(SInt16 opcode, SInt16 subcode) {
  if (!session_hooks_active()) return;
  append_header(opcode, subcode, 4);
}

void record_string_command(SInt16 opcode, ConstStringPtr s) {
  if (!session_hooks_active() || !s) return;
  append_header(opcode, 0, UInt16(4 + stored_pstring_size(s)));
  append_session_pstring(s);
}
