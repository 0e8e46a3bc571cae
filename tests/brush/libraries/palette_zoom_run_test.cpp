// Through the real program, whose Resource Manager converts the program's
// own records to machine order: palettes the saved layout shows zoomed open
// at the large size of their 'nrct' record and are written back zoomed.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/bigendian.h"
#include "tests/brush/libraries/stored_palette_size.h"
#include "tests/support/program_run.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/scratch.h"
#include "tests/support/stored_resources.h"

namespace {

// Runs the program twice in a copied folder and compares the palette layouts it saves on quitting.
// The first run writes a layout, the test sets the shown and zoomed flags in it, and the second
// run opens with that layout and saves it again. The slot helpers read sizes and flags straight
// from the big-endian bytes without checking bounds, so the length of each layout is asserted
// before they are used.
constexpr int kToolSlot = 0;
constexpr int kBrushSlot = 1;
constexpr int kPaperSlot = 5;
// The flags follow the rectangles: 144 bytes are 18 rectangles of 8, and 18 flags of 2 bytes end
// at 180, the length asserted for the layout.
constexpr int kFlagsAt = 144;
constexpr UInt16 kShown = 1, kZoomed = 2;

const UInt8* bytes(const std::string& s) { return reinterpret_cast<const UInt8*>(s.data()); }
SInt16 slot_height(const std::string& layout, int slot) {
  return SInt16(get_be16s(bytes(layout) + 8 * slot + 4) - get_be16s(bytes(layout) + 8 * slot));
}
// Left lies at byte 2 of the slot's rectangle and right at byte 6; for slot 5 these are bytes 42
// and 46 of the layout.
SInt16 slot_width(const std::string& layout, int slot) {
  return SInt16(get_be16s(bytes(layout) + 8 * slot + 6) - get_be16s(bytes(layout) + 8 * slot + 2));
}
UInt16 slot_flags(const std::string& layout, int slot) { return get_be16(bytes(layout) + kFlagsAt + 2 * slot); }

TEST(PaletteZoomThroughTheProgram, ZoomedPalettesKeepTheirSizeAndStateFromRunToRun) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  const std::string settings = folder + "/VELMORIX.SET";
  ProgramRun first = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  std::string layout = stored_resource(settings, "PLOC 1024");
  ASSERT_EQ(layout.size(), 180u);

  // The tool palette starts small; all three shown and zoomed in the next run.
  EXPECT_EQ(slot_flags(layout, kToolSlot), kShown);
  const SInt16 small_tool_width = slot_width(layout, kToolSlot);
  // Only the flags change. The rectangles stay as the first run saved them, so a large size
  // afterwards cannot come from this edit.
  for (int slot : {kToolSlot, kBrushSlot, kPaperSlot}) put_be16(reinterpret_cast<UInt8*>(layout.data()) + kFlagsAt + 2 * slot, kShown | kZoomed);
  ASSERT_TRUE(replace_resource_in_file(settings, FOURCC("PLOC"), 1024, layout, "Palette Default Locations"));
  ProgramRun second = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  const std::string after = stored_resource(settings, "PLOC 1024");
  ASSERT_EQ(after.size(), 180u);

  const std::string program_file = folder + "/VELMORIX.RSR";
  struct Palette {
    int slot;
    const char* rects;
  };
  for (const Palette& p : {Palette{kToolSlot, "nrct 124"}, Palette{kBrushSlot, "nrct 12"}, Palette{kPaperSlot, "nrct 122"}}) {
    SCOPED_TRACE(p.rects);
    EXPECT_EQ(slot_flags(after, p.slot), kShown | kZoomed);
    const std::string rects = stored_resource(program_file, p.rects);
    ASSERT_EQ(rects.size(), 18u);
    // Index 1 picks the second rectangle of the record, the large one.
    EXPECT_EQ((PaletteSize{slot_width(after, p.slot), slot_height(after, p.slot)}), stored_palette_size(rects, 1));
  }
  EXPECT_NE(slot_width(after, kToolSlot), small_tool_width) << "the zoomed tool palette is the wider one";
  EXPECT_EQ(second.log.find("size record unusable"), std::string::npos) << second.log;
}

}  // namespace
