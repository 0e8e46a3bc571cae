/*
 * Checks, reads and writes uncompressed packed bitmaps, laid out as header, palette, then rows.
 * check_packed_dib must succeed first: it fills the DibInfo from which read_dib_row computes its
 * offsets without testing them against the block's size again.
 */
#include "picture/clipboard_dib.h"

#include <cstdint>

#include "platform/base/bigendian.h"

// The info is written only on success; a refused bitmap leaves it untouched.
bool check_packed_dib(const UInt8* dib, SInt32 size, DibInfo* info) {
  if (!dib || size < kDibInfoHeader) return false;
  UInt32 headerSize = get_le32(dib);
  SInt32 width = SInt32(get_le32(dib + 4));
  SInt32 height = SInt32(get_le32(dib + 8));
  UInt16 planes = get_le16(dib + 12);
  UInt16 bits = get_le16(dib + 14);
  UInt32 compression = get_le32(dib + 16);
  UInt32 colorsUsed = get_le32(dib + 32);
  if (headerSize < UInt32(kDibInfoHeader) || headerSize > UInt32(size) || planes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != 0) return false;  // the decoder reads plain rows only
  bool topDown = height < 0;
  // INT32_MIN has no positive form; no bitmap is that tall anyway.
  if (height == INT32_MIN) return false;
  if (topDown) height = -height;
  if (width < 1 || width > 32767 || height < 1 || height > 32767) return false;
  UInt64 palette = 0;
  // A colour count of 0, or one too large for the depth, means a full palette: 8 bits give 256
  // entries, 1,024 bytes; a count of 16 gives 64.
  if (bits <= 8) palette = UInt64(colorsUsed && colorsUsed < (1u << bits) ? colorsUsed : (1u << bits)) * 4;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits fill 15 bytes and take 16.
  UInt64 rowBytes = ((UInt64(width) * bits + 31) / 32) * 4;
  // Summed in 64 bits, since 131,068 x 32,767 bytes already exceeds a signed 32-bit value.
  UInt64 needed = UInt64(headerSize) + palette + rowBytes * UInt64(height);
  if (needed > UInt64(size)) return false;
  info->width = width;
  info->height = height;
  info->bits = bits;
  info->top_down = topDown;
  info->header_size = SInt32(headerSize);
  info->palette_bytes = SInt32(palette);
  info->row_bytes = SInt32(rowBytes);
  return true;
}

void read_dib_row(const UInt8* dib, const DibInfo& info, SInt32 y, UInt32* out) {
  const UInt8* palette = dib + info.header_size;
  // Bottom-up bitmaps store the last row first: with height 10, row 0 is stored row 9.
  const SInt32 stored = info.top_down ? y : info.height - 1 - y;
  const UInt8* row = palette + info.palette_bytes + size_t(stored) * size_t(info.row_bytes);
  const SInt32 colours = info.palette_bytes / 4;
  auto from_palette = [&](UInt32 i) -> UInt32 {
    // An index past a short palette gives black instead of reading row bytes as colours.
    if (SInt32(i) >= colours) return 0;
    const UInt8* q = palette + i * 4;  // blue, green, red, unused
    return UInt32(q[2]) << 16 | UInt32(q[1]) << 8 | q[0];
  };
  for (SInt32 x = 0; x < info.width; ++x) {
    UInt32 v = 0;
    switch (info.bits) {
      // The leftmost pixel is the high bit: x = 10 is byte 1, shifted right by 5.
      case 1: v = from_palette((row[x >> 3] >> (7 - (x & 7))) & 1); break;
      case 4: v = from_palette((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
      case 8: v = from_palette(row[x]); break;
      case 16: {  // 5-5-5
        const UInt32 w = get_le16(row + x * 2);
        // Each 5-bit value is widened by repeating its top bits, so 31 becomes 255 and 16 becomes
        // 132.
        const UInt32 r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
        v = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
        break;
      }
      case 24: v = UInt32(row[x * 3 + 2]) << 16 | UInt32(row[x * 3 + 1]) << 8 | row[x * 3]; break;
      default: v = get_le32(row + x * 4) & 0x00FFFFFFu; break;
    }
    out[x] = v;
  }
}

void write_dib32_header(UInt8* q, SInt32 width, SInt32 height) {
  put_le32(q, UInt32(kDibInfoHeader));
  // A height of 100 is stored as -100, which check_packed_dib reads back as top-down.
  put_le32(q + 4, UInt32(width));
  put_le32(q + 8, UInt32(-height));  // top-down
  put_le16(q + 12, 1);
  put_le16(q + 14, 32);
  put_le32(q + 16, 0);
  put_le32(q + 20, UInt32(width) * UInt32(height) * 4);
  put_le32(q + 24, 2835);
  put_le32(q + 28, 2835);
  put_le32(q + 32, 0);
  put_le32(q + 36, 0);
}
