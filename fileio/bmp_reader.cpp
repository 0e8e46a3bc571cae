// Reads uncompressed Windows bitmaps of 4, 8 and 24 bits, bottom row first.
#include <algorithm>
#include <cstring>

#include "fileio/bmp_header.h"
#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_readers.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

constexpr SInt32 kMaxSide = 32767;

void convert_bmp_row(const UInt8* s, SInt32 width, SInt32 bits, const UInt32* colors, UInt32* out) {
  switch (bits) {
    case 4:
      for (SInt32 x = 0; x < width; ++x) out[x] = colors[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
      break;
    case 8:
      for (SInt32 x = 0; x < width; ++x) out[x] = colors[s[x]];
      break;
    default:
      for (SInt32 x = 0; x < width; ++x, s += 3) out[x] = 0xFF000000u | UInt32(s[2]) << 16 | UInt32(s[1]) << 8 | s[0];
      break;
  }
}

}  // namespace

PictureRecord* read_bmp_file(const FSSpec* file, Boolean) {
  SInt32 length = 0;
  if (!begin_foreign_read(65536, &length)) return nullptr;
  FileStream* s = &main_file_stream;
  UInt8 head[kBmpHeadSize] = {};
  BmpHeader h{};
  const bool whole = stream_read(s, head, kBmpHeadSize) == 0;
  read_fields(kBmpHeaderTable, ByteOrder::kMachine, head, kBmpHeadSize, &h);
  UInt32* row = nullptr;
  UInt8* bytes = nullptr;
  auto finish = [&](SInt16 message, PictureRecord* p) {
    if (message) show_message(message);
    if (bytes) DisposePtr(reinterpret_cast<Ptr>(bytes));
    end_foreign_read(row);
    return p;
  };
  if (!whole || h.magic != kBmpMagic || h.width <= 4 || h.height <= 4 || h.width > kMaxSide || h.height > kMaxSide)
    return finish(res::message::unreadable_bmp, nullptr);
  if (h.planes != 1 || (h.bits != 4 && h.bits != 8 && h.bits != 24) || h.compression != 0)
    return finish(res::message::unreadable_bmp, nullptr);
  // Indices past the colours the file holds give black.
  UInt32 colors[256];
  std::fill(colors, colors + 256, 0xFF000000u);
  if (h.bits != 24) {
    const SInt32 wanted = h.colors_used > 0 && h.colors_used < (1u << h.bits) ? SInt32(h.colors_used) : 1 << h.bits;
    const int64_t at = 14 + int64_t(h.info_size);
    const SInt32 room = SInt32(std::clamp<int64_t>((length - at) / 4, 0, wanted));
    UInt8 raw[1024];
    stream_seek(s, SInt32(std::min<int64_t>(at, length)));
    if (room > 0 && stream_read(s, raw, room * 4) == 0)
      for (SInt32 i = 0; i < room; ++i)
        colors[i] = 0xFF000000u | UInt32(raw[4 * i + 2]) << 16 | UInt32(raw[4 * i + 1]) << 8 | raw[4 * i];
  }
  const SInt32 stored = bmp_row_bytes(h.width, h.bits);
  bytes = reinterpret_cast<UInt8*>(NewPtr(stored + 64));
  row = new_foreign_row(h.width);
  if (bytes == nullptr || row == nullptr) return finish(bytes ? 0 : res::message::out_of_memory, nullptr);
  PictureRecord* p = make_foreign_picture(h.height, h.width, file);
  if (p == nullptr) return finish(0, nullptr);
  stream_seek(s, SInt32(h.data_offset));
  begin_foreign_progress(false);
  bool ended = false;
  for (SInt32 i = 0; i < h.height; ++i) {
    if (!ended && stream_read(s, bytes, stored) != 0) ended = true;
    if (ended) std::fill(row, row + h.width, kWhiteRowPixel);
    else convert_bmp_row(bytes, h.width, h.bits, colors, row);
    if (!put_picture_row(p, h.height - 1 - i, row)) {
      dispose_picture_record(p);
      return finish(0, nullptr);
    }
    update_foreign_progress(i, h.height);
  }
  if (h.x_pixels_per_metre > 0) p->pixels_per_unit = float(h.x_pixels_per_metre / 100.0 * 2.54);
  finish(0, nullptr);
  if (ended) report_file_ended_early();
  return p;
}
