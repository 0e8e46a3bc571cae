#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brush/brush_settings.h"
#include "brush/dab_math.h"
#include "brush/dab_table.h"
#include "platform/memory/memory.h"
#include "shell/framework/fixed_math.h"

namespace {

constexpr Fixed kOne = 0x10000;

struct Row {
  int first;
  std::vector<uint8_t> bytes;
  bool operator==(const Row&) const = default;
};

// The mask's runs as (row, first column, coverage bytes), walking the row table.
std::vector<std::pair<int, Row>> runs_of(const uint8_t* m) {
  std::vector<std::pair<int, Row>> out;
  for (int r = 0; r < dabmask::rows(m); ++r) {
    uint32_t at = dabmask::row_offset(m, r);
    for (int k = 0; k < dabmask::row_runs(m, r); ++k) {
      const int len = dabmask::u16(m + at), first = dabmask::u16(m + at + 2), count = dabmask::u16(m + at + 4);
      EXPECT_EQ(len, 6 + ((count + 1) & ~1));
      out.push_back({r, Row{first, std::vector<uint8_t>(m + at + 6, m + at + 6 + count)}});
      at += uint32_t(len);
    }
  }
  return out;
}

BrushDabSettings round_block(SInt16 type) {
  BrushDabSettings b;
  b.min_size = b.max_size = 2 * kOne;
  b.size_step = 0x1028F;
  b.thinness = kOne;
  b.dab_type = type;
  return b;
}

TEST(DabMath, SquareRootMatchesTheProgramsOwn) {
  uint32_t x = 1;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1664525u + 1013904223u;
    ASSERT_EQ(dabmath::int_sqrt(x), int_sqrt(x)) << x;
  }
  EXPECT_EQ(dabmath::int_sqrt(4), 65536u);
  EXPECT_EQ(dabmath::int_sqrt(2), 46341u);
  EXPECT_EQ(dabmath::int_sqrt(0xFFFFFFFFu), int_sqrt(0xFFFFFFFFu));
}

// Radius 2, no phase: cells lie at multiples of 0.5 from the centre, so the
// 3 x 3 block around the origin (4, 4) is covered at r = 0, 0.5 and
// 0.70710 (the length of (0.5, 0.5) rounds to 46340 / 65536).
TEST(DabMask, HandComputedProfiles) {
  struct Case {
    SInt16 type;
    uint8_t centre, edge, corner;
  };
  // type 1 (1-r)^2: 255, 63, 21; type 2 smooth step: 255, 127, 52;
  // type 3 1-r: 255, 127, 74; type 4 1-r^2: 255, 191, 127;
  // type 5 (own profile at R = 2): k = 32 -> 0x41, k = 16 -> 222, k = 9 -> 100;
  // type 6 hard with a soft pixel: 255, 255, 149.
  const Case cases[] = {{1, 255, 63, 21}, {2, 255, 127, 52}, {3, 255, 127, 74},
                        {4, 255, 191, 127}, {5, 0x41, 222, 100}, {6, 255, 255, 149}};
  for (const Case& c : cases) {
    BrushDabSettings b = round_block(c.type);
    uint8_t profile[kProfileEntries];
    fill_dab_profile_table(profile, 2.0);
    Handle h = build_dab_mask(b.min_size, 0, 0, 0, b, profile);
    ASSERT_NE(h, nullptr);
    const uint8_t* m = reinterpret_cast<uint8_t*>(*h);
    EXPECT_EQ(dabmask::rows(m), 8);
    EXPECT_EQ(dabmask::columns(m), 8);
    EXPECT_EQ(dabmask::origin_v(m), 4);
    EXPECT_EQ(dabmask::origin_h(m), 4);
    EXPECT_EQ(dabmask::covered(m), 9u);
    const std::vector<std::pair<int, Row>> want = {
        {3, Row{3, {c.corner, c.edge, c.corner}}},
        {4, Row{3, {c.edge, c.centre, c.edge}}},
        {5, Row{3, {c.corner, c.edge, c.corner}}},
    };
    EXPECT_EQ(runs_of(m), want) << "type " << c.type;
    DisposeHandle(h);
  }
}

TEST(DabMask, ThinnessSqueezesVerticallyAtAngleZero) {
  BrushDabSettings b = round_block(4);
  b.thinness = kOne / 2;  // y / 0.5 puts the rows at +-0.5 on the edge
  Handle h = build_dab_mask(b.min_size, 0, 0, 0, b, nullptr);
  ASSERT_NE(h, nullptr);
  const std::vector<std::pair<int, Row>> want = {{4, Row{3, {191, 255, 191}}}};
  EXPECT_EQ(runs_of(reinterpret_cast<uint8_t*>(*h)), want);
  DisposeHandle(h);
}

TEST(DabMask, OnePixelMaskIsFixed) {
  BrushDabSettings b = round_block(3);
  b.dab_flags = kDabOnePixel;
  Handle h = build_dab_mask(40 * kOne, 0, kOne / 2, kOne / 4, b, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetHandleSize(h), 46);
  const uint8_t* m = reinterpret_cast<uint8_t*>(*h);
  const uint8_t want_rows[20] = {38, 0, 0, 0, 1, 0, 46, 0, 0, 0, 0, 0, 8, 0, 0, 0, 1, 0, 255, 0};
  EXPECT_EQ(0, std::memcmp(m + 26, want_rows, 20));
  EXPECT_EQ(dabmask::rows(m), 1);
  EXPECT_EQ(dabmask::origin_v(m), 0);
  EXPECT_EQ(dabmask::covered(m), 1u);
  DisposeHandle(h);
}

TEST(DabProfile, EdgeRingInteriorAndParity) {
  // Radius 3: hi = lo = 2; the ring rises over 1.3 pixels (even bytes), stays
  // at full cover (odd) up to 2 pixels in, then the interior value 0x41.
  EXPECT_EQ(dab_profile_value(0.0, 3.0), 0);
  EXPECT_EQ(dab_profile_value(0.65, 3.0), 128);
  EXPECT_EQ(dab_profile_value(1.3, 3.0), 254);
  EXPECT_EQ(dab_profile_value(1.5, 3.0), 255);
  EXPECT_EQ(dab_profile_value(2.0, 3.0), 0x41);
  EXPECT_EQ(dab_profile_value(-0.1, 3.0), 0x41);
  // Radius 6: falls from 1.0 to 0.25 between 2 and 4 pixels in.
  EXPECT_EQ(dab_profile_value(3.0, 6.0), 113);
  EXPECT_EQ(dab_profile_value(4.0, 6.0), 0x41);
  uint8_t t[kProfileEntries];
  fill_dab_profile_table(t, 6.0);
  for (int k = 0; k < kProfileEntries; ++k) {
    const double d = k / 16.0;
    if (d <= 1.3) EXPECT_EQ(t[k] & 1, 0) << k;
    else if (d < 4.0) EXPECT_EQ(t[k] & 1, 1) << k;
    else EXPECT_EQ(t[k], 0x41) << k;
  }
}

}  // namespace
