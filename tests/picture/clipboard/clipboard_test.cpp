// Cut, Copy, Clear and Paste on the program's own clipboard floater, and the
// exchange of that floater with the system clipboard through the scrap.
#include "picture/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture/clipboard_commands.h"
#include "picture/clipboard_dib.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/kit/scrap.h"
#include "platform/resources/resources.h"
#include "selection/model/outline.h"
#include "shell/framework/preferences.h"
#include "shell/framework/tool_state.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"

namespace {

// Copies pixels or outlines from a painted picture into the global clipboard_floater, then follows
// that floater out to the scrap and back. Copy empties the scrap and sets
// clipboard_export_pending; export_selection_to_scrap later writes the 'PICT' item and clears the
// flag. In the other direction check_scrap_changed reads a picture in when the scrap's change
// count differs from scrap_count_seen. These globals outlive a test, so the fixture resets them,
// and the import tests build their bitmaps byte by byte so that each pixel can be predicted.
constexpr UInt32 kPaper = 0x00C0B0A0;

// A scrap picture: the 10-byte header with the frame, then the bitmap.
std::vector<UInt8> scrap_of(const std::vector<UInt8>& dib, SInt16 height, SInt16 width) {
  std::vector<UInt8> s(10, 0);
  // The header is big-endian, the bitmap after it little-endian. The size field keeps just 16
  // bits: the 20000 by 2 bitmap used below makes 120,050 bytes and is stored as 54,514. The
  // frame's top and left stay 0, so bottom and right equal height and width.
  put_be16(s.data(), UInt16(dib.size() + 10));
  put_be16(s.data() + 6, UInt16(height));
  put_be16(s.data() + 8, UInt16(width));
  s.insert(s.end(), dib.begin(), dib.end());
  return s;
}

// A 24-bit bitmap; negative height for top-down rows. Pixel (x, y) from the top is
// red x*40, green y*50, blue 7.
std::vector<UInt8> dib24(SInt32 width, SInt32 height) {
  const bool top_down = height < 0;
  const SInt32 h = top_down ? -height : height;
  // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12, a width of
  // 5 needs 15 and takes 16.
  const SInt32 row = ((3 * width + 3) / 4) * 4;
  std::vector<UInt8> b(40 + size_t(row) * h, 0);
  put_le32(b.data(), 40);
  put_le32(b.data() + 4, UInt32(width));
  // The sign goes into the header as given, since it alone tells a reader the row order; h is used
  // for sizes and loops.
  put_le32(b.data() + 8, UInt32(height));
  put_le16(b.data() + 12, 1);
  put_le16(b.data() + 14, 24);
  for (SInt32 y = 0; y < h; ++y) {
    // In a bottom-up bitmap the top row is stored last, so with 3 rows y = 0 goes to stored row 2.
    const SInt32 stored = top_down ? y : h - 1 - y;
    for (SInt32 x = 0; x < width; ++x) {
      UInt8* p = &b[40 + size_t(stored) * row + x * 3];
      p[0] = 7;
      p[1] = UInt8(y * 50);
      p[2] = UInt8(x * 40);
    }
  }
  return b;
}

// Gives each test an empty scrap, no clipboard floater and a picture 200 wide and 120 high painted
// with seed 3, so test_pixel(x, y, 3) predicts any pixel not yet changed.
class Clipboard : public ProgramPoolTest<> {
 protected:
  void SetUp() override {
    vx_scrap_reset();
    make_pool(60);
    doc = open_picture(120, 200);
    ASSERT_NE(doc, nullptr);
    doc->picture_paper_color = kPaper;
    paint(&doc->pixel_grid, 200, 120, 3);
    preferences.selection_margin = 4 << 16;
  }
  void TearDown() override {
    // The clipboard floater belongs to no picture, so it is released here, before the base class
    // takes the pool down. Tests that import nothing leave it null, and the call is made then as
    // well.
    dispose_floater_record(clipboard_floater);
    clipboard_floater = nullptr;
    clipboard_export_pending = false;
    PoolTest::TearDown();
  }
  void set_px(SInt32 x, SInt32 y, UInt32 v) { tile_grid_write_row(&doc->pixel_grid, y, x, 1, &v); }
  void select_rect(Rect r) {
    doc->selection_rect = r;
    doc->marked = true;
  }
  OutlineRecord* add_outline(Fixed l, Fixed t, Fixed r, Fixed b) {
    OutlineRecord* o = new_outline(4);
    // The corners run clockwise from the top left in 16.16 fixed point. Bounds are updated only
    // after the points are set, since they are derived from them.
    OutlinePoint pts[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    EXPECT_TRUE(set_outline_points(o, pts, 4));
    o->flags |= kOutlineSelected;
    update_outline_bounds(o);
    append_outline(&doc->outlines, o);
    return o;
  }
  // The scrap's 'PICT' item, or empty.
  static std::vector<UInt8> scrap_picture() {
    SInt32 offset = 0;
    // With a null handle GetScrap only reports the item's length; a missing item gives a negative
    // result. The second call fills the handle, and the offset is set back to 0 before it.
    const SInt32 n = GetScrap(nullptr, FOURCC("PICT"), &offset);
    if (n <= 0) return {};
    Handle h = NewHandle(0);
    offset = 0;
    GetScrap(h, FOURCC("PICT"), &offset);
    std::vector<UInt8> v(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
    DisposeHandle(h);
    return v;
  }
  static void put_on_scrap(const std::vector<UInt8>& pic) {
    // ZeroScrap moves the change count, which is how check_scrap_changed can tell that a picture
    // from elsewhere has arrived.
    ZeroScrap();
    ASSERT_EQ(PutScrap(SInt32(pic.size()), FOURCC("PICT"), pic.data()), noErr);
  }

  PictureRecord* doc = nullptr;
};

TEST_F(Clipboard, CopyTakesWholePixelsAndEmptiesTheScrapOnlyAfterwards) {
  set_px(17, 12, 0x5A123456);  // a mask byte comes along
  put_on_scrap(scrap_of(dib24(3, 3), 3, 3));
  select_rect(Rect{10, 15, 40, 55});
  ASSERT_TRUE(copy_selection(doc));
  PictureRecord* c = clipboard_floater;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->height, 30);
  EXPECT_EQ(c->width, 40);
  // Picture pixel (17, 12) less the selection's left 15 and top 10 is (2, 2) in the copy.
  EXPECT_EQ(px(c, 2, 2), 0x5A123456u);
  EXPECT_EQ(px(c, 0, 0), test_pixel(15, 10, 3));
  EXPECT_FALSE(c->is_masked);
  EXPECT_EQ(c->floater_opacity, 0xFFFF);
  EXPECT_EQ(c->feather_limit, 0);
  EXPECT_TRUE(scrap_picture().empty()) << "the scrap is emptied at Copy";
  EXPECT_TRUE(clipboard_export_pending);
  // Copy notes the count after its own clearing of the scrap, so the next check does not take that
  // clearing for another program's work.
  EXPECT_EQ(scrap_count_seen, InfoScrap()->scrapCount);
  EXPECT_EQ(px(doc, 17, 12), 0x5A123456u) << "Copy leaves the picture alone";
}

TEST_F(Clipboard, CopyOfOutlinesTakesTheFloatRectangleAndMovesTheOutlines) {
  add_outline(20 << 16, 30 << 16, 50 << 16, 60 << 16);
  doc->frisket_display_on = true;
  // With no marked rectangle the selected outline decides the area. The expected rectangle comes
  // from outline_float_area itself, so the test does not depend on how much margin is added.
  doc->marked = false;
  FloatArea area;
  ASSERT_TRUE(outline_float_area(doc, &area));
  ASSERT_TRUE(copy_selection(doc));
  PictureRecord* c = clipboard_floater;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->selection_rect.left, area.rect.left);
  EXPECT_EQ(c->selection_rect.top, area.rect.top);
  EXPECT_EQ(c->selection_rect.right, area.rect.right);
  EXPECT_EQ(c->width, area.rect.right - area.rect.left);
  EXPECT_EQ(doc->selection_rect.left, area.rect.left);
  EXPECT_TRUE(c->is_masked);
  EXPECT_EQ(c->feather_limit, area.feather_limit);
  ASSERT_FALSE(list_is_empty(&c->outlines));
  OutlineRecord* o = outline_of(c->outlines.next);
  update_outline_bounds(o);
  // The copied outline is measured from the copy's own corner, so its left edge at 20 becomes 20
  // less the area's left.
  EXPECT_EQ(o->left, (20 - area.rect.left) << 16);
  EXPECT_EQ(o->top, (30 - area.rect.top) << 16);
}

TEST_F(Clipboard, CutStopsWithThePixelsUntouchedWhenItsCopyFailed) {
  select_rect(Rect{10, 15, 40, 55});
  ASSERT_TRUE(copy_selection(doc));
  PictureRecord* old = clipboard_floater;
  const auto before = snapshot(doc);
  select_rect(Rect{0, 0, 100, 190});
  const auto budget = vx_heap_budget();
  // A budget equal to what is already in use makes further allocations fail. It is put back before
  // the checks, which need memory themselves.
  vx_heap_set_budget(vx_heap_used());  // not even a row buffer
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_FALSE(cut_selection(doc));
  vx_heap_set_budget(budget);
  EXPECT_TRUE(vx_log_contains("message", "11"));
  host_clear_answers();  // the alert itself may find no room to show
  EXPECT_EQ(clipboard_floater, old) << "the old clipboard is kept";
  EXPECT_EQ(snapshot(doc), before);
  EXPECT_TRUE(doc->marked) << "the selection stays";
}

TEST_F(Clipboard, CutAndClearFillWithThePaperColourKeepingTheMask) {
  set_px(20, 20, 0x80112233);
  select_rect(Rect{10, 10, 30, 30});
  ASSERT_TRUE(cut_selection(doc));
  // kPaper has a zero top byte, so OR joins it to the old mask byte: 0x80112233 becomes
  // 0x80C0B0A0.
  EXPECT_EQ(px(doc, 20, 20), 0x80000000u | kPaper);
  EXPECT_EQ(px(clipboard_floater, 10, 10), 0x80112233u);
  EXPECT_FALSE(doc->marked);
  set_px(50, 50, 0x40445566);
  select_rect(Rect{45, 45, 60, 60});
  clear_selection(doc);
  EXPECT_EQ(px(doc, 50, 50), 0x40000000u | kPaper);
  EXPECT_TRUE(doc->marked) << "Clear keeps the selection";
  // The cleared rectangle starts at row and column 45, so (44, 44) is the nearest diagonal
  // neighbour and must be untouched.
  EXPECT_EQ(px(doc, 44, 44), test_pixel(44, 44, 3));
}

TEST_F(Clipboard, PasteCentresTheCopyTruncatingTowardZeroAndChoosesTheFloaterTool) {
  struct Case {
    Rect visible;
    SInt16 w, h, left, top;
  } cases[] = {
      {Rect{0, 0, 120, 200}, 41, 31, 79, 44},   // (200 - 41) / 2 = 79, (120 - 31) / 2 = 44
      {Rect{0, 0, 100, 30}, 41, 31, -5, 34},     // (30 - 41) / 2 = -5 (not -6)
      {Rect{0, 0, 10, 20}, 41, 31, -10, -10},    // (20 - 41) / 2 = -10, (10 - 31) / 2 = -10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    select_rect(Rect{5, 5, SInt16(5 + c.h), SInt16(5 + c.w)});
    ASSERT_TRUE(copy_selection(doc));
    deselect_picture(doc);
    // With zoom level 0 and no scrolling, the content rectangle is also the visible part of the
    // picture, so the expected positions follow from its size alone.
    doc->content_rect = Rect{0, 0, SInt16(c.visible.bottom), SInt16(c.visible.right)};
    doc->zoom_level = 0;
    doc->scroll_h = doc->scroll_v = 0;
    current_tool = kToolBrush;
    ASSERT_TRUE(paste_clipboard());
    PictureRecord* f = doc->current_floater;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->selection_rect.left, c.left);
    EXPECT_EQ(f->selection_rect.top, c.top);
    EXPECT_EQ(f->selection_rect.right, c.left + c.w);
    EXPECT_EQ(doc->selection_rect.left, c.left);
    EXPECT_EQ(doc->floaters.prev, &f->link) << "on top";
    EXPECT_TRUE(f->marked && doc->marked && doc->floater_selected);
    EXPECT_EQ(px(f, 0, 0), test_pixel(5, 5, 3));
    deselect_picture(doc);
  }
}

TEST_F(Clipboard, ExportAndImportGoThroughTheScrapByItsChangeCount) {
  select_rect(Rect{10, 15, 40, 55});
  ASSERT_TRUE(copy_selection(doc));
  check_scrap_changed();  // our own clearing is not news
  PictureRecord* ours = clipboard_floater;
  EXPECT_EQ(ours, clipboard_floater);
  // False does not mean failure here: it is the result of a finished export, while a declined one
  // returns true, as the large export below shows.
  EXPECT_FALSE(export_selection_to_scrap());
  EXPECT_FALSE(clipboard_export_pending);
  const std::vector<UInt8> pic = scrap_picture();
  // 10 bytes of frame header, 40 of bitmap header and 30 rows of 40 four-byte pixels make 4,850.
  ASSERT_EQ(pic.size(), size_t(10 + 40 + 30 * 40 * 4));
  EXPECT_EQ(get_be16(pic.data() + 6), 30);
  EXPECT_EQ(get_be16(pic.data() + 8), 40);
  DibInfo info;
  ASSERT_TRUE(check_packed_dib(pic.data() + 10, SInt32(pic.size() - 10), &info));
  EXPECT_TRUE(info.top_down);
  EXPECT_EQ(info.bits, 32);
  check_scrap_changed();
  // Writing the item does not move the count, so the program does not read its own export back in.
  EXPECT_EQ(clipboard_floater, ours) << "the count did not move";

  // Another program's picture: read back by the change count.
  put_on_scrap(pic);
  check_scrap_changed();
  ASSERT_NE(clipboard_floater, nullptr);
  EXPECT_NE(clipboard_floater, ours);
  EXPECT_EQ(clipboard_floater->width, 40);
  // Samples every seventh row and ninth column. The colours survive the round trip, but the top
  // byte comes back as 0.
  for (SInt32 y = 0; y < 30; y += 7)
    for (SInt32 x = 0; x < 40; x += 9) ASSERT_EQ(px(clipboard_floater, x, y), test_pixel(15 + x, 10 + y, 3) & 0x00FFFFFFu);
  EXPECT_EQ(scrap_count_seen, InfoScrap()->scrapCount);
}

TEST_F(Clipboard, ImportReadsBottomUpAndTopDownBitmapsAlike) {
  for (SInt32 sign : {1, -1}) {
    SCOPED_TRACE(sign);
    put_on_scrap(scrap_of(dib24(4, 3 * sign), 3, 4));
    read_scrap_picture();
    ASSERT_NE(clipboard_floater, nullptr);
    // If the row order were mixed up, (0, 0) would hold the bottom row's green, 2 * 50 = 100,
    // instead of 0.
    EXPECT_EQ(px(clipboard_floater, 0, 0), 0x00000007u);
    EXPECT_EQ(px(clipboard_floater, 3, 2), UInt32(120) << 16 | UInt32(100) << 8 | 7u);
  }
}

TEST_F(Clipboard, RowsWiderThanABandAreImportedAndExportedWhole) {
  put_on_scrap(scrap_of(dib24(20000, 2), 2, 20000));
  read_scrap_picture();
  ASSERT_NE(clipboard_floater, nullptr);
  // Red wraps within its byte: 19999 * 40 is 799,960, whose low 8 bits are 216.
  EXPECT_EQ(px(clipboard_floater, 19999, 1), UInt32((19999 * 40) & 0xFF) << 16 | UInt32(50) << 8 | 7u);
  Handle pic = make_scrap_picture(clipboard_floater);
  ASSERT_NE(pic, nullptr);
  ASSERT_EQ(GetHandleSize(pic), 10 + 40 + 20000 * 2 * 4);
  // The two headers take 50 bytes. The export is top-down, so the last pixel lies one full row of
  // 20000 plus 19999 pixels further on, 4 bytes each, blue first.
  const UInt8* last = reinterpret_cast<UInt8*>(*pic) + 50 + (20000 + 19999) * 4;
  EXPECT_EQ(last[0], 7);
  EXPECT_EQ(last[1], 50);
  DisposeHandle(pic);
}

TEST_F(Clipboard, ImportRefusesFramesTooSmallOrTooLarge) {
  struct Case {
    SInt32 h, w;
    bool ok;
  } cases[] = {{1, 5, false}, {5, 1, false}, {2, 2, true}, {4000, 4000, true}, {4001, 4000, false}, {4000, 4001, false}};
  for (const Case& c : cases) EXPECT_EQ(scrap_frame_acceptable(c.h, c.w), c.ok) << c.h << " x " << c.w;
  put_on_scrap(scrap_of(dib24(5, 1), 1, 5));
  read_scrap_picture();
  EXPECT_EQ(clipboard_floater, nullptr);
}

TEST_F(Clipboard, DamagedBitmapsAreRefusedWithoutACrash) {
  // The sound bitmap is 40 + 3 * 12 = 76 bytes. Each case damages one aspect, so a refusal can be
  // traced to that check.
  const std::vector<UInt8> good = dib24(4, 3);
  struct Case {
    const char* what;
    void (*spoil)(std::vector<UInt8>&);
  } cases[] = {
      {"header too small", [](std::vector<UInt8>& b) { put_le32(b.data(), 12); }},
      {"header past the block", [](std::vector<UInt8>& b) { put_le32(b.data(), 4000); }},
      {"bit count 3", [](std::vector<UInt8>& b) { put_le16(b.data() + 14, 3); }},
      {"compressed", [](std::vector<UInt8>& b) { put_le32(b.data() + 16, 1); }},
      {"rows past the block", [](std::vector<UInt8>& b) { b.resize(b.size() - 1); }},
      {"taller than the rows", [](std::vector<UInt8>& b) { put_le32(b.data() + 8, 300); }},
      {"palette past the block", [](std::vector<UInt8>& b) {
         // 256 palette entries of 4 bytes take 1,024 bytes, far beyond the 76 in the block.
         put_le16(b.data() + 14, 8);
         put_le32(b.data() + 32, 256);
       }},
      {"height INT32_MIN", [](std::vector<UInt8>& b) { put_le32(b.data() + 8, 0x80000000u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy each time keeps the damage of one case out of the next.
    std::vector<UInt8> dib = good;
    c.spoil(dib);
    put_on_scrap(scrap_of(dib, 3, 4));
    read_scrap_picture();
    EXPECT_EQ(clipboard_floater, nullptr);
  }
  // A frame that disagrees with its bitmap.
  put_on_scrap(scrap_of(good, 30, 4));
  read_scrap_picture();
  EXPECT_EQ(clipboard_floater, nullptr);
  // A header cut short.
  put_on_scrap(std::vector<UInt8>{0, 5, 0, 0});
  // Four bytes cannot hold the 10-byte header, so the length has to be checked before the frame is
  // read.
  read_scrap_picture();
  EXPECT_EQ(clipboard_floater, nullptr);
}

TEST_F(Clipboard, AGroupIsNeverExported) {
  PictureRecord* g = new_floater_record(0, 0);
  g->is_group = true;
  clipboard_floater = g;
  clipboard_export_pending = true;
  ZeroScrap();
  EXPECT_FALSE(export_selection_to_scrap());
  // The flag is cleared although nothing was written, so the group is not offered for export
  // again.
  EXPECT_FALSE(clipboard_export_pending);
  EXPECT_TRUE(scrap_picture().empty());
}

TEST_F(Clipboard, ALargeExportAsksFirstAndDecliningLeavesTheScrapEmpty) {
  struct Case {
    SInt16 side;
    bool asks;
  } cases[] = {{362, false}, {363, true}};  // 362 x 362 x 4 = 524,176; 363 x 363 x 4 = 527,076
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // Releases the floater of the previous case before the pointer is replaced; on the first pass
    // it is null.
    dispose_floater_record(clipboard_floater);
    clipboard_floater = nullptr;
    clipboard_floater = new_floater_record(c.side, c.side);
    ASSERT_NE(clipboard_floater, nullptr);
    clipboard_export_pending = true;
    ZeroScrap();
    vx_log_clear();
    // An answer is queued only where the alert is expected, so the small case cannot leave one
    // behind. Answer 2 declines.
    if (c.asks) ASSERT_TRUE(vx_drive_answer("2"));
    EXPECT_EQ(export_selection_to_scrap(), c.asks);
    EXPECT_EQ(vx_log_contains("answer", "alert 82"), c.asks);
    EXPECT_EQ(scrap_picture().empty(), c.asks);
    EXPECT_FALSE(clipboard_export_pending);
  }
}

TEST_F(Clipboard, RoomIsLentByTheTilePoolOnlyForTheShortfall) {
  const SInt32 free_now = FreeMem();
  EXPECT_TRUE(make_scrap_room(0));
  EXPECT_EQ(tiles_allocated, 60u) << "enough free memory: nothing lent";
  const SInt64 shortfall = 5 * SInt64(kTileBlockBytes);
  // The request is five tile blocks above the free memory less 193536, so the pool must give up
  // some of its 60 tiles. The check asks only for fewer, not for an exact count.
  EXPECT_TRUE(make_scrap_room(free_now - 193536 + shortfall));
  EXPECT_LT(tiles_allocated, 60u);
  // The sum is made in 64 bits because 200 << 20 alone is 209,715,200 bytes, and adding it to the
  // free memory could overflow 32.
  EXPECT_FALSE(make_scrap_room(SInt64(free_now) + (SInt64(200) << 20))) << "more than the pool can lend";
}

}  // namespace
