/*
 * Draws pictures with draw_canvas_rect under different zooms, scrolls, tints and floater stacks,
 * then checks the screen against compare_view, which answers an empty string on a match, or
 * against colours worked out from test_pixel. A test builds a document, sets the fields the draw
 * reads, draws and compares. The port keeps what an earlier draw left, so the loops over zoom
 * levels call clear_port before drawing again. A pixel still equal to kSentinel was not drawn.
 */
#include <gtest/gtest.h>

#include "picture/input_check.h"
#include "platform/events/events.h"
#include "platform/quickdraw/rects.h"
#include "shell/framework/preferences.h"
#include "tests/picture/redraw/redraw_fixture.h"

namespace {

TEST_F(RedrawTest, EveryZoomLevelMatchesTheReferenceComposite) {
  // Sizes are height, then width. Tiles are 120 pixels square, so tile (1, 0) spans columns 120 to
  // 239 and rows 0 to 119, well inside the first floater's columns 110 to 249 and rows 0 to 129.
  PictureRecord* doc = make_document(250, 300);
  // A plain floater that covers tile (1, 0) wholly, and a multiplying,
  // half-opaque one over several tiles.
  add_floater(doc, Rect{0, 110, 130, 250}, 7);
  PictureRecord* multiply = add_floater(doc, Rect{150, 30, 230, 200}, 9);
  multiply->composite_method = kCompositeMultiply;
  multiply->floater_opacity = 0x8000;
  for (SInt16 z = -8; z <= 8; ++z) {
    clear_port();
    doc->zoom_level = z;
    // False means the draw ran to its end; true would mean that a waiting event cut it short.
    EXPECT_FALSE(draw_canvas_rect(doc, nullptr, nullptr));
    EXPECT_EQ(compare_view(doc), "") << "zoom " << z;
  }
}

// Floaters that meet only parts of tiles, cross their own tiles' edges and
// overlap: a plain one under a partial normal one and a masked gel; and
// tiles inside the floaters' union that none of them meets.
TEST_F(RedrawTest, OverlappingFloatersOverPartsOfTilesMatch) {
  PictureRecord* doc = make_document(400, 600, 4);
  add_floater(doc, Rect{25, 30, 175, 250}, 11);
  PictureRecord* partial = add_floater(doc, Rect{150, 200, 350, 450}, 12);
  partial->floater_opacity = 0xA000;
  PictureRecord* gel = add_floater(doc, Rect{50, 350, 300, 500}, 13);
  gel->composite_method = kCompositeGel;
  gel->is_masked = true;
  for (SInt16 z : {0, 1, -2}) {
    clear_port();
    doc->zoom_level = z;
    EXPECT_FALSE(draw_canvas_rect(doc, nullptr, nullptr));
    EXPECT_EQ(compare_view(doc), "") << "zoom " << z;
  }
}

TEST_F(RedrawTest, PlainPictureScrolledAndTintedMatches) {
  PictureRecord* doc = make_document(500, 700, 3);
  doc->frisket_display_on = doc->mask_tint_on = true;
  struct Case {
    SInt16 zoom;
    bool outside, half;
  } cases[] = {{0, false, false}, {1, true, false}, {-1, false, true}, {-3, true, true}, {2, false, true}};
  for (const Case& c : cases) {
    clear_port();
    doc->zoom_level = c.zoom;
    doc->mask_limit_outside = c.outside;
    doc->mask_tint_half = c.half;
    // The table is indexed by the zoom level without its sign. Reduced views scroll by whole
    // multiples of the factor: at zoom -1 the factor is 2, which gives 4 across and 2 down.
    const SInt32 f = zoom_factors[c.zoom < 0 ? -c.zoom : c.zoom];
    doc->scroll_h = SInt16(c.zoom < 0 ? 2 * f : 37);
    doc->scroll_v = SInt16(c.zoom < 0 ? f : 125);
    draw_canvas_rect(doc, nullptr, nullptr);
    EXPECT_EQ(compare_view(doc), "") << "zoom " << c.zoom;
  }
}

TEST_F(RedrawTest, CoveredTileShowsOnlyThePlainFloater) {
  PictureRecord* doc = make_document(240, 240);
  doc->frisket_display_on = doc->mask_tint_on = true;
  add_floater(doc, Rect{0, 0, 120, 120}, 5);
  draw_canvas_rect(doc, nullptr, nullptr);
  // The floater's own colours, untinted, over the whole first tile.
  for (SInt32 y = 0; y < 120; y += 7)
    for (SInt32 x = 0; x < 120; x += 5) ASSERT_EQ(at(x, y), test_pixel(x, y, 5) & 0x00FFFFFF) << x << "," << y;
  // The comparison also takes in the tiles beside the floater, where the tint does show.
  EXPECT_EQ(compare_view(doc), "");
}

TEST_F(RedrawTest, ReducedViewWidensTheAreaToWholeFactors) {
  PictureRecord* doc = make_document(100, 100);
  doc->zoom_level = -2;  // factor 3
  // At factor 3 the columns 4 to 8 widen to 3 to 8, which are display columns 1 and 2; rows 0 to 8
  // become display rows 0 to 2.
  const Rect r = {0, 4, 9, 9};
  draw_canvas_rect(doc, &r, nullptr);
  // Left edge 4 starts at 3: display column 1 shows picture column 3.
  EXPECT_EQ(at(1, 0), test_pixel(3, 0, 1) & 0x00FFFFFF);
  EXPECT_EQ(at(2, 2), test_pixel(6, 6, 1) & 0x00FFFFFF);
  // Display column 0 stands for picture columns 0 to 2, left of the widened area, and display
  // column 3 starts at picture column 9, the excluded right edge.
  EXPECT_EQ(at(0, 0), kSentinel);
  EXPECT_EQ(at(3, 0), kSentinel);
}

TEST_F(RedrawTest, FullResolutionPreferenceLeavesTheShrinkingToCopyBits) {
  PictureRecord* doc = make_document(240, 360);
  doc->zoom_level = -1;  // factor 2
  const UInt16 saved = preference_flags;
  preference_flags |= 0x08;
  draw_canvas_rect(doc, nullptr, nullptr);
  // The preference is global, so it is put back before the assertions, which can leave the test
  // early.
  preference_flags = saved;
  // Each display pixel is one of the picture pixels of its 2 x 2 block.
  for (SInt32 y = 0; y < 120; y += 11)
    for (SInt32 x = 0; x < 180; x += 13) {
      bool found = false;
      for (SInt32 dy = 0; dy < 2; ++dy)
        for (SInt32 dx = 0; dx < 2; ++dx)
          found |= at(x, y) == (test_pixel(2 * x + dx, 2 * y + dy, 1) & 0x00FFFFFF);
      ASSERT_TRUE(found) << x << "," << y;
    }
  // 360 columns at factor 2 fill display columns 0 to 179, so 180 is the first one past the
  // picture.
  EXPECT_EQ(at(180, 0), kSentinel);
}

TEST_F(RedrawTest, PendingKeyPressHandsBackTheWholeArea) {
  PictureRecord* doc = make_document(250, 300);
  // Emptying the queue first leaves the driven key as the event that stops the draw.
  FlushEvents(everyEvent, 0);
  vx_drive_key(0x00);  // "a"
  ASSERT_TRUE(event_pending());
  RgnHandle rest = NewRgn();
  EXPECT_TRUE(draw_canvas_rect(doc, nullptr, rest));
  EXPECT_EQ((**rest).rgnBBox, (Rect{0, 0, 250, 300}));
  EXPECT_EQ(at(10, 10), kSentinel);  // nothing drawn
  FlushEvents(everyEvent, 0);
  // The region still holds the whole area from the first call. It is emptied so that the check
  // after the second draw cannot be met or spoiled by the old contents.
  SetEmptyRgn(rest);
  EXPECT_FALSE(draw_canvas_rect(doc, nullptr, rest));
  EXPECT_TRUE(EmptyRgn(rest));
  EXPECT_EQ(compare_view(doc), "");
  DisposeRgn(rest);
}

TEST_F(RedrawTest, AreaOutsideTheVisibleRectDrawsNothing) {
  PictureRecord* doc = make_document(1000, 1000);
  const Rect far = {900, 900, 950, 950};
  EXPECT_FALSE(draw_canvas_rect(doc, &far, nullptr));
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kSentinel), SInt32(pixels.size()));
}

}  // namespace

#include "picture/picture_globals.h"
#include "picture/tile_grid.h"
#include "picture/wet_display.h"

namespace {

TEST_F(RedrawTest, TracingPaperShowsTheCloneSourceAveragedIn) {
  PictureRecord* doc = make_document(200, 260, 1);
  PictureRecord* source = open_picture(200, 260);
  paint(&source->pixel_grid, 260, 200, 2);
  // Tracing is steered by globals that outlive the test, which is why the source and both flags
  // are reset at the end.
  current_picture = doc;
  clone_source_picture = source;
  clone_offset_pending = tracing_on = true;
  for (SInt16 z : {0, -2}) {
    clear_port();
    doc->zoom_level = z;
    draw_canvas_rect(doc, nullptr, nullptr);
    // At zoom -2 display pixel (x, y) stands for picture pixel (3x, 3y), in the picture and in the
    // clone source alike.
    const SInt32 f = z < 0 ? 3 : 1;
    for (SInt32 y = 0; y * f < 200; y += 5)
      for (SInt32 x = 0; x * f < 260; x += 3)
        ASSERT_EQ(at(x, y), tracing_average(test_pixel(x * f, y * f, 1), test_pixel(x * f, y * f, 2)) & 0x00FFFFFF)
            << z << ": " << x << "," << y;
  }
  // A source of another size shows no tracing.
  source->width = 250;
  clear_port();
  doc->zoom_level = 0;
  draw_canvas_rect(doc, nullptr, nullptr);
  source->width = 260;
  EXPECT_EQ(at(7, 7), test_pixel(7, 7, 1) & 0x00FFFFFF);
  clone_source_picture = nullptr;
  clone_offset_pending = tracing_on = false;
}

TEST_F(RedrawTest, WetPaintShowsOverThePixels) {
  PictureRecord* doc = make_document(130, 250, 1);
  // The wet grid takes width before height and has the picture's own size, so cells and pixels
  // share coordinates.
  ASSERT_TRUE(create_tile_grid(&doc->wet_grid, doc, 250, 130, kGridEntriesOnly));
  doc->wet_layer_on = doc->wet_layer_painted = true;
  std::vector<UInt32> wet(250, 0);
  for (SInt32 x = 100; x < 200; ++x) wet[x] = 0x41204080u;  // one layer of a blue paint
  for (SInt32 y = 20; y < 40; ++y) ASSERT_TRUE(wet_layer_write_row(&doc->wet_grid, y, 0, 250, wet.data()));
  doc->wet_rect = Rect{20, 100, 40, 200};
  draw_canvas_rect(doc, nullptr, nullptr);
  for (SInt32 y = 10; y < 50; y += 3)
    for (SInt32 x = 90; x < 210; x += 7) {
      UInt32 want = test_pixel(x, y, 1);
      const UInt32 cell = (y >= 20 && y < 40 && x >= 100 && x < 200) ? 0x41204080u : 0;
      // The expected colour is built in place from the dry pixel and one wet cell; a cell of 0
      // stands for no paint.
      composite_wet_span(&want, &cell, 1, 1);
      ASSERT_EQ(at(x, y), want & 0x00FFFFFF) << x << "," << y;
    }
  // The wet paint never reaches the pixels themselves.
  UInt32 p = 0;
  tile_grid_read_row(&doc->pixel_grid, 30, 150, 1, &p);
  EXPECT_EQ(p, test_pixel(150, 30, 1));
}

}  // namespace
