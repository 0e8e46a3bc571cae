// The RGB-XYZ matrix against the white point and an independent solve,
// the refused inversion, Y x y conversions, and the video-legal limiter's
// constants, square root and both level tests.
#include "color/model/colorimetry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "color/video_legal.h"
#include "shell/framework/fixed_math.h"

namespace {

long double det3(const long double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

TEST(Colorimetry, TheMatrixMapsWhiteRgbToTheWhitePoint) {
  ASSERT_TRUE(build_rgb_xyz_matrix());
  const auto& m = colorimetry.rgb_to_xyz;
  const Yxy& w = colorimetry.white;
  const long double X = w.x * w.Y / w.y, Y = w.Y, Z = (1 - w.x - w.y) * w.Y / w.y;
  EXPECT_NEAR(double(m[0][0] + m[0][1] + m[0][2]), double(X), 1e-12);
  EXPECT_NEAR(double(m[1][0] + m[1][1] + m[1][2]), double(Y), 1e-12);
  EXPECT_NEAR(double(m[2][0] + m[2][1] + m[2][2]), double(Z), 1e-12);
}

TEST(Colorimetry, TheMatrixMatchesALinearSolve) {
  ASSERT_TRUE(build_rgb_xyz_matrix());
  // Columns are the primaries' chromaticities scaled by S; solve P S = white by Cramer.
  const Yxy p[3] = {colorimetry.red, colorimetry.green, colorimetry.blue};
  long double P[3][3];
  for (int c = 0; c < 3; ++c) P[0][c] = p[c].x, P[1][c] = p[c].y, P[2][c] = 1 - p[c].x - p[c].y;
  const Yxy& w = colorimetry.white;
  const long double rhs[3] = {w.x * w.Y / w.y, w.Y, (1 - w.x - w.y) * w.Y / w.y};
  const long double d = det3(P);
  for (int c = 0; c < 3; ++c) {
    long double Q[3][3];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) Q[r][k] = k == c ? rhs[r] : P[r][k];
    const long double s = det3(Q) / d;
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(double(colorimetry.rgb_to_xyz[r][c]), double(P[r][c] * s), 1e-12);
  }
  // The inverse is one.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      long double sum = 0;
      for (int k = 0; k < 3; ++k) sum += colorimetry.xyz_to_rgb[r][k] * colorimetry.rgb_to_xyz[k][c];
      EXPECT_NEAR(double(sum), r == c ? 1.0 : 0.0, 1e-12);
    }
}

TEST(Colorimetry, ANearlySingularMatrixIsRefusedAndNothingWritten) {
  const long double singular[3][3] = {{1, 2, 3}, {2, 4, 6.00001L}, {1, 1, 1}};  // det 1e-5
  long double out[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  EXPECT_FALSE(invert_matrix3(singular, out));
  for (auto& row : out)
    for (long double v : row) EXPECT_EQ(v, 7);
  const long double fine[3][3] = {{2, 0, 0}, {0, 4, 0}, {0, 0, 0.5L}};
  EXPECT_TRUE(invert_matrix3(fine, out));
  EXPECT_EQ(out[1][1], 0.25L);
}

TEST(Colorimetry, BlackAndRoundTrips) {
  ASSERT_TRUE(build_rgb_xyz_matrix());
  Yxy k = rgb_to_yxy(0, 0, 0);
  EXPECT_EQ(k.Y, 0);
  EXPECT_EQ(k.x, 0);
  EXPECT_EQ(k.y, 0);
  long double r = 1, g = 1, b = 1;
  yxy_to_rgb(Yxy{0, 0.3L, 0.3L}, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
  // No chromaticity to scale by is black too, not a division by zero.
  yxy_to_rgb(Yxy{0.5L, 0.3L, 0}, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
  const Yxy c = rgb_to_yxy(0.2L, 0.5L, 0.9L);
  yxy_to_rgb(c, &r, &g, &b);
  EXPECT_NEAR(double(r), 0.2, 1e-12);
  EXPECT_NEAR(double(g), 0.5, 1e-12);
  EXPECT_NEAR(double(b), 0.9, 1e-12);
}

class VideoLegal : public ::testing::Test {
 protected:
  void TearDown() override { free_video_legal_tables(); }
  static UInt32 limited(UInt32 p) {
    UInt32 out = 0;
    limit_to_video_legal(&p, &out, 1);
    return out;
  }
};

TEST_F(VideoLegal, LimitsOfBothSystems) {
  struct Case {
    SInt16 system, c, l;
    Fixed gamma;
  } cases[] = {{1, 4428, 9963, Fixed(2.2 * 65536 + 0.5)}, {2, 4096, 9830, Fixed(2.8 * 65536 + 0.5)}};
  for (const Case& c : cases) {
    ASSERT_TRUE(build_video_legal_tables(c.system));
    EXPECT_EQ(video_legal.chroma_limit, c.c);
    EXPECT_EQ(video_legal.level_limit, c.l);
    EXPECT_EQ(video_legal.chroma_limit_squared, SInt32(c.c) * c.c);
    EXPECT_EQ(video_legal.gamma, c.gamma);
  }
  EXPECT_FALSE(build_video_legal_tables(3));
}

TEST_F(VideoLegal, ChromaSqrtIsTheTableAndOneNewtonStep) {
  EXPECT_EQ(chroma_sqrt(0), 0);
  EXPECT_EQ(chroma_sqrt(-5), 0);
  for (SInt64 v = 1; v < 0x7FFFFFFF; v = v * 3 / 2 + 1) {
    const SInt64 exact = SInt64(std::sqrt(double(v)));
    EXPECT_LE(std::llabs(chroma_sqrt(SInt32(v)) - exact), 2) << v;
  }
  for (SInt32 v : {64 << 24, 0x7F000000, 0x7FFFFFFF, 1 << 30, 26800000, 4, 16384})
    EXPECT_LE(std::llabs(chroma_sqrt(v) - SInt64(std::sqrt(double(v)))), 2) << v;
}

TEST_F(VideoLegal, BothLevelTestsAndTheScale) {
  ASSERT_TRUE(build_video_legal_tables(1));
  // Black and white and pure blue are legal: copied with their mask byte.
  for (UInt32 p : {0xAA000000u, 0x33FFFFFFu, 0x000000FFu}) EXPECT_EQ(limited(p), p);
  // Red: d squared is above C squared, its chroma beyond C: scaled by (C / e)^gamma.
  const SInt16* t = video_legal.tables;
  auto scaled = [&](UInt32 p, bool by_level) {
    const UInt32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    const SInt32 y = t[r] + t[256 + g] + t[512 + b];
    const SInt32 c1 = t[768 + r] + t[1024 + g] + t[1280 + b], c2 = t[1536 + r] + t[1792 + g] + t[2048 + b];
    const SInt32 root = chroma_sqrt(c1 * c1 + c2 * c2);
    const SInt32 e = by_level ? y + root : root, limit = by_level ? video_legal.level_limit : video_legal.chroma_limit;
    const Fixed f = fixed_power(fixed_div(limit, e), video_legal.gamma);
    auto s = [f](UInt32 c) { return UInt32((SInt64(c) * f + 0x8000) >> 16); };
    return (p & 0xFF000000u) | (s(r) << 16) | (s(g) << 8) | s(b);
  };
  const UInt32 red = 0x7FFF0000u;
  EXPECT_EQ(limited(red), scaled(red, false));
  EXPECT_LT((limited(red) >> 16) & 0xFF, 255u);
  EXPECT_EQ(limited(red) >> 24, 0x7Fu);
  // Yellow: close to the level limit, its chroma lifts it over.
  const UInt32 yellow = 0x01FFFF00u;
  EXPECT_EQ(limited(yellow), scaled(yellow, true));
  EXPECT_NE(limited(yellow), yellow);
  // A grey scales equally and stays grey.
  const UInt32 grey = limited(0x00C8C8C8u);
  EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
  EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
}

}  // namespace
