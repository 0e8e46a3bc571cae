/*
 * Shared steps for reading and writing picture files of other formats, all working through
 * main_file_stream with the whole I/O buffer as its single share. A reader brackets its work with
 * begin_foreign_read and end_foreign_read, filling a row buffer and storing it with
 * put_picture_row. A writer calls begin_foreign_write, composites and streams its rows, then calls
 * end_foreign_write, which settles the file and frees what was taken. The byte window adds a small
 * read-ahead buffer for formats parsed byte by byte.
 */
#include "fileio/foreign_files.h"

#include <algorithm>

#include "fileio/document_files.h"
#include "fileio/file_streams.h"
#include "fileio/thumbnails.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/base/errors.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {
constexpr OSType kCreator = FOURCC("QVE5");
}  // namespace

Boolean begin_foreign_read(SInt32 reserve, SInt32* length) {
  if (!acquire_io_buffer(reserve)) {
    show_message(res::message::out_of_memory);
    return false;
  }
  *length = stream_open_read(&main_file_stream, 0, 1, 0);
  return true;
}

// Four bytes a pixel plus 64 spare, so a width of 100 takes 464 bytes; a width below 1 is treated
// as 1. The caller passes the row to end_foreign_read to free it.
UInt32* new_foreign_row(SInt32 width) {
  auto* row = reinterpret_cast<UInt32*>(NewPtr(std::max<SInt32>(width, 1) * 4 + 64));
  if (row == nullptr) show_message(res::message::out_of_memory);
  return row;
}

PictureRecord* make_foreign_picture(SInt32 height, SInt32 width, const FSSpec* file) {
  PictureRecord* p = new_picture_record(SInt16(height), SInt16(width), file);
  if (p == nullptr) show_message(res::message::no_memory_to_resize);
  return p;
}

void begin_foreign_progress(Boolean writing) {
  Str255 title;
  GetIndString(title, res::string_list::message,
               writing ? res::message::writing_file : res::message::reading_file);
  begin_progress(title);
}

// Progress is a fraction of 65,536: row 150 of 600 gives 16,384. The product is taken in 64 bits
// because it overflows 32 from row 32,768 on.
void update_foreign_progress(SInt32 row, SInt32 rows) {
  if (rows > 0) update_progress(SInt32(int64_t(row) * 65536 / rows));
}

void end_foreign_read(UInt32* row) {
  end_progress();
  if (row != nullptr) DisposePtr(reinterpret_cast<Ptr>(row));
  release_io_buffer();
}

void report_file_ended_early() { show_message(res::message::file_ended_early); }

// Each failure undoes the steps before it and has shown its message where this function detects
// it, so after false the caller must not call end_foreign_write. Once the file is created, every
// failing path hands it to finish_document_file with false.
Boolean begin_foreign_write(PictureRecord* picture, int64_t estimate, OSType type, SInt32 reserve,
                            ForeignWrite* w) {
  *w = ForeignWrite{picture, &main_file_stream, nullptr, false};
  if (picture->width < 1 || picture->height < 1) {
    show_message(res::message::picture_has_no_pixels);
    return false;
  }
  show_watch_cursor();
  estimate = std::clamp<int64_t>(estimate, 0, 0x7FFFFFFF);
  if (!create_document_file(picture, SInt32(estimate), type, kCreator)) return false;
  w->row = reinterpret_cast<UInt32*>(NewPtr(SInt32(picture->width) * 4 + 64));
  if (w->row == nullptr || !alloc_floater_row_buffer(picture)) {
    if (w->row) DisposePtr(reinterpret_cast<Ptr>(w->row));
    w->row = nullptr;
    show_message(res::message::out_of_memory);
    finish_document_file(picture, false);
    return false;
  }
  w->floater_buffer = true;
  if (!acquire_io_buffer(reserve)) {
    show_message(res::message::out_of_memory);
    free_floater_row_buffer();
    DisposePtr(reinterpret_cast<Ptr>(w->row));
    w->row = nullptr;
    finish_document_file(picture, false);
    return false;
  }
  stream_open_write(w->stream, 0, 1);
  begin_foreign_progress(true);
  return true;
}

// The row drawn and the count done are separate, so a format stored bottom row first still shows
// rising progress.
Boolean composite_foreign_row(ForeignWrite* w, SInt32 y, SInt32 done) {
  update_foreign_progress(done, w->picture->height);
  return composite_floaters_into_row(w->picture, y, 0, w->picture->width, w->row);
}

SInt16 end_foreign_write(ForeignWrite* w, Boolean failed) {
  // The last bytes still sit in the I/O buffer, so the flush comes before its release, and the
  // error is read after the flush because that write can fail too.
  stream_flush(w->stream);
  const OSErr sticky = w->stream->sticky_error;
  release_io_buffer();
  end_progress();
  if (w->floater_buffer) free_floater_row_buffer();
  if (w->row) DisposePtr(reinterpret_cast<Ptr>(w->row));
  w->row = nullptr;
  if (failed) {
    show_message(res::message::out_of_memory);
  } else if (sticky != noErr) {
    show_message(res::message::file_not_written_disk_full);
    failed = true;
  }
  // finish_document_file stands first in the test so that it runs after a failure as well; its own
  // failure is reported only if no message was shown yet.
  if (!finish_document_file(w->picture, !failed) && !failed) {
    show_message(res::message::file_not_written_disk_full);
    failed = true;
  }
  show_arrow_cursor();
  if (failed) return 1;
  store_picture_thumbnail(w->picture);
  return 0;
}

Boolean open_byte_window(ByteWindow* w, FileStream* stream, SInt32 size) {
  *w = ByteWindow{stream, reinterpret_cast<UInt8*>(NewPtr(size)), size, 0, 0, false};
  if (w->bytes == nullptr) show_message(res::message::out_of_memory);
  return w->bytes != nullptr;
}

void close_byte_window(ByteWindow* w) {
  if (w->bytes) DisposePtr(reinterpret_cast<Ptr>(w->bytes));
  w->bytes = nullptr;
}

// Answers the first new byte and leaves the cursor after it. At the end it answers 0, which may
// also be data, so callers must check ended. The request is cut to what the file has left: a
// window of 4,096 with 300 bytes left reads 300. The stream itself then stands past bytes not yet
// taken from the window.
UInt8 refill_byte_window(ByteWindow* w) {
  const SInt32 n = std::min<SInt32>(w->size, std::max<SInt32>(w->stream->bytes_left, 0));
  w->at = w->end = 0;
  if (n <= 0 || stream_read(w->stream, w->bytes, n) != 0) {
    w->ended = true;
    return 0;
  }
  w->end = n;
  return w->bytes[w->at++];
}

Boolean put_picture_row(PictureRecord* picture, SInt32 y, const UInt32* row) {
  if (tile_grid_write_row(&picture->pixel_grid, y, 0, picture->width, row)) return true;
  show_message(res::message::out_of_memory);
  return false;
}
