// The row resampler: which path each size change takes, the exact bytes of
// each path on small images, and how it stops.
#include "color/model/row_resampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "color/model/cubic_weights.h"

namespace {

struct Image {
  SInt32 rows = 0, cols = 0;
  std::vector<UInt32> px;
  UInt32 at(SInt32 y, SInt32 x) const { return px[size_t(y * cols + x)]; }
};

struct ResampleRun {
  const Image* src = nullptr;
  SInt32 next_row = 0;
  SInt32 source_calls = 0;
  Image out;
  SInt16 stop_at = -1;  // the sink answers 1 at this row
};

void source(void* c, UInt32* buffer) {
  auto* r = static_cast<ResampleRun*>(c);
  ASSERT_LT(r->next_row, r->src->rows) << "asked for more rows than the source has";
  for (SInt32 x = 0; x < r->src->cols; ++x) buffer[x] = r->src->at(r->next_row, x);
  ++r->next_row;
  ++r->source_calls;
}

SInt16 sink(void* c, const UInt32* buffer) {
  auto* r = static_cast<ResampleRun*>(c);
  const SInt32 row = SInt32(r->out.px.size()) / r->out.cols;
  r->out.px.insert(r->out.px.end(), buffer, buffer + r->out.cols);
  return row == r->stop_at ? 1 : 0;
}

SInt16 resample(const Image& in, SInt32 rows, SInt32 cols, bool smooth, ResampleRun* run) {
  run->src = &in;
  run->out.rows = rows;
  run->out.cols = cols;
  return resample_rows(smooth, in.rows, in.cols, rows, cols, source, run, sink, run, false);
}

Image grey(SInt32 rows, SInt32 cols, UInt32 (*f)(SInt32 y, SInt32 x)) {
  Image im{rows, cols, {}};
  for (SInt32 y = 0; y < rows; ++y)
    for (SInt32 x = 0; x < cols; ++x) im.px.push_back(f(y, x));
  return im;
}

UInt32 all4(UInt32 b) { return b * 0x01010101u; }

TEST(RowResampler, EqualSizesPassEveryRowThroughOnce) {
  const Image in = grey(3, 5, [](SInt32 y, SInt32 x) { return UInt32(y * 977 + x * 13) * 0x01030507u; });
  ResampleRun run;
  EXPECT_EQ(resample(in, 3, 5, true, &run), kResampleDone);
  EXPECT_EQ(run.out.px, in.px);
  EXPECT_EQ(run.source_calls, 3);
}

TEST(RowResampler, HalvingAveragesEachBlockWithTheLeftPixelJustShortOfWhole) {
  // Per row across: p0 x 65535 + p1 x 65536, rounded, then halved and rounded;
  // down: the two reduced rows added, halved, rounded half up.
  const Image in = grey(2, 2, [](SInt32 y, SInt32 x) { return all4(UInt32(y == 0 ? (x == 0 ? 101 : 100) : 50)); });
  ResampleRun run;
  EXPECT_EQ(resample(in, 1, 1, false, &run), kResampleDone);
  // Row 0: (101 x 65535 + 100 x 65536 + 0x8000) >> 16 = 201, (201 x 0x8000 + 0x8000) >> 16 = 101.
  // Row 1: 50 + 50 -> 100 -> 50. Down: 101 + 50 = 151 -> (151 x 0x8000 + 0x8000) >> 16 = 76.
  ASSERT_EQ(run.out.px.size(), 1u);
  EXPECT_EQ(run.out.px[0], all4(76));
}

TEST(RowResampler, BoxPathOnlyWhenBothDirectionsShrinkOrColumnsStay) {
  // 4 x 4 with a 0/255 checker of columns: the box path averages columns,
  // an interpolation path to one column takes the first column.
  const Image in = grey(4, 4, [](SInt32, SInt32 x) { return all4(x % 2 ? 255u : 0u); });
  ResampleRun box;
  EXPECT_EQ(resample(in, 2, 1, false, &box), kResampleDone);
  for (UInt32 p : box.out.px) EXPECT_NE(p, all4(0)) << "the box path averages the whole span";
  ResampleRun interp;  // fewer rows but more columns: interpolation
  EXPECT_EQ(resample(in, 2, 7, false, &interp), kResampleDone);
  // Corners map to corners: column 0 is source column 0, column 6 source column 3.
  for (SInt32 y = 0; y < 2; ++y) {
    EXPECT_EQ(interp.out.at(y, 0), all4(0));
    EXPECT_EQ(interp.out.at(y, 6), all4(255));
    EXPECT_EQ(interp.out.at(y, 2), all4(255)) << "column 2 samples source column 1 exactly";
  }
  ResampleRun one;
  EXPECT_EQ(resample(in, 5, 1, true, &one), kResampleDone);
  for (UInt32 p : one.out.px) EXPECT_EQ(p, all4(0)) << "a one-column result takes the first column";
}

TEST(RowResampler, BilinearRoundsEachByteToNearest) {
  // 1 x 2 -> 1 x 3: the middle is halfway: 10 + (21 - 10) x 0x8000 / 65536 = 15.5 -> 16.
  Image in{1, 2, {0x0A0A0A0A, 0x15151515}};
  ResampleRun run;
  EXPECT_EQ(resample(in, 2, 3, false, &run), kResampleDone);
  EXPECT_EQ(run.out.at(0, 1), 0x10101010u);
  EXPECT_EQ(run.out.at(1, 1), 0x10101010u);
  EXPECT_EQ(run.out.at(0, 2), 0x15151515u);
}

TEST(RowResampler, CubicKeepsFlatColourAndClampsOvershoot) {
  const Image flat = grey(3, 3, [](SInt32, SInt32) { return 0x80C04020u; });
  ResampleRun run;
  EXPECT_EQ(resample(flat, 7, 9, true, &run), kResampleDone);
  for (UInt32 p : run.out.px) EXPECT_EQ(p, 0x80C04020u);
  // A step from 0 to 255: Lagrange taps ring below 0 and above 255.
  const Image step = grey(1, 4, [](SInt32, SInt32 x) { return all4(x < 2 ? 0u : 255u); });
  ResampleRun edge;
  EXPECT_EQ(resample(step, 1, 31, true, &edge), kResampleDone);
  bool saw0 = false, saw255 = false;
  for (UInt32 p : edge.out.px) {
    saw0 |= p == 0;
    saw255 |= p == all4(255);
  }
  EXPECT_TRUE(saw0 && saw255);
  // Against the weight table: the first tap between columns 1 and 2 past the middle.
  build_cubic_weights();
  const SInt64 step16 = ((3LL << 16) + 15) / 30;  // FixRatio(3, 30), rounded
  for (SInt32 x = 0; x < 31; ++x) {
    const SInt64 pos = x * step16;
    const SInt32 x0 = SInt32(pos >> 16);
    const CubicWeights& w = cubic_weight_table[(pos & 0xFFFF) >> 8];
    auto p = [&](SInt32 i) { return i < 2 ? 0 : 255; };
    const SInt32 across = (p(std::max(x0 - 1, 0)) * w.w[0] + p(x0) * w.w[1] + p(std::min(x0 + 1, 3)) * w.w[2] +
                           p(std::min(x0 + 2, 3)) * w.w[3]) >> 8;
    const SInt32 down = (((across * 8192) >> 16) + 2) >> 2;  // entry 0 vertically
    EXPECT_EQ(edge.out.at(0, x) & 0xFF, UInt32(std::clamp(down, 0, 255))) << "column " << x;
  }
}

TEST(RowResampler, SinkStoppingAtTheFirstRowEndsAtOnce) {
  const Image in = grey(10, 10, [](SInt32 y, SInt32 x) { return UInt32(x + y); });
  for (auto [rows, cols] : {std::pair{10, 10}, {5, 5}, {20, 20}}) {
    for (bool smooth : {false, true}) {
      ResampleRun run;
      run.stop_at = 0;
      EXPECT_EQ(resample(in, rows, cols, smooth, &run), kResampleStopped);
      EXPECT_EQ(run.out.px.size(), size_t(cols));
      EXPECT_LE(run.source_calls, 4) << "no further source rows after the sink stops";
    }
  }
}

TEST(RowResampler, ExtremeReductionsDoNotWrapAndNeverOverReadTheSource) {
  // 600 rows of 255 reduced to 1: more than 16-bit sums of 255 could hold.
  const Image in = grey(600, 3, [](SInt32, SInt32) { return all4(255); });
  ResampleRun run;
  EXPECT_EQ(resample(in, 1, 1, false, &run), kResampleDone);
  // The row scale 1/600 as a 16-bit fraction (109/65536) leaves 254; a
  // wrapped 16-bit sum would leave far less.
  for (int c = 0; c < 4; ++c) EXPECT_GE((run.out.px[0] >> (8 * c)) & 0xFF, 254u);
  EXPECT_EQ(run.source_calls, 600);
  ResampleRun bad;
  EXPECT_EQ(resample_rows(false, 0, 3, 1, 1, source, &bad, sink, &bad, false), kResampleNoMemory);
}

}  // namespace
