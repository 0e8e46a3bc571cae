// Blobs: the generator's three draws per drop in order, the source point
// (inside a drop into the clipboard, outside pushed to sqrt(f - r^2),
// earlier drops first), and the engine over a picture (discs of the
// painting colour, the mask kept, the cancel key keeping the rows done,
// replayed values the dialog never gives).
#include "color/blobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/effect_commands.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/events/events.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/random.h"
#include "tests/color/effect_command_fixture.h"

namespace {

// The minimal standard generator, written out with 64-bit products.
SInt32 park_miller(SInt32 s) { return SInt32((SInt64(s) * 16807) % 2147483647); }

TEST(BlobDrops, ThreeDrawsPerDropInOrder) {
  random_seeded = true;
  random_seed = 12345;
  std::vector<BlobRecord> drops(5);
  BlobField f;
  f.drops = drops.data();
  f.count = 5;
  const Rect r{10, 20, 110, 220};
  scatter_blobs(&f, r, 4.0f, 12.0f);
  SInt32 s = 12345;
  for (const BlobRecord& d : drops) {
    double u[3];
    for (double& v : u) v = double(s = park_miller(s)) / 2147483647.0;
    EXPECT_NEAR(d.cx, 20 + 200 * u[0], 1e-3);
    EXPECT_NEAR(d.cy, 10 + 100 * u[1], 1e-3);
    const double radius = 2 + 4 * u[2];
    EXPECT_NEAR(d.r2, radius * radius, 1e-3);
    EXPECT_NEAR(d.scale, 0.5 / radius, 1e-6);
  }
  EXPECT_EQ(random_seed, s);
}

BlobRecord drop(float cx, float cy, float r) { return BlobRecord{cx, cy, 0.5f / r, r * r}; }

TEST(BlobSource, InsideMapsTheDropsSquareOntoTheClipboard) {
  std::vector<BlobRecord> d{drop(50, 40, 10)};
  BlobField f{d.data(), 1, 200 * 65536.0f, 100 * 65536.0f};
  Fixed x, y;
  EXPECT_EQ(blob_source_point(f, 50, 40, &x, &y), 0);
  EXPECT_NEAR(x / 65536.0, 100.0, 1e-3);
  EXPECT_NEAR(y / 65536.0, 50.0, 1e-3);
  EXPECT_EQ(blob_source_point(f, 45, 35, &x, &y), 0);
  EXPECT_NEAR(x / 65536.0, 50.0, 1e-2);  // a quarter of the square in
  EXPECT_NEAR(y / 65536.0, 25.0, 1e-2);
}

TEST(BlobSource, OutsideIsPushedToTheRootOfTheSquaresDifference) {
  std::vector<BlobRecord> d{drop(0, 0, 30)};
  BlobField f{d.data(), 1, 1, 1};
  Fixed x, y;
  EXPECT_EQ(blob_source_point(f, 50, 0, &x, &y), -1);
  EXPECT_NEAR(x / 65536.0, 40.0, 1e-3);  // sqrt(2500 - 900)
  EXPECT_NEAR(y / 65536.0, 0.0, 1e-3);
  EXPECT_EQ(blob_source_point(f, 30, 40, &x, &y), -1);
  EXPECT_NEAR(std::hypot(x / 65536.0, y / 65536.0), 40.0, 1e-3);
  EXPECT_NEAR(x / 65536.0 * 4, y / 65536.0 * 3, 1e-3);  // along the same ray
}

TEST(BlobSource, EarlierDropsWinAndPushTheLaterOnes) {
  std::vector<BlobRecord> d{drop(10, 10, 5), drop(12, 10, 5)};
  BlobField f{d.data(), 2, 1, 1};
  Fixed x, y;
  EXPECT_EQ(blob_source_point(f, 11, 10, &x, &y), 0);
  EXPECT_EQ(blob_source_point(f, 16.5f, 10, &x, &y), 1);  // pushed by the first, still in the second
  // A drop of no size leaves a point at its centre alone.
  std::vector<BlobRecord> z{BlobRecord{5, 5, INFINITY, 0}};
  BlobField g{z.data(), 1, 1, 1};
  EXPECT_EQ(blob_source_point(g, 5, 5, &x, &y), -1);
  EXPECT_EQ(x, 5 << 16);
}

TEST(BlobSource, ARowAtOnceAnswersWhatEachPointDoes) {
  random_seeded = true;
  random_seed = 31337;
  std::vector<BlobRecord> drops(60);
  BlobField f{drops.data(), 60, 123 * 65536.0f, 77 * 65536.0f};
  scatter_blobs(&f, Rect{0, 0, 90, 130}, 3.0f, 30.0f);
  drops[7].r2 = 0;  // one of no size among them
  drops[7].scale = INFINITY;
  for (SInt32 y : {0, 17, 45, 89}) {
    const SInt32 n = 123;  // not a whole number of lane groups
    std::vector<SInt16> index(size_t(n) + 1, 99);
    std::vector<Fixed> sx(size_t(n) + 1), sy(size_t(n) + 1);
    blob_source_row(f, 3, y, n, index.data(), sx.data(), sy.data());
    int covered = 0;
    for (SInt32 i = 0; i < n; ++i) {
      Fixed x1, y1;
      const SInt32 k = blob_source_point(f, float(3 + i), float(y), &x1, &y1);
      ASSERT_EQ(index[size_t(i)], k) << i << "," << y;
      ASSERT_EQ(sx[size_t(i)], x1) << i << "," << y;
      ASSERT_EQ(sy[size_t(i)], y1) << i << "," << y;
      covered += k >= 0;
    }
    EXPECT_EQ(index[size_t(n)], 99);  // nothing past the row
    EXPECT_GT(covered, 0);
  }
}

class BlobsCommand : public EffectCommandTest {
 protected:
  void TearDown() override {
    clear_undo();
    blob_count = 40;
    blob_min_size = 50;
    blob_max_size = 70;
    blob_subsample = 4;
    primary_color = 0;
    EffectCommandTest::TearDown();
  }
};

TEST_F(BlobsCommand, WithoutAClipboardEveryDropIsADiscOfThePrimaryColour) {
  PictureRecord* p = open_doc(80, 120);
  ASSERT_NE(p, nullptr);
  PictureRecord* saved_clip = clipboard_floater;
  clipboard_floater = nullptr;
  primary_color = 0x00123456;
  random_seeded = true;
  random_seed = 777;
  const auto before = all(p);
  blob_count = 6;
  blob_min_size = blob_max_size = 20;
  blob_subsample = 3;
  run_blobs(1);
  clipboard_floater = saved_clip;
  // The drops as the command drew them.
  std::vector<BlobRecord> d(6);
  BlobField f{d.data(), 6, 1, 1};
  random_seed = 777;
  scatter_blobs(&f, Rect{0, 0, 80, 120}, 20, 20);
  const auto after = all(p);
  int inside = 0;
  for (SInt32 y = 0; y < 80; ++y)
    for (SInt32 x = 0; x < 120; ++x) {
      const size_t i = size_t(y) * 120 + x;
      ASSERT_EQ(after[i] >> 24, before[i] >> 24);
      // Inside a drop and not on its edge (the neighbours the engine
      // compares share the drop): the colour exactly, however the drops pushed one another.
      Fixed sx, sy;
      auto index = [&](SInt32 u, SInt32 v) { return blob_source_point(f, float(u), float(v), &sx, &sy); };
      const SInt32 k = index(x, y);
      if (k < 0 || x == 0 || y == 0 || x == 119) continue;
      if (index(x - 1, y) != k || index(x, y - 1) != k || index(x + 1, y - 1) != k) continue;
      EXPECT_EQ(after[i] & 0xFFFFFF, 0x123456u) << x << "," << y;
      ++inside;
    }
  EXPECT_GT(inside, 300);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(BlobsCommand, TheCancelKeyKeepsTheRowsDone) {
  PictureRecord* p = open_doc(60, 90);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  clipboard_floater = nullptr;
  random_seeded = true;
  random_seed = 99;
  blob_count = 30;
  blob_min_size = 20;
  blob_max_size = 40;
  blob_subsample = 2;
  // Command-period waiting: the engine stops after its first row.
  FlushEvents(everyEvent, 0);
  EventRecord key{};
  key.what = keyDown;
  key.message = '.';
  key.modifiers = cmdKey;
  vx_post_event_record(key);
  run_blobs(1);
  FlushEvents(everyEvent, 0);
  cancel_requested = false;
  const auto after = all(p);
  int changed_first = 0;
  for (SInt32 x = 0; x < 90; ++x) changed_first += after[size_t(x)] != before[size_t(x)];
  EXPECT_GT(changed_first, 0);
  for (size_t i = 90; i < after.size(); ++i) ASSERT_EQ(after[i], before[i]) << "row " << i / 90;
  EXPECT_TRUE(undo_available);
}

TEST_F(BlobsCommand, ReplayedValuesOutsideTheDialogsRangesAreHeldToThem) {
  PictureRecord* p = open_doc(40, 40);
  ASSERT_NE(p, nullptr);
  struct Case { SInt16 count; float lo, hi; SInt16 sub; SInt16 count_after; float lo_after, hi_after; SInt16 sub_after; };
  for (const Case& c : {Case{0, 0, 0, 0, 1, 0.1f, 0.1f, 1}, Case{-5, 2000, 5, -1, 1, 1000, 1000, 1},
                        Case{10, 30, 10, 40, 10, 30, 30, 40}, Case{10, NAN, NAN, 2, 10, 0.1f, 0.1f, 2}}) {
    blob_count = c.count;
    blob_min_size = c.lo;
    blob_max_size = c.hi;
    blob_subsample = c.sub;
    run_blobs(1);
    EXPECT_EQ(blob_count, c.count_after);
    EXPECT_FLOAT_EQ(blob_min_size, c.lo_after);
    EXPECT_FLOAT_EQ(blob_max_size, c.hi_after);
    EXPECT_EQ(blob_subsample, c.sub_after);
    clear_undo();
  }
}

}  // namespace

namespace {

TEST_F(BlobsCommand, WithoutRoomForItsRowsMessage11ShowsAndNothingIsSavedOrChanged) {
  expect_refused_without_memory([] { run_blobs(1); });
}

}  // namespace
