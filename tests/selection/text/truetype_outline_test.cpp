// TrueType glyph outlines through the stand-in's GetGlyphOutline against
// FreeType at the same 31-pixel em, and the native buffer's walk.
#include <filesystem>

#include "picture/picture_globals.h"
#include "platform/quickdraw/truetype_faces.h"
#include "platform/wm/windows.h"
#include "selection/bezier_flatten.h"
#include "selection/text_font.h"
#include "selection/truetype_outline.h"
#include "tests/selection/text/glyph_fixture.h"
#include FT_BBOX_H
#include "tests/support/scratch.h"

namespace {

// Installs a folder holding one face, so font number 1 and its family name are known, and makes
// that face the text font. The tests then compare outlines at 31 pixels to the em with no pen
// offset.
class TrueTypeOutline : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    ASSERT_TRUE(prepare_flattening());
    fonts_ = vx_scratch_dir();
    std::filesystem::copy_file(kDejaVuSans, fonts_ + "/DEJAVUSA.TTF");
    vx_install_truetype_folder(fonts_);
    const Rect r = {40, 40, 240, 340};
    window_ = NewCWindow(nullptr, &r, reinterpret_cast<ConstStringPtr>("\x04test"), true, 0,
                         reinterpret_cast<WindowPtr>(-1), false, 0);
    ASSERT_NE(window_, nullptr);
    current_picture_window = window_;
    // The length byte, 11, is a literal of its own: joined to the name, the hex escape would also
    // swallow D and e, which are hex digits.
    set_text_font_name(reinterpret_cast<ConstStringPtr>("\x0B" "DejaVu Sans"));
    // The negative vertical scale turns the font's y-up coordinates into y-down outlines, as
    // oracle_contours does for FreeType's.
    set_plain_transform(0, 0, 0x10000, -0x10000);  // the 31-pixel outline as it comes
  }
  void TearDown() override {
    current_picture_window = nullptr;
    DisposeWindow(window_);
    drop_text_font();
    vx_install_truetype_folder(vx_scratch_dir());
    free_flattening();
    GlyphTest::TearDown();
  }
  std::string fonts_;
  WindowPtr window_ = nullptr;
};

TEST_F(TrueTypeOutline, InstalledFacesAreSfntResourcesByFamilyName) {
  EXPECT_EQ(count_truetype_fonts(), 1);
  Str255 name;
  truetype_font_name(1, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "DejaVu Sans");
}

TEST_F(TrueTypeOutline, GlyphsMatchFreeTypeAt31PixelsAndOHasItsHole) {
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(ft_, kDejaVuSans, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 31), 0);
  for (const char* c = "Hello@%8Bgsw"; *c; ++c) {
    // The records are freed before the head is reset; the other way round they would be lost.
    // Starting each character with an empty list keeps the contour counts comparable.
    free_outline_list(&list_);
    list_init(&list_);
    GlyphAdvance a{};
    ASSERT_TRUE(text_glyph_outline(UInt8(*c), &list_, &a)) << *c;
    // Hinting would move the points, and an embedded bitmap would bring no outline. FreeType's
    // advance is in 64ths of a pixel, so 1200, or 18.75 pixels, becomes (1200 + 32) >> 6 = 19.
    ASSERT_EQ(FT_Load_Char(face, FT_ULong(*c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    // Whole-pixel metrics, as GDI gives them.
    EXPECT_EQ(a.advance_x, SInt32((face->glyph->advance.x + 32) >> 6) << 16) << *c;
    std::vector<Contour> ours;
    collect_contours(&list_, 0, &ours);
    expect_contours_match(oracle_contours(face->glyph->outline, 1.0 / 64), ours, 1.0 / 64, std::string(1, *c));
  }
  free_outline_list(&list_);
  list_init(&list_);
  GlyphAdvance a{};
  ASSERT_TRUE(text_glyph_outline('o', &list_, &a));
  // The first record's next is the head again, so the counter did not follow as a second outline.
  ASSERT_EQ(list_.next->next, &list_);
  EXPECT_FALSE(list_is_empty(&outline_of(list_.next)->holes));
  FT_Done_Face(face);
}

TEST_F(TrueTypeOutline, ABlankAddsNoOutlineButAdvances) {
  GlyphAdvance a{};
  // Success with an empty list is a valid answer, so a caller can't take an empty list for
  // failure.
  ASSERT_TRUE(text_glyph_outline(' ', &list_, &a));
  EXPECT_TRUE(list_is_empty(&list_));
  EXPECT_GT(a.advance_x, 5 << 16);
}

TEST_F(TrueTypeOutline, AFaceNoLongerInstalledBeepsAndDropsTheFont) {
  vx_install_truetype_folder(vx_scratch_dir() + "/none");
  GlyphAdvance a{};
  // Unlike a blank, a face that is gone gives false. No partial outline is left behind, and the
  // font no longer counts as ready.
  EXPECT_FALSE(text_glyph_outline('H', &list_, &a));
  EXPECT_TRUE(list_is_empty(&list_));
  EXPECT_FALSE(text_font_ready());
}

TEST_F(TrueTypeOutline, ContoursThatStartOffTheCurveFollowFreeType) {
  const std::string dir = vx_scratch_dir() + "/offcurve";
  std::filesystem::create_directories(dir);
  const std::string font = dir + "/OFFCURVE.TTF";
  const std::string cmd =
      std::string("/usr/bin/python3 ") + VX_SOURCE_DIR + "/tests/selection/text/make_offcurve_font.py " + font;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  vx_install_truetype_folder(dir);
  set_text_font_name(reinterpret_cast<ConstStringPtr>("\x0D" "Offcurve Test"));
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(ft_, font.c_str(), 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 31), 0);
  for (char c : {'a', 'b'}) {
    free_outline_list(&list_);
    list_init(&list_);
    set_plain_transform(0, 0, 0x10000, -0x10000);
    GlyphAdvance a{};
    ASSERT_TRUE(text_glyph_outline(UInt8(c), &list_, &a)) << c;
    ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    std::vector<Contour> ours;
    collect_contours(&list_, 0, &ours);
    expect_contours_match(oracle_contours(face->glyph->outline, 1.0 / 64), ours, 1.0 / 64, std::string(1, c));
    // The curves' extent is FreeType's, within the flattening's 1/16 pixel.
    FT_BBox box;
    // Gives the extent of the curves, not of their control points. It covers what the point match
    // cannot: a contour with no on-curve points gives that check nothing to compare.
    FT_Outline_Get_BBox(&face->glyph->outline, &box);
    ASSERT_FALSE(list_is_empty(&list_));
    const OutlineRecord* o = outline_of(list_.next);
    EXPECT_NEAR(o->left / 65536.0, box.xMin / 64.0, 1.0 / 16 + 1.0 / 64) << c;
    EXPECT_NEAR(o->right / 65536.0, box.xMax / 64.0, 1.0 / 16 + 1.0 / 64) << c;
    // The y axis flips, so the top comes from yMax and the bottom from yMin.
    EXPECT_NEAR(o->top / 65536.0, -box.yMax / 64.0, 1.0 / 16 + 1.0 / 64) << c;
    EXPECT_NEAR(o->bottom / 65536.0, -box.yMin / 64.0, 1.0 / 16 + 1.0 / 64) << c;
  }
  FT_Done_Face(face);
}

// A native buffer: one polygon from (0, 0) with a quadratic record of three
// points, then one with no records (which ends the glyph) and one after it.
std::vector<UInt8> native(std::vector<std::pair<double, double>> qspline, bool end_marker) {
  std::vector<UInt8> b;
  // Low byte first, as the structures lie in memory on a little-endian machine: 44 becomes 2C 00
  // 00 00.
  auto put32 = [&](UInt32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(UInt8(v >> (8 * i)));
  };
  auto put16 = [&](UInt16 v) {
    b.push_back(UInt8(v));
    b.push_back(UInt8(v >> 8));
  };
  auto point = [&](double x, double y) {
    // 16.16 fixed point: 10 becomes 0x000A0000. The cast goes through SInt32 because converting a
    // negative double straight to unsigned is undefined.
    put32(UInt32(SInt32(x * 65536)));
    put32(UInt32(SInt32(y * 65536)));
  };
  // The polygon's length in bytes: a 16-byte header, 4 for the record's kind and count, and 8 a
  // point, so three points make 44.
  put32(UInt32(16 + 4 + 8 * qspline.size()));
  put32(24);
  point(0, 0);
  put16(2);
  put16(UInt16(qspline.size()));
  for (auto [x, y] : qspline) point(x, y);
  if (end_marker) {
    put32(16);
    put32(24);
    point(0, 0);
  }
  return b;
}

TEST_F(TrueTypeOutline, AThreePointRecordIsTwoPiecesMeetingAtTheFirstMidpoint) {
  // The off-curve points (10, 0) and (10, 10) imply an on-curve point halfway, (10, 5). One piece
  // runs from (0, 0) to it, the other from it to (0, 10); with y flipped they meet at (10, -5).
  std::vector<UInt8> b = native({{10, 0}, {10, 10}, {0, 10}}, true);
  // Twice as large, so if it were read it would show as a second outline reaching 20.
  std::vector<UInt8> after = native({{20, 0}, {20, 20}, {0, 20}}, false);
  b.insert(b.end(), after.begin(), after.end());
  emit_native_outline(b.data(), SInt32(b.size()), &list_, &list_);
  ASSERT_FALSE(list_is_empty(&list_));
  EXPECT_EQ(list_.next->next, &list_) << "the empty polygon ends the glyph";
  OutlineRecord* o = outline_of(list_.next);
  bool meets = false;
  for (SInt32 k = 0; k < o->point_count; ++k)
    meets |= outline_points(o)[k].x == (10 << 16) && outline_points(o)[k].y == -(5 << 16);
  EXPECT_TRUE(meets);
  EXPECT_EQ(o->right, 10 << 16);
}

TEST_F(TrueTypeOutline, CountsBeyondTheBufferAreNotRead) {
  const std::vector<UInt8> b = native({{10, 0}, {10, 10}, {0, 10}}, false);
  // Each prefix, from 0 to 43 bytes, gets a vector of its own length. Even the last cut, one byte
  // short, must leave no partial outline.
  for (size_t cut = 0; cut < b.size(); ++cut) {
    std::vector<UInt8> part(b.begin(), b.begin() + SInt64(cut));
    emit_native_outline(part.data(), SInt32(part.size()), &list_, &list_);
    EXPECT_TRUE(list_is_empty(&list_)) << "cut at " << cut;
  }
  for (size_t at : {size_t(18), size_t(0)}) {  // cpfx past the polygon; cb past the buffer
    std::vector<UInt8> big = b;
    // At 18 the count goes from 3 to 255 points, which would need 2040 bytes; at 0 the length goes
    // from 44 to 255.
    big[at] = 0xFF;
    emit_native_outline(big.data(), SInt32(big.size()), &list_, &list_);
    EXPECT_TRUE(list_is_empty(&list_)) << "byte " << at;
  }
  // The undamaged buffer is accepted without an end marker, so the refusals above come from the
  // damage alone.
  emit_native_outline(b.data(), SInt32(b.size()), &list_, &list_);
  EXPECT_FALSE(list_is_empty(&list_));
}

}  // namespace
