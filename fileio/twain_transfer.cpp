// The native-memory transfer of one image: its description checked, the
// strips stored into a new picture, the transfer ended.
#include <algorithm>

#include "fileio/raster_import.h"
#include "fileio/twain.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

constexpr int kMaxOtherAnswers = 8;  // answers other than the four known, asked again at most this often
constexpr SInt32 kLargestSide = 32767;
constexpr SInt32 kBank = 65536;

bool accepted(const TW_IMAGEINFO& info) {
  if (info.ImageWidth < 1 || info.ImageLength < 1) return false;  // -1: not known
  if (info.ImageWidth > kLargestSide || info.ImageLength > kLargestSide) return false;
  if (info.Compression != 0) return false;
  return (info.SamplesPerPixel == 3 && info.BitsPerPixel == 24) ||
         (info.SamplesPerPixel == 1 && info.BitsPerPixel == 8);
}

Fixed resolution_of(const TW_FIX32& r) { return Fixed(SInt32(r.Whole) * 65536 + r.Frac); }

struct Strip {
  const UInt8* buffer;  // the start of the transfer buffer
  SInt32 columns, left, rows, top, row_bytes;
  const UInt8* data;
};

// A row that crosses a 64 KB bank of the transfer buffer is read from a copy.
const UInt8* row_at(const Strip& s, SInt32 r, SInt32 bytes) {
  const UInt8* row = s.data + SInt64(r) * s.row_bytes;
  const SInt64 start = row - s.buffer, end = start + bytes - 1;
  if (bytes <= 0 || start / kBank == end / kBank) return row;
  std::copy(row, row + bytes, raster_import.spill);
  return raster_import.spill;
}

void store_strip(const TW_IMAGEINFO& info, const TW_IMAGEMEMXFER& x, const UInt8* buffer, SInt32 bufferSize) {
  const SInt32 width = info.ImageWidth, length = info.ImageLength;
  const bool grey = info.SamplesPerPixel == 1, planar = !grey && info.Planar;
  const SInt32 unit = grey || planar ? 1 : 3;
  // The strip comes from the source: what it names is held to the buffer and the picture.
  const SInt64 bpr = x.BytesPerRow;
  SInt64 rows = x.Rows;
  if (bpr <= 0 || rows <= 0 || x.XOffset >= TW_UINT32(width)) return;
  rows = std::min<SInt64>(rows, bufferSize / bpr);
  const SInt32 columns = SInt32(std::min<SInt64>({SInt64(x.Columns), SInt64(width) - x.XOffset, bpr / unit}));
  Strip s{buffer, columns, SInt32(x.XOffset), 0, 0, SInt32(bpr), buffer};
  SInt64 vrow = x.YOffset;
  const SInt64 planes = planar ? 3 : 1;
  for (SInt64 r = 0; r < rows;) {
    if (vrow >= SInt64(length) * planes) return;
    // A planar strip that reaches past the end of a plane goes on in the next.
    const SInt32 plane = SInt32(vrow / length), y = SInt32(vrow % length);
    const SInt32 n = SInt32(std::min<SInt64>(rows - r, length - y));
    s.data = buffer + r * bpr;
    for (SInt32 i = 0; i < n; ++i) {
      const UInt8* row = row_at(s, i, columns * unit);
      if (grey)
        convert_grey_rows(columns, s.left, 1, y + i, SInt32(bpr), row);
      else if (planar)
        convert_imported_rows(columns, s.left, 1, y + i, SInt32(bpr), row, SInt16(plane), plane == 0);
      else
        convert_rgb_rows(columns, s.left, 1, y + i, SInt32(bpr), row);
    }
    r += n;
    vrow += n;
  }
}

bool transfer(const TW_IMAGEINFO& info) {
  if (!begin_raster_import(info.ImageWidth, info.ImageLength, resolution_of(info.XResolution), nullptr)) return false;
  TW_SETUPMEMXFER setup{};
  SInt32 size = 0;
  Ptr buffer = nullptr;
  if (twain_call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) == TWRC_SUCCESS)
    buffer = alloc_block_between(SInt32(std::min<TW_UINT32>(setup.MinBufSize, 0x7FFFFFFF)),
                                 SInt32(std::min<TW_UINT32>(setup.Preferred, 0x7FFFFFFF)), &size);
  if (!buffer) {
    end_raster_import(false);
    return false;
  }
  bool ok = false;
  int others = 0;
  for (;;) {
    TW_IMAGEMEMXFER x{};
    x.Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
    x.Memory.Length = TW_UINT32(size);
    x.Memory.TheMem = buffer;
    const TW_UINT16 answer = twain_call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &x);
    if (answer == TWRC_SUCCESS || answer == TWRC_XFERDONE) {
      // The strips' rows are the picture's: a grey or RGB pixel for each.
      if (raster_import.picture)
        store_strip(info, x, reinterpret_cast<const UInt8*>(buffer), size);
      if (answer == TWRC_XFERDONE) {
        ok = true;
        break;
      }
      continue;
    }
    if (answer == TWRC_FAILURE || answer == TWRC_CANCEL) break;
    if (++others > kMaxOtherAnswers) break;
  }
  DisposePtr(buffer);
  end_raster_import(ok);
  return ok;
}

}  // namespace

void twain_transfer_ready() {
  TW_IMAGEINFO info{};
  if (twain_call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) == TWRC_SUCCESS) {
    if (accepted(info))
      transfer(info);
    else
      show_message(res::message::plug_in_not_started);
  }
  TW_PENDINGXFERS pending{};
  twain_call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
  twain_close_source();
}
