/*
 * Tests copies and fills of bytes and 32-bit values, at small sizes and at sizes beyond 64 KB.
 * Copies run between overlapping ranges in both directions, so source data must be read before it
 * is overwritten. Fills are checked at the edges of the range and just outside it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "shell/framework/memory_blocks.h"

namespace {
std::vector<UInt8> pattern(size_t n) {
  std::vector<UInt8> v(n);
  // Bytes of i * 7 alone repeat every 256; adding i / 251 breaks that period, so data displaced by
  // 256 or 16384 bytes shows up.
  for (size_t i = 0; i < n; ++i) v[i] = UInt8(i * 7 + i / 251);
  return v;
}

TEST(MemoryBlocks, HugeOverlappingCopiesKeepTheContent) {
  const SInt32 n = 100000;
  for (int shift : {10, -10, 16384, -16384, 1, -1}) {
    SCOPED_TRACE(shift);
    std::vector<UInt8> buf = pattern(n + 40000);
    // With 20000 spare bytes on each side, shifts of 16384 either way stay inside the buffer.
    const size_t src = 20000;
    std::vector<UInt8> before(buf.begin() + src, buf.begin() + src + n);
    copy_huge_block(buf.data() + src + shift, buf.data() + src, n);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), buf.begin() + src + shift));
  }
}

TEST(MemoryBlocks, SmallCopiesAndFills) {
  std::vector<UInt8> buf = pattern(64), want = buf;
  copy_bytes(buf.data() + 1, buf.data(), 20);  // overlapping upward
  std::memmove(want.data() + 1, want.data(), 20);
  EXPECT_EQ(buf, want);
  fill_bytes(buf.data() + 3, 5, 0x5A);
  for (int i = 3; i < 8; ++i) EXPECT_EQ(buf[i], 0x5A);
  EXPECT_EQ(buf[8], want[8]);
  // By now buf[0] holds 0 and buf[10] holds 63, so copying even one byte would show in the last
  // check.
  copy_bytes(buf.data(), buf.data() + 10, 0);
  copy_bytes(buf.data(), buf.data() + 10, -5);  // nothing for counts below 1
  fill_huge_block(buf.data(), -1, 0);
  EXPECT_EQ(buf[0], want[0]);

  std::vector<UInt8> big(200000, 1);
  fill_huge_block(big.data() + 5, 150000, 9);
  EXPECT_EQ(big[4], 1);
  EXPECT_EQ(big[5], 9);
  EXPECT_EQ(big[150004], 9);
  EXPECT_EQ(big[150005], 1);
}

TEST(MemoryBlocks, MoveLongsShiftsEitherWay) {
  std::vector<UInt32> v(12);
  std::iota(v.begin(), v.end(), 100);
  move_longs(v.data() + 1, v.data(), 10);  // one value up: every value shifts
  // A plain low-to-high copy would spread the first 100 through all ten targets.
  EXPECT_EQ(v, (std::vector<UInt32>{100, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 111}));
  std::iota(v.begin(), v.end(), 100);
  move_longs(v.data(), v.data() + 1, 10);
  EXPECT_EQ(v, (std::vector<UInt32>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 110, 111}));

  const SInt32 n = 40000;  // above the single-move size
  std::vector<UInt32> w(n + 3);
  std::iota(w.begin(), w.end(), 0u);
  move_longs_huge(w.data() + 3, w.data(), n);
  for (SInt32 i = 0; i < n; ++i) ASSERT_EQ(w[size_t(i) + 3], UInt32(i));
}

TEST(MemoryBlocks, FillLongs) {
  std::vector<UInt32> v(70000, 0);
  fill_longs(v.data() + 1, 65000, 0x12345678);  // crosses several 64 KB spans
  EXPECT_EQ(v[0], 0u);
  EXPECT_EQ(v[1], 0x12345678u);
  EXPECT_EQ(v[65000], 0x12345678u);
  EXPECT_EQ(v[65001], 0u);
  for (SInt32 n = 1; n <= 9; ++n) {  // every partial last doubling
    std::vector<UInt32> w(12, 0);
    fill_longs(w.data() + 1, n, 0xA1B2C3D4);
    for (SInt32 i = 0; i < 12; ++i) ASSERT_EQ(w[size_t(i)], i >= 1 && i <= n ? 0xA1B2C3D4u : 0u) << n;
  }
  fill_longs_near(v.data(), 3, 0xFFFFFFFF);
  EXPECT_EQ(v[2], 0xFFFFFFFFu);
  // Index 3 still holds the value of the earlier long fill, so the near fill stopped after three.
  EXPECT_EQ(v[3], 0x12345678u);
}
}  // namespace
