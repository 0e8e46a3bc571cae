// The palettes' small and large sizes, read from the program's resource file
// as the running program reads it (through the byte-order hook), and the
// zoom state the brush and paper palettes leave for the saved layout.
#include <filesystem>
#include <string>

#include "platform/base/bigendian.h"
#include "resources/resource_ids.h"
#include "shell/palette_layout.h"
#include "shell/tool_palette.h"
#include "tests/brush/libraries/library_fixture.h"
#include "tests/brush/libraries/stored_palette_size.h"
#include "tests/support/stored_resources.h"

namespace {

// Checks the width and height that get_palette_size finds for a palette id, small or large, in its
// 'nrct' record. The expected values come from a second reading of the same record as raw bytes,
// or from records built by hand with known rectangles; the brush and paper palette windows are
// then zoomed and measured against the same function. The hand-built records are written with the
// swap hook off and read with it on, so the order of those two hook calls matters.
PaletteSize palette_size(SInt16 id, bool large) {
  PaletteSize s{0, 0};
  get_palette_size(id, large, &s.width, &s.height);
  return s;
}

PaletteSize window_size(WindowPtr w) {
  return PaletteSize{SInt16(w->portRect.right - w->portRect.left), SInt16(w->portRect.bottom - w->portRect.top)};
}

// The placement call gives rectangle and flags together; only the one flag bit counts here.
bool marked_zoomed(WindowPtr w) {
  Rect r;
  UInt16 flags = 0;
  get_palette_placement(w, &r, &flags);
  return (flags & kPaletteZoomedFlag) != 0;
}

}  // namespace

class PaletteSizeTest : public LibraryTest {};

TEST_F(PaletteSizeTest, SizesAreTheStoredRectanglesOfTheProgramFile) {
  // fontTools writes its script beside the file: read a copy.
  const std::string copy = folder_ + "/VELMORIX.RSR";
  std::filesystem::copy_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", copy);
  for (SInt16 id : {res::dialog::brush_palette, res::dialog::paper_palette, SInt16(124)}) {
    SCOPED_TRACE(id);
    const std::string record = stored_resource(copy, "nrct " + std::to_string(id));
    // A two-byte count and two rectangles of eight bytes each: 2 + 2 * 8 = 18.
    ASSERT_GE(record.size(), 18u);
    ASSERT_EQ(get_be16(record.data()), 2u);
    for (bool large : {false, true}) {
      const PaletteSize want = stored_palette_size(record, large ? 1 : 0);
      // Keeps two zero sizes from passing as equal.
      EXPECT_GT(want.width, 0);
      EXPECT_GT(want.height, 0);
      EXPECT_EQ(palette_size(id, large), want) << (large ? "large" : "small");
    }
  }
}

TEST_F(PaletteSizeTest, AMissingOrShortRecordGivesTheDefaultSize) {
  // Records as a library file would store them, written without conversion.
  vx_res_set_swap_hook(nullptr, nullptr);
  auto record = [](std::initializer_list<UInt16> words, SInt32 size) {
    Handle h = NewHandleClear(size);
    UInt8* p = reinterpret_cast<UInt8*>(*h);
    SInt32 at = 0;
    for (UInt16 w : words) {
      // Words past the given size are dropped, and bytes that no word reaches stay zero.
      if (at + 2 <= size) put_be16(p + at, w);
      at += 2;
    }
    return h;
  };
  make_library("SIZES", [&] {
    add(record({1, 0, 0, 50, 60}, 10), FOURCC("nrct"), 3001, "one rectangle");
    // Sixteen bytes hold the count, the first rectangle and three of the second's four words, so
    // its right edge is missing.
    add(record({2, 0, 0, 50, 60, 0, 0, 70}, 16), FOURCC("nrct"), 3002, "cut short");
    // Words run top, left, bottom, right: the second rectangle is 120 - 20 = 100 wide and 90 - 10
    // = 80 high.
    add(record({2, 0, 0, 50, 60, 10, 20, 90, 120}, 18), FOURCC("nrct"), 3003, "whole");
  });
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  const SInt16 file = vx_open_res_path(folder_ + "/SIZES", fsRdPerm);
  ASSERT_GT(file, 0);
  // The lookups below must find the records of this file, so it becomes the current one.
  UseResFile(file);
  struct Case {
    SInt16 id;
    bool large;
    PaletteSize want;
  };
  // The file has no record 3000. For 3001 and 3002 the small size still comes from the record and
  // only the large one falls back to 100 by 100.
  for (const Case& c : {Case{3000, false, {100, 100}}, Case{3000, true, {100, 100}}, Case{3001, false, {60, 50}},
                        Case{3001, true, {100, 100}}, Case{3002, false, {60, 50}}, Case{3002, true, {100, 100}},
                        Case{3003, false, {60, 50}}, Case{3003, true, {100, 80}}})
    EXPECT_EQ(palette_size(c.id, c.large), c.want) << c.id << (c.large ? " large" : " small");
  CloseResFile(file);
  UseResFile(app_resource_file);
}

TEST_F(PaletteSizeTest, ZoomingSizesThePalettesAndMarksTheStateForTheLayout) {
  ASSERT_TRUE(open_brushes());
  ASSERT_TRUE(open_papers());
  create_brush_palette();
  open_paper_palette();
  ASSERT_NE(brush_palette_object, nullptr);
  ASSERT_NE(paper_palette_object, nullptr);
  struct Palette {
    WindowObject* object;
    SInt16 id;
  };
  for (const Palette& p :
       {Palette{brush_palette_object, res::dialog::brush_palette}, Palette{paper_palette_object, res::dialog::paper_palette}}) {
    SCOPED_TRACE(p.id);
    WindowPtr w = p.object->window;
    p.object->zoom(p.object, true);
    EXPECT_EQ(window_size(w), palette_size(p.id, true));
    EXPECT_TRUE(marked_zoomed(w));
    // Zooming back shows that the flag is cleared as well as set.
    p.object->zoom(p.object, false);
    EXPECT_EQ(window_size(w), palette_size(p.id, false));
    EXPECT_FALSE(marked_zoomed(w));
  }
}
