// The colour palette made as start-up makes it: the start colours, the
// presets from the settings file, and the session records its clicks make
// (opcodes 5, 6 and 7 only where the palette records, none for a stored
// cell, a preset step or the printable option).
#include "color/color_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "color/color_presets.h"
#include "tests/support/scratch.h"

#include "brush/brush_settings.h"
#include "color/model/color_block.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "color/model/separation_engine.h"
#include "shell/framework/program_env.h"
#include "color/palette_colors.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/document_fixture.h"
#include "tests/support/recording_session.h"

namespace {

class ColorPaletteWindow : public DocumentTest {
 protected:
  static void SetUpTestSuite() {
    open_program_resources_as_the_programs();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  }
  static void TearDownTestSuite() {
    vx_res_set_swap_hook(nullptr, nullptr);
    close_program_resources_as_the_programs();
  }
  void SetUp() override {
    DocumentTest::SetUp();
    // A copy of the shipped settings file in the test's own folder, which the presets are written into.
    const std::string copy = swap_dir + "/VELMORIX.SET";
    std::filesystem::copy_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.SET", copy,
                               std::filesystem::copy_options::overwrite_existing);
    settings_ = vx_open_res_path(copy, fsRdWrPerm);
    ASSERT_GT(settings_, 0);
    saved_settings_ = settings_resource_file;
    settings_resource_file = settings_;
    UseResFile(resources_);
    create_color_palette();
    ASSERT_NE(color_palette_window, nullptr);
  }
  void TearDown() override {
    settings_resource_file = saved_settings_;
    if (settings_ > 0) CloseResFile(settings_);
    settings_ = 0;
    DocumentTest::TearDown();
  }
  static void hit(SInt16 item) {
    EventRecord e{};
    color_palette_object->item_hit(color_palette_object, item, &e);
  }
  static inline SInt16 settings_ = 0, saved_settings_ = 0;
};

TEST_F(ColorPaletteWindow, StartsBlackOnWhiteWithTheFirstPreset) {
  EXPECT_EQ(primary_color, 0u);
  EXPECT_EQ(secondary_color, 0x00FFFFFFu);
  EXPECT_TRUE(palette_colors.editing_primary);
  EXPECT_EQ(preset_position, 1);
  EXPECT_GE(color_preset_count(), 2);
  ASSERT_NE(current_color_block, nullptr);
  EXPECT_EQ(current_color_block[1].packed_color & 0x00FFFF00u, 0x0000FF00u) << "Basic's second cell is white";
  EXPECT_FALSE(step_color_preset(-1));
  EXPECT_EQ(preset_position, 1);
  while (step_color_preset(1)) {}
  EXPECT_EQ(preset_position, color_preset_count());
  const UInt32 last = current_color_block[0].packed_color;
  EXPECT_FALSE(step_color_preset(1));
  EXPECT_EQ(current_color_block[0].packed_color, last);
  EXPECT_TRUE(load_color_preset(1));
}

TEST_F(ColorPaletteWindow, OnlyTheRecordedClicksLeaveRecords) {
  RecordingSession rec;
  ASSERT_TRUE(rec.start());
  SInt32 from = rec.mark();
  click_color_cell(3, false);  // loads a cell: the colour is recorded
  EXPECT_EQ(RecordingSession::records_since(from), (std::vector<std::pair<int, int>>{{op_color, 1}}));
  EXPECT_EQ(primary_color & 0xFFFFFF, hls_to_rgb(current_color_block[3].packed_color & 0xFFFFFF00u) & 0xFFFFFF);
  from = rec.mark();
  const UInt32 before = primary_color;
  click_color_cell(4, true);  // stores: no record, the colour stays
  EXPECT_EQ(current_color_block[4].packed_color, edited_hls()) << "the stored cell";
  step_color_preset(1);       // a preset step: no record
  hit(11);                    // printable colours: not recorded
  hit(11);
  EXPECT_TRUE(RecordingSession::records_since(from).empty());
  EXPECT_EQ(primary_color, before);
  from = rec.mark();
  hit(8);   // use clone colour
  hit(10);  // random cloning
  EXPECT_EQ(RecordingSession::records_since(from),
            (std::vector<std::pair<int, int>>{{op_switch_parameter, 18}, {op_switch_parameter, 46}}));
  EXPECT_TRUE(current_stroke_block.stroke_flags & kStrokeRandomCloning);
  hit(8);
  hit(10);
  rec.stop();
}

// The printable option publishes the colours as they print and the brush
// paints those; switched off, the plain colours come back and the tables go.
TEST_F(ColorPaletteWindow, PrintableColoursPublishThePrintedColours) {
  separation_resource_file = open_program_file("SEPARATE.SEP");
  ASSERT_GT(separation_resource_file, 0);
  UseResFile(resources_);
  set_current_color_rgb(0x00158FE0u);  // a display blue beyond the inks
  const UInt32 plain = primary_color;
  hit(11);
  ASSERT_TRUE(printable_colors_only);
  EXPECT_TRUE(separation_tables_loaded());
  UInt32 printed = 0x00158FE0u;
  preview_separated_color(&printed);
  EXPECT_NE(printed, 0x00158FE0u);
  EXPECT_EQ(primary_color, printed);
  EXPECT_EQ(palette_colors.primary_rgb, 0x00158FE0u);  // the palette still edits the requested colour
  hit(11);
  EXPECT_FALSE(printable_colors_only);
  EXPECT_FALSE(separation_tables_loaded());
  EXPECT_EQ(primary_color, plain);
  CloseResFile(separation_resource_file);
  separation_resource_file = 0;
}

TEST_F(ColorPaletteWindow, PresetsAreSavedByNameSortedAndDeleted) {
  const std::string long_name(40, 'Z');
  Str255 name;
  name[0] = UInt8(long_name.size());
  std::memcpy(name + 1, long_name.data(), long_name.size());
  current_color_block[0].packed_color = 0x12345600;
  ASSERT_TRUE(write_color_preset(name));
  name[0] = kPresetNameMax;
  EXPECT_TRUE(color_preset_exists(name)) << "saved under its first 32 characters";
  EXPECT_EQ(color_preset_count(), 4);
  const UInt8 empty[1] = {0};
  EXPECT_FALSE(write_color_preset(empty));
  const UInt8 sea2[] = "\x04Sea2";
  ASSERT_TRUE(write_color_preset(sea2));
  const auto names = color_preset_names();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(std::string(names[2].begin(), names[2].end()), "Sea") << "a prefix comes first";
  EXPECT_EQ(std::string(names[3].begin(), names[3].end()), "Sea2");
  // Saving the same name again replaces it: still one of that name.
  current_color_block[0].packed_color = 0x65432100;
  ASSERT_TRUE(write_color_preset(sea2));
  EXPECT_EQ(color_preset_names().size(), 5u);
  current_color_block[0].packed_color = 0;
  ASSERT_TRUE(load_named_color_preset(sea2));
  EXPECT_EQ(current_color_block[0].packed_color, 0x65432100u);
  delete_color_preset(sea2);
  delete_color_preset(name);
  EXPECT_EQ(color_preset_count(), 3);
  EXPECT_FALSE(color_preset_exists(sea2));
}

}  // namespace
