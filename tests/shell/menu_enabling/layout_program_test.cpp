// The palette layout through the real program: what one run writes at quit
// is where the next run puts its palettes, and a place off every screen is
// not used.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "tests/support/program_scenario.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/stored_resources.h"

namespace {

constexpr UInt16 kShownFlag = 1;

struct Slot {
  SInt16 top, left, bottom, right;
  UInt16 flags;
};
Slot slot_of(const std::string& layout, int k) {
  const UInt8* p = reinterpret_cast<const UInt8*>(layout.data());
  return Slot{get_be16s(p + 8 * k), get_be16s(p + 8 * k + 2), get_be16s(p + 8 * k + 4), get_be16s(p + 8 * k + 6),
              get_be16(p + 144 + 2 * k)};
}

// Replaces the layout record (id 1024) with one whose tool palette slot is
// `tool`; the rest as the previous run left it.
void store_layout(const std::string& settings, std::string layout, const Slot& tool) {
  UInt8* p = reinterpret_cast<UInt8*>(layout.data());
  put_be16(p + 0, UInt16(tool.top));
  put_be16(p + 2, UInt16(tool.left));
  put_be16(p + 4, UInt16(tool.bottom));
  put_be16(p + 6, UInt16(tool.right));
  put_be16(p + 144, tool.flags);
  ASSERT_TRUE(replace_resource_in_file(settings, FOURCC("PLOC"), 1024, layout, "Palette Default Locations"));
}

TEST(LayoutThroughTheProgram, QuitWritesTheLayoutTheNextRunRestores) {
  ProgramRun first = run_fresh_program("idle\nmenu File Quit\n");
  const std::string folder = first.folder;
  const std::string settings = folder + "/VELMORIX.SET";
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  const std::string layout = stored_resource(settings, "PLOC 1024");
  ASSERT_EQ(layout.size(), 180u);
  const Slot tool = slot_of(layout, 0);
  EXPECT_LT(tool.top, tool.bottom);
  EXPECT_EQ(tool.flags, kShownFlag) << "the tool palette starts shown and small without a layout";
  const std::string folders = stored_resource(settings, "SVSF 0");
  ASSERT_EQ(folders.size(), 1796u);
  EXPECT_EQ(folders.substr(0, 4), "WWWW");

  // Moved and hidden: the next run puts it there and keeps it hidden.
  const SInt16 h = SInt16(tool.bottom - tool.top), w = SInt16(tool.right - tool.left);
  const Slot moved = {SInt16(tool.top + 150), SInt16(tool.left + 200), SInt16(tool.top + 150 + h),
                      SInt16(tool.left + 200 + w), 0};
  store_layout(settings, layout, moved);
  ProgramRun second = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  const Slot after = slot_of(stored_resource(settings, "PLOC 1024"), 0);
  EXPECT_EQ(after.top, moved.top);
  EXPECT_EQ(after.left, moved.left);
  EXPECT_EQ(after.bottom, moved.bottom);
  EXPECT_EQ(after.right, moved.right);
  EXPECT_EQ(after.flags & 1, 0) << "still hidden";

  // A place off every screen is not used: the palette stays where its resource puts it.
  const Slot off = {-2000, -3000, SInt16(-2000 + h), SInt16(-3000 + w), 1};
  store_layout(settings, layout, off);
  ProgramRun third = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(third.status, 0) << third.err << third.log;
  const Slot back = slot_of(stored_resource(settings, "PLOC 1024"), 0);
  EXPECT_EQ(back.top, tool.top);
  EXPECT_EQ(back.left, tool.left);
  EXPECT_EQ(back.flags & 1, 1);
}

}  // namespace
