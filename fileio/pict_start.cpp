/*
 * Reads the leading bytes of a PICT picture into a frame, size and resolution, taking the size
 * from the frame unless an extended header supplies a source rectangle.
 */
#include "fileio/pict_start.h"

#include <cstring>

#include "platform/base/bigendian.h"

bool parse_pict_start(const UInt8* in, SInt32 count, PictStart* st) {
  if (count < 10) return false;
  // Bytes beyond `count` stay zero, so every fixed offset below can be read after a short read.
  UInt8 b[kPictStartSize] = {};
  std::memcpy(b, in, size_t(count < kPictStartSize ? count : kPictStartSize));
  st->frame = Rect{get_be16s(b + 2), get_be16s(b + 4), get_be16s(b + 6), get_be16s(b + 8)};
  st->height = SInt16(st->frame.bottom - st->frame.top);
  st->width = SInt16(st->frame.right - st->frame.left);
  st->resolution = 0;
  const bool extended = get_be16(b + 10) == 0x0011 && get_be16(b + 12) == 0x02FF && get_be16(b + 14) == 0x0C00 &&
                        get_be16s(b + 16) == -2;
  if (extended) {
    const Rect src{get_be16s(b + 28), get_be16s(b + 30), get_be16s(b + 32), get_be16s(b + 34)};
    st->height = SInt16(src.bottom - src.top);
    st->width = SInt16(src.right - src.left);
    // 16.16 fixed point: 0x00480000 gives 72.0.
    st->resolution = float(get_be32(b + 20) / 65536.0);
  }
  return true;
}
