// Through the real program, whose Resource Manager converts the program's
// own records to machine order: palettes the saved layout shows zoomed open
// at the large size of their 'nrct' record and are written back zoomed.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

constexpr int kToolSlot = 0;
constexpr int kBrushSlot = 1;
constexpr int kPaperSlot = 5;
constexpr int kFlagsAt = 144;
constexpr UInt16 kShown = 1, kZoomed = 2;

// A record as stored, read by fontTools ("TYPE id" names it).
std::string stored(const std::string& file, const std::string& type_and_id) {
  const std::string listing = fonttools_listing(file);
  EXPECT_EQ(listing.rfind("ERROR", 0), std::string::npos) << listing;
  for (size_t at = 0; at < listing.size();) {
    const size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    if (line.rfind(type_and_id + " ", 0) == 0) {
      const std::string hex = line.substr(line.rfind(' ') + 1);
      std::string out;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
      return out;
    }
    at = end == std::string::npos ? listing.size() : end + 1;
  }
  return {};
}

const UInt8* bytes(const std::string& s) { return reinterpret_cast<const UInt8*>(s.data()); }
SInt16 slot_height(const std::string& layout, int slot) {
  return SInt16(get_be16s(bytes(layout) + 8 * slot + 4) - get_be16s(bytes(layout) + 8 * slot));
}
SInt16 slot_width(const std::string& layout, int slot) {
  return SInt16(get_be16s(bytes(layout) + 8 * slot + 6) - get_be16s(bytes(layout) + 8 * slot + 2));
}
UInt16 slot_flags(const std::string& layout, int slot) { return get_be16(bytes(layout) + kFlagsAt + 2 * slot); }

// Rectangle 0 or 1 of a stored 'nrct' record as width and height.
std::pair<SInt16, SInt16> stored_size(const std::string& rects, int index) {
  const UInt8* p = bytes(rects) + 2 + 8 * index;
  return {SInt16(get_be16s(p + 6) - get_be16s(p + 2)), SInt16(get_be16s(p + 4) - get_be16s(p))};
}

void replace_layout(const std::string& settings, const std::string& layout) {
  const SInt16 file = vx_open_res_path(settings, fsRdWrPerm);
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

TEST(PaletteZoomThroughTheProgram, ZoomedPalettesKeepTheirSizeAndStateFromRunToRun) {
  const std::string folder = copy_program_folder(vx_scratch_dir());
  const std::string settings = folder + "/VELMORIX.SET";
  ProgramRun first = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(first.status, 0) << first.err << first.log;
  std::string layout = stored(settings, "PLOC 1024");
  ASSERT_EQ(layout.size(), 180u);

  // The tool palette starts small; all three shown and zoomed in the next run.
  EXPECT_EQ(slot_flags(layout, kToolSlot), kShown);
  const SInt16 small_tool_width = slot_width(layout, kToolSlot);
  for (int slot : {kToolSlot, kBrushSlot, kPaperSlot}) put_be16(reinterpret_cast<UInt8*>(layout.data()) + kFlagsAt + 2 * slot, kShown | kZoomed);
  replace_layout(settings, layout);
  ProgramRun second = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(second.status, 0) << second.err << second.log;
  const std::string after = stored(settings, "PLOC 1024");
  ASSERT_EQ(after.size(), 180u);

  const std::string program_file = folder + "/VELMORIX.RSR";
  struct Palette {
    int slot;
    const char* rects;
  };
  for (const Palette& p : {Palette{kToolSlot, "nrct 124"}, Palette{kBrushSlot, "nrct 12"}, Palette{kPaperSlot, "nrct 122"}}) {
    SCOPED_TRACE(p.rects);
    EXPECT_EQ(slot_flags(after, p.slot), kShown | kZoomed);
    const std::string rects = stored(program_file, p.rects);
    ASSERT_EQ(rects.size(), 18u);
    const auto [width, height] = stored_size(rects, 1);
    EXPECT_EQ(slot_width(after, p.slot), width);
    EXPECT_EQ(slot_height(after, p.slot), height);
  }
  EXPECT_NE(slot_width(after, kToolSlot), small_tool_width) << "the zoomed tool palette is the wider one";
  EXPECT_EQ(second.log.find("size record unusable"), std::string::npos) << second.log;
}

}  // namespace
