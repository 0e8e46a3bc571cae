// Image effects recorded as they run and played back on a fresh picture
// with the same strokes: the settings travel in the record, so the pixels
// are the same even when the settings changed in between.
#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "color/fade.h"
#include "color/glass_distortion.h"
#include "color/kernel_filters.h"
#include "color/lights.h"
#include "color/model/painting_colours.h"
#include "color/overlay_dye_screen.h"
#include "color/posterize_negative.h"
#include "color/surface_texture.h"
#include "picture/picture_globals.h"
#include "picture/picture_recording.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/undo_level.h"
#include "shell/framework/program_env.h"
#include "tests/session/playback/playback_fixture.h"

#include <vector>

namespace {

// Checks that recorded image effects give the same pixels when they are replayed on a second
// picture after the live settings have changed. The table-driven tests record strokes, a selection
// and an effect together, so the replay builds the whole picture from white. The surface texture,
// glass and lighting tests start recording after the strokes, so they draw the same strokes by
// hand on the second picture first. Two shorter tests call the replay functions directly with
// values out of range. The settings are globals that playback writes to, and several tests read
// them afterwards.
class EffectRecordPlay : public PlaybackTest {
 protected:
  void TearDown() override {
    clear_undo();
    PlaybackTest::TearDown();
  }
  // Walks the size of the first picture and reads the second at the same places, so the second
  // must be at least as large.
  static int differing(PictureRecord* a, PictureRecord* b) {
    int n = 0;
    for (SInt16 y = 0; y < a->height; ++y)
      for (SInt16 x = 0; x < a->width; ++x)
        if (pixel(a, x, y) != pixel(b, x, y)) ++n;
    return n;
  }
  // Sets the selection up in the picture and then records it. The recording step matters: without
  // it the replay would run the effect with no selection and the pixels outside the rectangle
  // could differ.
  static void select_rect(PictureRecord* p, const Rect& r) {
    p->selection_rect = r;
    mark_selection_active();
    map_selection_to_window(p);
    record_rectangle_selection();
  }
  // Strokes off-centre, so that a flip visibly moves them.
  void paint(PictureRecord* p) {
    mouse_stroke(p, 20, 90, 30);
    mouse_stroke(p, 30, 60, 70);
  }
  // Counts the pixels that strokes or an effect have touched on a picture that began white, which
  // gives a cheap measure of how far an effect reached.
  static int not_white(PictureRecord* p) {
    int n = 0;
    for (SInt16 y = 0; y < p->height; ++y)
      for (SInt16 x = 0; x < p->width; ++x)
        if (pixel(p, x, y) != kWhite) ++n;
    return n;
  }
  static std::vector<UInt32> snapshot(PictureRecord* p) {
    std::vector<UInt32> v;
    for (SInt16 y = 0; y < p->height; ++y)
      for (SInt16 x = 0; x < p->width; ++x) v.push_back(pixel(p, x, y));
    return v;
  }
};

struct EffectCase {
  const char* name;
  void (*command)();
};

// A separate fixture for the parameterised tests, because googletest does not let a suite mix
// TEST_P with the plain TEST_F tests that use EffectRecordPlay.
class EachEffect : public EffectRecordPlay, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EachEffect, PlaysBackPixelForPixel) {
  primary_color = 0x00208040;
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  // Recording starts before the strokes and the selection, so the second picture below is left
  // white and gets everything from the session.
  start_recording();
  paint(first);
  // The rectangle is given as top, left, bottom, right: 90 rows by 140 columns, with room for both
  // strokes, which run along rows 30 and 70.
  select_rect(first, Rect{10, 10, 100, 150});
  const auto before = snapshot(first);
  GetParam().command();
  const SInt16 id = finish_recording(GetParam().name);
  // Guards against an effect that leaves the picture as it was, since its replay would match
  // without proving anything.
  ASSERT_NE(snapshot(first), before);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(first, second), 0);
}

// The fade as its dialog's OK gives it.
void fade_half() {
  // The same strength is given twice in different units: 0.5 as a fraction for the fade itself and
  // 50 as a percentage for the record. The two must agree or the replay fades by another amount.
  apply_fade(0.5);
  record_fade(50);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EachEffect,
    ::testing::Values(EffectCase{"Fill", [] { fill_with_current_color(0); }},
                      EffectCase{"FlipH", [] { run_flip_horizontal(0); }},
                      EffectCase{"FlipV", [] { run_flip_vertical(0); }},
                      EffectCase{"Negative", [] { run_negative(0); }},
                      // As the dialog's OK runs it, with 3 levels taken.
                      EffectCase{"Posterize", [] {
                                   posterize_levels = 3;
                                   run_posterize(1);
                                   // A replay that used the live level count would posterize to 8
                                   // levels and not match the 3 that were recorded.
                                   posterize_levels = 8;
                                 }},
                      // The kernel filters and colour effects as their dialogs' OK runs
                      // them, with settings put back after: playback must use the recorded ones.
                      EffectCase{"Soften", [] {
                                   soften_radius = 4.5f;
                                   run_soften(1);
                                   soften_radius = 3.0f;
                                 }},
                      EffectCase{"Highpass", [] {
                                   highpass_radius = 6.0f;
                                   run_highpass(1);
                                   highpass_radius = 3.0f;
                                 }},
                      EffectCase{"Sharpen", [] {
                                   sharpen_radius = 5.0f;
                                   sharpen_highlight = 0.25f;
                                   sharpen_shadow = 0.75f;
                                   run_sharpen(1);
                                   sharpen_radius = 3.0f;
                                   // Highlight and shadow return to equal values, while the
                                   // recorded run used 0.25 and 0.75, so a replay that swapped or
                                   // dropped them would show.
                                   sharpen_highlight = sharpen_shadow = 1.0f;
                                 }},
                      EffectCase{"MotionBlur", [] {
                                   motion_blur_radius = 12.0f;
                                   motion_blur_angle = 0.6f;
                                   motion_blur_thinness = 0.2f;
                                   run_motion_blur(1);
                                   motion_blur_radius = 10.0f;
                                   motion_blur_angle = 0.0f;
                                   motion_blur_thinness = 0.1f;
                                 }},
                      EffectCase{"ColorOverlay", [] {
                                   overlay_opacity = 0.6;
                                   overlay_using = 4;
                                   overlay_model = 1;
                                   run_color_overlay(1);
                                   // All three overlay settings are moved away from the recorded
                                   // ones, so the comparison covers the opacity, the source and
                                   // the model together.
                                   overlay_opacity = 1.0;
                                   overlay_using = 2;
                                   overlay_model = 0;
                                 }},
                      EffectCase{"DyeConcentration", [] {
                                   dye_maximum = 3.0;
                                   dye_minimum = 1.5;
                                   dye_using = 4;
                                   run_dye_concentration(1);
                                   dye_maximum = 1.0;
                                   dye_minimum = 0.5;
                                   dye_using = 1;
                                 }},
                      EffectCase{"ColorScreen", [] {
                                   screen_colors[1] = 0x00C02040;
                                   screen_threshold1 = 0.9;
                                   screen_threshold2 = 0.5;
                                   screen_using = 3;
                                   run_color_screen(1);
                                   // One entry of the colour table is changed as well as the
                                   // thresholds, so the replay has to bring its colours along and
                                   // not just its numbers.
                                   screen_colors[1] = 0x00008000;
                                   screen_threshold1 = 1.1;
                                   screen_threshold2 = 0.8;
                                   screen_using = 1;
                                 }},
                      EffectCase{"Fade", [] {
                                   // A fade works against the picture as it was before the last
                                   // effect, so there has to be an effect to take back. The fill
                                   // and the fade each go into the session, and the replay has to
                                   // run them in this order.
                                   fill_with_current_color(0);
                                   fade_half();
                                 }}),
    [](const ::testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

TEST_F(EffectRecordPlay, AReplayedFadePastItsRangeIsAWholeFade) {
  primary_color = 0x00102030;
  PictureRecord* p = open_white(60, 80);
  ASSERT_TRUE(p);
  fill_with_current_color(0);
  replay_fade(500);  // as 100: back to white, never past it
  EXPECT_EQ(pixel(p, 5, 5), kWhite);
  // The replayed strength, limited to 100, is not kept as the fade setting, which stays at 50.
  EXPECT_EQ(fade_percentage, 50);
}

TEST_F(EffectRecordPlay, AReplayedLevelCountBelowTwoIsTwo) {
  PictureRecord* p = open_white(40, 40);
  ASSERT_TRUE(p);
  mouse_stroke(p, 5, 35, 20);
  replay_posterize(1);  // one level would divide by zero
  // Row 20 is the row of the stroke, so it holds both painted and white pixels, including the ends
  // of the stroke where softer values would lie.
  for (SInt16 x = 0; x < 40; ++x) {
    const UInt32 c = pixel(p, x, 20);
    // The shifts pick out the three colour bytes in turn and leave the top byte alone. With two
    // levels a channel can be either 0 or 255, so a value such as 128 would mean that another
    // level count was used.
    for (int s : {0, 8, 16}) EXPECT_TRUE(((c >> s) & 0xFF) == 0 || ((c >> s) & 0xFF) == 255) << x;
  }
}

TEST_F(EffectRecordPlay, SurfaceTexturePlaysBackWithItsRecordedSettings) {
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  surface_amount = 80;
  surface_light_direction = 5;
  surface_using = 4;
  surface_shiny = false;
  surface_normalize = 0;
  mouse_stroke(first, 20, 180, 40);
  mouse_stroke(first, 60, 64, 80);
  // Counted before the effect runs. It is the baseline for the check that the texture spread and,
  // later, for the check that the second picture carries the same strokes.
  const int stroked = not_white(first);
  // The shading weights carry over from run to run: both runs start alike.
  surface_lighting = SurfaceLighting{};
  start_recording();
  run_surface_texture(1);
  const SInt16 id = finish_recording("Surface");
  // The texture must colour more than 100 pixels beyond the strokes, so a run that barely did
  // anything cannot pass.
  ASSERT_GT(not_white(first), stroked + 100);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  mouse_stroke(second, 20, 180, 40);
  mouse_stroke(second, 60, 64, 80);
  ASSERT_EQ(not_white(second), stroked);
  // The four settings changed here all differ from those used while recording, so the replay
  // cannot succeed by reading the live values.
  surface_amount = 10;
  surface_light_direction = 0;
  surface_shiny = true;
  surface_using = 1;
  surface_lighting = SurfaceLighting{};
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(first, second), 0) << not_white(first) << " " << not_white(second);
  EXPECT_EQ(surface_amount, 80);
  EXPECT_EQ(surface_light_direction, 5);
}

// Glass distortion plays back with the normalisation it measured, not one
// the replayed picture would measure.
TEST_F(EffectRecordPlay, GlassDistortionPlaysBackWithItsRecordedNormalisation) {
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  mouse_stroke(first, 20, 180, 40);
  mouse_stroke(first, 60, 64, 80);
  const auto stroked = snapshot(first);
  glass_scale = 2.0f, glass_using = 4, glass_samples = 3;
  glass_normalize = 7.5f;  // as a preview measured it
  start_recording();
  run_glass_distortion(1);
  const SInt16 id = finish_recording("Glass");
  ASSERT_NE(snapshot(first), stroked);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  mouse_stroke(second, 20, 180, 40);
  mouse_stroke(second, 60, 64, 80);
  // The normalisation is cleared along with the other settings, so the 7.5 expected below can come
  // just from the record.
  glass_scale = 1.0f, glass_using = 1, glass_samples = 1, glass_normalize = 0;
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(first, second), 0);
  // Compared exactly and not within a tolerance: 7.5 has an exact float form, and the record has
  // to return the same value.
  EXPECT_EQ(glass_normalize, 7.5f);
  EXPECT_EQ(glass_samples, 3);
  // The glass settings are globals that the fixture does not reset, so the test puts them back
  // itself.
  glass_scale = 1.0f, glass_using = 1, glass_samples = 1, glass_normalize = 0;
}

// The lights travel in the record in list order with their directions as
// given; the list is empty after the run and after its replay.
TEST_F(EffectRecordPlay, LightingPlaysBackItsLightsInOrderAndLeavesNoLights) {
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  mouse_stroke(first, 20, 180, 40);
  const auto stroked = snapshot(first);
  lighting_exposure = 1.2f;
  lighting_ambient_red = 0.2f, lighting_ambient_green = 0.25f, lighting_ambient_blue = 0.3f;
  // The two lights differ in every value but their order is part of the test too: the first one
  // appended has to be the first one in the record.
  append_light(0.3f, 0.4f, 0.5f, 0.6f, 0.0f, 0.8f, 0.9f, 1.0f, 0x00FF8040);
  append_light(0.7f, 0.6f, 1.5f, -0.3f, 0.4f, 0.866f, 0.5f, 0.8f, 0x004080FF);
  start_recording();
  run_lighting(1);
  const SInt16 id = finish_recording("Lighting");
  // The run uses up the list, so the lights of the replay have to come from the record and not
  // from what was left behind.
  EXPECT_EQ(light_count(), 0);
  ASSERT_NE(snapshot(first), stroked);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  mouse_stroke(second, 20, 180, 40);
  reset_lights();
  has_fpu = true;
  // An EXPECT and not an ASSERT, so the test goes on after a failed playback and the flag is
  // switched off again.
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  has_fpu = false;
  EXPECT_EQ(differing(first, second), 0);
  EXPECT_EQ(light_count(), 0);
  EXPECT_EQ(lighting_exposure, 1.2f);
  EXPECT_EQ(lighting_ambient_green, 0.25f);
  reset_lights();
}

}  // namespace
