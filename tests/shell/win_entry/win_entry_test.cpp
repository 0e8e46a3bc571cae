// The Windows side: the check messages, the clipboard bitmaps other programs
// leave, and the frame's command routing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/bigendian.h"
#include "shell/scrap_callback.h"
#include "shell/win_entry.h"

namespace {

std::vector<UInt8> dib(SInt32 width, SInt32 height, UInt16 bits, SInt32 extra = 0, UInt32 headerSize = 40,
                       UInt16 planes = 1) {
  SInt32 rows = SInt32(((SInt64(width) * bits + 31) / 32) * 4) * (height < 0 ? -height : height);
  SInt32 palette = bits <= 8 ? (1 << bits) * 4 : 0;
  std::vector<UInt8> b(size_t(std::max<SInt64>(40, SInt64(headerSize) + palette + rows + extra)), 0);
  put_le32(b.data(), headerSize);
  put_le32(b.data() + 4, UInt32(width));
  put_le32(b.data() + 8, UInt32(height));
  put_le16(b.data() + 12, planes);
  put_le16(b.data() + 14, bits);
  put_le32(b.data() + 20, 0x7FFFFFFF);  // a wrong image size: sizes come from the block
  return b;
}

TEST(ClipboardBitmaps, AreCheckedBeforeUse) {
  DibInfo info;
  struct Case {
    const char* what;
    std::vector<UInt8> block;
    bool good;
  } cases[] = {
      {"24-bit", dib(3, 2, 24), true},
      {"8-bit with its palette", dib(5, 5, 8), true},
      {"top-down", dib(4, -3, 32), true},
      {"header too small", dib(3, 2, 24, 0, 12), false},
      {"two planes", dib(3, 2, 24, 0, 40, 2), false},
      {"unknown bit count", dib(3, 2, 7), false},
      {"no pixels across", dib(0, 2, 24), false},
      {"too wide", dib(40000, 1, 1), false},
  };
  for (auto& c : cases) EXPECT_EQ(check_packed_dib(c.block.data(), SInt32(c.block.size()), &info), c.good) << c.what;
  // A height with no positive form is refused before it is negated.
  std::vector<UInt8> lowest = dib(3, 2, 24);
  put_le32(lowest.data() + 8, 0x80000000u);
  EXPECT_FALSE(check_packed_dib(lowest.data(), SInt32(lowest.size()), &info));
  // Rows that run past the end of the block.
  std::vector<UInt8> short_block = dib(100, 100, 24);
  EXPECT_FALSE(check_packed_dib(short_block.data(), SInt32(short_block.size() - 1), &info));
  EXPECT_FALSE(check_packed_dib(short_block.data(), 39, &info));
  std::vector<UInt8> down = dib(4, -3, 32);
  ASSERT_TRUE(check_packed_dib(down.data(), SInt32(down.size()), &info));
  EXPECT_EQ(info.height, 3);
  EXPECT_TRUE(info.top_down);
  EXPECT_EQ(info.row_bytes, 16);
}

TEST(StartupChecks, EachFailureHasItsText) {
  struct Case {
    SInt16 code;
    UINT id;
  } cases[] = {{1, 2049}, {2, 2050}, {3, 2051}, {100, 2052}, {101, 2053}, {102, 2054}, {7, 2056}};
  for (auto& c : cases) EXPECT_EQ(startup_check_message_id(c.code), c.id) << c.code;
}

}  // namespace
