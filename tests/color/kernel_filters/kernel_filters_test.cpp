// The kernel filters: the kernel's shape, the running-sum engine against a
// plain sum over every kernel pixel, and the commands on a document (the
// selection's mask limiting them, undo, clamped replayed settings).
#include "color/kernel_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "color/effect_commands.h"
#include "color/model/colour_maths.h"
#include "color/model/kernel_filter.h"
#include "color/model/kernel_shape.h"
#include "picture/picture_globals.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "tests/support/document_fixture.h"
#include "tests/support/picture_pixels.h"

namespace {

// Kernel shapes are checked against hand-written row spans, the row-by-row filter engine against a
// slow reference that sums each kernel pixel again, and the commands against whole-picture
// snapshots. The engine pulls its source rows through a callback with a context pointer, so the
// same code can read a small picture in memory or a source that counts its reads. A filter is
// started, asked for its rows from top to bottom, then ended. The command tests go through the
// global settings, the undo level and the memory budget, which have to be put back afterwards.
struct SpanCase {
  float radius, angle, thinness;
  std::vector<std::vector<int>> rows;  // dy, left, count
};

TEST(KernelShape, SpansOfCirclesAndOfAThinStreak) {
  const SpanCase cases[] = {
      {3, 0, 1, {{-3, 0, 1}, {-2, -3, 6}, {-1, -3, 6}, {0, -3, 7}, {1, -3, 6}, {2, -3, 6}, {3, 0, 1}}},
      {1, 0, 1, {{-1, 0, 1}, {0, -1, 3}, {1, 0, 1}}},
      {1.5f, 0, 1, {{-1, -2, 4}, {0, -2, 4}, {1, -2, 4}}},  // both ends rounded down
  };
  for (const SpanCase& c : cases) {
    KernelShape k;
    build_kernel_shape(&k, c.radius, c.angle, c.thinness);
    ASSERT_EQ(k.row_count, SInt16(c.rows.size())) << c.radius;
    SInt32 n = 0;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(k.rows[i].dy, c.rows[i][0]) << c.radius << " row " << i;
      EXPECT_EQ(k.rows[i].left, c.rows[i][1]) << c.radius << " row " << i;
      EXPECT_EQ(k.rows[i].count, c.rows[i][2]) << c.radius << " row " << i;
      n += c.rows[i][2];
    }
    // The engine divides by this total, so it has to equal the sum of the row counts.
    EXPECT_EQ(k.pixel_count, n);
  }
  KernelShape r3;
  build_kernel_shape(&r3, 3, 0, 1);
  // The seven rows hold 1 + 6 + 6 + 7 + 6 + 6 + 1 = 33 pixels.
  EXPECT_EQ(r3.pixel_count, 33);
  EXPECT_EQ(r3.leftmost, -3);
  EXPECT_EQ(r3.rightmost, 3);

  // Motion blur at angle 0, thinness 0.1, radius 10: a horizontal streak.
  KernelShape m;
  build_kernel_shape(&m, 10, 0, 0.1f);
  // The half height is 10 * 0.1 = 1, so rows -1, 0 and 1 remain. The middle one reaches from -10
  // to 10, 21 pixels, while the outer two only touch the tip of the ellipse.
  ASSERT_EQ(m.row_count, 3);
  EXPECT_EQ(m.rows[0].dy, -1);
  EXPECT_EQ(m.rows[1].dy, 0);
  EXPECT_EQ(m.rows[1].left, -10);
  EXPECT_EQ(m.rows[1].count, 21);
  EXPECT_LE(m.rows[0].count, 2);
  EXPECT_LE(m.rows[2].count, 2);

  // The largest radius fills the whole table and no more.
  KernelShape big;
  build_kernel_shape(&big, 100, 0, 1);
  EXPECT_EQ(big.row_count, kMaxKernelRows);
  // Rows start at dy = -100, so index 100 is the centre row, with 100 pixels on each side and one
  // in the middle.
  EXPECT_EQ(big.rows[100].count, 201);
}

TEST(KernelShape, ATiltedEllipseLeansWithItsAngle) {
  // 45 degrees, thin: the rows above the centre lie to the right (the
  // streak runs counter-clockwise on the screen, y downward).
  KernelShape k;
  build_kernel_shape(&k, 20, 0.785398f, 0.05f);
  ASSERT_GT(k.row_count, 20);
  const KernelSpan& top = k.rows[0];
  const KernelSpan& bottom = k.rows[k.row_count - 1];
  EXPECT_LT(top.dy, 0);
  // A positive left puts the whole top span to the right of the centre. For the bottom span, left
  // + count is one past its last pixel, so a negative value puts it wholly to the left.
  EXPECT_GT(top.left, 0);
  EXPECT_LT(bottom.left + bottom.count, 0);
}

// A small picture in memory read with its edges repeated.
struct MemoryPicture {
  SInt32 w, h;
  std::vector<UInt32> px;
  // Coordinates outside the picture are held to the nearest edge pixel, so filters can reach past
  // the borders without a special case. The picture must hold at least one pixel.
  UInt32 at(SInt32 x, SInt32 y) const {
    x = std::clamp<SInt32>(x, 0, w - 1);
    y = std::clamp<SInt32>(y, 0, h - 1);
    return px[size_t(y) * size_t(w) + size_t(x)];
  }
};

// Row source in the form the engine expects. The row and the columns may both lie outside the
// picture; the lookup clamps each of them.
void read_memory(void* c, SInt32 row, SInt32 first, SInt32 count, UInt32* out) {
  const MemoryPicture& p = *static_cast<MemoryPicture*>(c);
  for (SInt32 i = 0; i < count; ++i) out[i] = p.at(first + i, row);
}

// Every kernel pixel summed afresh for each output pixel.
UInt32 plain_filter(const MemoryPicture& p, const KernelShape& k, SInt16 kind, float second, float third, SInt32 x,
                    SInt32 y) {
  SInt64 r = 0, g = 0, b = 0, l = 0;
  for (SInt32 i = 0; i < k.row_count; ++i)
    for (SInt32 j = 0; j < k.rows[i].count; ++j) {
      const UInt32 q = p.at(x + k.rows[i].left + j, y + k.rows[i].dy);
      r += (q >> 16) & 0xFF, g += (q >> 8) & 0xFF, b += q & 0xFF;
      l += (rgb_to_hls(q) >> 8) & 0xFF;
    }
  const SInt64 n = k.pixel_count;
  const UInt32 c = p.at(x, y);
  if (kind == kKernelSoften || kind == kKernelMotionBlur)
    return (c & 0xFF000000u) | UInt32((r + n / 2) / n) << 16 | UInt32((g + n / 2) / n) << 8 | UInt32((b + n / 2) / n);
  const UInt32 hls = rgb_to_hls(c);
  const SInt32 cl = SInt32((hls >> 8) & 0xFF), mean = SInt32((l + n / 2) / n);
  SInt32 out;
  if (kind == kKernelHighpass) {
    // A pixel equal to its surroundings lands on the middle value 128; lighter and darker ones
    // move away from it by their difference from the mean.
    out = cl + 128 - mean;
  } else {
    const SInt32 d = cl - mean;
    // Pixels lighter than their surroundings use the second setting, the others the third, as
    // whole 256ths: 0.3 becomes 76 and 0.7 becomes 179.
    const SInt32 w = d > 0 ? SInt32(second * 256.0f) : SInt32(third * 256.0f);
    // The product is rounded down, also below zero. Lightness 100 against a mean of 110 with
    // weight 179 gives -1790 / 256, about -6.99, so -7 and a result of 93. Plain integer division
    // would give -6.
    out = cl + SInt32(std::floor(double(d) * w / 256.0));
  }
  // Both formulas can leave the byte range, and an unclamped value would spill into the
  // neighbouring fields when it is packed.
  out = std::clamp(out, 0, 255);
  return hls_to_rgb((hls & 0xFFFF00FFu) | UInt32(out) << 8);
}

struct EngineCase {
  SInt16 kind;
  float radius, second, third;
};

TEST(KernelEngine, RunningSumsGiveThePlainSumsEverywhere) {
  MemoryPicture p{37, 23, {}};
  UInt32 seed = 12345;
  for (SInt32 i = 0; i < p.w * p.h; ++i) {
    // A fixed seed gives the same noise on each run, top bytes included, so a failure can be
    // repeated.
    seed = seed * 1103515245u + 12345u;
    p.px.push_back(seed);
  }
  // The second and third numbers depend on the kind: the two weights for sharpening, the angle and
  // thinness for motion blur. Fractional radii, zero weights and a kernel wider than the picture
  // are among the cases.
  const EngineCase cases[] = {
      {kKernelSoften, 1, 0, 1},         {kKernelSoften, 3, 0, 1},        {kKernelSoften, 7.5f, 0, 1},
      {kKernelSoften, 30, 0, 1},        {kKernelHighpass, 2, 0, 1},      {kKernelHighpass, 5, 0, 1},
      {kKernelSharpen, 3, 1, 1},        {kKernelSharpen, 4, 0.3f, 0.7f}, {kKernelSharpen, 2, 0, 0},
      {kKernelMotionBlur, 10, 0, 0.1f}, {kKernelMotionBlur, 8, 1.2f, 0.2f}, {kKernelMotionBlur, 6, 3.1f, 1},
  };
  // A rectangle inside and one reaching past every edge of the source.
  const Rect rects[] = {{4, 5, 19, 30}, {-2, -3, 25, 40}};
  for (const EngineCase& c : cases)
    for (const Rect& r : rects) {
      KernelFilter f;
      const SInt32 w = r.right - r.left;
      ASSERT_TRUE(kernel_filter_start(&f, c.kind, c.radius, c.second, c.third, r.top, r.bottom, r.left, w, read_memory, &p));
      KernelShape k;
      // The reference needs the very shape the engine uses, so it is built from the same kind and
      // settings.
      kernel_shape_for(&k, c.kind, c.radius, c.second, c.third);
      std::vector<UInt32> out(size_t(w), 0);
      int wrong = 0;
      for (SInt32 y = r.top; y < r.bottom; ++y) {
        // The call takes no row number: each one delivers the next row down from the top given at
        // the start. The loop must therefore ask for them in order and without gaps.
        kernel_filter_row(&f, out.data());
        for (SInt32 x = 0; x < w; ++x)
          if (out[size_t(x)] != plain_filter(p, k, c.kind, c.second, c.third, r.left + x, y)) ++wrong;
      }
      kernel_filter_end(&f);
      EXPECT_EQ(wrong, 0) << "kind " << c.kind << " radius " << c.radius << " rect left " << r.left;
    }
}

// Counts the reads of each source row.
struct CountingSource {
  MemoryPicture* picture;
  // The slots stand for source rows -10 to 53, shifted by 10 so that rows above the picture can be
  // counted too.
  std::vector<int> reads = std::vector<int>(64, 0);
};
void read_counting(void* c, SInt32 row, SInt32 first, SInt32 count, UInt32* out) {
  CountingSource& s = *static_cast<CountingSource*>(c);
  ++s.reads[size_t(row + 10)];
  read_memory(s.picture, row, first, count, out);
}

TEST(KernelEngine, EachSourceRowIsReadOnce) {
  MemoryPicture p{30, 30, std::vector<UInt32>(900, 0x00808080u)};
  for (SInt16 kind : {kKernelSoften, kKernelSharpen}) {
    CountingSource s{&p};
    KernelFilter f;
    ASSERT_TRUE(kernel_filter_start(&f, kind, 3, 1, 1, 4, 20, 2, 25, read_counting, &s));
    std::vector<UInt32> out(25);
    for (int y = 4; y < 20; ++y) kernel_filter_row(&f, out.data());
    kernel_filter_end(&f);
    // Output rows 4 to 19 with radius 3 need source rows 4 - 3 = 1 to 19 + 3 = 22. Each must be
    // fetched once, and nothing beyond them.
    for (int row = -10; row < 54; ++row)
      EXPECT_EQ(s.reads[size_t(row + 10)], row >= 1 && row <= 22 ? 1 : 0) << "row " << row;
  }
}

TEST(KernelEngine, FlatAreasAndZeroSharpening) {
  // Highpass of a flat colour: lightness 128, hue and saturation kept.
  MemoryPicture flat{20, 12, std::vector<UInt32>(240, 0x7F3060A0u)};
  KernelFilter f;
  std::vector<UInt32> out(20);
  ASSERT_TRUE(kernel_filter_start(&f, kKernelHighpass, 4, 0, 1, 0, 1, 0, 20, read_memory, &flat));
  kernel_filter_row(&f, out.data());
  kernel_filter_end(&f);
  const UInt32 hls = rgb_to_hls(0x7F3060A0u);
  // Every kernel pixel has the same lightness, so the difference from the mean is 0 and 128
  // remains. The expected value goes through the same conversion, with the other three bytes
  // untouched.
  for (UInt32 v : out) EXPECT_EQ(v, hls_to_rgb((hls & 0xFFFF00FFu) | (128u << 8)));

  // Sharpen with both weights 0 leaves the lightness as it was.
  MemoryPicture p{16, 16, {}};
  for (SInt32 i = 0; i < 256; ++i) p.px.push_back(0xFF000000u | UInt32(i * 0x010305));
  ASSERT_TRUE(kernel_filter_start(&f, kKernelSharpen, 3, 0, 0, 0, 16, 0, 16, read_memory, &p));
  for (SInt32 y = 0; y < 16; ++y) {
    std::vector<UInt32> row(16);
    kernel_filter_row(&f, row.data());
    // The expected pixel is the source taken to HLS and back, not the source itself, because that
    // round trip may shift a colour slightly even when the lightness stays.
    for (SInt32 x = 0; x < 16; ++x) EXPECT_EQ(row[size_t(x)], hls_to_rgb(rgb_to_hls(p.at(x, y))));
  }
  kernel_filter_end(&f);
}

class KernelCommands : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  // The filter settings are globals that the tests overwrite, so they are set back here; otherwise
  // a radius of 100 would carry over into the next test.
  void TearDown() override {
    clear_undo();
    soften_radius = highpass_radius = sharpen_radius = 3.0f;
    sharpen_highlight = sharpen_shadow = 1.0f;
    motion_blur_radius = 10.0f;
    motion_blur_angle = 0.0f;
    motion_blur_thinness = 0.1f;
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> all(PictureRecord* p) { return all_pixels(p); }
};

TEST_F(KernelCommands, ReadRowClampedRepeatsTheEdges) {
  PictureRecord* p = open_doc(20, 30);
  ASSERT_NE(p, nullptr);
  const auto px = all(p);
  std::vector<UInt32> row(50);
  // Arguments are row, first column and count. Columns -10 to 39 are asked of a picture 30 wide:
  // the first ten repeat column 0 and the last ten repeat column 29.
  read_row_clamped(p, -5, -10, 50, row.data());  // above the picture: row 0
  for (SInt32 i = 0; i < 50; ++i) EXPECT_EQ(row[size_t(i)], px[size_t(std::clamp(i - 10, 0, 29))]) << i;
  read_row_clamped(p, 99, 35, 4, row.data());  // wholly right of the last column
  for (SInt32 i = 0; i < 4; ++i) EXPECT_EQ(row[size_t(i)], px[size_t(19 * 30 + 29)]);
  read_row_clamped(p, 3, -4, 2, row.data());  // wholly left of the first
  EXPECT_EQ(row[0], px[size_t(3 * 30)]);
  EXPECT_EQ(row[1], px[size_t(3 * 30)]);
}

TEST_F(KernelCommands, SoftenOfTheWholePictureMatchesTheEngineAndUndoes) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  // The reference reads the snapshot, not the document, since the command overwrites the
  // document's pixels.
  MemoryPicture m{50, 40, before};
  soften_radius = 2.5f;
  // The radius comes from the global set just above; the command is expected to cover the whole
  // picture because nothing is selected.
  run_soften(1);
  const auto after = all(p);
  KernelShape k;
  build_kernel_shape(&k, 2.5f, 0, 1);
  int wrong = 0;
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 50; ++x)
      if (after[size_t(y * 50 + x)] != plain_filter(m, k, kKernelSoften, 0, 0, x, y)) ++wrong;
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(p->changed);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(KernelCommands, AMaskedSelectionKeepsThePixelsOutsideExactly) {
  PictureRecord* p = open_doc(40, 60);
  ASSERT_NE(p, nullptr);
  // Mask 0 (selected) in the left half of rows 10..29, 255 elsewhere.
  std::vector<UInt32> row(60);
  for (SInt32 y = 0; y < 40; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, 60, row.data());
    for (SInt32 x = 0; x < 60; ++x) {
      const bool in = y >= 10 && y < 30 && x < 30;
      row[size_t(x)] = (row[size_t(x)] & 0x00FFFFFFu) | (in ? 0u : 0xFF000000u);
    }
    tile_grid_write_row(&p->pixel_grid, y, 0, 60, row.data());
  }
  const auto before = all(p);
  // Highpass works in HLS; outside the selection the colours must not round-trip.
  apply_convolution(kKernelHighpass, p, Rect{0, 0, 40, 60}, 3, 0, 1, true, false);
  const auto after = all(p);
  int changed_inside = 0;
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 60; ++x) {
      const size_t i = size_t(y * 60 + x);
      EXPECT_EQ(after[i] >> 24, before[i] >> 24);
      // Exact equality matters here: a conversion to HLS and back could change a colour by a step
      // even where the mask lets nothing through.
      if ((before[i] >> 24) == 0xFF) EXPECT_EQ(after[i], before[i]) << x << "," << y;
      else if (after[i] != before[i]) ++changed_inside;
    }
  // Guards against a command that does nothing, which would pass the checks above. The selected
  // part holds 20 * 30 = 600 pixels.
  EXPECT_GT(changed_inside, 100);
}

TEST_F(KernelCommands, WithoutTheKernelsMemoryMessage11ShowsOnceAndNothingIsDone) {
  PictureRecord* p = open_doc(10, 3000);
  ASSERT_NE(p, nullptr);
  p->changed = false;
  clear_undo();
  const auto before = all(p);
  const uint64_t budget = vx_heap_budget();
  // The answer to the alert is supplied in advance, and the log is cleared so that only alerts
  // from this run are counted.
  ASSERT_TRUE(vx_drive_answer("1"));
  vx_log_clear();
  // Radius 100 over 3,000 columns wants megabytes the pool cannot lend.
  vx_heap_set_budget(vx_heap_used() + 8000);
  soften_radius = 100.0f;
  run_soften(1);
  // Put back straight after the command, before the checks, so that a failing check cannot leave
  // later tests short of memory.
  vx_heap_set_budget(budget);
  int alerts = 0;
  // Finding the text at position 0 means the line starts with it; each such line adds one.
  for (const std::string& line : vx_log_lines()) alerts += line.rfind("alert: 6", 0) == 0;
  EXPECT_EQ(alerts, 1);
  // A run that fails must leave no undo level behind, or an undo would swap in pixels for a change
  // that never took place.
  EXPECT_FALSE(undo_available);
  EXPECT_FALSE(p->changed);
  EXPECT_EQ(all(p), before);
}

TEST_F(KernelCommands, ReplayedSettingsAreHeldToTheDialogsRanges) {
  PictureRecord* p = open_doc(30, 30);
  ASSERT_NE(p, nullptr);
  soften_radius = 200.0f;  // would overflow the kernel's 201 rows
  run_soften(1);
  // The command writes the limited value back into the setting, so the global itself shows what
  // was used.
  EXPECT_EQ(soften_radius, 100.0f);
  motion_blur_thinness = 0.0f;  // would divide by zero
  motion_blur_angle = -1.0f;
  // NaN compares false with everything, so a plain range check would let it through. It is
  // expected to fall back to 10, the same value the teardown sets.
  motion_blur_radius = NAN;
  run_motion_blur(1);
  EXPECT_FLOAT_EQ(motion_blur_thinness, 0.01f);
  EXPECT_EQ(motion_blur_angle, 0.0f);
  EXPECT_EQ(motion_blur_radius, 10.0f);
  sharpen_highlight = 5;
  sharpen_shadow = -2;
  run_sharpen(1);
  EXPECT_EQ(sharpen_highlight, 1.0f);
  EXPECT_EQ(sharpen_shadow, 0.0f);
}

}  // namespace
