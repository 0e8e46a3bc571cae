// Pixel rows to colour bytes and back at every length around the widths
// the word and shuffle steps take, in place too.
#include <gtest/gtest.h>

#include <vector>

#include "fileio/rgb_rows.h"

namespace {

// A row of made-up pixels goes to packed colour bytes and back at every length from 0 to 21, and
// each buffer carries one spare element as a sentinel against writes past the row. The same bytes
// then feed both ways back, one keeping the top byte already in the target and one setting it to
// 0xFF.
UInt32 pixel(int i) { return UInt32(i * 0x01030507u + 0x10203040u); }

TEST(RgbRows, EveryLengthRoundTripsAndKeepsOrSetsTheMaskByte) {
  for (SInt32 n = 0; n <= 21; ++n) {
    SCOPED_TRACE(n);
    std::vector<UInt32> px(size_t(n) + 1), back(size_t(n) + 1, 0xAB000000u);
    for (SInt32 i = 0; i <= n; ++i) px[size_t(i)] = pixel(i);
    std::vector<UInt8> bytes(size_t(3 * n) + 1, 0xEE);
    pixels_to_rgb_bytes(px.data(), n, bytes.data());
    for (SInt32 i = 0; i < n; ++i) {
      // The bytes run red, green, blue from bits 16, 8 and 0: pixel(0) is 0x10203040 and gives
      // 0x20, 0x30, 0x40.
      ASSERT_EQ(bytes[size_t(3 * i)], UInt8(px[size_t(i)] >> 16));
      ASSERT_EQ(bytes[size_t(3 * i + 1)], UInt8(px[size_t(i)] >> 8));
      ASSERT_EQ(bytes[size_t(3 * i + 2)], UInt8(px[size_t(i)]));
    }
    EXPECT_EQ(bytes[size_t(3 * n)], 0xEE) << "nothing written past the row";
    rgb_bytes_into_pixels(bytes.data(), n, back.data());
    for (SInt32 i = 0; i < n; ++i) ASSERT_EQ(back[size_t(i)], 0xAB000000u | (px[size_t(i)] & 0xFFFFFFu)) << i;
    EXPECT_EQ(back[size_t(n)], 0xAB000000u) << "nothing written past the row";
    rgb_bytes_to_opaque_pixels(bytes.data(), n, back.data());
    for (SInt32 i = 0; i < n; ++i) ASSERT_EQ(back[size_t(i)], 0xFF000000u | (px[size_t(i)] & 0xFFFFFFu)) << i;
    // In place, as the *.EFF rows are converted.
    std::vector<UInt32> same(px);
    pixels_to_rgb_bytes(same.data(), n, reinterpret_cast<UInt8*>(same.data()));
    // Only the first 3 * n of the 4 * n bytes are compared, as the packed row is shorter than its
    // pixels.
    EXPECT_EQ(std::vector<UInt8>(reinterpret_cast<UInt8*>(same.data()), reinterpret_cast<UInt8*>(same.data()) + 3 * n),
              std::vector<UInt8>(bytes.begin(), bytes.begin() + 3 * n));
  }
}

}  // namespace
