// Fuzzes the session stream reader. The input is the stream's chunks, each
// a 2-byte size and its bytes; they are stored as the first chunk and its
// continuations in a fresh library file, and the stream is read record by
// record, each record's opcode choosing how its body is read (whole, as a
// string, as typed items, skipped, or by seeking back to its start).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"
#include "session/session_reader.h"
#include "tools/session_fuzz_chunks.h"

namespace {

std::string lib_path;
SInt16 library = -1;

SInt16 open_library() {
  SInt16 vol;
  SInt32 dir;
  Str255 name;
  if (vx_path_to_location(lib_path, &vol, &dir, name) != noErr) std::abort();
  HCreateResFile(vol, dir, name);
  return HOpenResFile(vol, dir, name, 3);
}

void read_stream() {
  Str255 name;
  if (!open_session_stream(1, kSessionStreamRecorded, name)) return;
  union {
    UInt8 bytes[1024];
    double real;
    SessionDistortBlock block;
  } buf;
  for (int step = 0; step < 4096; ++step) {
    SessionStreamPosition at = tell_session_stream();
    SessionRecordHeader h;
    if (read_session_header(&h) != kSessionItemRead) break;
    SInt16 got = kSessionItemRead;
    switch (h.opcode % 5) {
      case 0:
        got = read_session_record_rest(h, buf.bytes, sizeof buf.bytes);
        break;
      case 1:
        if (!skip_session_record(h)) got = kSessionStreamDamaged;
        break;
      case 2:
        got = read_session_pstring(buf.bytes);
        break;
      case 3:
        got = read_session_item(buf.bytes, std::min<SInt32>(h.length, 256) & ~3, SessionItemKind(h.subcode % 8));
        break;
      default: {
        // Back to the record's start: the same header comes again.
        if (!seek_session_stream(at)) std::abort();
        SessionRecordHeader again;
        if (read_session_header(&again) != kSessionItemRead || std::memcmp(&again, &h, sizeof h) != 0) std::abort();
        if (!skip_session_record(h)) got = kSessionStreamDamaged;
        break;
      }
    }
    if (got != kSessionItemRead) break;
  }
  close_session_stream();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-session-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  lib_path = std::string(dir) + "/SESSIONS.SSK";
  library = open_library();
  if (library <= 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  remove_chunks(library);
  store_chunks(library, data, size);
  session_library_file = library;
  read_stream();
  session_library_file = -1;
  return 0;
}
