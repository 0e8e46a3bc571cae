// The fill options palette: playback's options leave one radio button of
// each group checked, the kind cell and the tool follow, and the threshold
// slider gives value / 257.
#include <gtest/gtest.h>

#include "color/model/painting_colours.h"
#include "platform/controls/controls.h"
#include "selection/fill_palette.h"
#include "selection/paint_bucket.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/tool_state.h"
#include "tests/support/document_fixture.h"

namespace {

// Creates the palette afresh for each test and compares the global fill_options and current_tool
// with the state of its dialog controls. A test changes the options through the palette's setters,
// then reads the controls back by item number.
class FillPalette : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  // The options go back to their defaults before the palette is created, so its controls start
  // from them. If the window is missing, the fatal check keeps the test body from running.
  void SetUp() override {
    DocumentTest::SetUp();
    fill_options = FillOptions{};
    create_fill_palette();
    ASSERT_NE(fill_palette_window, nullptr);
  }
  void TearDown() override {
    fill_options = FillOptions{};
    current_tool = kToolBrush;
    DocumentTest::TearDown();
  }
  static SInt16 value(SInt16 item) {
    return GetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(fill_palette_window, item)));
  }
  // which receives the last checked item and is left untouched when none is, so it means something
  // only once the count is known to be 1.
  static int checked(SInt16 first, SInt16 count, SInt16* which) {
    int n = 0;
    for (SInt16 i = first; i < first + count; ++i)
      if (value(i)) {
        ++n;
        *which = i;
      }
    return n;
  }
};

// The arguments map to items by offset: direction 5 checks the sixth direction button, and
// gradation the second of the three kind buttons.
TEST_F(FillPalette, PlaybackOptionsLeaveOneRadioOfEachGroupChecked) {
  SInt16 which = 0;
  EXPECT_EQ(checked(kFillItemDirection0, 8, &which), 1);
  EXPECT_EQ(which, kFillItemDirection0);
  current_tool = kToolBrush;
  set_fill_options(kFillWholePicture, kFillGradation, 5);
  EXPECT_EQ(checked(kFillItemDirection0, 8, &which), 1);
  EXPECT_EQ(which, kFillItemDirection0 + 5);
  EXPECT_EQ(checked(kFillItemWithPrimary, 3, &which), 1);
  EXPECT_EQ(which, kFillItemWithPrimary + 1);
  EXPECT_EQ(fill_options.fill_what, kFillWholePicture);
  EXPECT_EQ(current_tool, kToolPaintBucket);
  // The same options again change nothing, the tool included.
  current_tool = kToolBrush;
  // The tool was set back to the brush just before, so its staying there shows that unchanged
  // options do not select the bucket again.
  set_fill_options(kFillWholePicture, kFillGradation, 5);
  EXPECT_EQ(current_tool, kToolBrush);
  EXPECT_EQ(checked(kFillItemDirection0, 8, &which), 1);
}

TEST_F(FillPalette, ThresholdIsTheSliderValueOver257) {
  struct Case {
    // The division drops the fraction: 0x8000 is 32768, and 32768 / 257 = 127.5 gives 127. 0x10000
    // gives 255; 0x20000 would give 510 and is held at 255, and negative values are held at 0.
    Fixed value;
    UInt8 threshold;
  } cases[] = {{0, 0}, {0x8000, 127}, {0x10000, 255}, {0x20000, 255}, {-5, 0}};
  for (const Case& c : cases) {
    set_fill_threshold_value(c.value);
    EXPECT_EQ(fill_options.threshold, c.threshold) << c.value;
  }
}

TEST_F(FillPalette, PreviewRunsFromSecondaryToPrimary) {
  struct Case {
    SInt16 direction;
    // j counts columns 0 to 9 and i rows 0 to 5 from the top. Direction 0 thus runs from the
    // bottom row up to the top one, 2 from left to right, and the odd directions from corner to
    // corner: 1 starts at the bottom left (0, 5) and ends at the top right (9, 0).
    SInt32 sj, si, pj, pi;  // where t is 0 and where it is 1.0 in a 10 x 6 preview
  } cases[] = {{0, 0, 5, 0, 0}, {2, 0, 0, 9, 0}, {4, 0, 0, 0, 5}, {6, 9, 0, 0, 0},
               {1, 0, 5, 9, 0}, {3, 0, 0, 9, 5}, {5, 9, 0, 0, 5}, {7, 9, 5, 0, 0}};
  primary_color = 0x00C02010u;
  secondary_color = 0x0010A0F0u;
  for (const Case& c : cases) {
    EXPECT_EQ(fill_preview_colour(c.direction, c.sj, c.si, 10, 6), secondary_color & 0xFFFFFF) << c.direction;
    EXPECT_EQ(fill_preview_colour(c.direction, c.pj, c.pi, 10, 6), primary_color & 0xFFFFFF) << c.direction;
  }
}

}  // namespace
