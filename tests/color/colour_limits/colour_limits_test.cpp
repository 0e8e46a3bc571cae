// Printable and video-legal colours and the generated mask on documents:
// colours through the engines with masks kept, the tables loaded for the
// command and released after it, and the mask sources with their fallbacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "brush/clone_state.h"
#include "color/effect_commands.h"
#include "color/generate_mask.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/separation_engine.h"
#include "color/video_legal.h"
#include "color/video_legal_colors.h"
#include "picture/picture_globals.h"
#include "picture/selection_animation.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "selection/model/outline.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/document_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

// Runs the colour commands on documents and compares whole-picture reads with values the tests
// work out pixel by pixel. The commands take their settings from globals such as the video system,
// the mask source and the clone source, so TearDown puts these back for the next test. Loading
// separation tables needs the separation file open first; TearDown frees the tables before it
// closes that file.
class ColourLimits : public DocumentTest {
 protected:
  static void SetUpTestSuite() {
    open_program_resources_as_the_programs();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    free_separation_tables();
    close_separation_file();
    generate_mask_source = kMaskFromImageLuminance;
    generate_mask_inverted = false;
    video_legal_system = kVideoSystemNtsc;
    clone_source_picture = nullptr;
    vx_log_clear();
    DocumentTest::TearDown();
  }
  static void open_separation_file() {
    separation_resource_file = open_program_file("SEPARATE.SEP");
    ASSERT_GT(separation_resource_file, 0);
    // Opening a resource file makes it the current one, so the application's file is selected
    // again for later resource lookups.
    UseResFile(app_resource_file);
  }
  static void close_separation_file() {
    // Zero stands for no open file. TearDown comes here after tests that never opened one, and the
    // reset keeps a second call from closing the same file again.
    if (separation_resource_file > 0) CloseResFile(separation_resource_file);
    separation_resource_file = 0;
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
  }
  static void put_all(PictureRecord* p, const std::vector<UInt32>& px) {
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_write_row(&p->pixel_grid, y, 0, p->width, px.data() + size_t(y) * size_t(p->width));
  }
};

TEST_F(ColourLimits, PrintableColoursPrintEachPixelAndKeepItsMask) {
  open_separation_file();
  PictureRecord* p = open_doc(40, 130);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  run_printable_colors(1);
  // The command loaded the tables for itself and released them.
  EXPECT_FALSE(separation_tables_loaded());
  const auto after = all(p);
  Str255 name;
  separation_setup_name(name);
  // The command has released its tables, so they are loaded again here for preview_separated_color
  // to work out the expected colours.
  ASSERT_TRUE(load_separation_setup(name));
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    UInt32 want = before[i];
    preview_separated_color(&want);
    ASSERT_EQ(after[i], (before[i] & 0xFF000000u) | want) << i;
    changed += after[i] != before[i];
  }
  EXPECT_GT(changed, 0);
  EXPECT_TRUE(p->changed);
  // Tables loaded before the command stay loaded after it.
  run_printable_colors(1);
  EXPECT_TRUE(separation_tables_loaded());
  // One swap takes back the second run alone, so the picture equals the first run's result and not
  // the starting pixels.
  undo_swap();
  EXPECT_EQ(all(p), after);
}

TEST_F(ColourLimits, PrintableColoursWithoutTheSeparationFileChangeNothing) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  p->changed = false;
  const auto before = all(p);
  // Two messages come up, so two answers are queued before the command runs.
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("1"));
  run_printable_colors(1);
  EXPECT_TRUE(vx_log_contains("dialogs", "separation setup could not be found"));
  EXPECT_TRUE(vx_log_contains("dialogs", "not enough memory"));
  EXPECT_EQ(all(p), before);
  EXPECT_FALSE(p->changed);
}

TEST_F(ColourLimits, VideoLegalScalesOverStrongColoursTowardBlack) {
  PictureRecord* p = open_doc(4, 6);
  ASSERT_NE(p, nullptr);
  // Black, a dark colour, mid grey, full yellow, full cyan, white; masks varied.
  const std::vector<UInt32> row = {0x11000000u, 0x22302010u, 0x33808080u, 0x44FFFF00u, 0x5500FFFFu, 0x66FFFFFFu};
  std::vector<UInt32> px;
  for (int y = 0; y < 4; ++y) px.insert(px.end(), row.begin(), row.end());
  put_all(p, px);
  for (SInt16 system : {kVideoSystemNtsc, kVideoSystemPal}) {
    // The run for the system before has changed the pixels, so they are written afresh for this
    // one.
    put_all(p, px);
    video_legal_system = system;
    run_video_legal_colors(1);
    const auto after = all(p);
    EXPECT_EQ(video_legal.tables, nullptr);  // freed after the run
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i] >> 24, px[i] >> 24) << i;
    EXPECT_EQ(after[0], px[0]);
    EXPECT_EQ(after[1], px[1]);
    EXPECT_EQ(after[2], px[2]);
    // Yellow is too strong: both channels fall alike, blue stays 0.
    const UInt32 y = after[3];
    EXPECT_LT((y >> 16) & 0xFF, 255u) << system;
    // One factor scales the channels, so equal red and green stay equal and a zero blue stays
    // zero.
    EXPECT_EQ((y >> 16) & 0xFF, (y >> 8) & 0xFF);
    EXPECT_EQ(y & 0xFF, 0u);
  }
  // A replayed system off the menu runs as NTSC.
  put_all(p, px);
  // The loop set PAL last, so finding NTSC afterwards shows that the replay replaced the setting.
  replay_video_legal_colors(9);
  EXPECT_EQ(video_legal_system, kVideoSystemNtsc);
}

TEST_F(ColourLimits, GeneratedMaskFromLuminanceAndThePrimaryColour) {
  PictureRecord* p = open_blank(20, 30);
  ASSERT_NE(p, nullptr);
  std::vector<UInt32> white(600, 0x00FFFFFFu);
  put_all(p, white);
  replay_generate_mask(kMaskFromImageLuminance, 0);
  for (UInt32 v : all(p)) ASSERT_EQ(v, 0xFFFFFFFFu);  // everything outside the selection
  EXPECT_TRUE(p->mask_made_otherwise);
  replay_generate_mask(kMaskFromImageLuminance, 1);
  for (UInt32 v : all(p)) ASSERT_EQ(v, 0x00FFFFFFu);  // everything inside
  // Against the primary colour: 0 on it, the difference times 10, 255 from 26 up.
  primary_color_rgb = 0x00406080u;
  std::vector<UInt32> px(600, 0x00406080u);
  // The three channel differences are added up: 0x416181 is 1 off in red, green and blue, so 3
  // times 10 is 30. At 25 the mask is 250; at 26 the product 260 is held at 255.
  px[1] = 0x00406081u;  // 1 off: 10
  px[2] = 0x00416181u;  // 3 off: 30
  px[3] = 0x00406080u + 25;
  px[4] = 0x00406080u + 26;
  put_all(p, px);
  replay_generate_mask(kMaskFromPrimaryDifference, 0);
  const auto m = all(p);
  EXPECT_EQ(m[0] >> 24, 0u);
  EXPECT_EQ(m[1] >> 24, 10u);
  EXPECT_EQ(m[2] >> 24, 30u);
  EXPECT_EQ(m[3] >> 24, 250u);
  EXPECT_EQ(m[4] >> 24, 255u);
  for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i] & 0x00FFFFFFu, px[i]);  // colours stay
  // Undo brings the mask back and only the mask.
  undo_swap();
  const auto undone = all(p);
  for (size_t i = 0; i < undone.size(); ++i) EXPECT_EQ(undone[i], px[i]) << i;
}

TEST_F(ColourLimits, CloneSourcesFallBackToImageLuminance) {
  PictureRecord* p = open_doc(16, 16);
  ASSERT_NE(p, nullptr);
  const auto px = all(p);
  // No clone source is set here, so the three clone kinds fall back, as do the numbers 0 and 7.
  for (SInt16 source : std::vector<SInt16>{kMaskFromCloneDifference, kMaskFromCloneMask, kMaskFromCloneLuminance, 0, 7}) {
    // Without this reset the masks made for the previous source would already be right, and a run
    // that wrote nothing would pass.
    put_all(p, px);
    replay_generate_mask(source, 0);
    EXPECT_EQ(generate_mask_source, kMaskFromImageLuminance) << source;
    const auto m = all(p);
    for (size_t i = 0; i < m.size(); ++i) {
      const UInt32 c = px[i];
      // Whole-number luminance with weights adding up to 100: pure red gives 30 * 255 / 100 = 76,
      // white 255.
      const UInt32 lum = (30 * ((c >> 16) & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF)) / 100;
      ASSERT_EQ(m[i], (c & 0x00FFFFFFu) | (lum << 24)) << source << " " << i;
    }
  }
  // With a clone source but no selection in it, its mask is not a source either.
  PictureRecord* other = open_doc(16, 16, 2);
  ASSERT_NE(other, nullptr);
  clone_source_picture = other;
  EXPECT_EQ(available_mask_source(kMaskFromCloneMask), kMaskFromImageLuminance);
  // The difference is available as soon as a clone source is set; the clone's mask becomes
  // available below once mask_made_otherwise is set on that picture.
  EXPECT_EQ(available_mask_source(kMaskFromCloneDifference), kMaskFromCloneDifference);
  other->mask_made_otherwise = true;
  EXPECT_EQ(available_mask_source(kMaskFromCloneMask), kMaskFromCloneMask);
}

TEST_F(ColourLimits, GeneratedMaskDropsTheOutlines) {
  auto outline = [] {
    OutlineRecord* o = new_outline(4);
    // Three points at the origin will do, as the test looks at the outline's presence and its
    // selected flag, not its shape.
    const OutlinePoint pts[3] = {};
    EXPECT_TRUE(set_outline_points(o, pts, 3));
    o->flags |= kOutlineSelected;
    return o;
  };
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  append_outline(&p->outlines, outline());
  ASSERT_TRUE(has_selected_outline(p));
  replay_generate_mask(kMaskFromImageLuminance, 0);
  EXPECT_FALSE(has_selected_outline(p));  // the document's are deselected
  EXPECT_TRUE(p->mask_made_otherwise);
  // On a floater its own outlines go and the picture's mask stays.
  p->selection_rect = Rect{5, 5, 20, 25};
  p->marked = true;
  ASSERT_TRUE(float_selection(p, true, true));
  PictureRecord* f = p->current_floater;
  ASSERT_NE(f, nullptr);
  // A null next marks a list that was never set up; it has to be initialised before an outline can
  // be linked into it.
  if (!f->outlines.next) list_init(&f->outlines);
  append_outline(&f->outlines, outline());
  // Read after the lift, so the comparison below covers the mask command alone.
  const auto picture_before = all(p);
  replay_generate_mask(kMaskFromImageLuminance, 1);
  EXPECT_TRUE(!f->outlines.next || list_is_empty(&f->outlines));
  EXPECT_TRUE(f->mask_made_otherwise);
  EXPECT_EQ(all(p), picture_before);
  EXPECT_TRUE(p->changed);
}

}  // namespace
