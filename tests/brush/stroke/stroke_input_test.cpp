// The stroke input: which samples are accepted, the [1 2 1] smoothing near
// the chord, the mouse-down point when no sample comes, straight lines with
// their exclusive-or rubber band and the 45-degree constraint.
#include "tests/brush/stroke/document_fixture.h"

namespace {

// Samples are put into the ring by hand as a tablet that reports screen
// positions (tablet and screen rectangles equal) with 1000 pressure levels.
class StrokeInput : public DocumentStroke {
 protected:
  TabletRecord record{};
  std::vector<Fixed> pressures = std::vector<Fixed>(1001);
  PictureRecord* p = nullptr;
  void SetUp() override {
    DocumentStroke::SetUp();
    record.signature = kTabletSignature;
    record.pressure_levels = 1000;
    record.tablet_right = record.screen_right = 1024;
    record.tablet_bottom = record.screen_bottom = 768;
    for (int i = 0; i <= 1000; ++i) pressures[i] = Fixed(SInt64(i) * kOne / 1000);
    tablet_present = true;
    tablet_record = &record;
    pressure_table = pressures.data();
    last_pressure_levels = 1000;
    // One dab at the first point only: the engine's path point shows what it was given.
    current_stroke_block.min_spacing = 2000 * kOne;
    p = open_white(200, 300);
    ASSERT_NE(p, nullptr);
  }
  void TearDown() override {
    stop_sampling();
    pressure_table = nullptr;
    tablet_record = nullptr;
    tablet_present = false;
    last_pressure_levels = -1;
    DocumentStroke::TearDown();
  }
  // A sample at a picture point (ticks since the stroke began).
  void inject(double x, double y, SInt32 time, double pressure = 1.0) {
    const Point g = screen_point(p, 0, 0);
    StrokeSample& s = sample_ring[sample_ring_write];
    s.flags = kSampleTablet;
    s.x = SInt16(g.h + x);
    s.y = SInt16(g.v + y);
    s.pressure = UInt16(pressure * 1000);
    s.tilt_x = s.tilt_y = 0;
    s.time = UInt32(time);
    sample_ring_write = (sample_ring_write + 1) % kSampleRingEntries;
  }
  void down_at(SInt16 x, SInt16 y, SInt32 time) {
    EventRecord down{};
    down.what = mouseDown;
    down.where = image_to_window_point(p, Point{y, x});
    // The first sample is waiting when the stroke starts sampling.
    start_sampling();
    ASSERT_TRUE(begin_brush_stroke(&down));
    (void)time;
  }
  void step() {
    EventRecord idle{};
    track_brush_stroke(&idle);
  }
  void up() {
    EventRecord e{};
    e.what = mouseUp;
    end_brush_stroke(&e);
  }
};

TEST_F(StrokeInput, SamplesAreAcceptedByTimeOrDistance) {
  down_at(50, 50, 0);  // no sample in time: the mouse-down point
  const SInt32 t = input_last_accepted_time;
  EXPECT_EQ(input_ring_count, 1);
  inject(53, 50, t + 2);  // 9 < 10 squared pixels, 2 ticks: dropped
  step();
  EXPECT_EQ(input_ring_count, 1);
  EXPECT_FALSE(input_sample_accepted);
  EXPECT_EQ(pixel(p, 50, 50), kWhite);  // nothing painted yet
  inject(54, 50, t + 2);  // 16 squared pixels: accepted, the stroke begins at the mouse-down point
  step();
  EXPECT_EQ(input_ring_count, 2);
  EXPECT_TRUE(input_sample_accepted);
  EXPECT_EQ(pixel(p, 50, 50), primary_color & 0x00FFFFFF);
  EXPECT_EQ(dab_path_point.x, 50 * kOne);
  inject(54, 50, t + 5);  // 3 ticks later, the same place: accepted
  step();
  EXPECT_EQ(input_ring_count, 3);
  up();
  EXPECT_FALSE(brush_stroke_active);
}

TEST_F(StrokeInput, TheMiddlePointIsSmoothedNearTheChordAndItsPressureAlways) {
  down_at(0, 0, 0);
  const SInt32 t = input_last_accepted_time;
  // The ring starts again from a sample of ours at (20, 100).
  inject(20, 100, t + 3, 0.2);
  step();  // begins the stroke at the mouse-down point
  inject(44, 100, t + 6, 0.6);
  step();  // p0 (0,0) p1 (20,100) p2 (44,100): 22 pixels off the chord, kept
  EXPECT_EQ(dab_path_point.x, 20 * kOne);
  EXPECT_EQ(dab_path_point.y, 100 * kOne);
  inject(80, 100, t + 9, 1.0);
  step();  // p1 (44,100) lies on the chord (20,100)-(80,100): [1 2 1]
  EXPECT_EQ(dab_path_point.x, 47 * kOne);  // (20 + 88 + 80) / 4
  EXPECT_EQ(dab_path_point.y, 100 * kOne);
  EXPECT_NEAR(dab_path_point.pressure, Fixed(0.6 * 65536), 40);  // (0.2 + 1.2 + 1.0) / 4
  inject(90, 106, t + 12, 0.2);
  step();  // p1 (80,100), chord (44,100)-(90,106): 4.7 off, smoothed
  EXPECT_EQ(dab_path_point.x, Fixed(73.5 * 65536));
  EXPECT_EQ(dab_path_point.y, Fixed(101.5 * 65536));
  inject(100, 100, t + 15, 0.2);
  step();  // p1 (90,106), chord (80,100)-(100,100): 6 off, kept; pressure still averaged
  EXPECT_EQ(dab_path_point.x, 90 * kOne);
  EXPECT_EQ(dab_path_point.y, 106 * kOne);
  EXPECT_NEAR(dab_path_point.pressure, Fixed(0.4 * 65536), 40);  // (1.0 + 0.4 + 0.2) / 4
  up();  // the newest point, unsmoothed, ends the stroke
  EXPECT_EQ(dab_path_point.x, 100 * kOne);
  EXPECT_EQ(dab_path_point.y, 100 * kOne);
}

TEST_F(StrokeInput, OneAcceptedSampleGivesTheMouseDownPointAndThatSample) {
  down_at(30, 30, 0);
  inject(70, 30, input_last_accepted_time + 4);
  step();
  EXPECT_EQ(dab_path_point.x, 30 * kOne);
  up();
  EXPECT_EQ(dab_path_point.x, 70 * kOne);
  EXPECT_EQ(dab_path_point.y, 30 * kOne);
}

TEST_F(StrokeInput, TheRingIsDrainedAtTheMouseUp) {
  down_at(10, 10, 0);
  const SInt32 t = input_last_accepted_time;
  for (int i = 1; i <= 6; ++i) inject(10 + 10 * i, 10, t + 3 * i);
  up();  // every waiting sample is taken before the last point
  EXPECT_EQ(input_ring_count, 7);
  EXPECT_EQ(dab_path_point.x, 70 * kOne);
  EXPECT_TRUE(sample_ring_empty());
  EXPECT_FALSE(sampling_task_installed);
}

TEST_F(StrokeInput, AClickOnAGroupFloaterStartsNothing) {
  p->selection_rect = {20, 20, 60, 60};
  ASSERT_TRUE(float_selection(p, true, true));
  p->current_floater->is_group = true;
  p->marked = true;
  EventRecord down{};
  down.what = mouseDown;
  down.where = image_to_window_point(p, Point{30, 30});
  EXPECT_FALSE(begin_brush_stroke(&down));
  EXPECT_FALSE(brush_stroke_active);
  p->current_floater->is_group = false;
}

}  // namespace
