// Marbling: the pull and wave tables against the functions they stand for,
// the source point (no move halfway between lines, about 6.5 P at a line,
// the edge compression into the last 1/32, sources never leaving the
// rectangle), and the command over a picture (masks kept, the selection
// limit, undo).
#include "color/marbling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/effect_commands.h"
#include "picture/picture_globals.h"
#include "picture/selection_state.h"
#include "picture/selection_float_helpers.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "tests/color/effect_command_fixture.h"

namespace {

// One in 16.16 fixed point; dividing a Fixed by it gives the plain number to compare with the
// floating-point model.
constexpr double kUnit = 65536.0;

// Entry j stands for the middle of its step, (j + 0.5) / size, so the sine is never zero and every
// logarithm is finite.
TEST(MarblingTables, PullTableIsMinusLogSineOfTheHalfStepAngles) {
  std::vector<Fixed> t(kPullTableSize);
  fill_pull_table(t.data());
  for (int j = 0; j < kPullTableSize; ++j) {
    const double want = -std::log(std::sin(M_PI * (j + 0.5) / kPullTableSize));
    // The sine passes through 16.16 on its way to the logarithm: small sines lose most.
    const double sine = std::sin(M_PI * (j + 0.5) / kPullTableSize);
    // The first term dominates near a line: an error of about one unit in a sine of s units shifts
    // its logarithm by 1 / s. At entry 0 the sine is about 100 units, which allows roughly 0.011;
    // at the middle the sine is near 65536 units and the term almost vanishes.
    EXPECT_NEAR(t[size_t(j)] / kUnit, want, 1.1 / (sine * kUnit) + 2e-4 * want + 8.0 / kUnit) << "entry " << j;
  }
  EXPECT_NEAR(t[0] / kUnit, 6.48, 0.01);  // next to a line
  EXPECT_LE(t[511], 2);                   // halfway between two lines
  EXPECT_LE(t[512], 2);
  // Neighbours may be equal, since near the middle the values differ by less than one fixed-point
  // unit.
  for (int j = 1; j < 512; ++j) EXPECT_LE(t[size_t(j)], t[size_t(j - 1)]) << j;
}

TEST(MarblingTables, WaveTableIsTheSineOfTheShiftedPosition) {
  struct Case { double amplitude, wavelength, phase; };
  // The cases include a phase with a fraction and a negative amplitude, which must turn the wave
  // over rather than lose its sign.
  for (const Case& c : {Case{10, 64, 0}, Case{3.5, 200, 17.25}, Case{-8, 33, 5}}) {
    std::vector<Fixed> w(300);
    fill_wave_table(w.data(), 300, Fixed(c.amplitude * kUnit), Fixed(c.wavelength * kUnit), Fixed(c.phase * kUnit));
    for (int i = 0; i < 300; ++i) {
      const double want = c.amplitude * std::sin(2 * M_PI * (i - c.phase) / c.wavelength);
      EXPECT_NEAR(w[size_t(i)] / kUnit, want, 0.002 * std::fabs(c.amplitude) + 2 / kUnit) << i;
    }
  }
}

TEST(MarblingTables, NoWaveWithoutWavinessOrWavelength) {
  const Rect r{0, 0, 50, 80};
  // Rect is top, left, bottom, right. Horizontal lines run along the 80 columns and need one entry
  // per column plus one for the far edge, 81; vertical lines run along the 50 rows and need 51. A
  // count of 0 means no wave table.
  EXPECT_EQ(marble_wave_entries(r, true, 0x2AAB, 0x8000, 0x4000), 81);
  EXPECT_EQ(marble_wave_entries(r, false, 0x2AAB, 0x8000, 0x4000), 51);
  EXPECT_EQ(marble_wave_entries(r, true, 0x2AAB, 0, 0x4000), 0);
  EXPECT_EQ(marble_wave_entries(r, true, 0x2AAB, 0x8000, 0), 0);
}

// A comb together with the tables it uses. c holds raw pointers into the two vectors, so a Comb
// must not be copied: the copy's c would still point into the original's storage.
struct Comb {
  std::vector<Fixed> pull = std::vector<Fixed>(kPullTableSize);
  std::vector<Fixed> wave;
  MarbleComb c;
  Comb(const Rect& r, Fixed spacing, Fixed offset, Boolean horizontal, Fixed pull_amount, Fixed waviness,
       Fixed wavelength, Fixed phase) {
    fill_pull_table(pull.data());
    c.pull = pull.data();
    const SInt32 n = marble_wave_entries(r, horizontal, spacing, waviness, wavelength);
    // Sized before its address is taken, because a later resize could move the storage and leave
    // c.wave dangling.
    wave.resize(size_t(n > 0 ? n : 0));
    c.wave = n > 0 ? wave.data() : nullptr;
    set_up_marble_comb(&c, r, spacing, offset, horizontal, pull_amount, waviness, wavelength, phase);
  }
};

TEST(MarblingSource, HalfwayBetweenLinesStaysAndNextToALineMovesAboutSixAndAHalfPulls) {
  // Column 500 of 1000 is far from the strip of 1/32 at either end, so the shift is measured
  // without the edge compression.
  const Rect r{0, 0, 600, 1000};
  // Spacing 0.1 of 600 rows: lines every 60 rows, the first at base = 60.
  Comb m(r, 0x199A, 0, true, 0x4000, 0, 0x4000, 0);
  const Fixed P = m.c.P;
  ASSERT_GT(P, 0);
  Fixed a, b;
  // t = y - 0 - base: f = 0.5 at y = 90 (halfway between the lines at 60 and 120).
  marbling_source_point(m.c, 500 << 16, 90 << 16, &a, &b);
  EXPECT_NEAR(a / kUnit, 500.0, 0.01);
  // Without waviness the wave pointer is null, and the coordinate across the lines must come back
  // bit for bit.
  EXPECT_EQ(b, 90 << 16);
  // Just past a line: f near 0.
  marbling_source_point(m.c, 500 << 16, (60 << 16) + 0x200, &a, &b);
  // The spacing 0x199A is slightly over 0.1: 6554 x 600 = 3932400, which is 240 units more than 60
  // << 16. The 0x200 (512) units added to the row clear that excess and still fall in the table's
  // first entry.
  EXPECT_NEAR((500 - a / kUnit) / (P / kUnit), 6.48, 0.02);
  // Just before the next: f near 1.
  marbling_source_point(m.c, 500 << 16, (120 << 16) - 64, &a, &b);
  EXPECT_GT((500 - a / kUnit) / (P / kUnit), 5.0);
}

TEST(MarblingSource, EdgeCompressionKeepsSourcesInsideTheRectangle) {
  const Rect r{10, 20, 70, 340};  // along 20 .. 340, M for positive pull at 30
  for (Fixed pull : {Fixed(0x30000), Fixed(-0x30000)}) {
    Comb m(r, 0x2AAB, 0, true, pull, 0x8000, 0x4000, 0x1000);
    const double M = m.c.M / kUnit;
    // The rectangle is 320 long and 320 / 32 = 10, so the strip begins at 20 + 10 = 30 for
    // positive pull and at 340 - 10 = 330 for negative pull.
    EXPECT_NEAR(M, pull > 0 ? 30.0 : 330.0, 1e-3);
    for (SInt32 y = 10; y < 70; ++y)
      for (SInt32 x = 20; x < 340; x += 3) {
        Fixed a, b;
        marbling_source_point(m.c, x << 16, y << 16, &a, &b);
        ASSERT_GE(a, 20 << 16);
        ASSERT_LE(a, 340 << 16);
        ASSERT_GE(b, 10 << 16);
        ASSERT_LE(b, 70 << 16);
      }
  }
  // The compression is continuous at M (r = 1 stays there): along a row the
  // source never goes back and never jumps.
  Comb m(r, 0x2AAB, 0, true, 0x30000, 0, 0x4000, 0);
  // Lines are about 0x2AAB x 60 / 65536 = 10 rows apart, so these rows lie near 0.3, 0.7 and 0.1
  // of the way between two lines and get different pulls.
  for (SInt32 y : {13, 27, 41}) {
    Fixed last, a, b;
    marbling_source_point(m.c, 20 << 16, y << 16, &last, &b);
    // Steps of 1/16 pixel; a source that advances a whole pixel or more in one step counts as a
    // jump.
    for (Fixed x = 20 << 16; x < 340 << 16; x += 0x1000) {
      marbling_source_point(m.c, x, y << 16, &a, &b);
      ASSERT_GE(a, last) << x / kUnit;
      ASSERT_LT(a - last, 0x10000) << x / kUnit;
      last = a;
    }
  }
}

TEST(MarblingSource, NoPullNoWaveMovesOnlyTheLastThirtySecond) {
  const Rect r{0, 0, 40, 320};  // M = 310 (zero pull counts as negative)
  Comb m(r, 0x2AAB, 0, true, 0, 0, 0x4000, 0);
  for (SInt32 x = 0; x < 320; ++x) {
    Fixed a, b;
    marbling_source_point(m.c, x << 16, 7 << 16, &a, &b);
    EXPECT_EQ(b, 7 << 16);
    if (x <= 310) {
      // Exact equality: a zero pull must cancel the table value completely, not just make it
      // small.
      EXPECT_EQ(a, x << 16) << x;
    } else {
      // Filled from the inner half of the strip.
      EXPECT_GT(a / kUnit, 310.0) << x;
      // The strip is 10 wide, so its inner half ends at 315; the bound leaves one column of slack.
      EXPECT_LT(a / kUnit, 316.0) << x;
    }
  }
}

TEST(MarblingSource, VerticalLinesSwapTheAxes) {
  const Rect r{0, 0, 300, 200};
  Comb h(r, 0x2AAB, 0, false, 0x8000, 0, 0x4000, 0);
  EXPECT_EQ(h.c.along_min, 0);
  EXPECT_EQ(h.c.along_max, 300 << 16);
  EXPECT_EQ(h.c.across_max, 200 << 16);
  EXPECT_EQ(h.c.S, Fixed((SInt64(0x2AAB) * 200)));
}

// The marbling settings are globals that outlive a test, so each teardown puts back one fixed set,
// and a test need only set what it varies.
class MarblingCommand : public EffectCommandTest {
 protected:
  void TearDown() override {
    clear_undo();
    marbling_spacing = 0x2AAB;
    marbling_offset = 0;
    marbling_direction = 1;
    marbling_pull = 0x8000;
    marbling_waviness = 0x8000;
    marbling_wavelength = 0x4000;
    marbling_phase = 0;
    marbling_quality = 1;
    EffectCommandTest::TearDown();
  }
};

TEST_F(MarblingCommand, EveryQualityAndDirectionMovesColoursKeepsMasksAndUndoes) {
  PictureRecord* p = open_doc(90, 130);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  for (SInt16 quality : {1, 2, 3, 4}) {
    for (UInt8 direction : {UInt8(1), UInt8(0)}) {
      marbling_quality = quality;
      marbling_direction = direction;
      // The sign changes with the direction, so both signs of the pull are run at every quality.
      marbling_pull = direction ? 0x18000 : -0x18000;
      run_marbling(1);
      const auto after = all(p);
      int moved = 0;
      for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i] >> 24, before[i] >> 24) << "mask at " << i;
        moved += after[i] != before[i];
      }
      // Not every pixel can be expected to change: the pull fades to nothing halfway between
      // lines, and a moved source may have the same colour.
      EXPECT_GT(moved, int(after.size()) / 3) << "quality " << quality << " direction " << int(direction);
      EXPECT_TRUE(undo_available);
      undo_swap();
      // Fatal on failure, because the next pass starts from these pixels and compares against the
      // same copy.
      ASSERT_EQ(all(p), before) << "quality " << quality;
      // Drops this pass's undo, so that undo_available in the next pass can only come from that
      // pass's own run.
      clear_undo();
    }
  }
}

// Calls the engine's steps directly, in the order save, allocate, displace, free, so that the
// selection limit can be set by hand.
TEST_F(MarblingCommand, ASelectionLimitKeepsMaskedPixels) {
  PictureRecord* p = open_doc(60, 80);
  ASSERT_NE(p, nullptr);
  // Mask bytes: 0 (selected) in the left half, 255 in the right.
  std::vector<UInt32> row(80);
  for (SInt32 y = 0; y < 60; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, 80, row.data());
    for (SInt32 x = 0; x < 80; ++x) row[size_t(x)] = (row[size_t(x)] & 0xFFFFFF) | (x < 40 ? 0u : 0xFF000000u);
    tile_grid_write_row(&p->pixel_grid, y, 0, 80, row.data());
  }
  const auto before = all(p);
  EffectTarget t;
  t.document = t.record = p;
  t.rect = Rect{0, 0, 60, 80};
  t.limit_to_selection = true;
  // Must come before the displacement; a copy saved afterwards would hold pixels already combed.
  save_effect_undo(t);
  MarbleBuffers b;
  // The wave table's length follows from the rectangle, direction, waviness and wavelength, so
  // these must match the values given to the displacement below.
  ASSERT_TRUE(alloc_marble_buffers(&b, t.rect, true, 0x2AAB, 0x8000, 0x4000));
  apply_marble_displacement(t, &b, 0x2AAB, 0, true, 0x18000, 0x8000, 0x4000, 0, 2);
  free_marble_buffers(&b);
  const auto after = all(p);
  int moved = 0;
  for (SInt32 y = 0; y < 60; ++y)
    for (SInt32 x = 0; x < 80; ++x) {
      const size_t i = size_t(y) * 80 + x;
      ASSERT_EQ(after[i] >> 24, before[i] >> 24);
      if (x >= 40) ASSERT_EQ(after[i], before[i]) << x << "," << y;
      else moved += after[i] != before[i];
    }
  // The selected half has 60 x 40 = 2400 pixels; this shows that the limit did not simply stop
  // everything.
  EXPECT_GT(moved, 500);
}

TEST_F(MarblingCommand, ASpacingOfZeroFromASessionIsTheSmallest) {
  PictureRecord* p = open_doc(40, 60);
  ASSERT_NE(p, nullptr);
  marbling_spacing = 0;
  run_marbling(1);
  EXPECT_EQ(marbling_spacing, 0x100);
  EXPECT_TRUE(undo_available);
}

}  // namespace

namespace {

TEST_F(MarblingCommand, AFloaterIsCombedThroughItsPicturesSavedCopy) {
  PictureRecord* p = open_doc(70, 90);
  ASSERT_NE(p, nullptr);
  p->selection_rect = Rect{10, 10, 60, 80};
  mark_selection_active();
  ASSERT_TRUE(float_selection(p, true, true));
  PictureRecord* f = p->current_floater;
  ASSERT_NE(f, nullptr);
  const auto before = all(f);
  marbling_quality = 2;
  marbling_pull = 0x20000;
  run_marbling(1);
  const auto after = all(f);
  // Checked before the loop, which indexes both copies by the size of one.
  ASSERT_EQ(after.size(), before.size());
  int moved = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i] >> 24, before[i] >> 24);
    moved += after[i] != before[i];
  }
  EXPECT_GT(moved, int(after.size()) / 3);
  undo_swap();
  // The floater is fetched from the picture again instead of through f, so the check does not
  // depend on undo keeping the same record.
  EXPECT_EQ(all(p->current_floater), before);
}

}  // namespace

namespace {

// The command is handed over as a callable, so the shared fixture decides when it runs.
TEST_F(MarblingCommand, WithoutRoomForItsLinesMessage11ShowsAndNothingIsSavedOrChanged) {
  expect_refused_without_memory([] { run_marbling(1); });
}

}  // namespace
