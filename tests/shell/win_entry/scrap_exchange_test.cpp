// The clipboard callback the kit calls: the Toolbox 'PICT' scrap (a 10-byte
// picture header, then a packed bitmap) to and from the Windows clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/kit/scrap.h"
#include "platform/memory/memory.h"
#include "platform/win/clipboard.h"
#include "platform/win/gdi.h"
#include "platform/win/globalmem.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/win_entry.h"

namespace {

// A 3 x 2 24-bit packed bitmap: 12-byte rows, each pixel a different colour.
std::vector<UInt8> small_dib() {
  // Three 3-byte pixels take 9 bytes, padded to 12, so the block is a 40-byte header plus 24 bytes
  // of rows: 64 in all.
  std::vector<UInt8> b(40 + 2 * 12, 0);
  put_le32(b.data(), 40);
  put_le32(b.data() + 4, 3);
  put_le32(b.data() + 8, 2);
  put_le16(b.data() + 12, 1);
  put_le16(b.data() + 14, 24);
  put_le32(b.data() + 20, 24);
  // The values run from 1 to 254 without repeating or wrapping, and they fill the row padding too,
  // so a comparison notices a byte that is moved or dropped.
  for (int i = 0; i < 24; ++i) b[40 + i] = UInt8(i * 11 + 1);
  return b;
}

std::vector<UInt8> pict_scrap(const std::vector<UInt8>& dib) {
  std::vector<UInt8> s(10, 0);
  // The picture header is big-endian while the bitmap behind it stays little-endian. Its first
  // word counts the header as well: 64 + 10 = 74. Top and left stay zero; bottom 2 and right 3
  // repeat the bitmap's size.
  put_be16(s.data(), UInt16(dib.size() + 10));
  put_be16(s.data() + 6, 2);
  put_be16(s.data() + 8, 3);
  s.insert(s.end(), dib.begin(), dib.end());
  return s;
}

class ScrapExchange : public ::testing::Test {
 protected:
  // The clipboard stays open from here to TearDown, because the tests read and place its data
  // directly, around the callback's calls.
  void SetUp() override {
    vx_clipboard_reset();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
  }
  void TearDown() override { CloseClipboard(); }
};

TEST_F(ScrapExchange, TheScrapGoesOutAsABitmapAndComesBackAsTheSameScrap) {
  std::vector<UInt8> dib = small_dib();
  std::vector<UInt8> scrap = pict_scrap(dib);
  SInt32 length = SInt32(scrap.size());
  // A first argument of 1 sends the scrap out, 0 fetches from the clipboard and 2 asks about a
  // change; a result of 1 means it was done.
  ASSERT_EQ(MYAPPSCRAP(1, 0, nullptr, nullptr, FOURCC("PICT"), scrap.data(), &length), 1);
  HGLOBAL mem = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
  ASSERT_NE(mem, nullptr);
  ASSERT_EQ(GlobalSize(mem), dib.size());
  EXPECT_EQ(std::memcmp(GlobalLock(mem), dib.data(), dib.size()), 0) << "only the bitmap goes on the clipboard";
  GlobalUnlock(mem);

  // A size query makes nothing.
  SInt32 size = 0;
  EXPECT_EQ(MYAPPSCRAP(0, SInt16(CF_DIB), nullptr, nullptr, 0, nullptr, &size), 1);
  EXPECT_EQ(size, SInt32(scrap.size()));

  Handle h = NewHandle(0);
  SInt32 got = 0;
  ASSERT_EQ(MYAPPSCRAP(0, SInt16(CF_DIB), nullptr, h, 0, nullptr, &got), 1);
  ASSERT_EQ(GetHandleSize(h), Size(scrap.size()));
  EXPECT_EQ(got, SInt32(scrap.size()));
  EXPECT_EQ(std::memcmp(*h, scrap.data(), scrap.size()), 0) << "header with the frame (0, 0, 2, 3), then the bitmap";
  DisposeHandle(h);
}

TEST_F(ScrapExchange, OnlyPicturesAreExportedAndAMissingFormatIsNoType) {
  std::vector<UInt8> scrap = pict_scrap(small_dib());
  SInt32 length = SInt32(scrap.size());
  EXPECT_EQ(MYAPPSCRAP(1, 0, nullptr, nullptr, FOURCC("TEXT"), scrap.data(), &length), 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  SInt32 size = 0;
  // The refused export left no bitmap to fetch: the result is 0, and the size argument carries the
  // error code instead of a length.
  EXPECT_EQ(MYAPPSCRAP(0, SInt16(CF_DIB), nullptr, nullptr, 0, nullptr, &size), 0);
  EXPECT_EQ(size, SInt32(noTypeErr));
  EXPECT_EQ(MYAPPSCRAP(0, 1 /* CF_TEXT */, nullptr, nullptr, 0, nullptr, &size), 0);
  EXPECT_EQ(size, SInt32(noTypeErr));
}

TEST_F(ScrapExchange, AChangedClipboardIsANewScrapOnTheClipboard) {
  std::vector<UInt8> dib = small_dib();
  HGLOBAL mem = GlobalAlloc(GHND, DWORD(dib.size()));
  std::memcpy(GlobalLock(mem), dib.data(), dib.size());
  GlobalUnlock(mem);
  // Once set, the memory belongs to the clipboard, so the test does not free it.
  SetClipboardData(CF_DIB, mem);
  scrap_info = ScrapStuff{};
  SInt16 before = scrap_info.scrapCount;
  EXPECT_EQ(MYAPPSCRAP(2, SInt16(CF_DIB), nullptr, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(scrap_info.scrapCount, before + 1);
  EXPECT_EQ(scrap_info.scrapSize, SInt32(dib.size() + 10));
  EXPECT_EQ(scrap_info.scrapHandle, kScrapOnClipboard);
  EXPECT_EQ(scrap_info.scrapState, 1);
  EXPECT_EQ(MYAPPSCRAP(2, 1 /* CF_TEXT */, nullptr, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(scrap_info.scrapCount, before + 1);
}

TEST_F(ScrapExchange, ABitmapOnTheClipboardBecomesA24BitScrap) {
  UInt32 pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, pixels);
  ASSERT_NE(bitmap, nullptr);
  SetClipboardData(CF_BITMAP, bitmap);
  SInt32 size = 0;
  ASSERT_EQ(MYAPPSCRAP(0, SInt16(CF_BITMAP), nullptr, nullptr, 0, nullptr, &size), 1);
  // The 50 is the 10-byte picture header plus the 40-byte bitmap header.
  EXPECT_EQ(size, 12 * 2 + 50) << "3 pixels of 24 bits: 12 row bytes";
  HDC dc = GetDC(nullptr);
  Handle h = NewHandle(0);
  ASSERT_EQ(MYAPPSCRAP(0, SInt16(CF_BITMAP), dc, h, 0, nullptr, &size), 1);
  ASSERT_EQ(GetHandleSize(h), 74);
  // Past the picture header, offset 10 holds the bitmap header's size and offset 24 its bit count,
  // which shows that the 32-bit source was reduced to 24.
  const auto* p = reinterpret_cast<const UInt8*>(*h);
  EXPECT_EQ(get_be16(p + 6), 2);
  EXPECT_EQ(get_be16(p + 8), 3);
  EXPECT_EQ(get_le32(p + 10), 40u);
  EXPECT_EQ(get_le16(p + 24), 24);
  DisposeHandle(h);
  ReleaseDC(nullptr, dc);
}

}  // namespace
