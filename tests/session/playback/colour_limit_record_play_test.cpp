// Printable and video-legal colours and the generated mask, recorded as they
// run and played back on a fresh picture with the same strokes: the settings
// travel in the records, and printable colours load their tables on replay.
#include "color/effect_commands.h"
#include "color/generate_mask.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "color/model/separation_engine.h"
#include "color/video_legal_colors.h"
#include "picture/picture_globals.h"
#include "picture/undo_level.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/session/playback/playback_fixture.h"
#include "tests/support/headless_screen.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs three colour commands while a session is recorded, plays the session into a second white
// picture and compares the two pixel by pixel. Each case pairs a command with a step that alters
// its settings before the replay and a check that the replay put them back. The strokes are made
// after recording starts, so they are part of the session and the second picture gets them from
// the replay alone. The fixture opens the separation file and afterwards resets the global
// settings, which the cases share.
struct LimitCase {
  const char* name;
  void (*command)();       // as the dialog's OK runs it
  void (*other_settings)();  // changed before the replay
  std::function<bool()> settings_back;
};

class ColourLimitRecordPlay : public PlaybackTest, public ::testing::WithParamInterface<LimitCase> {
 protected:
  // The setup's name and the effects' messages come from the program's resources.
  static void SetUpTestSuite() {
    PlaybackTest::SetUpTestSuite();
    open_program_resources_as_the_programs();
  }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void SetUp() override {
    PlaybackTest::SetUp();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    separation_resource_file = open_program_file("SEPARATE.SEP");
    ASSERT_GT(separation_resource_file, 0);
    // Opening a resource file makes it the current one, so the application's file is made current
    // again for the lookups that follow.
    UseResFile(app_resource_file);
  }
  void TearDown() override {
    clear_undo();
    // The tables and the separation file are let go here even when a test stopped early at a
    // failed assertion; the file number is zeroed so that a closed file is not taken for an open
    // one.
    free_separation_tables();
    if (separation_resource_file > 0) CloseResFile(separation_resource_file);
    separation_resource_file = 0;
    video_legal_system = kVideoSystemNtsc;
    generate_mask_source = kMaskFromImageLuminance;
    generate_mask_inverted = false;
    PlaybackTest::TearDown();
  }
  // Saturated yellow strokes: too strong for video, beyond what the inks print.
  void paint(PictureRecord* p) {
    mouse_stroke(p, 20, 150, 30);
    mouse_stroke(p, 30, 60, 70);
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> v;
    for (SInt16 y = 0; y < p->height; ++y)
      for (SInt16 x = 0; x < p->width; ++x) v.push_back(get_canvas_pixel(p, x, y));
    return v;
  }
  // Compares up to the end of the shorter list, so a difference in size would not be counted. Both
  // pictures here are opened with the same size, which gives lists of equal length.
  static int differing(const std::vector<UInt32>& a, const std::vector<UInt32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_P(ColourLimitRecordPlay, PlaysBackPixelForPixel) {
  primary_color = 0x00FFFF00;
  sync_painting_colour_forms();
  PictureRecord* first = open_white(100, 180);
  ASSERT_TRUE(first);
  start_recording();
  paint(first);
  // Taken between the strokes and the command, so the check below shows that the command itself
  // changed pixels. Without that, a command that did nothing would pass the replay comparison too.
  const auto before = all(first);
  GetParam().command();
  const SInt16 id = finish_recording(GetParam().name);
  ASSERT_GT(differing(all(first), before), 0);
  // No tables may be left over from the recorded run, so a replay that needs them has to load them
  // itself.
  EXPECT_FALSE(separation_tables_loaded());

  GetParam().other_settings();
  PictureRecord* second = open_white(100, 180);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(differing(all(second), all(first)), 0);
  EXPECT_TRUE(GetParam().settings_back());
  EXPECT_FALSE(separation_tables_loaded());
}

// Printable colours have no setting to alter, so that case changes nothing and its check just
// returns true. Each name serves both as the test's suffix and as the name of the stored session.
INSTANTIATE_TEST_SUITE_P(
    Commands, ColourLimitRecordPlay,
    ::testing::Values(LimitCase{"Printable", [] { run_printable_colors(1); }, [] {}, [] { return true; }},
                      LimitCase{"VideoLegalPal",
                                [] {
                                  video_legal_system = kVideoSystemPal;
                                  run_video_legal_colors(1);
                                },
                                [] { video_legal_system = kVideoSystemNtsc; },
                                [] { return video_legal_system == kVideoSystemPal; }},
                      LimitCase{"MaskFromPrimary",
                                [] {
                                  generate_mask_source = kMaskFromPrimaryDifference;
                                  generate_mask_inverted = true;
                                  run_generate_mask(1);
                                },
                                [] {
                                  generate_mask_source = kMaskFromPaperGrain;
                                  generate_mask_inverted = false;
                                },
                                [] {
                                  // Both values differ from those set before the replay, so they
                                  // can hold here just when playback wrote them back.
                                  return generate_mask_source == kMaskFromPrimaryDifference && generate_mask_inverted;
                                }}),
    [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

}  // namespace
