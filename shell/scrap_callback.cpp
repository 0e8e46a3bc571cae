// The kit's clipboard callback: the Toolbox 'PICT' scrap is a 10-byte
// picture header (length, frame) followed by a packed device-independent
// bitmap; this converts it to and from the Windows clipboard.
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/kit/scrap.h"
#include "platform/memory/memory.h"
#include "platform/win/clipboard.h"
#include "platform/win/gdi.h"
#include "platform/win/globalmem.h"
#include "shell/activation.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/scrap_callback.h"

#include <cstdint>
#include "shell/win_entry.h"

namespace {

constexpr SInt32 kScrapHeader = 10;

SInt32 dib24_row_bytes(SInt32 width) { return ((3 * width + 3) / 4) * 4; }

void put_scrap_header(UInt8* p, SInt32 total, SInt32 height, SInt32 width) {
  put_be16(p, UInt16(total & 0xFFFF));
  put_be16(p + 2, 0);
  put_be16(p + 4, 0);
  put_be16(p + 6, UInt16(height));
  put_be16(p + 8, UInt16(width));
}

SInt16 fail(SInt32* length) {
  *length = noTypeErr;
  return 0;
}

SInt16 read_dib(Handle scrap, SInt32* length) {
  HGLOBAL mem = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
  if (!mem) return fail(length);
  SInt32 size = SInt32(GlobalSize(mem));
  const auto* dib = static_cast<const UInt8*>(GlobalLock(mem));
  if (!dib) return fail(length);
  DibInfo info;
  bool valid = check_packed_dib(dib, size, &info);
  if (!valid) {
    GlobalUnlock(mem);
    return fail(length);
  }
  SInt32 total = size + kScrapHeader;
  *length = total;
  if (scrap) {
    SetHandleSize(scrap, total);
    if (MemError() != noErr) {
      GlobalUnlock(mem);
      return 0;
    }
    auto* p = reinterpret_cast<UInt8*>(*scrap);
    put_scrap_header(p, total, info.height, info.width);
    std::memcpy(p + kScrapHeader, dib, size_t(size));
  }
  GlobalUnlock(mem);
  return 1;
}

SInt16 read_bitmap(HDC dc, Handle scrap, SInt32* length) {
  auto bitmap = reinterpret_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!bitmap) return fail(length);
  BITMAP bm;
  if (!GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmWidth > 32767 ||
      bm.bmHeight > 32767)
    return fail(length);
  SInt32 image = dib24_row_bytes(bm.bmWidth) * bm.bmHeight;
  SInt32 total = image + 50;
  *length = total;
  if (!scrap) return 1;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = bm.bmHeight;
  bi.bmiHeader.biSizeImage = DWORD(image);
  bi.bmiHeader.biXPelsPerMeter = bi.bmiHeader.biYPelsPerMeter = 2800;
  SetHandleSize(scrap, total);
  if (MemError() != noErr) return 0;
  auto* p = reinterpret_cast<UInt8*>(*scrap);
  GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), p + 50, &bi, DIB_RGB_COLORS);
  const BITMAPINFOHEADER& h = bi.bmiHeader;
  UInt8* q = p + kScrapHeader;  // the stored little-endian header
  put_le32(q, 40);
  put_le32(q + 4, UInt32(h.biWidth));
  put_le32(q + 8, UInt32(h.biHeight));
  put_le16(q + 12, 1);
  put_le16(q + 14, 24);
  put_le32(q + 16, 0);
  put_le32(q + 20, UInt32(image));
  put_le32(q + 24, 2800);
  put_le32(q + 28, 2800);
  put_le32(q + 32, 0);
  put_le32(q + 36, 0);
  put_scrap_header(p, total, bm.bmHeight, bm.bmWidth);
  return 1;
}

SInt16 export_scrap_to_clipboard(SInt32 length, OSType type, const void* data) {
  if (type != FOURCC("PICT") || length <= kScrapHeader || !data) return 0;
  HGLOBAL mem = GlobalAlloc(GHND, DWORD(length - kScrapHeader));
  if (!mem) return 0;
  void* p = GlobalLock(mem);
  std::memcpy(p, static_cast<const UInt8*>(data) + kScrapHeader, size_t(length - kScrapHeader));
  GlobalUnlock(mem);
  SetClipboardData(CF_DIB, mem);
  return 1;
}

SInt16 note_clipboard_changed(SInt16 format) {
  if (format != SInt16(CF_BITMAP) && format != SInt16(CF_DIB)) return 0;
  SInt32 size = 0;
  if (format == SInt16(CF_BITMAP)) {
    auto bitmap = reinterpret_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP bm;
    if (bitmap && GetObject(bitmap, sizeof bm, &bm)) size = dib24_row_bytes(bm.bmWidth) * bm.bmHeight + 50;
  } else if (HGLOBAL mem = static_cast<HGLOBAL>(GetClipboardData(CF_DIB))) {
    // Sized from the block itself: its image-size field is the other program's word.
    size = SInt32(GlobalSize(mem)) + kScrapHeader;
  }
  scrap_info.scrapSize = size;
  scrap_info.scrapHandle = kScrapOnClipboard;
  scrap_info.scrapCount = SInt16(scrap_info.scrapCount + 1);
  scrap_info.scrapState = 1;
  return 1;
}

}  // namespace

SInt16 MYAPPSCRAP(SInt16 request, SInt16 format, HDC dc, Handle scrap, OSType scrapType, void* data, SInt32* length) {
  switch (request) {
    case 0:
      if (!length) return 0;
      if (format == SInt16(CF_DIB)) return read_dib(scrap, length);
      if (format == SInt16(CF_BITMAP)) return read_bitmap(dc, scrap, length);
      return fail(length);
    case 1:
      return export_scrap_to_clipboard(length ? *length : 0, scrapType, data);
    case 2:
      return note_clipboard_changed(format);
    case 3:
      suspend_application();
      return 0;
    case 4:
      resume_application(format);
      return 0;
  }
  return 0;
}
