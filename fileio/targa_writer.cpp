// Writes the picture, floaters composited, as an uncompressed 24-bit Targa
// file carrying the file's name as its ID field.
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_writers.h"
#include "fileio/targa_header.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"

namespace {

// Blue, green, red per pixel.
void pack_targa_row(const UInt32* pixels, SInt32 width, UInt8* out) {
  // The top byte of each pixel, its mask, is not written.
  for (SInt32 x = 0; x < width; ++x, out += 3) {
    out[0] = UInt8(pixels[x]);
    out[1] = UInt8(pixels[x] >> 8);
    out[2] = UInt8(pixels[x] >> 16);
  }
}

}  // namespace

SInt16 write_targa_file(PictureRecord* picture) {
  const SInt32 w = picture->width, h = picture->height;
  ForeignWrite out;
  // The product is formed in 64 bits because large pictures overflow 32: 30000 by 30000 pixels
  // need 2,700,000,000 bytes.
  if (!begin_foreign_write(picture, int64_t(w) * h * 3 + 44, FOURCC("TPIC"), w * 4 + 512, &out)) return 1;
  auto* bytes = reinterpret_cast<UInt8*>(NewPtr(w * 3 + 64));
  if (bytes == nullptr) return end_foreign_write(&out, true);
  const UInt8 name_length = picture->file_name[0];
  // Filled by position: an ID of the name's length, no colour map, image type 2 and 24 bits.
  // Descriptor 0 promises rows from the bottom up and pixels from left to right, which the loop
  // below must match.
  const TargaHeader head{name_length, 0, 2, 0, 0, 0, 0, 0, UInt16(w), UInt16(h), 24, 0};
  UInt8 raw[kTargaHeadSize] = {};
  write_fields(kTargaHeaderTable, ByteOrder::kMachine, head, raw, kTargaHeadSize);
  stream_write(out.stream, raw, kTargaHeadSize);
  stream_write(out.stream, picture->file_name + 1, name_length);
  bool failed = false;
  // Runs upwards from the last row; the third argument counts the rows already done, so a picture
  // 100 high starts with row 99 and 0.
  for (SInt32 y = h - 1; y >= 0 && !failed; --y) {
    failed = !composite_foreign_row(&out, y, h - 1 - y);
    pack_targa_row(out.row, w, bytes);
    stream_write(out.stream, bytes, w * 3);
  }
  DisposePtr(reinterpret_cast<Ptr>(bytes));
  return end_foreign_write(&out, failed);
}
