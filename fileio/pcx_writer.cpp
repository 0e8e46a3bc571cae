// Writes the picture, floaters composited, as a 24-bit PCX file: three
// planes per row, run-length coded.
#include <cmath>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_writers.h"
#include "fileio/pcx_header.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"

namespace {

// The row's red, green and blue planes (a zero pad byte ending each when
// the width is odd) coded as one sequence: runs of 2 or more in pieces of
// at most 63, single bytes of 64 or more escaped. Answers the bytes made.
SInt32 pcx_encode_row(const UInt32* pixels, SInt32 width, UInt8* planes, UInt8* out) {
  const SInt32 bpl = (width + 1) & ~1;
  for (SInt32 k = 0; k < 3; ++k) {
    UInt8* p = planes + k * bpl;
    const int shift = 16 - 8 * k;
    for (SInt32 x = 0; x < width; ++x) p[x] = UInt8(pixels[x] >> shift);
    if (bpl > width) p[width] = 0;
  }
  const SInt32 total = 3 * bpl;
  UInt8* o = out;
  for (SInt32 i = 0; i < total;) {
    const UInt8 v = planes[i];
    SInt32 run = 1;
    while (i + run < total && planes[i + run] == v) ++run;
    i += run;
    if (run == 1) {
      if (v >= 64) *o++ = 0xC1;
      *o++ = v;
      continue;
    }
    for (; run > 0; run -= 63) {
      *o++ = UInt8(0xC0 | std::min<SInt32>(run, 63));
      *o++ = v;
    }
  }
  return SInt32(o - out);
}

}  // namespace

SInt16 write_pcx_file(PictureRecord* picture) {
  const SInt32 w = picture->width, h = picture->height;
  ForeignWrite out;
  if (!begin_foreign_write(picture, int64_t(w) * h * 3 + 128, FOURCC("PCX "), w * 4 + 512, &out)) return 1;
  const SInt32 bpl = (w + 1) & ~1;
  auto* planes = reinterpret_cast<UInt8*>(NewPtr(3 * bpl + 64));
  auto* coded = reinterpret_cast<UInt8*>(NewPtr(6 * bpl + 64));
  if (planes == nullptr || coded == nullptr) {
    if (planes) DisposePtr(reinterpret_cast<Ptr>(planes));
    if (coded) DisposePtr(reinterpret_cast<Ptr>(coded));
    return end_foreign_write(&out, true);
  }
  const UInt16 dpi = UInt16(std::lround(double(picture->pixels_per_unit)));
  const PcxHeader head{10, 5, 1, 8, 0, 0, SInt16(w - 1), SInt16(h - 1), dpi, dpi, 3, UInt16(bpl), 1, 640, 480};
  UInt8 raw[kPcxHeadSize] = {};
  write_fields(kPcxHeaderTable, ByteOrder::kMachine, head, raw, kPcxHeadSize);
  stream_write(out.stream, raw, kPcxHeadSize);
  bool failed = false;
  for (SInt32 y = 0; y < h && !failed; ++y) {
    failed = !composite_foreign_row(&out, y, y);
    stream_write(out.stream, coded, pcx_encode_row(out.row, w, planes, coded));
  }
  DisposePtr(reinterpret_cast<Ptr>(planes));
  DisposePtr(reinterpret_cast<Ptr>(coded));
  return end_foreign_write(&out, failed);
}
