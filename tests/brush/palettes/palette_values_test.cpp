// What the brush palettes compute without a screen: the sliders' value
// texts, the dab preview, the pad's backgrounds and buttons, the stored
// sample stroke, and the library names playback may name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brush/dab_preview.h"
#include "brush/sample_stroke_pad.h"
#include "brush/sample_stroke_store.h"
#include "platform/base/bigendian.h"
#include "shell/framework/brush_variant_blocks.h"
#include "shell/framework/slider_texts.h"
#include "shell/framework/strings.h"

namespace {

constexpr Fixed kOne = 0x10000;

// The length byte is cleared first, so a formatter that writes nothing gives "". The text is cut
// by that length byte, as a Str255 has no closing zero.
std::string text_of(void (*proc)(Fixed, StringPtr), Fixed v) {
  Str255 t;
  t[0] = 0;
  proc(v, t);
  return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
}

// Angles go in as 16.16 radians: 0x32440 is 205888 / 65536 = 3.1416 and shows 180, while 0x477 is
// about 0.01744 and shows 1. The integer format rounds 5.5 up to 6.
TEST(SliderTexts, EachFormatShowsTheValueAsThePalettesDo) {
  const struct {
    void (*proc)(Fixed, StringPtr);
    Fixed value;
    const char* text;
  } cases[] = {
      {slider_text_percent, kOne, "100%"},
      {slider_text_percent, 0, "  0%"},
      {slider_text_two_decimals, 4 * kOne, "4.00"},
      {slider_text_two_decimals, kOne / 50, "0.02"},
      {slider_text_one_decimal, 20 * kOne, "20.0"},
      {slider_text_one_decimal, kOne / 10, " 0.1"},
      {slider_text_integer, 5 * kOne + 0x8000, "6"},
      {slider_text_integer, 2 * kOne, "2"},
      {slider_text_degrees, 0x32440, "180\xA1"},
      {slider_text_degrees, 0, "  0\xA1"},
      {slider_text_degrees, 0x477, "  1\xA1"},
      {size_step_slider_text, 0x1028F, "  1%"},  // 1.01 grows by 1 percent
      {size_step_slider_text, 2 * kOne, "100%"},
      {size_slider_text, 0, "2.0"},               // the diameter: 2 x e^0
      {size_range_slider_text, kOne, "2.72"},     // e^1
  };
  for (const auto& c : cases) EXPECT_EQ(text_of(c.proc, c.value), c.text) << c.value;
}

TEST(SliderTexts, TheDecimalSeparatorReplacesThePoint) {
  // The separator is a global, so it is put back at the end for the other tests. The checks
  // between are EXPECTs, which let a failing run still reach that line.
  const char saved = decimal_separator;
  decimal_separator = ',';
  EXPECT_EQ(text_of(slider_text_two_decimals, kOne + kOne / 2), "1,50");
  EXPECT_EQ(text_of(size_range_slider_text, 0), "1,00");
  decimal_separator = saved;
}

// The preview of a dab block at a zoom level, as rows of grey levels.
struct Preview {
  int w, h;
  std::vector<UInt32> px;
  // The buffer starts as 0x12345678, which is neither black nor white, so a pixel that
  // build_dab_preview leaves unwritten is missing from both counts.
  Preview(const BrushDabSettings& b, SInt16 zoom, int width = 61, int height = 61) : w(width), h(height) {
    px.assign(size_t(w * h), 0x12345678);
    build_dab_preview(px.data(), w, h, w, b, zoom);
  }
  // Offsets count from the centre pixel: in the default 61 x 61 preview at(0, 0) is row 30, column
  // 30. There is no bounds check, so offsets there must stay within 30 either way.
  UInt32 at(int dx, int dy) const { return px[size_t((h / 2 + dy) * w + (w / 2 + dx))]; }
  int black() const {
    int n = 0;
    for (UInt32 p : px) n += p == 0 ? 1 : 0;
    return n;
  }
  int white() const {
    int n = 0;
    for (UInt32 p : px) n += p == 0x00FFFFFF ? 1 : 0;
    return n;
  }
};

// The sizes act as radii in pixels at zoom 0. The matrix diagonal of ones with thinness 1 makes
// the dab round; the fields not set here keep what default construction gives them.
BrushDabSettings round_dab(double min_size, double max_size) {
  BrushDabSettings b;
  b.min_size = Fixed(min_size * kOne);
  b.max_size = Fixed(max_size * kOne);
  b.thinness = kOne;
  b.angle_matrix[0] = b.angle_matrix[3] = kOne;
  return b;
}

TEST(DabPreview, OneSizeIsBlackWithAGreyRim) {
  const Preview p(round_dab(5, 5), 0);
  EXPECT_EQ(p.at(0, 0), 0u);
  EXPECT_EQ(p.at(4, 0), 0u);
  EXPECT_EQ(p.at(6, 0), 0x00FFFFFFu);
  // Five pixels out lies on the edge of a radius of 5, so the exact grey is left open and only
  // pure black and pure white are ruled out.
  const UInt32 rim = p.at(5, 0);
  EXPECT_NE(rim, 0u);
  EXPECT_NE(rim, 0x00FFFFFFu);
  EXPECT_EQ(rim & 0xFF, (rim >> 8) & 0xFF);  // grey
}

TEST(DabPreview, TwoSizesShowTheBandBetweenThemInMidGrey) {
  const Preview p(round_dab(3, 8), 0);
  EXPECT_EQ(p.at(0, 0), 0u);
  // Distance 5 lies outside the smaller radius 3 and inside the larger radius 8; distance 10 is
  // beyond both.
  EXPECT_EQ(p.at(5, 0), 0x00808080u);
  EXPECT_EQ(p.at(10, 0), 0x00FFFFFFu);
}

TEST(DabPreview, ARoundDabFollowsTheZoomAndASqueezedOneDoesNot) {
  // The first white pixel right of the centre: radius 4 at scale 1, 3 and 1/2.
  auto first_white = [](const Preview& p) {
    // The walk stops at half the width, so a row without white gives 30 instead of reading into
    // the next row. With radius 4 tripled to 12, the rim is at 12 and the first white at 13.
    int x = 0;
    while (x < p.w / 2 && p.at(x, 0) != 0x00FFFFFF) ++x;
    return x;
  };
  EXPECT_EQ(first_white(Preview(round_dab(4, 4), 0)), 5);
  EXPECT_EQ(first_white(Preview(round_dab(4, 4), 2)), 13);
  EXPECT_EQ(first_white(Preview(round_dab(4, 4), -1)), 3);
  EXPECT_EQ(dab_preview_scale(2).numerator, 3);
  EXPECT_EQ(dab_preview_scale(-1).denominator, 2);
  // Zoom 2 gives 3 but zoom 8 gives 12, so the numerator is not simply the zoom plus one.
  EXPECT_EQ(dab_preview_scale(8).numerator, 12);

  BrushDabSettings sq = round_dab(6, 6);
  sq.thinness = kOne / 2;
  sq.angle_matrix[3] = 2 * kOne;  // cos / thinness for angle 0
  const Preview s0(sq, 0), s2(sq, 2), sm(sq, -1);
  // Whole buffers are compared, so one pixel that followed the zoom would fail the test.
  EXPECT_EQ(s0.px, s2.px);
  EXPECT_EQ(s0.px, sm.px);
  // Squeezed to half its height: black 5 across, not 5 down.
  EXPECT_EQ(s0.at(5, 0), 0u);
  // The matrix doubles vertical distances: 5 down counts as 10, beyond the radius 6, while 2 down
  // counts as 4 and stays black.
  EXPECT_EQ(s0.at(0, 5), 0x00FFFFFFu);
  EXPECT_EQ(s0.at(0, 2), 0u);
}

TEST(DabPreview, TheOnePixelDabIsTheCentrePixelAlone) {
  BrushDabSettings b = round_dab(10, 10);
  // The flag overrides the size of 10, and the white count below also rules out a grey rim.
  b.dab_flags = 1;
  const Preview p(b, 0);
  EXPECT_EQ(p.black(), 1);
  EXPECT_EQ(p.at(0, 0), 0u);
  EXPECT_EQ(p.white(), p.w * p.h - 1);
}

TEST(SamplePad, BackgroundKindsPaintTheirBands) {
  PadBand bands[20];
  const UInt32 c1 = 0x00FF0000, c2 = 0x000000FF;
  const struct {
    SInt16 kind;
    int count;
    UInt32 first, second;
  } cases[] = {{0, 1, c1, 0}, {1, 1, c1, 0}, {2, 1, c2, 0}, {3, 1, 0, 0}, {4, 17, c1, c2}, {5, 16, c1, c2}, {9, 1, c1, 0}};
  for (const auto& c : cases) {
    // Kind 4 lays its bands side by side and kind 5 stacks them. With 12-pixel bands, a pad 195
    // wide needs 16 full ones and a 3-pixel rest, 17 in all; a height of 192 takes exactly 16. An
    // unknown kind such as 9 gives the same single band as kind 0.
    const int n = sample_pad_bands(c.kind, c1, c2, bands, 20);
    // This has to be an ASSERT, because n indexes the last band further down.
    ASSERT_EQ(n, c.count) << c.kind;
    EXPECT_EQ(bands[0].colour, c.first) << c.kind;
    if (n > 1) {
      EXPECT_EQ(bands[1].colour, c.second);
      const Rect& r = bands[1].rect;
      EXPECT_EQ(c.kind == 4 ? r.left : r.top, kSamplePadBand);
      // The last band is cut at the pad's edge.
      EXPECT_EQ(c.kind == 4 ? bands[n - 1].rect.right : bands[n - 1].rect.bottom,
                c.kind == 4 ? sample_pad_width : sample_pad_height);
    }
  }
}

TEST(SamplePad, AButtonClickGivesItsKind) {
  const Rect buttons{200, 3, 222, 113};  // H = 22: buttons 20 apart from left + 2
  const struct {
    SInt16 h, kind;
  } cases[] = {{3, 1}, {4, 1}, {10, 1}, {24, 1}, {26, 2}, {45, 3}, {66, 4}, {85, 5}, {112, 5}, {200, 5}};
  // From the first button at 5, h = 45 is 40 along, 40 / 20 = 2, so the third button. Clicks left
  // of the first button count as 1 and clicks past the last as 5.
  for (const auto& c : cases) EXPECT_EQ(sample_pad_kind_at(c.h, buttons), c.kind) << c.h;
}

// Points the global stroke at an array of its own, so that reading a record fills memory the test
// can inspect.
class StoredSampleStroke : public ::testing::Test {
 protected:
  StrokePoint points[sample_stroke_capacity] = {};
  StrokePoint* saved = nullptr;
  void SetUp() override {
    saved = sample_stroke_points;
    sample_stroke_points = points;
    // A count of 7 and background 2 differ from what the test records hold, so a test can tell an
    // ignored record from one that was taken.
    sample_stroke_count = 7;
    sample_pad_background = 2;
  }
  // The global must stop pointing at the array before the fixture, and the array with it, is
  // destroyed.
  void TearDown() override { sample_stroke_points = saved; }
  // A record in machine order (as the byte-order hook leaves it) with a
  // stored count and `n` points.
  static std::vector<uint8_t> record(int stored_count, int n, SInt16 kind = 4) {
    // The layout is a 52-byte header and 24 bytes for each point. Only x is filled, with 1.0 for
    // the first point, 2.0 for the second and so on, which lets a test recognise a point by its
    // value.
    std::vector<uint8_t> r(size_t(52 + 24 * n), 0);
    put_le16(&r[0], 192);
    put_le16(&r[2], 195);
    put_le16(&r[4], UInt16(stored_count));
    put_le16(&r[6], UInt16(kind));
    put_le32(&r[8], 0x00112233);
    put_le32(&r[12], 0x00445566);
    for (int i = 0; i < n; ++i) put_le32(&r[size_t(52 + 24 * i)], UInt32((i + 1) * kOne));
    return r;
  }
};

TEST_F(StoredSampleStroke, TheCountIsWhatTheRecordAndThePadHold) {
  const struct {
    // The count is the smallest of the stored count, the points really present and the pad's 180,
    // and a negative one becomes 0. So 400 stored with 200 present gives 180.
    int stored, n, count;
  } cases[] = {{3, 3, 3}, {999, 3, 3}, {2, 5, 2}, {400, 200, 180}, {-5, 2, 0}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> r = record(c.stored, c.n);
    ASSERT_TRUE(take_sample_stroke_record(r.data(), SInt32(r.size())));
    EXPECT_EQ(sample_stroke_count, c.count) << c.stored << " " << c.n;
    EXPECT_EQ(sample_pad_background, 4);
    EXPECT_EQ(sample_pad_colour_1, 0x00112233u);
    EXPECT_EQ(sample_pad_colour_2, 0x00445566u);
    // Checking the last point kept shows that the 24-byte steps stay aligned: with three points,
    // index 2 must hold 3.0.
    if (c.count > 0) EXPECT_EQ(points[c.count - 1].x, c.count * kOne);
  }
}

TEST_F(StoredSampleStroke, ARecordShorterThanItsHeaderIsIgnored) {
  const std::vector<uint8_t> r = record(3, 3);
  // One byte less than the header. The buffer itself is longer, so the length argument alone
  // decides.
  EXPECT_FALSE(take_sample_stroke_record(r.data(), 51));
  EXPECT_EQ(sample_stroke_count, 7);
  EXPECT_EQ(sample_pad_background, 2);
}

// Separators of any platform (slash, backslash, colon) and control characters such as a tab are
// refused, as are the empty name, "." and "..". Three dots are an ordinary name.
TEST(LibraryNames, OnlyBareFileNamesAreTaken) {
  const struct {
    const char* name;
    bool bare;
  } cases[] = {{"VELMORIX.BRS", true}, {"My Brushes", true}, {"", false},         {".", false},
               {"..", false},          {"a/b", false},       {"..:x", false},     {"C:\\x.BRS", false},
               {"/etc/passwd", false}, {"a\tb", false},      {"...", true}};
  for (const auto& c : cases) {
    Str255 p;
    p[0] = UInt8(std::strlen(c.name));
    std::memcpy(p + 1, c.name, p[0]);
    EXPECT_EQ(is_bare_file_name(p), c.bare) << c.name;
  }
}

}  // namespace
