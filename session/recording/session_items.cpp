/*
 * Converts items by kind, swapping whole 16-bit or 32-bit units, widening doubles to 12-byte
 * extended values, and copying other data unchanged. Encoding grows the output vector and writes
 * into the new space, while decoding writes to memory the caller supplies. The two mirror each
 * other case by case, so a change to one layout must be made in both.
 */
#include "session/recording/session_items.h"

#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/kit/extended.h"

// Reals and distort blocks have a fixed stored size whatever `size` says; a negative size counts
// as 0.
SInt32 stored_item_size(SInt32 size, SessionItemKind kind) {
  if (kind == kItemReal) return kStoredRealSize;
  if (kind == kItemDistort) return kStoredDistortSize;
  return size < 0 ? 0 : size;
}

void encode_session_item(const void* data, SInt32 size, SessionItemKind kind, std::vector<UInt8>& out) {
  const UInt8* src = static_cast<const UInt8*>(data);
  size_t at = out.size();
  out.resize(at + size_t(stored_item_size(size, kind)));
  // Taken after the resize, which may move the vector's storage. For the same reason `data` must
  // not point into `out`.
  UInt8* dst = out.data() + at;
  switch (kind) {
    case kItemShorts: {
      SInt32 i = 0;
      for (; i + 2 <= size; i += 2) {
        UInt16 v;
        std::memcpy(&v, src + i, 2);
        put_be16(dst + i, v);
      }
      // An odd last byte is copied as it is: 5 bytes make two swapped shorts and one plain byte.
      if (i < size) dst[i] = src[i];
      break;
    }
    case kItemColors:
    case kItemLongs:
    case kItemFloats: {
      SInt32 i = 0;
      for (; i + 4 <= size; i += 4) {
        UInt32 v;
        std::memcpy(&v, src + i, 4);
        put_be32(dst + i, v);
      }
      // One to three bytes left over are copied unswapped.
      if (i < size) std::memcpy(dst + i, src + i, size_t(size - i));
      break;
    }
    case kItemReal: {
      double d;
      std::memcpy(&d, src, sizeof d);
      double_to_extended96(d, dst);
      break;
    }
    case kItemHeader: {
      SessionRecordHeader h;
      std::memcpy(&h, src, sizeof h);
      dst[0] = h.opcode;
      dst[1] = h.subcode;
      put_be16(dst + 2, h.length);
      break;
    }
    case kItemDistort: {
      SessionDistortBlock b;
      std::memcpy(&b, src, sizeof b);
      // Four zero bytes lead the block and the values follow at 12 bytes each, so value 2 starts
      // at byte 28.
      std::memset(dst, 0, 4);
      for (int i = 0; i < kDistortValues; ++i) double_to_extended96(b.values[i], dst + 4 + kStoredRealSize * i);
      break;
    }
    default:
      if (size > 0) std::memcpy(dst, src, size_t(size));
      break;
  }
}

// Checks no lengths: the caller must supply all the stored bytes and enough room at `dest`.
// Copying through memcpy means neither pointer has to be aligned.
void decode_session_item(const UInt8* stored, void* dest, SInt32 size, SessionItemKind kind) {
  UInt8* dst = static_cast<UInt8*>(dest);
  switch (kind) {
    case kItemShorts: {
      SInt32 i = 0;
      for (; i + 2 <= size; i += 2) {
        UInt16 v = get_be16(stored + i);
        std::memcpy(dst + i, &v, 2);
      }
      if (i < size) dst[i] = stored[i];
      break;
    }
    case kItemColors:
    case kItemLongs:
    case kItemFloats: {
      SInt32 i = 0;
      for (; i + 4 <= size; i += 4) {
        UInt32 v = get_be32(stored + i);
        std::memcpy(dst + i, &v, 4);
      }
      if (i < size) std::memcpy(dst + i, stored + i, size_t(size - i));
      break;
    }
    case kItemReal: {
      double d = extended96_to_double(stored);
      std::memcpy(dst, &d, sizeof d);
      break;
    }
    case kItemHeader: {
      SessionRecordHeader h;
      h.opcode = stored[0];
      h.subcode = stored[1];
      h.length = get_be16(stored + 2);
      std::memcpy(dst, &h, sizeof h);
      break;
    }
    case kItemDistort: {
      SessionDistortBlock b;
      // The stored lead bytes are not read; the block in memory gets zeros there.
      std::memset(b.lead, 0, sizeof b.lead);
      for (int i = 0; i < kDistortValues; ++i) b.values[i] = extended96_to_double(stored + 4 + kStoredRealSize * i);
      std::memcpy(dst, &b, sizeof b);
      break;
    }
    default:
      if (size > 0) std::memcpy(dst, stored, size_t(size));
      break;
  }
}
