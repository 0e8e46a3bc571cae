// Writes the picture, floaters composited, as uncompressed 8-bit RGB TIFF,
// little-endian, in strips of about 12,000 bytes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_writers.h"
#include "fileio/rgb_rows.h"
#include "fileio/tiff_directory.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

enum : UInt16 { kShort = 3, kLong = 4, kRational = 5 };
constexpr SInt32 kStripBytes = 12000;
constexpr SInt32 kArraysAt = 204;

struct StripPlan {
  SInt32 rows_per_strip, strips;
  bool long_counts;  // a strip of more than 65,535 bytes needs LONG counts
  SInt32 counts_at, data_at;
};

StripPlan plan_strips(SInt32 width, SInt32 height) {
  StripPlan p;
  p.rows_per_strip = std::max<SInt32>(1, kStripBytes / (width * 3));
  p.strips = (height + p.rows_per_strip - 1) / p.rows_per_strip;
  p.long_counts = int64_t(p.rows_per_strip) * width * 3 > 65535;
  p.counts_at = kArraysAt + 4 * p.strips;
  p.data_at = p.counts_at + (p.long_counts ? 4 : 2) * p.strips;
  return p;
}

UInt32 strip_bytes(const StripPlan& p, SInt32 width, SInt32 height, SInt32 i) {
  const SInt32 rows = i == p.strips - 1 ? height - i * p.rows_per_strip : p.rows_per_strip;
  return UInt32(rows) * UInt32(width) * 3;
}

// Header, directory, rationals, bits and both arrays: every strip's place
// and size follow from the plan, so the arrays are written whole up front.
void build_head(const PictureRecord* picture, const StripPlan& p, UInt8* h) {
  const SInt32 w = picture->width, ht = picture->height;
  std::memset(h, 0, size_t(p.data_at));
  h[0] = 'I';
  h[1] = 'I';
  put_le16(h + 2, 42);
  put_le32(h + 4, 8);
  put_le16(h + 8, 14);
  const UInt32 resolution = UInt32(std::floor(double(picture->pixels_per_unit) * 10000.0 + 0.5));
  put_le32(h + 182, resolution);
  put_le32(h + 186, 10000);
  put_le32(h + 190, resolution);
  put_le32(h + 194, 10000);
  for (int i = 0; i < 3; ++i) put_le16(h + 198 + 2 * i, 8);
  UInt32 first_counts = 0;
  for (SInt32 i = 0; i < p.strips; ++i) {
    const UInt32 bytes = strip_bytes(p, w, ht, i);
    put_le32(h + kArraysAt + 4 * i, UInt32(p.data_at) + UInt32(i) * UInt32(p.rows_per_strip * w * 3));
    if (p.long_counts) put_le32(h + p.counts_at + 4 * i, bytes);
    else put_le16(h + p.counts_at + 2 * i, UInt16(bytes));
    if (i < 2) first_counts |= p.long_counts ? bytes : bytes << (16 * i);
  }
  const bool counts_inline = p.long_counts ? p.strips == 1 : p.strips <= 2;
  const struct {
    UInt16 tag, type;
    UInt32 count, value;
  } entries[14] = {
      {254, kLong, 1, 0},
      {256, kShort, 1, UInt32(w)},
      {257, kShort, 1, UInt32(ht)},
      {258, kShort, 3, 198},
      {259, kShort, 1, 1},
      {262, kShort, 1, 2},
      {273, kLong, UInt32(p.strips), p.strips == 1 ? UInt32(p.data_at) : UInt32(kArraysAt)},
      {277, kShort, 1, 3},
      {278, kLong, 1, UInt32(p.rows_per_strip)},
      {279, p.long_counts ? kLong : kShort, UInt32(p.strips), counts_inline ? first_counts : UInt32(p.counts_at)},
      {282, kRational, 1, 182},
      {283, kRational, 1, 190},
      {284, kShort, 1, 1},
      {296, kShort, 1, 2},
  };
  for (int i = 0; i < 14; ++i)
    put_tiff_entry(h + 10 + 12 * i, entries[i].tag, entries[i].type, entries[i].count, entries[i].value);
}

}  // namespace

SInt16 write_tiff(PictureRecord* picture) {
  const SInt32 w = picture->width, h = picture->height;
  ForeignWrite out;
  if (w < 1 || h < 1) {
    show_message(res::message::picture_has_no_pixels);
    return 1;
  }
  const StripPlan plan = plan_strips(w, h);
  Ptr head = NewPtr(plan.data_at);
  Ptr bytes = NewPtr(w * 3 + 64);
  if (head == nullptr || bytes == nullptr) {
    if (head) DisposePtr(head);
    if (bytes) DisposePtr(bytes);
    show_message(res::message::out_of_memory);
    return 1;
  }
  const int64_t estimate = int64_t(w) * h * 306 / 100 + 512;
  if (!begin_foreign_write(picture, estimate, FOURCC("TIFF"), w * 4 + 64, &out)) {
    DisposePtr(head);
    DisposePtr(bytes);
    return 1;
  }
  build_head(picture, plan, reinterpret_cast<UInt8*>(head));
  stream_write(out.stream, head, plan.data_at);
  bool failed = false;
  auto* b = reinterpret_cast<UInt8*>(bytes);
  for (SInt32 y = 0; y < h && !failed; ++y) {
    failed = !composite_foreign_row(&out, y, y);
    // Packed straight into the stream's share when the row fits there.
    if (UInt8* room = stream_reserve(out.stream, w * 3)) {
      pixels_to_rgb_bytes(out.row, w, room);
    } else {
      pixels_to_rgb_bytes(out.row, w, b);
      stream_write(out.stream, b, w * 3);
    }
  }
  DisposePtr(head);
  DisposePtr(bytes);
  return end_foreign_write(&out, failed);
}
