// Snapping to the display grid, the settings playback may bring, and grid
// paper painted into rectangle, outline and floater selections.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/grid.h"
#include "picture/grid_snap.h"
#include "selection/model/outline.h"
#include "tests/picture/pool_fixture.h"

namespace {

struct GridReset {
  GridReset() {
    grid_settings = GridSettings{};
    grid_paper_settings = GridSettings{};
    grid_shown = true;
  }
  ~GridReset() {
    grid_settings = GridSettings{};
    grid_paper_settings = GridSettings{};
    grid_shown = false;
  }
};

Fixed fx(double v) { return Fixed(v * 65536.0); }

TEST(GridSnap, HalvesRoundTowardZeroFromTheOffset) {
  GridReset reset;
  grid_settings.offset_h = 5.5f;
  struct Case {
    double x, want;
  } cases[] = {{11.0, 5.5}, {11.9, 17.5}, {5.5, 5.5}, {-0.5, 5.5}, {-0.6, -6.5}, {0.0, 5.5}};
  for (const Case& c : cases) {
    FixedPoint p{fx(c.x), fx(3.0)};
    snap_to_grid(&p);
    EXPECT_EQ(p.x, Fixed(std::trunc(c.want * 65536.0 + 0.5))) << c.x;
    EXPECT_EQ(p.y, 0) << "3.0 is nearer the line at 0";
  }
}

TEST(GridSnap, EachKindSnapsOnlyItsLinesAndDotsNever) {
  GridReset reset;
  grid_settings.spacing_h = 36.0f;  // a spacing typed in other units is kept in pixels
  grid_settings.spacing_h_unit = 2;
  for (SInt16 kind : {1, 2, 3, 4}) {
    grid_settings.kind = kind;
    FixedPoint p{fx(20), fx(20)};
    snap_to_grid(&p);
    EXPECT_EQ(p.x, (kind == 1 || kind == 2) ? fx(36) : fx(20)) << kind;
    EXPECT_EQ(p.y, (kind == 1 || kind == 3) ? fx(24) : fx(20)) << kind;
  }
  grid_shown = false;
  grid_settings.kind = 1;
  FixedPoint p{fx(20), fx(20)};
  snap_to_grid(&p);
  EXPECT_EQ(p.x, fx(20)) << "no snapping while the grid is hidden";
}

TEST(GridSettingsCheck, PlaybackValuesMustPassTheDialogsRanges) {
  GridSettings g;
  EXPECT_TRUE(grid_settings_valid(g));
  struct Case {
    const char* what;
    void (*spoil)(GridSettings&);
  } cases[] = {
      {"spacing below 0.9", [](GridSettings& s) { s.spacing_h = 0.5f; }},
      {"spacing above 16,383", [](GridSettings& s) { s.spacing_v = 20000.0f; }},
      {"thickness above 1,638.3", [](GridSettings& s) { s.thickness = 1700.0f; }},
      {"not a number", [](GridSettings& s) { s.thickness = std::nanf(""); }},
      {"kind 5", [](GridSettings& s) { s.kind = 5; }},
      {"unit 0", [](GridSettings& s) { s.thickness_unit = 0; }},
      {"offset infinite", [](GridSettings& s) { s.offset_h = INFINITY; }},
  };
  for (const Case& c : cases) {
    GridSettings s;
    c.spoil(s);
    EXPECT_FALSE(grid_settings_valid(s)) << c.what;
  }
}

class GridPaper : public ProgramPoolTest<> {
 protected:
  void SetUp() override {
    make_pool(30);
    doc = open_picture(40, 40);
    ASSERT_NE(doc, nullptr);
    std::vector<UInt32> row(40, 0x00000000);
    for (SInt32 y = 0; y < 40; ++y) tile_grid_write_row(&doc->pixel_grid, y, 0, 40, row.data());
  }
  PictureRecord* doc = nullptr;
  GridReset reset;
};

TEST_F(GridPaper, AnOutlineSelectionBlendsTheGridInByTheMask) {
  // Mask bytes 0 (inside), 128 (feathered) and 255 (outside) across one row.
  UInt32 row[3] = {0x00000000, 0x80000000, 0xFF000000};
  tile_grid_write_row(&doc->pixel_grid, 1, 1, 3, row);
  // An outline selection: a selected outline shown as the selection.
  doc->marked = false;
  doc->frisket_display_on = true;
  doc->mask_tint_on = false;
  OutlineRecord* o = new_outline(4);
  const OutlinePoint pts[4] = {{0, 0}, {fx(40), 0}, {fx(40), fx(40)}, {0, fx(40)}};
  set_outline_points(o, pts, 4);
  o->flags |= kOutlineSelected;
  append_outline(&doc->outlines, o);
  doc->mask_bounds = Rect{0, 0, 40, 40};
  grid_paper_settings.line_colour = 0x00FF0000;
  apply_grid_paper(1);
  // Row 1 is background (white) between the lines at 0 and 12.
  EXPECT_EQ(px(doc, 1, 1), 0x00FFFFFFu);
  const UInt32 half = px(doc, 2, 1);
  EXPECT_EQ(half >> 24, 0x80u) << "the mask byte is kept";
  EXPECT_NEAR(double(half & 0xFF), 127.0, 2.0) << "halfway toward white";
  EXPECT_EQ(px(doc, 3, 1), 0xFF000000u) << "outside the mask nothing changes";
}

TEST_F(GridPaper, RefusedPlaybackSettingsChangeNothing) {
  grid_paper_settings.spacing_h = 0.1f;
  apply_grid_paper(1);
  EXPECT_EQ(px(doc, 0, 0), 0u);
}

}  // namespace
