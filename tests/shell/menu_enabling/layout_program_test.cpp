// The palette layout through the real program: what one run writes at quit
// is where the next run puts its palettes, and a place off every screen is
// not used.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

// The record as stored in the settings file, through fontTools.
std::string stored_record(const std::string& settings, const std::string& type_and_id) {
  const std::string listing = fonttools_listing(settings);
  EXPECT_EQ(listing.rfind("ERROR", 0), std::string::npos) << listing;
  for (size_t at = 0; at < listing.size();) {
    size_t end = listing.find('\n', at);
    std::string line = listing.substr(at, end - at);
    if (line.rfind(type_and_id + " ", 0) == 0) {
      std::string hex = line.substr(line.rfind(' ') + 1), out;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
      return out;
    }
    at = end == std::string::npos ? listing.size() : end + 1;
  }
  return {};
}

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
  SInt16 file = vx_open_res_path(settings, fsRdWrPerm);
  ASSERT_GT(file, 0);
  UseResFile(file);
  if (Handle old = Get1Resource(FOURCC("PLOC"), 1024)) {
    RemoveResource(old);
    DisposeHandle(old);
  }
  AddResource(handle_of(layout), FOURCC("PLOC"), 1024, PStr("Palette Default Locations"));
  ASSERT_EQ(ResError(), noErr);
  UpdateResFile(file);
  CloseResFile(file);
}

TEST(LayoutThroughTheProgram, QuitWritesTheLayoutTheNextRunRestores) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  const std::string settings = folder + "/VELMORIX.SET";
  ProgramRun first = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  const std::string layout = stored_record(settings, "PLOC 1024");
  ASSERT_EQ(layout.size(), 180u);
  const Slot tool = slot_of(layout, 0);
  EXPECT_LT(tool.top, tool.bottom);
  EXPECT_EQ(tool.flags, kShownFlag) << "the tool palette starts shown and small without a layout";
  const std::string folders = stored_record(settings, "SVSF 0");
  ASSERT_EQ(folders.size(), 1796u);
  EXPECT_EQ(folders.substr(0, 4), "WWWW");

  // Moved and hidden: the next run puts it there and keeps it hidden.
  const SInt16 h = SInt16(tool.bottom - tool.top), w = SInt16(tool.right - tool.left);
  const Slot moved = {SInt16(tool.top + 150), SInt16(tool.left + 200), SInt16(tool.top + 150 + h),
                      SInt16(tool.left + 200 + w), 0};
  store_layout(settings, layout, moved);
  ProgramRun second = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  const Slot after = slot_of(stored_record(settings, "PLOC 1024"), 0);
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
  const Slot back = slot_of(stored_record(settings, "PLOC 1024"), 0);
  EXPECT_EQ(back.top, tool.top);
  EXPECT_EQ(back.left, tool.left);
  EXPECT_EQ(back.flags & 1, 1);
}

}  // namespace
