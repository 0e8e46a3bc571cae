#include "shell/framework/memory_blocks.h"

#include <cstring>

// Flat memory has no 64 KB segments, so the chunked and huge forms reduce to
// one overlap-safe move or fill each.

void copy_bytes(void* dest, const void* src, SInt32 count) {
  if (count > 0) std::memmove(dest, src, size_t(count));
}

void copy_huge_block(void* dest, const void* src, SInt32 count) {
  if (count > 0) std::memmove(dest, src, size_t(count));
}

void fill_bytes(void* dest, SInt32 count, UInt8 value) {
  if (count > 0) std::memset(dest, value, size_t(count));
}

void fill_huge_block(void* dest, SInt32 count, UInt8 value) {
  if (count > 0) std::memset(dest, value, size_t(count));
}

void move_longs(void* dest, const void* src, SInt32 count) {
  if (count > 0) std::memmove(dest, src, size_t(count) * 4);
}

void move_longs_huge(void* dest, const void* src, SInt32 count) {
  if (count > 0) std::memmove(dest, src, size_t(count) * 4);
}

void fill_longs(void* dest, SInt32 count, UInt32 value) {
  if (count <= 0) return;
  UInt8* p = static_cast<UInt8*>(dest);
  if ((value & 0xFF) * 0x01010101u == value) {
    std::memset(p, int(value & 0xFF), size_t(count) * 4);
    return;
  }
  // One value in native order (as a store of it would leave it), then the
  // filled part doubled with block copies until the block is full.
  const size_t total = size_t(count) * 4;
  std::memcpy(p, &value, 4);
  for (size_t done = 4; done < total;) {
    size_t n = done < total - done ? done : total - done;
    std::memcpy(p + done, p, n);
    done += n;
  }
}

void fill_longs_near(void* dest, SInt32 count, UInt32 value) { fill_longs(dest, count, value); }
