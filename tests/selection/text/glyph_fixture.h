// Glyph tests: the program's resources (the system file first, as the kit
// opens them), a small picture, and FreeType reading the same font files
// as the oracle.
#pragma once
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "selection/glyph_outline_builder.h"
#include "selection/model/outline.h"
#include "tests/selection/mask/picture_fixture.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/headless_screen.h"

constexpr const char* kNimbusSans = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::vector<UInt8> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<UInt8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every contour of a list, holes included, and how deep each lies.
struct Contour {
  std::vector<OutlinePoint> points;
  int depth;
};
inline void collect_contours(ListHead* list, int depth, std::vector<Contour>* out) {
  for (OutlineRecord* o : OutlineRange{list}) {
    const OutlinePoint* p = outline_points(o);
    out->push_back({std::vector<OutlinePoint>(p, p + o->point_count), depth});
    collect_contours(&o->holes, depth + 1, out);
  }
}

// The on-curve points of a FreeType glyph outline in pixels, y down.
struct OraclePoint {
  double x, y;
};
inline std::vector<std::vector<OraclePoint>> oracle_contours(const FT_Outline& o, double scale) {
  std::vector<std::vector<OraclePoint>> out;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    std::vector<OraclePoint> pts;
    for (int i = first; i <= o.contours[c]; ++i)
      if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON) pts.push_back({o.points[i].x * scale, -o.points[i].y * scale});
    out.push_back(pts);
    first = o.contours[c] + 1;
  }
  return out;
}

// Each oracle contour's on-curve points lie on one of ours, within `tolerance` pixels.
inline void expect_contours_match(const std::vector<std::vector<OraclePoint>>& oracle,
                                  const std::vector<Contour>& ours, double tolerance, const std::string& what) {
  ASSERT_EQ(oracle.size(), ours.size()) << what;
  std::vector<bool> used(ours.size(), false);
  for (size_t c = 0; c < oracle.size(); ++c) {
    bool found = false;
    for (size_t k = 0; k < ours.size() && !found; ++k) {
      if (used[k]) continue;
      bool all = true;
      for (const OraclePoint& q : oracle[c]) {
        bool near = false;
        for (const OutlinePoint& p : ours[k].points)
          if (std::fabs(p.x / 65536.0 - q.x) <= tolerance && std::fabs(p.y / 65536.0 - q.y) <= tolerance) {
            near = true;
            break;
          }
        if (!near) {
          all = false;
          break;
        }
      }
      if (all) used[k] = found = true;
    }
    EXPECT_TRUE(found) << what << ": contour " << c << " has an on-curve point none of ours holds";
  }
}

class GlyphTest : public PictureTest {
 protected:
  static void SetUpTestSuite() {
    start_headless_screen(640, 480);
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);  // as the program reads its resources
    system_ = open_program_file("ASIPORT.RSR");
    program_ = open_program_file();
    ASSERT_GT(system_, 0);
    ASSERT_GT(program_, 0);
    ASSERT_EQ(FT_Init_FreeType(&ft_), 0);
  }
  static void TearDownTestSuite() {
    if (program_ > 0) CloseResFile(program_);
    if (system_ > 0) CloseResFile(system_);
    vx_res_set_swap_hook(nullptr, nullptr);
    FT_Done_FreeType(ft_);
  }
  void TearDown() override {
    free_outline_list(&list_);
    PictureTest::TearDown();
  }
  ListHead list_ = {&list_, &list_};
  static inline SInt16 system_ = 0, program_ = 0;
  static inline FT_Library ft_ = nullptr;
};
