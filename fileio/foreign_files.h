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
// Row y as the user sees it, every floater composited; false when a tile
// could not be had.
Boolean composite_foreign_row(ForeignWrite* w, SInt32 y);
// Flushes and closes the file, keeping it when nothing failed (else it is
// deleted after message 20), stores the thumbnail; 0 written, 1 not.
SInt16 end_foreign_write(ForeignWrite* w, Boolean failed);
