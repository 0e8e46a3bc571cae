// The pad's repaint through the real stroke engine: its own picture with no
// undo, its own wet layer made for a wet method and dried away afterwards,
// the same pixels at the same seed, the current document and the playback
// mode back as they were.
#include <gtest/gtest.h>

#include <vector>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_table.h"
#include "brush/sample_stroke_pad.h"
#include "brush/sample_stroke_redraw.h"
#include "brush/stroke_input.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/undo_level.h"
#include "platform/wm/windows.h"
#include "shell/framework/random.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

// Repaints the sample pad from a kept stroke and compares the pad's pixels before and after. The
// fixture hands everything to redraw_sample_stroke through globals: the pad picture and its
// window, forty stroke points, the stroke and dab settings, the density tables and a second
// picture that plays the current document. A test sets the method first, then calls
// select_dab_method, and only then repaints. Tear-down takes the globals off the fixture's objects
// before these are freed.
constexpr Fixed kOne = 0x10000;

class PadRepaint : public PoolTest {
 protected:
  // The global table pointers are aimed at these two vectors, so they have to stay alive and
  // unresized for as long as a test paints.
  std::vector<SInt16> log = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp = std::vector<UInt8>(kDensityExpEntries);
  StrokePoint points[sample_stroke_capacity] = {};
  PictureRecord* pad = nullptr;
  PictureRecord* doc = nullptr;
  WindowPtr window = nullptr;

  void SetUp() override {
    start_headless_screen();
    make_pool(60);
    generate_density_tables(log.data(), exp.data());
    density_log_table = log.data();
    density_exp_table = exp.data();
    reset_dab_globals();
    // A Rect lists top, left, bottom, right, so this window is 250 high and 201 wide.
    const Rect bounds = {100, 100, 350, 301};
    // The first byte is the length of a Pascal string, six for "Sample".
    static const unsigned char kTitle[] = "\x06Sample";
    window = NewCWindow(nullptr, &bounds, kTitle, true, 0, reinterpret_cast<WindowPtr>(-1), false, 0);
    pad = new_floater_record(sample_pad_height, sample_pad_width);
    ASSERT_NE(pad, nullptr);
    pad->zoom_level = 0;
    pad->undo_disabled = true;
    pad->window = window;
    pad->content_rect = {3, 3, SInt16(3 + sample_pad_height), SInt16(3 + sample_pad_width)};
    update_visible_image_rect(pad);
    sample_stroke_picture = pad;
    sample_stroke_window = window;
    sample_pad_area_rect = pad->content_rect;
    sample_pad_buttons_rect = {200, 3, 222, 113};
    sample_pad_background = 1;
    // White is the pad's background here, and painted() counts a pixel as painted when it differs
    // from this value.
    sample_pad_colour_1 = 0x00FFFFFF;
    // The first coordinate runs from 20 to 176 in steps of 4 while the second stays at 96; the
    // third field counts from 1 to 40.
    for (int i = 0; i < 40; ++i) points[i] = {Fixed((20 + 4 * i) * kOne), Fixed(96 * kOne), i + 1, kOne, 0, 0};
    sample_stroke_points = points;
    sample_stroke_count = 40;
    doc = open_picture(50, 60);
    ASSERT_NE(doc, nullptr);
    current_picture = doc;

    BrushStrokeSettings& s = current_stroke_block;
    s.spacing = kOne / 4;
    s.min_spacing = kOne / 2;
    s.penetration = s.concentration = kOne;
    s.expression_size = s.expression_angle = s.expression_jitter = kExpressionNone;
    s.expression_penetration = s.expression_concentration = s.expression_color = kExpressionNone;
    s.expression_resaturation = s.expression_bleed = kExpressionNone;
    BrushDabSettings& b = current_dab_block;
    b.min_size = b.max_size = 6 * kOne;
    b.size_step = 0x1028F;
    b.thinness = kOne;
    b.dab_type = 2;
    b.inverse_matrix[0] = b.inverse_matrix[3] = kOne;
    // The table is derived from the dab block, so it is built after the last field is set; a later
    // change would leave it needing a build, and the repaint would then do nothing.
    build_dab_table(&current_dab_block);
    primary_color = 0x00204080;
    sync_painting_colour_forms();
  }
  void TearDown() override {
    free_live_dab_table();
    current_dab_routine = nullptr;
    sample_stroke_points = nullptr;
    sample_stroke_count = 0;
    sample_stroke_picture = nullptr;
    sample_stroke_window = nullptr;
    if (pad) dispose_floater_record(pad);
    DisposeWindow(window);
    close_picture(doc);
    reset_dab_globals();
    PoolTest::TearDown();
  }
  // Takes every third pixel of every third row and masks off the top byte, so that comparisons see
  // colour alone.
  std::vector<UInt32> pixels() {
    std::vector<UInt32> out;
    for (SInt32 y = 0; y < sample_pad_height; y += 3)
      for (SInt32 x = 0; x < sample_pad_width; x += 3) out.push_back(get_canvas_pixel(pad, x, y) & 0x00FFFFFF);
    return out;
  }
  static size_t painted(const std::vector<UInt32>& px) {
    size_t n = 0;
    for (UInt32 p : px) n += p != 0x00FFFFFF ? 1 : 0;
    return n;
  }
};

TEST_F(PadRepaint, ACoverBrushRepaintsTheKeptStrokeAndLeavesTheDocumentAlone) {
  current_stroke_block.method = 2;
  select_dab_method();
  // Starts from true so that a repaint which switched the mode off and forgot it would show.
  stroke_source_mode = true;
  // Empties the undo state first, so that the later check speaks for this repaint alone.
  clear_undo();
  redraw_sample_stroke();
  const std::vector<UInt32> first = pixels();
  EXPECT_GT(painted(first), 20u);
  EXPECT_EQ(get_canvas_pixel(pad, 20, 10) & 0x00FFFFFF, 0x00FFFFFFu);  // off the stroke
  EXPECT_EQ(current_picture, doc);
  EXPECT_TRUE(stroke_source_mode);  // the playback mode is back
  EXPECT_FALSE(undo_available);     // the pad never begins an undo level
  // A second repaint clears to the background first: the same pixels.
  redraw_sample_stroke();
  EXPECT_EQ(pixels(), first);
  stroke_source_mode = false;
}

TEST_F(PadRepaint, AWetMethodPaintsThroughThePadsOwnWetLayerTheSameAtTheSameSeed) {
  current_stroke_block.method = 22;
  current_stroke_block.resaturation = 0xFFFF / 2;
  select_dab_method();
  // Guards the premise: without wet paint the checks on the wet layers would pass without proving
  // anything.
  ASSERT_TRUE(current_stroke_block.wet_paint);
  random_seed = 4242;
  random_seeded = true;
  redraw_sample_stroke();
  const std::vector<UInt32> first = pixels();
  EXPECT_GT(painted(first), 20u);
  EXPECT_FALSE(pad->wet_layer_on);  // dried into the pad and freed
  EXPECT_FALSE(doc->wet_layer_on);
  // Winding the seed back gives the second repaint the same random sequence as the first.
  random_seed = 4242;
  redraw_sample_stroke();
  EXPECT_EQ(pixels(), first);
}

TEST_F(PadRepaint, NothingIsRepaintedWhileTheDabTableNeedsBuilding) {
  current_stroke_block.method = 2;
  select_dab_method();
  // One unit of difference between the built block and the current one is enough to count as
  // unbuilt. The table itself is untouched, so taking the unit away again lets the next repaint
  // paint.
  last_built_dab_block.min_size += 1;
  const std::vector<UInt32> before = pixels();
  redraw_sample_stroke();
  EXPECT_EQ(pixels(), before);
  last_built_dab_block.min_size -= 1;
  redraw_sample_stroke();
  EXPECT_NE(pixels(), before);
  last_built_dab_block = current_dab_block;
}

}  // namespace
