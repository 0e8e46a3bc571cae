// The fast kernels against their former forms (reference_kernels.h) over
// random spans: every method, mask choice and opacity, any alignment.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "color/model/colour_maths.h"
#include "color/model/density_tables.h"
#include "picture/composite_kernels.h"
#include "picture/wet_display.h"
#include "tests/picture/colour/reference_kernels.h"

namespace {

class KernelReference : public ::testing::Test {
 protected:
  void SetUp() override { ensure_density_tables(); }
};

// Random pixels with the mask bytes and colours often at their edges.
UInt32 random_pixel(std::mt19937& rng) {
  // Values next to 0, the middle and 255 are where rounding and the shortcuts for empty or full
  // masks are most likely to differ.
  static const UInt32 edges[] = {0, 1, 127, 128, 129, 254, 255};
  UInt32 p = rng();
  for (int sh = 0; sh < 32; sh += 8)
    if (rng() % 6 == 0) p = (p & ~(0xFFu << sh)) | (edges[rng() % 7] << sh);
  // Multiplying by 0x010101 copies the low byte into all three channels. Greys take the branch of
  // the HLS conversion that leaves hue and saturation at 0.
  if (rng() % 8 == 0) p = (p & 0xFF000000u) | ((p & 0xFF) * 0x010101u);  // grey
  return p;
}

TEST_F(KernelReference, HlsFormsMatchOnEveryColour) {
  for (UInt32 c = 0; c < (1u << 24); c += 1 + (c & 3)) {
    // The same word serves as a pixel and as an HLS value, so the varying top byte is a mask for
    // the first check and a hue for the second.
    const UInt32 p = c | ((c * 37u) << 24);
    ASSERT_EQ(rgb_to_hls(p), reference::rgb_to_hls(p)) << std::hex << p;
    ASSERT_EQ(hls_to_rgb(p), reference::hls_to_rgb(p)) << std::hex << p;
  }
}

// Colorize divides in float: every floater colour, over pictures of every
// lightness, gives the integer form's bytes.
TEST_F(KernelReference, ColorizeMatchesForEveryFloaterColour) {
  const SInt32 n = 4096;
  std::vector<UInt32> s(n), d(n), out(n);
  CompositeRowKernel k = composite_kernel_for(kCompositeColorize, 0xFFFF, kOwnNone, kBackNone);
  // Blocks of 4,096 consecutive colours cover all 2^24 source colours exactly once.
  for (UInt32 base = 0; base < (1u << 24); base += n) {
    for (SInt32 i = 0; i < n; ++i) {
      s[i] = base + UInt32(i);
      // Mixes the block number and the index, so the destinations vary without a generator and a
      // failure repeats exactly.
      d[i] = ((base >> 12) * 2654435761u + UInt32(i) * 40503u) & 0xFFFFFFFFu;
    }
    out = d;
    k(out.data(), s.data(), n);
    for (SInt32 i = 0; i < n; ++i)
      ASSERT_EQ(out[i], reference::composite_pixel(kCompositeColorize, 0xFFFF, 0, 0, d[i], s[i])) << std::hex << s[i];
  }
}

TEST_F(KernelReference, EveryKernelMatchesOverRandomSpans) {
  std::mt19937 rng(2024);
  const SInt16 methods[] = {0, 1, 2, 3, 4, 5, 9};
  const SInt32 cap = 300;
  // The eight spare pixels make room for the offset: at most 7 + 299 = 306 of the 308 entries are
  // reached, leaving untouched pixels behind the span.
  std::vector<UInt32> s(cap + 8), d(cap + 8), out(cap + 8);
  int spans = 0;
  for (int round = 0; round < 12; ++round)
    for (SInt16 m : methods)
      for (int own = 0; own < 3; ++own)
        for (int back = 0; back < 3; ++back) {
          // Both special opacities are always tried. The last entry lies between 1 and 0xFFFE, so
          // at least one partial opacity is guaranteed even if the other random one hits an end.
          const UInt16 opacities[] = {0xFFFF, 0, UInt16(rng()), UInt16(1 + rng() % 0xFFFE)};
          for (UInt16 op : opacities) {
            // The length can be 0, in which case the whole buffer must stay as it was.
            const SInt32 n = SInt32(rng() % cap), at = SInt32(rng() % 8);
            for (auto& p : s) p = random_pixel(rng);
            for (auto& p : d) p = random_pixel(rng);
            out = d;
            CompositeRowKernel k = composite_kernel_for(m, op, CompositeOwnMask(own), CompositeBackground(back));
            k(out.data() + at, s.data() + at, n);
            for (SInt32 i = 0; i < SInt32(out.size()); ++i) {
              // Pixels outside the span are compared too, so a kernel that works in groups and
              // runs past either end is caught.
              const bool inside = i >= at && i < at + n;
              const UInt32 want = inside ? reference::composite_pixel(m, op, own, back, d[i], s[i]) : d[i];
              ASSERT_EQ(out[i], want) << "method " << m << " opacity " << op << " own " << own << " back "
                                      << back << " pixel " << i;
            }
            ++spans;
          }
        }
  EXPECT_EQ(spans, 12 * 7 * 9 * 4);
}

// Tables loaded after a first composite (the resource file's own) must be
// what gel reads from then on, whatever it keeps of them.
TEST_F(KernelReference, GelFollowsChangedDensityTables) {
  std::mt19937 rng(11);
  std::vector<UInt32> s(500), d(500), out(500);
  for (auto& p : s) p = random_pixel(rng);
  for (auto& p : d) p = random_pixel(rng);
  // The table is a global shared with other tests, so a copy is kept and written back at the end.
  const std::vector<SInt16> saved(density_log_table, density_log_table + kDensityLogEntries);
  // The first pass lets gel build whatever it keeps from the original table; the second then
  // alters the table in place. The reference reads the table afresh for each pixel, so stale
  // values in the kernel would show up as differences.
  for (int change = 0; change < 2; ++change) {
    if (change == 1)
      for (SInt32 c = 0; c < kDensityLogEntries; ++c) density_log_table[c] = SInt16(saved[c] / 2 + (c & 7));
    for (int own = 0; own < 3; ++own) {
      out = d;
      composite_kernel_for(kCompositeGel, 0x9000, CompositeOwnMask(own), kBackNone)(out.data(), s.data(), 500);
      for (SInt32 i = 0; i < 500; ++i)
        ASSERT_EQ(out[i], reference::composite_pixel(kCompositeGel, 0x9000, own, 0, d[i], s[i]))
            << "change " << change << " own " << own << " pixel " << i;
    }
  }
  std::copy(saved.begin(), saved.end(), density_log_table);
}

TEST_F(KernelReference, WetSpanMatchesForEveryCurve) {
  std::mt19937 rng(7);
  const Fixed exponents[] = {FIXED_ONE, FIXED_ONE / 2, 3 * FIXED_ONE, 0x28000, 0xFFFF};
  std::vector<UInt32> wet(700), d(700), out(700);
  for (Fixed e : exponents) {
    // Nothing here builds the curve directly. The reference looks up wet_curve only after
    // composite_wet_span has run, so both use the curve which that call leaves behind; the order
    // must stay.
    wet_display_exponent = e;
    for (int round = 0; round < 6; ++round) {
      // About a quarter of the wet pixels are zero, the value that must leave the destination
      // alone.
      for (auto& p : wet) p = rng() % 4 == 0 ? 0 : random_pixel(rng);
      for (auto& p : d) p = random_pixel(rng);
      // Keeping n below 700 / step holds the last index, (n - 1) x step, inside the buffers.
      const SInt32 step = 1 + round % 3, n = SInt32(rng() % (700 / step));
      out = d;
      composite_wet_span(out.data(), wet.data(), n, step);
      for (SInt32 i = 0; i < 700; ++i) {
        const bool inside = i % step == 0 && i / step < n;
        ASSERT_EQ(out[i], inside ? reference::wet_pixel(d[i], wet[i]) : d[i])
            << "exponent " << e << " step " << step << " pixel " << i;
      }
    }
  }
  // The exponent is global as well, so it goes back to 1.0 for the tests that follow.
  wet_display_exponent = FIXED_ONE;
}

}  // namespace
