// The conversion of every own resource type gives exactly the bytes the
// hand-written conversion gave before the layouts became field tables. The
// digests were taken from that code on these fixtures: every type index
// (and two past the list) at many sizes, in both directions; and the two
// counted layouts with a planted count (in the order the input comes in).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/base/bigendian.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/golden_bytes.h"

namespace {

const int32_t kSizes[] = {0,   1,   2,   3,   4,   5,   7,   9,    16,   17,   22,   39,   40,   41,
                          85,  143, 144, 179, 180, 181, 226, 515,  516,  517,  779,  824,  830,  944,
                          1435, 1436, 1437, 1461, 1500, 2349, 2351, 4399, 4400, 4401, 6001};

std::vector<uint8_t> converted(int16_t direction, int16_t index, std::vector<uint8_t> v) {
  swap_app_resource(direction, index, SInt32(v.size()), v.empty() ? nullptr : v.data());
  return v;
}

TEST(GoldenBytes, EveryTypeAtEverySize) {
  const uint64_t golden[37] = {
      0x1b108a59e9448d39ull, 0x84aa9d2ac1e299d3ull, 0x74ff90804e7e187dull, 0x597e7e4f393d812bull,  // nrct SLDS QVKT QVVG
      0xf80f71ee77032d88ull, 0xef42d77db8525024ull, 0xeae22cabc1a19599ull, 0xfdd83f21a4755e62ull,  // QVPG PLOC PTRP NEWP
      0x73e10552939a8923ull, 0x0c3e66fbdd2f67b3ull, 0xd88134c859fb94c3ull, 0xa68bf4970836e107ull,  // PGIN DTAB ARPL PBDF
      0xf68518bc05480f0bull, 0xa76be81ffc454382ull, 0xe9eda631e0ca1f89ull, 0xd2aa46abe6b49212ull,  // RECS RECC BIWR ENCV
      0x19685813f0b43ecbull, 0x7f4eb64b326d7969ull, 0xed92b48662476d11ull, 0xbffb2e36bdb813dbull,  // SCRE QHUF QENC BSDP
      0x86edf0ed9b96f7cbull, 0x080409f5e7fc0ba1ull, 0xc2a908942ccf425cull, 0xa39e4b9712762ca8ull,  // PST2 LITP LITE BLKS
      0x3cdc78a98a94ca4full, 0xbdcd7be661ff3c9dull, 0xf98d13ef33797fcbull, 0x9745a78432b0797cull,  // BLKC BIWP QVEP QVMX
      0x0776f9301d2e422dull, 0xebe4510bf58ea139ull, 0xa4242996102246d0ull, 0x1f24035cf6079cd3ull,  // SVSF ANNO FLOT FLO2
      0xa5cb26dfe7239a24ull, 0x56e1104a25659a7aull, 0xa956ea09f1d8f1edull, 0xc7b2aea44cc8aadbull,  // IPAR ITEM PCOL -
      0x220203bde45ea3b2ull,                                                                      // -
  };
  for (int16_t index = 0; index < 37; ++index) {
    std::vector<uint8_t> all;
    for (int32_t size : kSizes) {
      for (int16_t direction : {kSwapToFile, kSwapFromFile}) {
        const uint64_t seed = uint64_t(index) * 1000003u + uint64_t(size) * 7u + uint64_t(direction);
        const auto out = converted(direction, index, golden_bytes(size_t(size), seed));
        all.insert(all.end(), out.begin(), out.end());
      }
    }
    EXPECT_EQ(golden_digest(all), golden[index]) << "type index " << index;
  }
}

TEST(GoldenBytes, CountedLayoutsWithAPlantedCount) {
  struct Case {
    int16_t index;
    int32_t size;
    int32_t count_at;
    uint16_t count;
    uint64_t to_file, from_file;
  };
  const Case cases[] = {
      {15, 64, 0, 3, 0x98ff9b2f1c0033faull, 0x56f8acbc8c9616acull},  // 'ENCV': three entries and room for them
      {15, 22, 0, 1, 0x9e6dd7433bfeaf5bull, 0x4cdef2fec213c339ull},
      {15, 100, 0, 0, 0x3804964ed3eeeac6ull, 0x334fb4366389b643ull},
      {15, 40, 0, 9, 0x961f271c973bb4bbull, 0xb05c679cc51e079full},   // more than fit
      {27, 1505, 2, 2, 0x8251efc93ac048edull, 0xd7ecdfae44207a7full},  // 'QVMX': n = 2, five bytes after the cells
      {27, 3164, 2, 3, 0x33940153ee2981e1ull, 0xa5c76e823b3e0e97ull},
      {27, 1444, 2, 1, 0xf0a886082e60574eull, 0x776e04f7aef9460aull},
      {27, 1500, 2, 0, 0x139b6a1b96968965ull, 0x75c908c3d4729271ull},
      {27, 1600, 2, 4, 0xb2af3f108a5500b9ull, 0x2ef07e1e7ccac84bull},  // more than fit
  };
  for (const Case& c : cases) {
    for (int16_t direction : {kSwapToFile, kSwapFromFile}) {
      const uint64_t seed =
          uint64_t(c.index) * 1000003u + uint64_t(c.size) * 7u + uint64_t(direction) + 500000u + c.count;
      auto v = golden_bytes(size_t(c.size), seed);
      if (direction == kSwapFromFile) put_be16(&v[size_t(c.count_at)], c.count);
      else put_le16(&v[size_t(c.count_at)], c.count);
      EXPECT_EQ(golden_digest(converted(direction, c.index, v)), direction == kSwapToFile ? c.to_file : c.from_file)
          << c.index << " " << c.size << " " << direction;
    }
  }
}

}  // namespace
