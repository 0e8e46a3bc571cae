// What the readers and writers of the outside picture formats share: the
// shared stream set up over the open file, a picture made for the pixels,
// and a writer's file created, its rows composited and the file finished.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/files/files.h"

struct PictureRecord;
struct FileStream;

// Reading. Acquires the I/O buffer keeping `reserve` bytes free and opens
// the main stream over the whole file; false after message 11. Answers the
// file's length in *length.
Boolean begin_foreign_read(SInt32 reserve, SInt32* length);
// A row of `width` pixels and 64 spare bytes, or none after message 11.
UInt32* new_foreign_row(SInt32 width);
// The picture the file's pixels go into, or none after message 73.
PictureRecord* make_foreign_picture(SInt32 height, SInt32 width, const FSSpec* file);
// Shows the reading progress titled "Reading the File".
void begin_foreign_progress(Boolean writing);
void update_foreign_progress(SInt32 row, SInt32 rows);
// Ends the progress, frees the row and hands the I/O buffer back.
void end_foreign_read(UInt32* row);
// A file that ended early: the rows not in it were left white.
void report_file_ended_early();
constexpr UInt32 kWhiteRowPixel = 0xFFFFFFFFu;

// Writing.
struct ForeignWrite {
  PictureRecord* picture;
  FileStream* stream;
  UInt32* row;   // width pixels
  Boolean floater_buffer;
};
// Checks the picture has pixels (message 43), creates the file with
// `type` and an estimate of `estimate` bytes, acquires the I/O buffer
// keeping `reserve` bytes free and opens the stream for writing, and
// makes the row; false after saying why, with nothing left behind.
Boolean begin_foreign_write(PictureRecord* picture, int64_t estimate, OSType type, SInt32 reserve,
                            ForeignWrite* w);
// Row y as the user sees it, every floater composited, into w->row, the
// progress showing `done` rows; false when a tile could not be had.
Boolean composite_foreign_row(ForeignWrite* w, SInt32 y, SInt32 done);
// Flushes and closes the file, keeping it when nothing failed (else it is
// deleted after message 20), stores the thumbnail; 0 written, 1 not.
SInt16 end_foreign_write(ForeignWrite* w, Boolean failed);

// Bytes of the main stream one at a time, fetched in windows, for the
// run-length decoders; past the end of the file `ended` is set and 0 read.
struct ByteWindow {
  FileStream* stream;
  UInt8* bytes;
  SInt32 size, at, end;
  Boolean ended;
};
// A window of `size` bytes (none after message 11).
Boolean open_byte_window(ByteWindow* w, FileStream* stream, SInt32 size);
void close_byte_window(ByteWindow* w);
UInt8 refill_byte_window(ByteWindow* w);
inline UInt8 window_byte(ByteWindow* w) { return w->at < w->end ? w->bytes[w->at++] : refill_byte_window(w); }

// Writes `row` as row y of the picture; false (after message 11) when a
// tile could not be had.
Boolean put_picture_row(PictureRecord* picture, SInt32 y, const UInt32* row);
