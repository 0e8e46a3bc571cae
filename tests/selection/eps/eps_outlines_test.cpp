// EPS outline export and import, Bezier flattening and the frisket
// library's name order and silhouette rows; Ghostscript reads what we write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "selection/bezier_flatten.h"
#include "selection/eps_outlines.h"
#include "selection/frisket_library.h"
#include "selection/mask_render.h"
#include "tests/selection/mask/picture_fixture.h"
#include "tests/selection/outlines/outline_fixtures.h"
#include "tests/support/scratch.h"

namespace {

OutlinePoint pt(double x, double y) { return {fx(x), fx(y)}; }

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string run_text(const std::string& cmd) {
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  return out;
}

class Flatten : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(prepare_flattening()); }
  void TearDown() override { free_flattening(); }
};

TEST_F(Flatten, StraightFormGivesItsTwoEnds) {
  flatten_bezier(pt(1, 2), pt(1, 2), pt(30, 40), pt(30, 40), 0x4000);
  ASSERT_EQ(flatten_count, 2);
  EXPECT_EQ(flatten_output[0].x, fx(1));
  EXPECT_EQ(flatten_output[1].y, fx(40));
}

TEST_F(Flatten, CurvesAreHalvedAtLeastOnceAndNeverPastNineFrames) {
  struct Case {
    OutlinePoint p0, c1, c2, p3;
    Fixed tolerance;
    SInt32 at_least, at_most;
  };
  const Case cases[] = {
      {pt(0, 0), pt(10, 1), pt(20, 1), pt(30, 0), 0x4000, 5, 513},           // gently curved
      {pt(0, 0), pt(0, 0), pt(10, 0), pt(20, 0), 0x4000, 5, 5},              // straight but not the line form
      {pt(0, 0), pt(300, 900), pt(-300, 900), pt(0, 0), 1, 513, 513},        // ends coincide, no tolerance met
      {pt(0, 0), pt(0, 500), pt(500, 500), pt(500, 0), 0x4000, 33, 513},
  };
  for (const Case& c : cases) {
    flatten_bezier(c.p0, c.c1, c.c2, c.p3, c.tolerance);
    EXPECT_GE(flatten_count, c.at_least);
    EXPECT_LE(flatten_count, c.at_most);
    EXPECT_EQ(flatten_count % 2, 1);  // p0 and a mid and end per piece
    EXPECT_EQ(flatten_output[flatten_count - 1].x, c.p3.x);
    EXPECT_EQ(flatten_output[flatten_count - 1].y, c.p3.y);
  }
  // The points run along the curve: x never goes back on this S-free arc.
  flatten_bezier(pt(0, 0), pt(0, 500), pt(500, 500), pt(500, 0), 0x4000);
  for (SInt32 i = 1; i < flatten_count; ++i) EXPECT_GE(flatten_output[i].x, flatten_output[i - 1].x);
}

TEST(ChordFlatness, IsTheDistanceFromTheChordOrFromCoincidingEnds) {
  EXPECT_NEAR(chord_flatness(pt(0, 0), pt(10, 0), pt(5, 3)), fx(3), 4);
  EXPECT_NEAR(chord_flatness(pt(0, 0), pt(0, 0), pt(3, 4)), fx(5), 4);
}

class EpsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_TRUE(prepare_flattening());
  }
  void TearDown() override {
    free_flattening();
    PictureTest::TearDown();
  }
  OutlineRecord* add(OutlineRecord* o) {
    update_outline_bounds(o);
    append_outline(&pic_->outlines, o);
    return o;
  }
  std::vector<OutlineRecord*> outlines() {
    std::vector<OutlineRecord*> v;
    for (OutlineRecord* o : OutlineRange{&pic_->outlines}) v.push_back(o);
    return v;
  }
  void import(const std::string& text) { import_eps_text(pic_, text, nullptr); }
};

TEST_F(EpsTest, ExportWritesTheHeaderPathsAndBoundingBoxByteForByte) {
  make_picture(40, 100);
  add(make_contour({{5, 10}, {25, 20}, {5, 20}}));
  add(make_rect(30, 1, 35, 2))->flags = 0;  // not selected: left out
  const std::string text = eps_outline_text(pic_);
  EXPECT_EQ(text.substr(0, 25), "%!PS-Adobe-2.0 EPSF-1.2\r\n");
  EXPECT_NE(text.find("Tessmark Velmora\xAA Version 2.0\r\n"), std::string::npos);
  EXPECT_NE(text.find("%%BoundingBox:    5.000   79.000   25.000   89.000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n0 0 0 1 k\r\n n\r\n   5.000   89.000 m\r\n   5.000   89.000 l\r\n"), std::string::npos);
  EXPECT_EQ(count_of(text, " m\r\n"), 1);
  EXPECT_EQ(count_of(text, " l\r\n"), 4);
  EXPECT_EQ(count_of(text, "\r\n h\r\n"), 1);
  EXPECT_EQ(count_of(text, "\r\nf\r\n"), 1);
  EXPECT_EQ(count_of(text, "\n"), count_of(text, "\r\n"));
  EXPECT_EQ(text.substr(text.size() - 11), "%%Trailer\r\n");
}

TEST_F(EpsTest, InvertedTreeAndItsHolesShareOneBlockWithHolesTurnedAgainstTheRim) {
  make_picture(100, 100);
  OutlineRecord* rim = add(make_rect(10, 10, 90, 90));
  rim->flags |= kOutlineInverted;
  add_hole(rim, make_rect(30, 30, 70, 70));  // turns the same way as the rim
  const std::string text = eps_outline_text(pic_);
  EXPECT_EQ(count_of(text, "0 0 0 0 k\r\n"), 1);
  EXPECT_EQ(count_of(text, " n\r\n"), 1);
  EXPECT_EQ(count_of(text, " m\r\n"), 2);
  EXPECT_EQ(count_of(text, "\r\nf\r\n"), 1);
  // The rim's second point is (10, 90) flipped to 9; the hole's second is the
  // rim's order reversed: (70, 30) flipped to 69.
  EXPECT_NE(text.find("  10.000    9.000 l"), std::string::npos);
  EXPECT_NE(text.find("  70.000   69.000 l"), std::string::npos);
}

TEST_F(EpsTest, GhostscriptFindsTheSameBoxAndPaintsTheSameShapeAsOurMask) {
  make_picture(120, 90);
  OutlineRecord* rim = add(make_contour({{10, 10}, {110, 15}, {100, 80}, {20, 70}}));
  add_hole(rim, make_rect(40, 30, 70, 55));
  const std::string dir = vx_scratch_dir();
  const std::string path = dir + "/ring.eps";
  {
    std::ofstream out(path, std::ios::binary);
    out << eps_outline_text(pic_);
  }
  const std::string box = run_text("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + path + "' 2>&1");
  int l = 0, b = 0, r = 0, t = 0;
  ASSERT_EQ(std::sscanf(box.c_str(), "%%%%BoundingBox: %d %d %d %d", &l, &b, &r, &t), 4) << box;
  EXPECT_NEAR(l, 10, 1);
  EXPECT_NEAR(b, 89 - 80, 1);
  EXPECT_NEAR(r, 110, 1);
  EXPECT_NEAR(t, 89 - 10, 1);

  // Rendered one point to a pixel, the page as big as the picture; our
  // row n is PostScript's y = 89 - n, which the page's row n + 1 covers.
  const std::string png = dir + "/ring.png";
  run_text("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pnggray -r72 -g120x90 -o '" + png + "' '" + path + "' 2>&1");
  const std::string rows = run_text(
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('L');"
      "print(' '.join(''.join('1' if im.getpixel((x,y))<128 else '0' for x in range(120)) for y in range(90)))\" '" +
      png + "'");
  ASSERT_EQ(rows.size(), size_t(90 * 121)) << rows;
  rebuild_mask_from_outlines(pic_);
  int differ = 0, filled = 0;
  for (int y = 0; y < 89; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool ours = mask_at(x, y) < 128;  // 0 inside a frisket
      const bool theirs = rows[size_t(y + 1) * 121 + x] == '1';
      filled += ours;
      // Only pixels along an edge may disagree.
      if (ours != theirs) {
        bool near_edge = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int yy = std::clamp(y + dy, 0, 88), xx = std::clamp(x + dx, 0, 119);
            if ((mask_at(xx, yy) < 128) != ours) near_edge = true;
          }
        if (!near_edge) ++differ;
      }
    }
  EXPECT_GT(filled, 4000);
  EXPECT_EQ(differ, 0);
}

TEST_F(EpsTest, ExportedRingComesBackAsARingOfTheSameKind) {
  make_picture(100, 100);
  OutlineRecord* rim = add(make_rect(10, 10, 90, 90));
  add_hole(rim, make_rect(30, 30, 70, 70));
  OutlineRecord* second = add(make_contour({{5, 95}, {15, 95}, {10, 99}}));
  second->flags |= kOutlineInverted;
  const std::string text = eps_outline_text(pic_);
  free_outline_list(&pic_->outlines);
  import(text);
  const auto got = outlines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->flags & (kOutlineSelected | kOutlineInverted), kOutlineSelected);
  EXPECT_EQ(got[0]->point_count, 4);
  EXPECT_EQ(list_count(&got[0]->holes), 1);
  EXPECT_EQ(outline_of(got[0]->holes.next)->point_count, 4);
  EXPECT_EQ(got[1]->flags & kOutlineInverted, kOutlineInverted);
  EXPECT_EQ(got[1]->point_count, 3);
  EXPECT_EQ(got[0]->left, fx(10));
  EXPECT_EQ(got[0]->top, fx(10));
  EXPECT_EQ(got[0]->bottom, fx(90));
}

TEST(EpsScanner, NumbersNamesAndBlanks) {
  struct Case {
    const char* text;
    bool ok;
    Fixed value;
    size_t used;
  };
  const Case cases[] = {
      {"12.345678 x", true, (12 << 16) + Fixed((3456LL << 16) / 10000), 9},
      {"-0.5", true, -0x8000, 4},
      {"1234", true, 1234 << 16, 4},
      {"12345", false, 0, 0},
      {".", false, 0, 0},
      {"-", false, 0, 0},
      {"+3", false, 0, 0},
      {".25", true, 0x4000, 3},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    Fixed v = 0;
    EXPECT_EQ(read_ps_token_number(p, &v), c.ok) << c.text;
    EXPECT_EQ(size_t(p - c.text), c.used) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
  }
  const char* p = "*u9_x rest";
  char name[32];
  ASSERT_TRUE(read_ps_token_name(p, name, true));
  EXPECT_STREQ(name, "*U9_X");
  skip_ps_blanks(p);
  EXPECT_STREQ(p, "rest");
  const std::string longName(40, 'a');
  p = longName.c_str();
  ASSERT_TRUE(read_ps_token_name(p, name, false));
  EXPECT_EQ(std::string(name), std::string(31, 'a'));
  EXPECT_EQ(*p, 0);
  p = "9abc";
  EXPECT_FALSE(read_ps_token_name(p, name, false));
}

const std::string kHead = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Photoshop\n%%BoundingBox: 0 0 100 100\n"
                          "%%EndSetup\n";

TEST_F(EpsTest, CompoundPathOfOtherCreatorsInvertsItsLaterSubpaths) {
  make_picture(100, 100);
  import(kHead + "10 10 m\n90 10 l\n90 90 l\n10 90 l\n30 30 m\n60 30 l\n60 60 l\nf\n"
                 "0 0 m 5 0 l 5 5 l h\n0 0 0 1 k\nF\n");
  const auto got = outlines();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[0]->flags & kOutlineInverted);
  EXPECT_TRUE(got[1]->flags & kOutlineInverted);
  EXPECT_FALSE(got[2]->flags & kOutlineInverted);
  EXPECT_EQ(got[0]->point_count, 4);   // closed by a straight piece back to the start
  EXPECT_EQ(got[2]->point_count, 3);   // closed with h at a new point
  EXPECT_EQ(outline_points(got[0])[0].y, fx(89));  // y flipped by the height
}

TEST_F(EpsTest, ImportEndsEarlyOnBadBoxesLongLinesAndPathsBeforeABox) {
  struct Case {
    std::string text;
    size_t outlines;
  };
  const std::string tri = "0 0 m 9 0 l 9 9 l h f\n";
  const Case cases[] = {
      {"%%Creator: Velmora\n%%BoundingBox: (atend)\n" + tri, 0},
      {"%%Creator: Velmora\n" + tri, 0},                                              // no box yet
      {kHead + tri + std::string(600, ' ') + "\n" + tri, 1},                          // the long line ends it
      {kHead + tri + "0 0\nm\n9 0 l 9 9 l h f\n", 1},                                // operands do not carry over
      {kHead + "0 0 m 0 0 l h f\n" + "/f {fill} bind def 0 0 m 9 0 l 9 9 l f\n", 0},  // a point; a definition
      {"%%BoundingBox: 0 0 9 9\n" + tri, 0},                                          // operators not live yet
      {"%%BoundingBox: 0 0 9 9\n%%Creator: Kolvaris\n" + tri + tri, 2},
      {"%%BoundingBox: 0 0 9 9\n%%Creator: Kolvaris\nnewpath 0 0 moveto 9 0 lineto 9 9 lineto fill\n"
       "10 0 moveto 19 0 lineto 19 9 lineto fill\n", 1},  // one fill per newpath
  };
  for (const Case& c : cases) {
    make_picture(20, 20);
    import(c.text);
    EXPECT_EQ(outlines().size(), c.outlines) << c.text.substr(0, 60);
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
}

TEST_F(EpsTest, IllustratorThreeColoursChooseHoles) {
  make_picture(100, 100);
  import("%%Creator: Adobe Illustrator(TM) 3.2\n%%BoundingBox: 0 0 100 100\n%%EndSetup\n"
         "0 g\n0 0 m 9 0 l 9 9 l f\n1 g\n20 0 m 29 0 l 29 9 l f\n1 D\n40 0 m 49 0 l 49 9 l f\n");
  const auto got = outlines();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0]->flags & kOutlineInverted);
  EXPECT_FALSE(got[1]->flags & kOutlineInverted);
  EXPECT_TRUE(got[2]->flags & kOutlineInverted);
}

// Real input: an Illustrator 3 file that pstoedit makes of a ring and a
// triangle drawn with curves. It fills each subpath of the ring's compound
// group with its own "f", so the import (by its creator, not a compound
// path) makes three normal outlines and the hole is filled too.
TEST_F(EpsTest, PstoeditIllustratorFileGivesTheRingAndTriangle) {
  const std::string dir = vx_scratch_dir();
  {
    std::ofstream ps(dir + "/ring.ps");
    ps << "%!PS\nnewpath 150 150 100 0 360 arc closepath 150 150 40 360 0 arcn closepath fill\n"
          "newpath 300 100 moveto 380 100 lineto 340 170 lineto closepath fill\nshowpage\n";
  }
  run_text("pstoedit -q -f ps2ai '" + dir + "/ring.ps' '" + dir + "/ring.ai' 2>&1");
  std::ifstream in(dir + "/ring.ai", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_GT(bytes.str().size(), 1000u) << "pstoedit wrote nothing";
  make_picture(400, 300);
  import(bytes.str());
  const auto got = outlines();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[0]->flags & kOutlineInverted);
  EXPECT_FALSE(got[1]->flags & kOutlineInverted);
  EXPECT_FALSE(got[2]->flags & kOutlineInverted);
  // The circle of radius 100 about (150, 149 flipped) lies within a pixel.
  EXPECT_NEAR(got[0]->left, fx(50), fx(1));
  EXPECT_NEAR(got[0]->right, fx(250), fx(1));
  EXPECT_NEAR(got[0]->top, fx(49), fx(1));
  EXPECT_NEAR(got[0]->bottom, fx(249), fx(1));
  EXPECT_GE(got[0]->point_count, 16);
  rebuild_mask_from_outlines(pic_);
  EXPECT_EQ(mask_at(220, 149), 0u);    // on the ring
  EXPECT_EQ(mask_at(150, 149), 0u);    // in its hole, filled by the inner subpath
  EXPECT_EQ(mask_at(260, 149), 255u);  // outside the ring
  EXPECT_EQ(mask_at(340, 180), 0u);    // in the triangle
  EXPECT_EQ(mask_at(10, 10), 255u);
}

TEST(FrisketLibraryNames, SortAsSignedBytesWithPrefixesFirst) {
  std::vector<std::string> names = {"B", "Abc", "\xC9t\xE9", "Ab", "A"};
  std::sort(names.begin(), names.end(), frisket_name_before);
  EXPECT_EQ(names, (std::vector<std::string>{"\xC9t\xE9", "A", "Ab", "Abc", "B"}));
}

TEST(FrisketPreview, RowSpansPairCrossingsAndStopAtFifty) {
  std::vector<std::vector<OutlinePoint>> polys;
  polys.push_back({pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10), pt(0, 0)});
  auto spans = silhouette_row_spans(polys, fx(5));
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0], std::make_pair(0, 10));
  // 30 thin boxes cross the row 60 times: only the first 50 crossings count.
  polys.clear();
  for (int i = 0; i < 30; ++i) {
    const double x = i * 4;
    polys.push_back({pt(x, 0), pt(x + 2, 0), pt(x + 2, 10), pt(x, 10), pt(x, 0)});
  }
  spans = silhouette_row_spans(polys, fx(5));
  EXPECT_EQ(spans.size(), 25u);
  EXPECT_EQ(silhouette_row_spans(polys, fx(10)).size(), 25u);  // an edge's larger y counts
  EXPECT_TRUE(silhouette_row_spans(polys, fx(0)).empty());     // its smaller y does not
}

}  // namespace
