// With the palette's printable option on, the colours the brush makes up
// itself (the two-colour mix, varied colours) are the colours the inks print.
#include <gtest/gtest.h>

#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "brush/dab_placement.h"
#include "color/model/separation_engine.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/brush/stroke/document_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

// Checks that two_colour_mix gives colours already taken through the ink separation while
// printable_colors_only is set. The suite holds the program's resources open, and the test opens
// the separation file and loads its tables. It takes the mixes with the option off, sends them
// through preview_separated_color, and expects the same values from the mixes made with the option
// on.
class PrintableStroke : public DocumentStroke {
 protected:
  static void SetUpTestSuite() {
    DocumentStroke::SetUpTestSuite();
    open_program_resources_as_the_programs();
  }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    printable_colors_only = false;
    free_separation_tables();
    // Zero or less means there is no open file to close, as when the test stopped at a failed
    // open.
    if (separation_resource_file > 0) CloseResFile(separation_resource_file);
    separation_resource_file = 0;
    DocumentStroke::TearDown();
  }
};

TEST_F(PrintableStroke, TheTwoColourMixIsThePrintedMix) {
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  separation_resource_file = open_program_file("SEPARATE.SEP");
  ASSERT_GT(separation_resource_file, 0);
  UseResFile(app_resource_file);
  primary_color = 0x000080FFu;  // a display blue the inks cannot reach
  secondary_color = 0x00FFFF00u;
  sync_painting_colour_forms();
  // Taken while the option is still off, as the unconverted reference: 0x10000 gives the primary
  // colour alone.
  const UInt32 plain_primary = two_colour_mix(0x10000), plain_half = two_colour_mix(0x8000);
  EXPECT_EQ(plain_primary, 0x000080FFu);
  ASSERT_TRUE(load_printable_separation());
  printable_colors_only = true;
  for (const auto& [e, plain] : {std::pair{Fixed(0x10000), plain_primary}, std::pair{Fixed(0x8000), plain_half}}) {
    UInt32 printed = plain;
    preview_separated_color(&printed);
    EXPECT_EQ(two_colour_mix(e), printed) << e;
  }
  UInt32 printed_blue = plain_primary;
  preview_separated_color(&printed_blue);
  // The equalities above would also hold if the separation changed nothing, so the blue has to
  // move.
  EXPECT_NE(printed_blue, plain_primary);
}

}  // namespace
