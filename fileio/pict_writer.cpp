// Writes the picture, floaters composited, as a version 2 PICT file: one
// DirectBitsRect of 32-bit PackBits rows per band.
#include <algorithm>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_writers.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/base/errors.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/packbits.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

constexpr SInt32 kFileHeader = 512;
// 52 bytes of picture header and clip, then the first band's record of kBandRecord bytes: 52 + 70.
constexpr SInt32 kStartRecord = 122;
constexpr SInt32 kBandRecord = 70;  // DirectBitsRect opcode to transfer mode
constexpr SInt32 kBandBytes = 262144;
// Row bytes share their word with flag bits. The widest picture let through, 4095 pixels, needs
// 16380 bytes, just below 0x4000.
constexpr SInt32 kMaxWidth = 4096;

void put_rect(UInt8* at, SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
  put_be16(at, UInt16(top));
  put_be16(at + 2, UInt16(left));
  put_be16(at + 4, UInt16(bottom));
  put_be16(at + 6, UInt16(right));
}

// The DirectBitsRect record of the band of `rows` rows from `first`.
void band_record(UInt8* b, SInt32 width, SInt32 first, SInt32 rows) {
  std::memset(b, 0, kBandRecord);
  put_be16(b + 0, 0x009A);
  put_be32(b + 2, 0x000000FF);
  // The top bit marks a pixel map rather than a one-bit bitmap; the count is that of the unpacked
  // row.
  put_be16(b + 6, UInt16(0x8000 | (width * 4)));
  put_rect(b + 8, 0, 0, rows, width);
  put_be16(b + 18, 4);  // pack type
  put_be32(b + 24, 0x00480000);
  put_be32(b + 28, 0x00480000);
  put_be16(b + 32, 16);
  put_be16(b + 34, 32);
  put_be16(b + 36, 4);
  put_be16(b + 38, 8);
  put_rect(b + 52, 0, 0, rows, width);
  // The source rectangle above counts rows from the band's own top; this destination moves them
  // down to `first` in the picture.
  put_rect(b + 60, first, 0, first + rows, width);
  put_be16(b + 68, 64);  // dither copy
}

void start_record(UInt8* b, SInt32 width, SInt32 height, SInt32 rows, UInt32 length) {
  std::memset(b, 0, kStartRecord);
  // This field has 16 bits and keeps only the low half of the length: 70000 is stored as 4464.
  put_be16(b, UInt16(length));
  put_rect(b + 2, 0, 0, height, width);
  put_be16(b + 10, 0x0011);
  put_be16(b + 12, 0x02FF);
  put_be16(b + 14, 0x0C00);
  put_be32(b + 16, length);
  put_be32(b + 28, UInt32(height) << 16);
  put_be32(b + 32, UInt32(width) << 16);
  // Clip opcode with the smallest region: 10 bytes, being its own size word and one rectangle.
  put_be16(b + 40, 0x0001);
  put_be16(b + 42, 10);
  put_rect(b + 44, 0, 0, height, width);
  band_record(b + 52, width, 0, rows);
}

// Opcodes in a version 2 picture start on even offsets, while packed rows can end on an odd one.
void pad_to_even(FileStream* s) {
  static const UInt8 zero = 0;
  if (stream_write_position(s) & 1) stream_write(s, &zero, 1);
}

// One row as its mask, red, green and blue planes; PackBits-coded in
// pieces of at most 127 bytes behind their length when the row has 8
// bytes or more, else as they are.
void pack_pict_row(FileStream* s, const UInt32* pixels, SInt32 width, UInt8* planes, UInt8* packed) {
  for (SInt32 k = 0; k < 4; ++k) {
    UInt8* p = planes + k * width;
    const int shift = 24 - 8 * k;
    for (SInt32 x = 0; x < width; ++x) p[x] = UInt8(pixels[x] >> shift);
  }
  const SInt32 row_bytes = width * 4;
  if (row_bytes < 8) {
    stream_write(s, planes, row_bytes);
    return;
  }
  // PackBits moves both pointers on, so the pieces join up. They ignore plane borders: 100 pixels
  // make 400 bytes, packed as 127, 127, 127 and 19.
  Ptr src = reinterpret_cast<Ptr>(planes);
  Ptr dst = reinterpret_cast<Ptr>(packed);
  for (SInt32 left = row_bytes; left > 0;) {
    const SInt16 piece = SInt16(std::min<SInt32>(left, 127));
    PackBits(&src, &dst, piece);
    left -= piece;
  }
  const SInt32 n = SInt32(dst - reinterpret_cast<Ptr>(packed));
  UInt8 count[2];
  // The reader picks the count's size from the unpacked row bytes, not from n. 62 pixels (248
  // bytes) take one count byte, and their worst packed size of 250 still fits it; 63 pixels (252
  // bytes) take two.
  if (row_bytes < 251) {
    count[0] = UInt8(n);
    stream_write(s, count, 1);
  } else {
    put_be16(count, UInt16(n));
    stream_write(s, count, 2);
  }
  stream_write(s, packed, n);
}

}  // namespace

SInt16 write_pict_file(PictureRecord* picture) {
  const SInt32 w = picture->width, h = picture->height;
  if (w >= kMaxWidth) {
    show_message(res::message::picture_too_wide);
    return 1;
  }
  ForeignWrite out;
  if (!begin_foreign_write(picture, int64_t(w) * h * 3 + 2048, FOURCC("PICT"), w * 4 + 16, &out)) return 1;
  auto* planes = reinterpret_cast<UInt8*>(NewPtr(w * 4 + 64));
  // PackBits makes at most one byte more per 127.
  auto* packed = reinterpret_cast<UInt8*>(NewPtr(w * 4 + (w * 4) / 127 + 64));
  if (planes == nullptr || packed == nullptr) {
    if (planes) DisposePtr(reinterpret_cast<Ptr>(planes));
    if (packed) DisposePtr(reinterpret_cast<Ptr>(packed));
    return end_foreign_write(&out, true);
  }
  FileStream* s = out.stream;
  // At 1000 pixels a row has 4000 bytes, so a band holds 65 rows. A lower picture is a single
  // band.
  const SInt32 band_rows = std::min<SInt32>(h, kBandBytes / (w * 4));
  UInt8 record[kStartRecord];
  static const UInt8 zeros[kFileHeader] = {};
  stream_write(s, zeros, kFileHeader);
  // The length is still unknown, so 0 holds its place until the rows are out.
  start_record(record, w, h, band_rows, 0);
  stream_write(s, record, kStartRecord);
  bool failed = false;
  for (SInt32 y = 0; y < h && !failed; ++y) {
    failed = !composite_foreign_row(&out, y, y);
    pack_pict_row(s, out.row, w, planes, packed);
    // The first band's record went out with the start record, so one is written here only if rows
    // remain. With 100 rows in bands of 65, the row y = 64 is followed by a record for the last
    // 35.
    if ((y + 1) % band_rows == 0 && y + 1 < h) {
      pad_to_even(s);
      UInt8 b[kBandRecord];
      band_record(b, w, y + 1, std::min(band_rows, h - y - 1));
      stream_write(s, b, kBandRecord);
    }
  }
  pad_to_even(s);
  UInt8 end[2];
  put_be16(end, 0x00FF);
  stream_write(s, end, 2);
  // The rewrite below goes to the file directly, past the stream, so the stream is flushed first.
  stream_flush(s);
  // The sizes are known now: the start is written again in place.
  const UInt32 length = UInt32(stream_write_position(s));
  start_record(record, w, h, band_rows, length);
  if (!failed && s->sticky_error == noErr) {
    ParamBlockRec pb{};
    pb.ioParam.ioRefNum = s->pb.ioParam.ioRefNum;
    pb.ioParam.ioBuffer = reinterpret_cast<Ptr>(record);
    // 40 bytes cover both places that hold the length, offsets 0 and 16; the rest of the record is
    // unchanged.
    pb.ioParam.ioReqCount = 40;
    pb.ioParam.ioPosMode = fsFromStart;
    pb.ioParam.ioPosOffset = kFileHeader;
    stream_note_error(s, PBWrite(&pb, false));
  }
  DisposePtr(reinterpret_cast<Ptr>(planes));
  DisposePtr(reinterpret_cast<Ptr>(packed));
  return end_foreign_write(&out, failed);
}
