/*
 * Streams file bytes through shares cut from one global I/O buffer. The buffer must be acquired
 * before a stream is opened, and the file bound before that too, because binding clears the
 * parameter block that opening goes on to use. Writers gather bytes in the share and send it out
 * when it fills, so the tail reaches the file only through stream_flush. Readers keep the cursor,
 * the unread count and the bytes left in the file in step, and refill when the share runs dry.
 * Failures collect in sticky_error for the caller to read afterwards.
 */
#include "fileio/file_streams.h"

#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/memory/memory.h"

IoBuffer io_buffer;
FileStream main_file_stream;

// Tries a full-size block of temporary memory, then the heap, asking for one block less after each
// refusal. A negative reserve names the heap size wanted; otherwise 50,000 bytes free with no
// growth and a reserve of 20,000 leave 25,904, rounded down to 25,600. A buffer already held is
// kept whatever its size.
Boolean acquire_io_buffer(SInt32 reserve) {
  if (io_buffer.size > 0) return true;
  release_io_buffer();
  OSErr err = noErr;
  Handle temp = TempNewHandle(kIoBufferMaximum, &err);
  if (temp != nullptr && err == noErr) {
    // The data pointer leads straight into this block, so the handle must stay locked while the
    // buffer is held.
    HLock(temp);
    io_buffer.temp_block = temp;
    io_buffer.data = *temp;
    io_buffer.size = kIoBufferMaximum;
    return true;
  }
  if (temp != nullptr) DisposeHandle(temp);
  SInt32 size;
  if (reserve < 0) {
    size = -reserve;
  } else {
    Size grow = 0;
    (void)MaxMem(&grow);
    int64_t s = int64_t(FreeMem()) + int64_t(grow) - reserve - 4096;
    size = SInt32(std::clamp<int64_t>(s, 0, kIoBufferMaximum));
  }
  size = std::max<SInt32>(size / 512 * 512, kStreamBlock);
  while (size > 0) {
    Ptr p = NewPtr(size);
    if (p != nullptr) {
      io_buffer.data = p;
      io_buffer.size = size;
      return true;
    }
    size -= kStreamBlock;
  }
  return false;
}

void release_io_buffer() {
  if (io_buffer.temp_block != nullptr) {
    // Here data lies inside the temporary block, so disposing of the handle frees both.
    DisposeHandle(io_buffer.temp_block);
  } else if (io_buffer.data != nullptr) {
    DisposePtr(io_buffer.data);
  }
  io_buffer = IoBuffer{};
}

void stream_note_error(FileStream* s, OSErr err) {
  if (err == noErr) return;
  if (s->sticky_error == noErr || (s->sticky_error == eofErr && err != eofErr)) s->sticky_error = err;
}

void stream_bind_file(FileStream* s, SInt16 refNum, SInt16 vRefNum) {
  s->pb = ParamBlockRec{};
  s->pb.ioParam.ioRefNum = refNum;
  s->pb.ioParam.ioVRefNum = vRefNum;
}

// Shares are whole blocks: 61,440 bytes among 7 streams is 8,777 each, cut to 8,192, so share 2
// begins at byte 16,384. Less than a block per stream makes the size 0, which stream_write and
// stream_refill test for.
static void bind_share(FileStream* s, SInt16 k, SInt16 n) {
  if (n < 1) n = 1;
  if (k < 0 || k >= n) k = 0;
  s->share_size = (io_buffer.size / n) / kStreamBlock * kStreamBlock;
  s->share_start = io_buffer.data + SInt32(k) * s->share_size;
  s->share_index = k;
  s->share_count = n;
  s->cursor = s->share_start;
  s->sticky_error = noErr;
  s->space_callback = nullptr;
}

// ---- writing

void stream_open_write(FileStream* s, SInt16 k, SInt16 n) {
  bind_share(s, k, n);
  s->available = s->share_size;
  s->pb.ioParam.ioPosMode = fsFromStart;
  s->pb.ioParam.ioPosOffset = 0;
  s->bytes_left = 0;
  s->buffer_position = 0;
  s->alignment_base = 0;
}

void stream_write_out(FileStream* s, SInt32 count) {
  if (count <= 0) return;
  // After an error nothing more reaches the file: a writer that failed
  // half-way must not leave later bytes at wrong positions.
  if (s->sticky_error != noErr && s->sticky_error != eofErr) return;
  auto& p = s->pb.ioParam;
  p.ioBuffer = s->share_start;
  p.ioReqCount = count;
  p.ioActCount = 0;
  p.ioPosMode = fsFromStart;
  // PBWrite changes ioPosOffset itself, so the start is kept to work out the next position.
  SInt32 start = p.ioPosOffset;
  OSErr err = PBWrite(&s->pb, false);
  // The file position of the next share follows the bytes handed over, so
  // the write position stays what the writer counted.
  p.ioPosOffset = start + count;
  stream_note_error(s, err);
}

void stream_write(FileStream* s, const void* bytes, SInt32 count) {
  const char* src = static_cast<const char*>(bytes);
  if (s->share_size <= 0) {
    stream_note_error(s, paramErr);
    return;
  }
  // Equality counts as full, so a filled share goes out at once and some room is free between
  // calls. With 24 bytes free and 100 to write, 24 complete the share and 76 begin the next.
  while (count >= s->available) {
    SInt32 n = s->available;
    std::memcpy(s->cursor, src, size_t(n));
    src += n;
    count -= n;
    stream_write_out(s, s->share_size);
    s->cursor = s->share_start;
    s->available = s->share_size;
    if (s->sticky_error != noErr && s->sticky_error != eofErr) return;
  }
  if (count > 0) {
    std::memcpy(s->cursor, src, size_t(count));
    s->cursor += count;
    s->available -= count;
  }
}

UInt8* stream_reserve(FileStream* s, SInt32 count) {
  // Strictly less than the room: a full share is written out by the next
  // write, after the caller has filled it.
  if (count <= 0 || count >= s->available) return nullptr;
  if (s->sticky_error != noErr && s->sticky_error != eofErr) return nullptr;
  char* p = s->cursor;
  s->cursor += count;
  s->available -= count;
  return reinterpret_cast<UInt8*>(p);
}

// Empties the share even after an error, when stream_write_out drops the bytes. A second flush in
// a row writes nothing.
void stream_flush(FileStream* s) {
  SInt32 n = SInt32(s->cursor - s->share_start);
  stream_write_out(s, n);
  s->cursor = s->share_start;
  s->available = s->share_size;
}

SInt32 stream_write_position(const FileStream* s) {
  return s->pb.ioParam.ioPosOffset + SInt32(s->cursor - s->share_start);
}

// ---- reading

SInt32 stream_open_read(FileStream* s, SInt16 k, SInt16 n, SInt32 start) {
  bind_share(s, k, n);
  auto& p = s->pb.ioParam;
  OSErr err = PBGetEOF(&s->pb, false);
  SInt32 length = err == noErr ? SInt32(reinterpret_cast<intptr_t>(p.ioMisc)) : 0;
  stream_note_error(s, err);
  if (start < 0) start = 0;
  s->buffer_position = start;
  s->bytes_left = length - start;
  s->available = 0;
  s->alignment_base = 0;
  return length;
}

// Reads up to a share from `from` into the share; answers the bytes read.
static SInt32 read_share_at(FileStream* s, SInt32 from, OSErr* result = nullptr) {
  auto& p = s->pb.ioParam;
  p.ioBuffer = s->share_start;
  p.ioReqCount = s->share_size;
  p.ioActCount = 0;
  p.ioPosMode = fsFromStart;
  p.ioPosOffset = from;
  OSErr err = PBRead(&s->pb, false);
  SInt32 got = std::clamp<SInt32>(p.ioActCount, 0, s->share_size);
  if (err != noErr && err != eofErr) stream_note_error(s, err);
  if (result != nullptr) *result = err;
  return got;
}

// Reloads the share from the block holding the current position. At 2,500 the read starts at 2,048
// and the cursor goes 452 bytes in, so 4,096 bytes read leave 3,644 available. A read error that
// yields nothing answers like end of file; only sticky_error tells them apart.
SInt16 stream_refill(FileStream* s, Boolean partial) {
  SInt32 position = s->buffer_position + SInt32(s->cursor - s->share_start);
  SInt32 aligned = s->alignment_base + (position - s->alignment_base) / kStreamBlock * kStreamBlock;
  SInt32 skipped = position - aligned;
  SInt32 got = s->share_size > 0 ? read_share_at(s, aligned) : 0;
  s->buffer_position = aligned;
  s->cursor = s->share_start + std::min(skipped, got);
  s->available = got - skipped;
  if (s->available <= 0) {
    s->available = 0;
    s->buffer_position = position;
    s->cursor = s->share_start;
    // End of file is only worth noting when it left nothing to deliver.
    stream_note_error(s, eofErr);
    return partial ? 1 : 2;
  }
  return 0;
}

SInt16 stream_read(FileStream* s, void* bytes, SInt32 count) {
  if (s->bytes_left <= 0) return 2;
  char* dst = static_cast<char*>(bytes);
  SInt32 delivered = 0;
  while (count > 0) {
    if (s->available <= 0) {
      SInt16 r = stream_refill(s, delivered > 0);
      if (r != 0) return r;
    }
    SInt32 n = std::min(s->available, count);
    std::memcpy(dst, s->cursor, size_t(n));
    dst += n;
    s->cursor += n;
    s->available -= n;
    s->bytes_left -= n;
    delivered += n;
    count -= n;
  }
  return 0;
}

const UInt8* stream_take(FileStream* s, SInt32 count) {
  if (count <= 0 || s->bytes_left < count) return nullptr;
  // A refill can put up to 1,023 bytes in front of the cursor, hence the limit of a share less a
  // block: a share of 8,192 can promise 7,168.
  if (s->available < count) {
    // A share read from the cursor's block holds the bytes whole.
    if (count > s->share_size - kStreamBlock || stream_refill(s, false) != 0 || s->available < count)
      return nullptr;
  }
  const char* p = s->cursor;
  s->cursor += count;
  s->available -= count;
  s->bytes_left -= count;
  return reinterpret_cast<const UInt8*>(p);
}

Boolean stream_skip(FileStream* s, SInt32 count) {
  if (count < 0) count = 0;
  if (count <= s->available) {
    s->cursor += count;
    s->available -= count;
  } else {
    // Only the position moves and the share is marked empty; the next read fetches from there.
    // Past the end of the file bytes_left goes negative, which readers take as the end.
    s->buffer_position += SInt32(s->cursor - s->share_start) + count;
    s->cursor = s->share_start;
    s->available = 0;
  }
  s->bytes_left -= count;
  return s->bytes_left <= 0;
}

void stream_seek(FileStream* s, SInt32 position) {
  if (position < 0) {
    stream_note_error(s, posErr);
    return;
  }
  // Stepping back to the share's first byte makes both counts relative to buffer_position, which
  // yields the file's end. With the share at 2,048, the cursor 500 in and 7,452 left, 2,048 +
  // 7,952 gives 10,000.
  SInt32 consumed = SInt32(s->cursor - s->share_start);
  s->available += consumed;
  s->bytes_left += consumed;
  s->cursor = s->share_start;
  SInt32 bp = s->buffer_position;
  SInt32 end_of_file = bp + s->bytes_left;
  if (s->available > 0 && position >= bp && position < bp + s->available) {
    s->cursor = s->share_start + (position - bp);
    s->available -= position - bp;
  } else if (position >= bp) {
    s->buffer_position = position;
    s->available = 0;
  } else {
    // Backwards: fetch a share that places the target three quarters in,
    // so a reader walking back finds the bytes after it buffered already.
    SInt32 from = std::max<SInt32>(0, position - s->share_size / 4 * 3);
    // With a share of 8,192 and a target of 20,000, 13,856 rounds down to 13,312, so the cursor
    // lands 6,688 in with up to 1,504 bytes after it.
    from = from / kStreamBlock * kStreamBlock;
    SInt32 got = read_share_at(s, from);
    SInt32 into = position - from;
    if (got > into) {
      s->buffer_position = from;
      s->cursor = s->share_start + into;
      s->available = got - into;
    } else {
      s->buffer_position = position;
      s->available = 0;
    }
  }
  s->bytes_left = end_of_file - position;
}

SInt32 stream_tell(const FileStream* s) { return s->buffer_position + SInt32(s->cursor - s->share_start); }

SInt16 stream_read_line(FileStream* s, char* buffer, SInt32* count, SInt32 size) {
  *count = 0;
  if (s->bytes_left <= 0 && s->available <= 0) {
    if (size > 0) buffer[0] = 0;
    return 2;
  }
  if (size <= 1) {
    if (size == 1) buffer[0] = 0;
    return -1;
  }
  SInt32 room = size - 1;
  for (;;) {
    if (s->available <= 0) {
      // Testing bytes_left first lets a last line without an ending finish without a refill, which
      // would note eofErr.
      SInt16 r = s->bytes_left > 0 ? stream_refill(s, *count > 0) : SInt16(*count > 0 ? 1 : 2);
      if (r != 0) {
        buffer[*count] = 0;
        return r;
      }
    }
    SInt32 n = std::min(s->available, room - *count);
    SInt32 i = 0;
    bool found = false;
    for (; i < n; i++) {
      char c = s->cursor[i];
      if (c == '\r' || c == '\n') {
        found = true;
        i++;
        break;
      }
    }
    std::memcpy(buffer + *count, s->cursor, size_t(i));
    char ending = found ? s->cursor[i - 1] : 0;
    s->cursor += i;
    s->available -= i;
    s->bytes_left -= i;
    *count += i;
    if (found) buffer[*count - 1] = '\r';
    buffer[*count] = 0;
    if (found) {
      // The other half of a CR LF pair may lie in the next share, so that is fetched before
      // looking. Two equal characters are two line ends, so empty lines survive.
      if (s->available <= 0 && s->bytes_left > 0) (void)stream_refill(s, true);
      char other = ending == '\r' ? '\n' : '\r';
      if (s->available > 0 && *s->cursor == other) {
        s->cursor++;
        s->available--;
        s->bytes_left--;
      }
      return 0;
    }
    // The rest of the line waits for the next call. With size 4, "ab" and its ending fit and
    // answer 0, while "abc" answers -1 and its ending comes back as an empty line.
    if (*count >= room) return -1;
  }
}
