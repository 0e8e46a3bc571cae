// Buffered file streams. Every open stream owns a share of the one I/O
// buffer, so several files (a picture and its plates, colour planes) can be
// streamed at once without further allocation. Reads fetch whole shares
// aligned to 1,024-byte file blocks; forward seeks and skips cost nothing
// until the next read.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"

struct IoBuffer {
  SInt32 size;        // 0 when no buffer is held
  char* data;
  Handle temp_block;  // the temporary-memory block holding it, or none
};
extern IoBuffer io_buffer;

constexpr SInt32 kIoBufferMaximum = 61440;
constexpr SInt32 kStreamBlock = 1024;

struct FileStream;
using StreamSpaceProc = Boolean (*)(FileStream* stream);

struct FileStream {
  // The File Manager's parameter block comes first so the record can be
  // handed to it as it stands. A write stream keeps the file position of
  // its share's first byte in ioPosOffset.
  ParamBlockRec pb;
  char* share_start;
  char* cursor;
  SInt32 share_size;
  SInt32 available;        // read: unread bytes from the cursor; write: free bytes
  SInt32 bytes_left;       // read: bytes from the cursor's position to the end of the file
  SInt32 buffer_position;  // read: file position of the share's first byte
  SInt32 alignment_base;   // origin of the block grid; always 0
  SInt16 share_index;
  SInt16 share_count;
  OSErr sticky_error;      // the first error that ended a transfer (-39 yields to a real one)
  StreamSpaceProc space_callback;
};
extern FileStream main_file_stream;

Boolean acquire_io_buffer(SInt32 reserve);
void release_io_buffer();

// Records an error by the sticky rule: the first error stays, except that
// end of file gives way to a real error.
void stream_note_error(FileStream* stream, OSErr err);

void stream_open_write(FileStream* stream, SInt16 k, SInt16 n);
void stream_write(FileStream* stream, const void* bytes, SInt32 count);
void stream_flush(FileStream* stream);
// Room for the next `count` bytes in the share, counted as written: the
// caller fills them before any other call on the stream. None when the
// share has not that much room left over (stream_write then copies them)
// or the stream has failed.
UInt8* stream_reserve(FileStream* stream, SInt32 count);
SInt32 stream_write_position(const FileStream* stream);
void stream_write_out(FileStream* stream, SInt32 count);

// Answers the file's length.
SInt32 stream_open_read(FileStream* stream, SInt16 k, SInt16 n, SInt32 start);
// 0 every byte delivered, 1 end of file after some bytes of this call, 2 before any.
SInt16 stream_read(FileStream* stream, void* bytes, SInt32 count);
Boolean stream_skip(FileStream* stream, SInt32 count);
// The next `count` bytes where they lie in the stream's share, read in as
// needed, and consumed; none when they cannot lie there whole (more than a
// share less a block, or past the end of the file), and nothing consumed:
// stream_read then copies them. The bytes stay valid until the next read.
const UInt8* stream_take(FileStream* stream, SInt32 count);
void stream_seek(FileStream* stream, SInt32 position);
SInt32 stream_tell(const FileStream* stream);
// 0 a line (its end turned into CR), -1 the buffer filled first, 1 end of
// file after part of a line, 2 end of file before any byte. `buffer` gets
// at most size - 1 bytes and a terminating zero.
SInt16 stream_read_line(FileStream* stream, char* buffer, SInt32* count, SInt32 size);
SInt16 stream_refill(FileStream* stream, Boolean partial);

// The stream's file bound into a stream record (copies the opening block's file fields).
void stream_bind_file(FileStream* stream, SInt16 refNum, SInt16 vRefNum);
