// Writes the picture, floaters composited, as a 24-bit Windows bitmap.
#include <cmath>
#include <cstring>

#include "fileio/bmp_header.h"
#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_writers.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

// Blue, green, red per pixel, zeros padding the row to its stored size.
void pack_bmp_row(const UInt32* pixels, SInt32 width, UInt8* out) {
  for (SInt32 x = 0; x < width; ++x, out += 3) {
    // The low byte is blue, then green, then red: 0x00FF8040 goes out as 40, 80, FF. The top byte
    // is dropped.
    out[0] = UInt8(pixels[x]);
    out[1] = UInt8(pixels[x] >> 8);
    out[2] = UInt8(pixels[x] >> 16);
  }
  // Bitmap rows fill whole groups of four bytes: width 5 gives 15 colour bytes in a stored row of
  // 16, so one zero follows.
  std::memset(out, 0, size_t(bmp_row_bytes(width, 24) - width * 3));
}

}  // namespace

SInt16 write_bmp_file(PictureRecord* picture) {
  const SInt32 w = picture->width, h = picture->height;
  const SInt32 stored = bmp_row_bytes(w, 24);
  const int64_t size = int64_t(h) * stored + kBmpHeadSize;
  ForeignWrite out;
  if (!begin_foreign_write(picture, size, FOURCC("BMP "), w * 4 + 512, &out)) return 1;
  auto* bytes = reinterpret_cast<UInt8*>(NewPtr(stored + 64));
  // The foreign write is already open here, so it must be ended, as failed, before leaving.
  if (bytes == nullptr) return end_foreign_write(&out, true);
  // Pixels per inch become pixels per metre: 72 / 2.54 * 100 is 2834.6, rounded to 2835.
  const SInt32 per_metre = SInt32(std::lround(double(picture->pixels_per_unit) / 2.54 * 100.0));
  const BmpHeader head{kBmpMagic, UInt32(size), kBmpHeadSize, 40, w, h, 1, 24, 0, UInt32(h * stored),
                       per_metre, per_metre, 0, 0};
  UInt8 raw[kBmpHeadSize] = {};
  write_fields(kBmpHeaderTable, ByteOrder::kMachine, head, raw, kBmpHeadSize);
  stream_write(out.stream, raw, kBmpHeadSize);
  bool failed = false;
  // A bitmap with a positive height stores its bottom row first, so y runs down while the third
  // argument counts rows up from 0.
  for (SInt32 y = h - 1; y >= 0 && !failed; --y) {
    failed = !composite_foreign_row(&out, y, h - 1 - y);
    pack_bmp_row(out.row, w, bytes);
    stream_write(out.stream, bytes, stored);
  }
  DisposePtr(reinterpret_cast<Ptr>(bytes));
  return end_foreign_write(&out, failed);
}
