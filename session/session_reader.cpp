/*
 * Reads a session stream as one run of bytes, although it is stored as resources with consecutive
 * ids. open_session_stream loads the first chunk, and read_bytes brings in the following ones as
 * they are needed. The state is in session_reader: the chunk held, the place in it and the id that
 * comes next. The typed readers go through read_session_item, which also converts stored values.
 * Damage drops the chunk and is remembered, so later reads keep failing until a seek succeeds or a
 * stream is opened.
 */
#include "session/session_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/resources/resources.h"
#include "session/recording/session_items.h"
#include "session/recording/session_recorder.h"

// There is one reader, so opening a stream closes the one before; tell and seek let a caller come
// back to a place.
SessionStreamReader session_reader;

namespace {

constexpr SInt32 kSkipStep = 32000;

// Logs the first damage only. The result is the same each time, so callers can return it directly.
SessionReadResult stop_damaged(const char* why) {
  SessionStreamReader& r = session_reader;
  if (!r.damaged) vx_log("session", std::string("damaged session stream: ") + why);
  r.damaged = true;
  if (r.chunk) DisposeHandle(r.chunk);
  r.chunk = nullptr;
  return kSessionStreamDamaged;
}

// Looks in the current resource file, which the caller has to set. Ids end at 32767; without the
// test 32768 would wrap to a negative id.
bool chunk_exists(OSType type, SInt32 id) {
  if (id > 32767) return false;
  SetResLoad(false);
  Handle h = Get1Resource(type, SInt16(id));
  SetResLoad(true);
  return h != nullptr;
}

// Gets chunk `id` of the reader's file, detached; none when it is missing
// or larger than a chunk can be.
Handle load_chunk(OSType type, SInt32 id, bool* exists_next, bool* too_big) {
  SessionStreamReader& r = session_reader;
  *too_big = false;
  if (id > 32767 || id < -32768 || r.res_file < 0) return nullptr;
  SInt16 saved = CurResFile();
  UseResFile(r.res_file);
  Handle h = nullptr;
  // Confirms that the switch worked; otherwise a chunk with the same id could come from another
  // file.
  if (ResError() == noErr && CurResFile() == r.res_file) {
    h = Get1Resource(type, SInt16(id));
    if (h) {
      // Detached, the handle belongs to the reader, which must dispose it, and the Resource
      // Manager no longer releases it with the file.
      DetachResource(h);
      if (GetHandleSize(h) > kSessionChunkSize) {
        DisposeHandle(h);
        h = nullptr;
        *too_big = true;
      }
    }
    *exists_next = h && chunk_exists(r.next_type, id + 1);
  }
  UseResFile(saved);
  return h;
}

// Takes over h and disposes the chunk held before. The offset must lie within 0 and the chunk's
// size, which callers check.
void hold_chunk(Handle h, SInt32 id, bool exists_next, SInt32 offset) {
  SessionStreamReader& r = session_reader;
  if (r.chunk) DisposeHandle(r.chunk);
  r.chunk = h;
  r.next_id = id + 1;
  r.last_chunk = !exists_next;
  SInt32 size = SInt32(GetHandleSize(h));
  r.read_offset = offset;
  r.bytes_left = size - offset;
}

// Copies `size` stream bytes to dest (null: skips them), across chunks.
SessionReadResult read_bytes(UInt8* dest, SInt32 size) {
  SessionStreamReader& r = session_reader;
  while (size > 0) {
    // Once the chunk is gone, the damaged flag tells a broken stream from one that simply ended.
    if (!r.chunk) return r.damaged ? kSessionStreamDamaged : kSessionStreamEnded;
    // The next chunk is loaded only when more bytes are wanted. A 10-byte item with 4 bytes left
    // takes 4 here and 6 from the next chunk, while a read that ends exactly at the edge loads
    // nothing.
    if (r.bytes_left == 0) {
      if (r.last_chunk) {
        DisposeHandle(r.chunk);
        r.chunk = nullptr;
        return kSessionStreamEnded;
      }
      bool next = false, tooBig = false;
      Handle h = load_chunk(r.next_type, r.next_id, &next, &tooBig);
      // A following chunk was seen when this one was loaded, so failing to get it is damage and
      // not the end.
      if (!h) return stop_damaged(tooBig ? "a chunk is larger than 64 KB" : "a continuation chunk is missing");
      hold_chunk(h, r.next_id, next, 0);
      continue;
    }
    SInt32 n = std::min(size, r.bytes_left);
    if (dest) {
      std::memcpy(dest, *r.chunk + r.read_offset, size_t(n));
      dest += n;
    }
    r.read_offset += n;
    r.bytes_left -= n;
    size -= n;
  }
  return kSessionItemRead;
}

}  // namespace

Boolean open_session_stream(SInt16 id, SessionStreamKind kind, StringPtr name) {
  close_session_stream();
  SessionStreamReader& r = session_reader;
  // Follows the close, since clearing the fields first would lose the handle of a chunk still
  // held.
  r = SessionStreamReader{};
  r.res_file = session_stream_file(kind);
  r.first_type = kind == kSessionStreamLook ? kLookFirstChunkType : kSessionFirstChunkType;
  r.next_type = kind == kSessionStreamLook ? kLookNextChunkType : kSessionNextChunkType;
  r.first_id = id;
  r.next_id = SInt32(id) + 1;
  if (name) name[0] = 0;
  // The name is read before load_chunk detaches the chunk, because GetResInfo needs a handle that
  // is still a resource.
  if (r.res_file >= 0 && name) {
    SInt16 saved = CurResFile();
    UseResFile(r.res_file);
    SetResLoad(false);
    Handle h = Get1Resource(r.first_type, id);
    SetResLoad(true);
    if (h) {
      SInt16 got;
      ResType t;
      GetResInfo(h, &got, &t, name);
    }
    UseResFile(saved);
  }
  bool next = false, tooBig = false;
  Handle h = load_chunk(r.first_type, id, &next, &tooBig);
  if (!h) {
    // A chunk that is too large marks the stream damaged; a missing one does not, and later reads
    // report the end.
    if (tooBig) stop_damaged("the first chunk is larger than 64 KB");
    SysBeep(1);
    return false;
  }
  hold_chunk(h, id, next, 0);
  return true;
}

void close_session_stream() {
  SessionStreamReader& r = session_reader;
  if (r.chunk) DisposeHandle(r.chunk);
  r.chunk = nullptr;
}

// For reals and distort items the caller gives the size in memory, and the stored size is worked
// out from it. A null dest skips the bytes.
SInt16 read_session_item(void* dest, SInt32 size, SessionItemKind kind) {
  SessionStreamReader& r = session_reader;
  if (kind == kItemReal || kind == kItemDistort) size = stored_item_size(size, kind);
  if (size < 0) return stop_damaged("a negative item size");
  // Counts the bytes asked for, even when the read then falls short.
  r.bytes_read += size;
  UInt8* out = static_cast<UInt8*>(dest);
  if (!out) return read_bytes(nullptr, size);
  if (kind == kItemReal || kind == kItemDistort) {
    // These kinds have their own stored size, so they are read into a buffer and decoded into out;
    // the others are converted in place.
    UInt8 stored[kStoredDistortSize];
    SessionReadResult res = read_bytes(stored, size);
    if (res == kSessionItemRead) decode_session_item(stored, out, size, kind);
    return res;
  }
  SessionReadResult res = read_bytes(out, size);
  // Converted only once whole; an item cut short is delivered as it was.
  if (res == kSessionItemRead && kind >= kItemShorts && kind <= kItemHeader) decode_session_item(out, out, size, kind);
  return res;
}

SInt16 read_session_header(SessionRecordHeader* header) {
  return read_session_item(header, kRecordHeaderSize, kItemHeader);
}

// Reads what follows the header of a short record. The capacity is checked before any byte is
// copied, so a false length cannot overrun dest.
SInt16 read_session_record_rest(const SessionRecordHeader& header, void* dest, SInt32 capacity) {
  if (header.length == kLongRecordLength || header.length < kRecordHeaderSize)
    return stop_damaged("a record length cannot be read as a short record");
  SInt32 rest = SInt32(header.length) - kRecordHeaderSize;
  if (rest > capacity) return stop_damaged("a record is longer than its kind allows");
  return read_session_item(dest, rest, kItemRaw);
}

SInt16 read_session_pstring(StringPtr dest) {
  SInt16 res = read_session_item(dest, 1, kItemRaw);
  if (res != kSessionItemRead) return res;
  // Length byte and text together fill an even number of bytes. A length of 5 is followed by 5
  // bytes, a length of 4 by 5, the last being padding that is not copied to dest.
  SInt32 rest = (dest[0] & 1) ? dest[0] : dest[0] + 1;
  UInt8 buf[257];
  res = read_session_item(buf, rest, kItemRaw);
  if (res == kSessionItemRead) std::memcpy(dest + 1, buf, dest[0]);
  return res;
}

Boolean skip_session_record(const SessionRecordHeader& header) {
  if (header.length == kLongRecordLength) {
    SInt32 total = 0;
    if (read_session_item(&total, 4, kItemLongs) != kSessionItemRead) return false;
    // The total includes the prefix, so a smaller one would make the remainder negative.
    if (total < kLongRecordPrefixSize) {
      stop_damaged("a long record's total is below its own prefix");
      return false;
    }
    // Goes in steps: 70,000 bytes are skipped as 32,000, 32,000 and 6,000.
    for (SInt32 rest = total - kLongRecordPrefixSize; rest > 0; rest -= kSkipStep)
      if (read_session_item(nullptr, std::min(rest, kSkipStep), kItemRaw) != kSessionItemRead) return false;
    return true;
  }
  if (header.length < kRecordHeaderSize) {
    stop_damaged("a record length below its header");
    return false;
  }
  return read_session_item(nullptr, SInt32(header.length) - kRecordHeaderSize, kItemRaw) == kSessionItemRead;
}

// Packs the chunk id into the upper 32 bits and the offset into the lower 32.
SessionStreamPosition tell_session_stream() {
  const SessionStreamReader& r = session_reader;
  SInt32 id = r.next_id - 1;
  SInt32 offset = r.read_offset;
  // The end of a chunk and the start of the next are the same place, and it is given as the
  // latter: chunk 5 read to its end answers chunk 6, offset 0.
  if (r.chunk && r.bytes_left == 0 && !r.last_chunk) {
    id = r.next_id;
    offset = 0;
  }
  return (SessionStreamPosition(id) << 32) | SessionStreamPosition(UInt32(offset));
}

Boolean seek_session_stream(SessionStreamPosition position) {
  SessionStreamReader& r = session_reader;
  SInt32 id = SInt32(position >> 32);
  SInt32 offset = SInt32(UInt32(position & 0xFFFFFFFF));
  if (offset < 0 || offset > kSessionChunkSize) return false;
  // Within the chunk held only the offset moves and nothing is loaded. An offset equal to the size
  // is allowed.
  if (r.chunk && id == r.next_id - 1) {
    SInt32 size = SInt32(GetHandleSize(r.chunk));
    if (offset > size) return false;
    r.read_offset = offset;
    r.bytes_left = size - offset;
    return true;
  }
  bool next = false, tooBig = false;
  // The first chunk has a resource type of its own, so the id decides which type to ask for.
  Handle h = load_chunk(id == r.first_id ? r.first_type : r.next_type, id, &next, &tooBig);
  // The chunk held has not been touched yet, so a failed seek leaves the reader where it was.
  if (!h || offset > SInt32(GetHandleSize(h))) {
    if (h) DisposeHandle(h);
    SysBeep(1);
    return false;
  }
  // Good data is at hand again, so reading may go on after earlier damage.
  r.damaged = false;
  hold_chunk(h, id, next, offset);
  return true;
}
