// Commands recorded as a person gives them, played back on a fresh picture:
// the result is the same, pixel for pixel, or mapped into a selection.
#include <algorithm>
#include <string>
#include <vector>
#include <cstring>

#include "brush/brush_methods.h"
#include "brush/brush_recording.h"
#include "brush/brush_settings.h"
#include "color/annotation_edit.h"
#include "color/color_sets.h"
#include "color/model/annotations.h"
#include "color/model/colour_maths.h"
#include "shell/framework/text_tokenizer.h"
#include "color/model/painting_colour_forms.h"
#include "platform/quickdraw/rects.h"
#include "color/model/painting_colours.h"
#include "picture/distort.h"
#include "picture/floater_library_globals.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_palette.h"
#include "picture/portfolio_store.h"
#include "platform/files/files.h"
#include "picture/picture_globals.h"
#include "picture/tile_spans.h"
#include "picture/picture_recording.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/transform_commands.h"
#include "session/session_recording.h"
#include "shell/framework/fixed_math.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

// Runs each command on a first picture while recording it, plays the session on a second picture
// of the same size, and compares the two. play_session takes no picture, so the second one is
// opened after the recording is finished and just before playback. Most tests ask for no differing
// pixel; others check settings, floaters or labels, or count paint inside a rectangle. Settings
// changed by a test are global, so some tests put them back at the end.
class RecordPlay : public PlaybackTest {
 protected:
  // Pixels of the two pictures that differ.
  static int differing(PictureRecord* a, PictureRecord* b) {
    // The size comes from the first picture, so the second must be at least as large.
    int n = 0;
    for (SInt16 y = 0; y < a->height; ++y)
      for (SInt16 x = 0; x < a->width; ++x)
        if (pixel(a, x, y) != pixel(b, x, y)) ++n;
    return n;
  }
  static int painted(PictureRecord* p, const Rect& r) {
    // Bottom and right are outside the rectangle, as in QuickDraw: {70, 60, 90, 100} covers 20
    // rows of 40 pixels.
    int n = 0;
    for (SInt16 y = r.top; y < r.bottom; ++y)
      for (SInt16 x = r.left; x < r.right; ++x)
        if (pixel(p, x, y) != kWhite) ++n;
    return n;
  }
  // A rectangle selection made as the marquee makes it, recorded.
  static void select_rect(PictureRecord* p, const Rect& r) {
    // The recording call below takes no arguments, so the rectangle has to be in the picture
    // before it runs.
    p->selection_rect = r;
    mark_selection_active();
    map_selection_to_window(p);
    record_rectangle_selection();
  }
};

TEST_F(RecordPlay, StrokesPlayBackPixelForPixel) {
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  start_recording();
  mouse_stroke(first, 20, 180, 40);   // packed records of 20 points
  mouse_stroke(first, 60, 64, 80);    // a short stroke: one packed record
  const SInt16 id = finish_recording("Strokes");
  // Two blank pictures would also compare equal, so the first must really have paint on it.
  ASSERT_GT(painted(first, Rect{0, 0, 120, 200}), 100);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(first, second), 0);
}

// Points straight into the stroke engine, as the stroke input gives them.
void engine_stroke(Fixed x0, Fixed y0, Fixed dx, Fixed dy, int points, SInt32 time0) {
  // The start point is number 0 and the loop adds the rest, so the stroke has exactly the given
  // number of points.
  StrokePoint p{x0, y0, time0, kOne, 0, 0};
  begin_stroke(&p);
  for (int i = 1; i < points; ++i) {
    // Times are 2 apart. The fourth value falls in steps of 0x900 below kOne and returns to kOne
    // at every seventh point; its lowest is 6 * 0x900 = 0x3600 below. A recording that lost this
    // variation could paint differently.
    StrokePoint q{x0 + dx * i, y0 + dy * i, time0 + 2 * i, kOne - (i % 7) * 0x900, 0, 0};
    continue_stroke(&q);
  }
  end_stroke();
}

TEST_F(RecordPlay, DiagonalStrokesOfFractionalPointsPlayBackPixelForPixel) {
  PictureRecord* first = open_white(160, 200);
  ASSERT_TRUE(first);
  start_recording();
  // The 45 points run from (10.25, 150) to (175.25, 78.5), since 44 * 3.75 = 165 and 44 * 1.625 =
  // 71.5, so the whole path stays inside the picture.
  engine_stroke(10 * kOne + 0x4000, 150 * kOne, 0x3C000, -0x1A000, 45, 100);  // 3.75 right, 1.625 up
  // The odd 0x123 and 0x77 give steps that are not short binary fractions, so coordinates rounded
  // in the record would drift from the originals along the 30 points.
  engine_stroke(20 * kOne, 20 * kOne, 0x20000 + 0x123, 0x30000 - 0x77, 30, 400);
  const SInt16 id = finish_recording("Diagonal");
  PictureRecord* second = open_white(160, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(first, second), 0);
}

TEST_F(RecordPlay, ADiagonalMouseStrokeThroughTheStrokeInputPlaysBackPixelForPixel) {
  PictureRecord* first = open_white(160, 200);
  ASSERT_TRUE(first);
  start_recording();
  {
    // Unlike engine_stroke, this drives the mouse and the clock and lets the stroke input make the
    // points itself.
    Point g = screen_point(first, 20, 140);
    vx_drive_move(g.h, g.v);
    vx_drive_down();
    EventRecord down{};
    down.what = mouseDown;
    // Point takes v before h, so this is the same place as the (20, 140) given to screen_point
    // above.
    down.where = image_to_window_point(first, Point{140, 20});
    ASSERT_TRUE(begin_brush_stroke(&down));
    for (int i = 1; i <= 5; ++i) {
      // Two idle calls at each of the five stops, one tick apart, so the input sees the mouse both
      // arriving and resting. The last stop is (170, 40).
      for (int k = 0; k < 2; ++k) {
        g = screen_point(first, SInt16(20 + 30 * i), SInt16(140 - 20 * i));
        vx_drive_move(g.h, g.v);
        vx_clock_advance(1);
        EventRecord idle{};
        idle.where = g;
        track_brush_stroke(&idle);
      }
    }
    vx_drive_up();
    EventRecord up{};
    up.what = mouseUp;
    end_brush_stroke(&up);
    // Empties the queue of whatever the driven button left there, so that playback starts without
    // waiting events.
    FlushEvents(everyEvent, 0);
  }
  const SInt16 id = finish_recording("Diag");
  PictureRecord* second = open_white(160, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(first, second), 0);
}

TEST_F(RecordPlay, ColoursAndBrushParametersComeBack) {
  PictureRecord* first = open_white(80, 80);
  ASSERT_TRUE(first);
  // The stroke block is global; this copy is put back at the end for the tests that follow.
  const BrushStrokeSettings before = current_stroke_block;
  start_recording();
  record_color(1, 0x00C02010);
  record_color(0, 0x0010C020);
  record_long_parameter(BrushParameterId::penetration_slider, 0x8000);
  record_long_parameter(BrushParameterId::resaturation_slider, 0x4000);
  record_short_parameter(BrushParameterId::random_grain, 1);
  record_short_parameter(BrushParameterId::expression_palette_color, 3);
  record_short_parameter(BrushParameterId::method, 3);
  const SInt16 id = finish_recording("Settings");
  // A count from a session file outside the strokes slider's range.
  start_recording();
  // The count is fixed point with 16 fraction bits, so this is 500.0, and the next session holds
  // -3.0.
  record_long_parameter(BrushParameterId::n_multi_slider, 500 << 16);
  const SInt16 many = finish_recording("Many");
  start_recording();
  record_long_parameter(BrushParameterId::n_multi_slider, -(3 << 16));
  const SInt16 few = finish_recording("Few");

  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(primary_color, 0x00C02010u);
  EXPECT_EQ(secondary_color, 0x0010C020u);
  // The HLS form is kept beside the colour and must follow it when a session changes it; its low
  // byte is expected to be zero.
  EXPECT_EQ(primary_color_hls, rgb_to_hls(0x00C02010) & 0xFFFFFF00u);
  EXPECT_EQ(current_stroke_block.penetration, 0x8000);
  EXPECT_EQ(current_stroke_block.resaturation, 0xFFFF - 0x4000);  // the control shows its complement
  // This parameter is recorded as 1 but ends up as one bit among the stroke flags, not as a value
  // of its own.
  EXPECT_TRUE(current_stroke_block.stroke_flags & kStrokeRandomGrain);
  EXPECT_EQ(current_stroke_block.expression_color, 3);
  EXPECT_EQ(current_stroke_block.method, 3);
  EXPECT_TRUE(play_session(many, kSessionStreamRecorded));
  // Counts outside the range are brought to its nearer end: 500 becomes 30, and -3 becomes 2
  // below.
  EXPECT_EQ(current_stroke_block.multi_stroke_count, 30);
  EXPECT_TRUE(play_session(few, kSessionStreamRecorded));
  EXPECT_EQ(current_stroke_block.multi_stroke_count, 2);
  current_stroke_block = before;
  // Selects the dab method again for the restored block, since playback had changed the method to
  // 3.
  select_dab_method();
}

TEST_F(RecordPlay, FloatMoveAndDropPlayBack) {
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  start_recording();
  mouse_stroke(first, 20, 180, 40);
  select_rect(first, Rect{30, 50, 50, 90});
  ASSERT_TRUE(float_selection(first, true, false));
  first->floater_selected = true;
  // A drag done by hand: the selection and the floater both move 10 right and 40 down, then the
  // same offset is recorded. The rectangle {30, 50, 50, 90} becomes {70, 60, 90, 100}.
  OffsetRect(&first->selection_rect, 10, 40);
  offset_floater(first->current_floater, 10, 40);
  record_float_move(10, 40);
  drop_current_floater(first);
  record_drop_command();
  const SInt16 id = finish_recording("Floaters");
  ASSERT_GT(painted(first, Rect{70, 60, 90, 100}), 20);  // the floater's new place

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  // The recorded drop has to play as well; without it the floater would still be there.
  EXPECT_EQ(second->current_floater, nullptr);
  EXPECT_EQ(differing(first, second), 0);
}

TEST_F(RecordPlay, RotateAndScaleTakeTheirRecordedSettings) {
  PictureRecord* first = open_white(160, 240);
  ASSERT_TRUE(first);
  start_recording();
  mouse_stroke(first, 40, 150, 60);
  select_rect(first, Rect{40, 50, 80, 160});
  // Each setting is made before its command runs and recorded after it. The scale works on the
  // floater already turned, so playback must keep this order to give the same pixels.
  rotate_angle = 30;
  begin_rotate(1);
  record_rotate(rotate_angle);
  scale_x_percent = 50;
  scale_y_percent = 75;
  begin_scale(1);
  record_scale_selection(scale_x_percent, scale_y_percent);
  ASSERT_TRUE(first->current_floater);
  // Taken while the floater still exists; the paint check at the end needs the place where it was
  // dropped.
  const Rect turned = first->selection_rect;
  drop_current_floater(first);
  record_drop_command();
  const SInt16 id = finish_recording("Transforms");

  // Other settings in between: the session brings back its own.
  rotate_angle = -90;
  scale_x_percent = scale_y_percent = 200;
  PictureRecord* second = open_white(160, 240);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  // 30, 50 and 75 are exact in floating point, so the settings can be compared without a
  // tolerance.
  EXPECT_EQ(rotate_angle, 30.0f);
  EXPECT_EQ(scale_x_percent, 50.0f);
  EXPECT_EQ(scale_y_percent, 75.0f);
  EXPECT_EQ(second->current_floater, nullptr);
  EXPECT_GT(painted(first, turned), 20);
  EXPECT_EQ(differing(first, second), 0);
}

TEST_F(RecordPlay, ADistortionPlaysBackWithItsRecordedCorners) {
  PictureRecord* first = open_white(160, 240);
  ASSERT_TRUE(first);
  start_recording();
  mouse_stroke(first, 40, 150, 60);
  select_rect(first, Rect{40, 50, 80, 160});
  ASSERT_TRUE(prepare_transform(true));
  // The top-right corner dragged out and down.
  const double corners[8] = {50, 40, 189, 55, 159, 79, 50, 79};
  std::copy(corners, corners + 8, projective_mapping.corners);
  projective_mapping.source = first->current_floater;
  // The corners and the source must be set before the mapping is worked out, and the recorded
  // values are read from the finished mapping.
  compute_projective_mapping(&projective_mapping);
  map_reference_points(&projective_mapping);
  double values[33];
  mapping_values(projective_mapping, values);
  record_distort(values, 0);
  replay_distort(&projective_mapping, false);
  ASSERT_TRUE(first->current_floater);
  // The selection was 160 - 50 = 110 wide; pulling a corner 30 pixels to the right must widen the
  // floater.
  EXPECT_GT(first->current_floater->width, 110);
  drop_current_floater(first);
  record_drop_command();
  const SInt16 id = finish_recording("Distort");

  projective_mapping = ProjectiveMapping{};  // nothing left over from the first run
  PictureRecord* second = open_white(160, 240);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(second->current_floater, nullptr);
  EXPECT_EQ(differing(first, second), 0);
}

TEST_F(RecordPlay, APortfolioItemIsPlacedByItsNameWhereTheSessionSays) {
  // A portfolio in the scratch folder holding one floater.
  const std::string dir = vx_scratch_dir();
  Str255 host, name, item;
  host[0] = UInt8(dir.size());
  std::memcpy(host + 1, dir.data(), dir.size());
  ParamBlockRec pb{};
  pb.volumeParam.ioNamePtr = host;
  // Makes the scratch folder the default one, so that PBHGetVol can give the reference number the
  // portfolio calls take.
  PBSetVol(&pb, false);
  WDPBRec wd{};
  PBHGetVol(&wd, false);
  // The 9 bytes are the length byte and 8 characters. The hex escape ends before P, which is not a
  // hex digit.
  std::memcpy(name, "\x08PLAY.POR", 9);
  std::memcpy(item, "\x04Leaf", 5);
  ASSERT_TRUE(portfolio_create(name, wd.ioVRefNum));
  ASSERT_TRUE(open_portfolio(name, wd.ioVRefNum));
  // Height comes before width: 9 rows of 13 pixels, filled with one colour below.
  PictureRecord* leaf = new_floater_record(9, 13);
  ASSERT_TRUE(leaf);
  std::vector<UInt32> row(13, 0x00208040);
  for (SInt16 y = 0; y < 9; ++y) tile_grid_write_row(&leaf->pixel_grid, y, 0, 13, row.data());
  leaf->selection_rect = Rect{0, 0, 9, 13};
  leaf->floater_opacity = 0xFFFF;
  ASSERT_FALSE(portfolio_store_floater(floater_library_store, leaf, item, true, 0, 0).null());
  // The test's own floater is gone before playback, so the one placed later can only come from the
  // portfolio.
  dispose_floater_record(leaf);

  PictureRecord* p = open_white(100, 100);
  ASSERT_TRUE(p);
  start_recording();
  record_portfolio_place(Point{30, 20}, item);  // v 30, h 20
  const SInt16 id = finish_recording("Place");
  portfolio_item_name[0] = 0;  // another item chosen since
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  ASSERT_NE(p->current_floater, nullptr);
  EXPECT_EQ(p->current_floater->selection_rect.top, 30);
  EXPECT_EQ(p->current_floater->selection_rect.left, 20);
  EXPECT_EQ(p->current_floater->width, 13);
  // Closed and its name cleared, so no later test finds this portfolio still open.
  portfolio_close(floater_library_store);
  floater_library_name[0] = 0;
}

TEST_F(RecordPlay, ASessionRecordedInARectanglePlaysScaledIntoATwiceLargerOne) {
  PictureRecord* first = open_white(200, 200);
  ASSERT_TRUE(first);
  // Selected before recording starts, so the session holds the reference rectangle and not a
  // selection command.
  select_rect(first, Rect{20, 20, 60, 80});
  start_recording();
  record_playback_reference_rectangle();
  deselect_picture(first);
  const Fixed size = current_dab_block.max_size;
  // Half the sum of the two logarithms is the logarithm of the geometric mean: sizes 2 and 8 would
  // give that of 4. On this scale a size ratio becomes a sum.
  const Fixed mean = (fixed_log(current_dab_block.min_size) + fixed_log(size)) / 2;
  record_long_parameter(BrushParameterId::size_slider, mean);
  mouse_stroke(first, 30, 70, 40);
  const SInt16 id = finish_recording("Scaled");

  PictureRecord* second = open_white(200, 200);
  ASSERT_TRUE(second);
  // 120 by 80 against the recorded 60 by 40, so both directions scale by 2.
  select_rect(second, Rect{100, 40, 180, 160});  // twice as wide and tall
  deselect_picture(second);
  second->selection_rect = Rect{100, 40, 180, 160};
  mark_selection_active();
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  // Row 40 of the recording lands on row 100 + 2 * 20 = 140, columns 60 to 140.
  EXPECT_GT(painted(second, Rect{135, 70, 145, 130}), 200);
  // Row 40 is where the stroke would land if it were played without the mapping.
  EXPECT_EQ(painted(second, Rect{30, 0, 50, 200}), 0);
  // The brush size grew by the width ratio.
  EXPECT_NEAR(current_dab_block.max_size / 65536.0, 2 * size / 65536.0, 0.1);
  current_dab_block.min_size = 2 * kOne;
  current_dab_block.max_size = size;
  // The dab table is built from the sizes, so it is made again after they are put back.
  build_dab_table(&current_dab_block);
}

}  // namespace

namespace {

std::vector<std::string> annotation_texts(const ListHead* ring) {
  std::vector<std::string> out;
  // A head whose next is null has no ring to walk; an initialised empty list points back to itself
  // and ends the loop at once.
  if (!ring->next) return out;
  for (const ListHead* l = ring->next; l != ring; l = l->next) {
    // The cast relies on the list link being at the very start of ColorAnnotation.
    const auto* a = reinterpret_cast<const ColorAnnotation*>(l);
    // Both points are written v before h, then the label, as in "10,12 30,60 Paper White".
    out.push_back(std::to_string(a->a.v) + "," + std::to_string(a->a.h) + " " + std::to_string(a->b.v) + "," +
                  std::to_string(a->b.h) + " " + a->label);
  }
  return out;
}

class AnnotationRecordPlay : public RecordPlay {
 protected:
  void SetUp() override {
    RecordPlay::SetUp();
    init_token_classes();
    // With only white and black in the set, a label put on the white picture must take the name
    // Paper White.
    ASSERT_TRUE(build_color_set({"R: 255, G:255, B:255 Paper White", "R: 000, G:000, B:000 Lamp Black"}));
  }
  void TearDown() override {
    free_color_set();
    RecordPlay::TearDown();
  }
};

// Labels added on the picture and on a moved floater come back where they
// were, named alike, with their points kept in their owners' coordinates.
TEST_F(AnnotationRecordPlay, LabelsOnThePictureAndTheCurrentFloaterPlayBack) {
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  start_recording();
  ASSERT_TRUE(add_annotation(first, first, Point{10, 12}, Point{30, 60}));
  select_rect(first, Rect{30, 50, 50, 90});
  ASSERT_TRUE(float_selection(first, true, false));
  first->floater_selected = true;
  OffsetRect(&first->selection_rect, 10, 40);
  offset_floater(first->current_floater, 10, 40);
  record_float_move(10, 40);
  // On the floater, now at (70, 60): picture point (75, 65) is its (5, 5).
  ASSERT_TRUE(add_annotation(first, first->current_floater, Point{75, 65}, Point{20, 150}));
  const SInt16 id = finish_recording("Labels");
  const std::vector<std::string> on_picture = {"10,12 30,60 Paper White"};
  // The second point lies outside the floater and is still kept relative to it: (20, 150) less
  // (70, 60) is (-50, 90).
  const std::vector<std::string> on_floater = {"5,5 -50,90 Paper White"};
  EXPECT_EQ(annotation_texts(&first->annotations), on_picture);
  EXPECT_EQ(annotation_texts(&first->current_floater->annotations), on_floater);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  ASSERT_NE(second->current_floater, nullptr);
  EXPECT_EQ(annotation_texts(&second->annotations), on_picture);
  EXPECT_EQ(annotation_texts(&second->current_floater->annotations), on_floater);
  EXPECT_EQ(selected_annotation_owner, second->current_floater) << "the last one added is selected";
  // Lets go of the selected label before teardown, since its owner is a floater of this picture.
  select_annotation(second, nullptr, nullptr);
}

}  // namespace
