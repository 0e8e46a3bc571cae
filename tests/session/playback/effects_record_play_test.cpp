// Image effects recorded as they run and played back on a fresh picture:
// the settings travel in the record, so the result is the same pixel for
// pixel even when the settings changed in between.
#include "color/effect_commands.h"
#include "color/surface_texture.h"
#include "picture/picture_globals.h"
#include "picture/undo_level.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

class EffectRecordPlay : public PlaybackTest {
 protected:
  void TearDown() override {
    clear_undo();
    PlaybackTest::TearDown();
  }
  static int differing(PictureRecord* a, PictureRecord* b) {
    int n = 0;
    for (SInt16 y = 0; y < a->height; ++y)
      for (SInt16 x = 0; x < a->width; ++x)
        if (pixel(a, x, y) != pixel(b, x, y)) ++n;
    return n;
  }
  static int not_white(PictureRecord* p) {
    int n = 0;
    for (SInt16 y = 0; y < p->height; ++y)
      for (SInt16 x = 0; x < p->width; ++x)
        if (pixel(p, x, y) != kWhite) ++n;
    return n;
  }
};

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
  const int stroked = not_white(first);
  // The shading weights carry over from run to run: both runs start alike.
  surface_lighting = SurfaceLighting{};
  start_recording();
  run_surface_texture(1);
  const SInt16 id = finish_recording("Surface");
  ASSERT_GT(not_white(first), stroked + 100);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  mouse_stroke(second, 20, 180, 40);
  mouse_stroke(second, 60, 64, 80);
  ASSERT_EQ(not_white(second), stroked);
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

}  // namespace
