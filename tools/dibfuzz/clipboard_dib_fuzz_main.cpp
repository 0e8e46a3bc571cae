// Fuzzes the packed bitmaps other programs put on the clipboard. A block
// the check accepts has every palette entry and pixel read from a copy of
// exactly its size; the same block on the clipboard comes back from the
// scrap callback as the picture scrap (10-byte header with the frame, then
// the block) exactly when the check accepts it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/win/clipboard.h"
#include "platform/win/globalmem.h"
#include "shell/scrap_callback.h"
#include "shell/win_entry.h"

namespace {

// Reads what a converter reads: the palette, then each row's pixels.
UInt32 read_pixels(const std::vector<UInt8>& dib, const DibInfo& info) {
  UInt32 sum = 0;
  const UInt8* palette = dib.data() + info.header_size;
  for (SInt32 i = 0; i < info.palette_bytes; ++i) sum += palette[i];
  const UInt8* rows = palette + info.palette_bytes;
  for (SInt32 y = 0; y < info.height; ++y) {
    const UInt8* row = rows + size_t(y) * size_t(info.row_bytes);
    for (SInt32 x = 0; x < info.width; ++x) {
      SInt32 bit = x * info.bits;
      sum += row[bit / 8];
      if (info.bits > 8) sum += row[(bit + info.bits - 1) / 8];
    }
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<UInt8> dib(data, data + size);
  DibInfo info;
  bool valid = check_packed_dib(dib.data(), SInt32(size), &info);
  if (valid) {
    if (info.width < 1 || info.height < 1 || info.row_bytes < (info.width * info.bits + 7) / 8) std::abort();
    static volatile UInt32 sink;
    sink = sink + read_pixels(dib, info);
  }
  if (size == 0) return 0;

  vx_clipboard_reset();
  if (!OpenClipboard(nullptr)) std::abort();
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GHND, DWORD(size));
  std::memcpy(GlobalLock(mem), data, size);
  GlobalUnlock(mem);
  SetClipboardData(CF_DIB, mem);
  Handle scrap = NewHandle(0);
  SInt32 length = 0;
  SInt16 ok = MYAPPSCRAP(0, SInt16(CF_DIB), nullptr, scrap, 0, nullptr, &length);
  CloseClipboard();
  if (bool(ok) != valid) std::abort();
  if (ok) {
    const auto* p = reinterpret_cast<const UInt8*>(*scrap);
    if (length != SInt32(size) + 10 || GetHandleSize(scrap) != length) std::abort();
    if (get_be16(p + 6) != UInt16(info.height) || get_be16(p + 8) != UInt16(info.width)) std::abort();
    if (std::memcmp(p + 10, data, size) != 0) std::abort();
  }
  DisposeHandle(scrap);
  vx_clipboard_reset();
  return 0;
}
