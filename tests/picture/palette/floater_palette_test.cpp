// The floater list palette: its rows, their drawing, which controls are
// active, and the position check of the floater attributes dialog.
#include "picture/floater_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "picture/floater_arrangement.h"
#include "picture/floater_name_dialog.h"
#include "picture/floater_palette_create.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/window_objects.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_recorder.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/scratch.h"
#include "tests/support/headless_screen.h"
#include "tests/support/recording_session.h"

namespace {

class FloaterPalette : public PoolTest {
 protected:
  static void SetUpTestSuite() {
    start_headless_screen(1024, 768);
    res_file = open_program_file();
    ASSERT_GT(res_file, 0);
    init_window_object_list();
    open_floater_palette();
    ASSERT_NE(floater_palette_window, nullptr);
    ShowWindow(floater_palette_window);
  }
  static void TearDownTestSuite() { CloseResFile(res_file); }
  void SetUp() override {
    make_pool(40);
    doc = open_picture(100, 200);
    ASSERT_NE(doc, nullptr);
  }
  void TearDown() override {
    PoolTest::TearDown();
    rebuild_floater_list();  // no picture: no rows pointing at freed records
  }

  PictureRecord* named(ListHead* list, const char* name) {
    PictureRecord* f = add_floater(list, Rect{10, 10, 30, 40}, 1);
    set_name(f, name);
    return f;
  }
  PictureRecord* group(ListHead* list, const char* name, bool open) {
    PictureRecord* g = new_floater_record(0, 0);
    g->is_group = true;
    g->group_open = open;
    set_name(g, name);
    list_insert_after(list->prev, &g->link);
    return g;
  }
  static void set_name(PictureRecord* f, const char* name) {
    f->picture_name[0] = UInt8(std::strlen(name));
    std::memcpy(f->picture_name + 1, name, f->picture_name[0]);
  }
  void make_current(PictureRecord* f) {
    doc->current_floater = f;
    doc->floater_selected = true;
    doc->marked = true;
    f->marked = true;
  }
  static std::string rows() {
    std::string s;
    for (PictureRecord* f : floater_palette_rows) {
      if (!s.empty()) s += ' ';
      s += std::string(reinterpret_cast<const char*>(f->picture_name + 1), f->picture_name[0]) + ":" +
           std::to_string(f->depth);
    }
    return s;
  }
  // The screen point of a row's cell, `dx` from its left and `dy` from its top.
  static Point row_point(SInt16 row, SInt16 dx, SInt16 dy) {
    Rect cell;
    LRect(&cell, Cell{row, 0}, floater_palette_list);
    Point p{SInt16(cell.top + dy), SInt16(cell.left + dx)};
    GrafPtr saved;
    GetPort(&saved);
    SetPort(floater_palette_window);
    LocalToGlobal(&p);
    SetPort(saved);
    return p;
  }
  static void draw_palette() {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(floater_palette_window);
    DrawDialog(floater_palette_window);
    SetPort(saved);
  }
  static UInt32 pixel(Point p) { return vx_drive_pixel(p.h, p.v); }

  PictureRecord* doc = nullptr;
  static SInt16 res_file;
};
SInt16 FloaterPalette::res_file = 0;

TEST_F(FloaterPalette, RowsListTheTopmostFirstWithOpenGroupsMembersOneDeeper) {
  named(&doc->floaters, "A");
  PictureRecord* g = group(&doc->floaters, "G", true);
  named(&g->floaters, "B");
  PictureRecord* inner = group(&g->floaters, "H", true);
  named(&inner->floaters, "E");
  named(&g->floaters, "C");
  named(&doc->floaters, "D");
  rebuild_floater_list();
  EXPECT_EQ(rows(), "D:1 G:1 C:2 H:2 E:3 B:2 A:1");
  ASSERT_NE(floater_palette_list, nullptr);
  EXPECT_EQ((*floater_palette_list)->dataBounds.bottom, 7);
  // Each cell holds the index of its row.
  for (SInt16 i = 0; i < 7; ++i) {
    SInt32 index = -1;
    SInt16 len = sizeof index;
    LGetCell(&index, &len, Cell{i, 0}, floater_palette_list);
    EXPECT_EQ(len, SInt16(sizeof index));
    EXPECT_EQ(index, i);
  }
  g->group_open = false;
  rebuild_floater_list();
  EXPECT_EQ(rows(), "D:1 G:1 A:1");
}

TEST_F(FloaterPalette, MarkedFloatersAreTheSelectedRowsAndTheListMarksThemBack) {
  PictureRecord* a = named(&doc->floaters, "A");
  PictureRecord* b = named(&doc->floaters, "B");
  named(&doc->floaters, "C");
  a->marked = true;
  rebuild_floater_list();
  Cell c{0, 0};
  ASSERT_TRUE(LGetSelect(true, &c, floater_palette_list));
  EXPECT_EQ(c.v, 2);  // A is the bottom row
  LSetSelect(false, Cell{2, 0}, floater_palette_list);
  LSetSelect(true, Cell{1, 0}, floater_palette_list);
  mark_floaters_from_list();
  EXPECT_FALSE(a->marked);
  EXPECT_TRUE(b->marked);
}

TEST_F(FloaterPalette, RowsAreDrawnWithTheSelectionColourTrianglesAndABoldName) {
  PictureRecord* closed = group(&doc->floaters, "Closed", false);
  named(&closed->floaters, "X");
  PictureRecord* open = group(&doc->floaters, "Open", true);
  named(&open->floaters, "Inner");
  PictureRecord* plain = named(&doc->floaters, "Same");
  PictureRecord* chosen = named(&doc->floaters, "Same");
  make_current(chosen);
  rebuild_floater_list();
  ASSERT_EQ(rows(), "Same:1 Same:1 Open:1 Inner:2 Closed:1");
  (void)plain;
  draw_palette();
  // Row 0 selected, row 1 not: the colour behind the name's right.
  EXPECT_EQ(pixel(row_point(0, 150, 3)), kFloaterRowSelectedColour);
  EXPECT_EQ(pixel(row_point(1, 150, 3)), 0xFFFFFFu);
  // The gray line along each row's bottom: black and white pixels in turn.
  const UInt32 a = pixel(row_point(1, 100, 14)), b = pixel(row_point(1, 101, 14));
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == 0 && b == 0xFFFFFFu) || (a == 0xFFFFFFu && b == 0)) << std::hex << a << " " << b;
  // Triangles filled in pink inside a black outline: open points down, closed right.
  const SInt16 x = 16, y = 7;  // depth 1, the row's middle
  EXPECT_EQ(pixel(row_point(2, SInt16(x - 8), SInt16(y - 1))), kFloaterTriangleColour);
  EXPECT_EQ(pixel(row_point(2, SInt16(x - 8), SInt16(y - 2))), 0u);   // the open triangle's top edge
  EXPECT_EQ(pixel(row_point(2, SInt16(x - 8), SInt16(y + 5))), 0xFFFFFFu);
  EXPECT_EQ(pixel(row_point(4, SInt16(x - 10), y)), kFloaterTriangleColour);
  EXPECT_EQ(pixel(row_point(4, SInt16(x - 11), y)), 0u);  // the closed triangle's left edge
  EXPECT_EQ(pixel(row_point(4, SInt16(x - 3), y)), 0xFFFFFFu);
  // A leaf has no triangle.
  EXPECT_EQ(pixel(row_point(1, SInt16(x - 8), y)), 0xFFFFFFu);
  // The same name drawn bold in the selected row takes more dark pixels.
  auto dark = [&](SInt16 row) {
    int n = 0;
    for (SInt16 dx = x; dx < x + 40; ++dx)
      for (SInt16 dy = 2; dy < 13; ++dy)
        if ((pixel(row_point(row, dx, dy)) & 0xFFFFFF) == 0) ++n;
    return n;
  };
  EXPECT_GT(dark(0), dark(1));
  EXPECT_GT(dark(1), 0);
}

TEST_F(FloaterPalette, ControlsAreActiveAsTheCurrentFloaterAllows) {
  PictureRecord* leaf = named(&doc->floaters, "Leaf");
  leaf->floater_opacity = 0x8000;
  leaf->feather_radius_fixed = 0x28000;
  leaf->is_masked = true;
  leaf->is_mask_inverted = false;
  PictureRecord* g = group(&doc->floaters, "G", true);
  named(&g->floaters, "M");
  g->floater_opacity = 0xFFFF;
  enum Kind { kNone, kLeaf, kGroup };
  struct Case {
    Kind kind;
    bool arrange, frisket, ungroup, popups;
    Fixed opacity, feather;
  } cases[] = {
      {kNone, false, false, false, false, 0x10000, 0},
      {kLeaf, true, true, false, true, 0x8000, 0x28000},
      {kGroup, true, false, true, false, 0x10000, 0},
  };
  for (const Case& c : cases) {
    doc->current_floater = nullptr;
    doc->floater_selected = false;
    if (c.kind != kNone) make_current(c.kind == kLeaf ? leaf : g);
    refresh_floater_palette(true);
    SCOPED_TRACE(int(c.kind));
    for (SInt16 item : {kFloaterItemToFront, kFloaterItemToBack, kFloaterItemForward, kFloaterItemBackward,
                        kFloaterItemGroup})
      EXPECT_EQ(floater_palette_item_active(item), c.arrange) << item;
    EXPECT_EQ(floater_palette_item_active(kFloaterItemRestoreFrisket), c.frisket);
    EXPECT_EQ(floater_palette_item_active(kFloaterItemUngroup), c.ungroup);
    EXPECT_TRUE(floater_palette_item_active(kFloaterItemDropAll));
    EXPECT_EQ(bool(floater_item_masking_popup.active), c.popups);
    EXPECT_EQ(bool(floater_background_masking_popup.active), c.popups);
    EXPECT_EQ(floater_palette_opacity, c.opacity);
    EXPECT_EQ(floater_palette_feather, c.feather);
    if (c.kind == kLeaf) {
      EXPECT_EQ(floater_palette_item_masking, 3);  // masked, not inverted
      EXPECT_EQ(floater_palette_background_masking, 1);
    }
  }
  // Drop All leaves no current floater: the pop-ups go inactive with it.
  make_current(leaf);
  refresh_floater_palette(true);
  ASSERT_TRUE(floater_item_masking_popup.active);
  drop_all_floaters();
  EXPECT_FALSE(floater_item_masking_popup.active);
  EXPECT_FALSE(floater_background_masking_popup.active);
}

// The records a palette click appends to a session being recorded.
class FloaterPaletteRecords : public FloaterPalette {
 protected:
  void SetUp() override {
    FloaterPalette::SetUp();
    ASSERT_TRUE(recording_.start());
  }
  void TearDown() override {
    recording_.stop();
    FloaterPalette::TearDown();
  }
  std::vector<std::pair<int, int>> records_of(SInt16 item) {
    const SInt32 from = recording_.mark();
    EventRecord event{};
    floater_palette_item_hit(floater_palette_object, item, &event);
    return RecordingSession::records_since(from);
  }
  RecordingSession recording_;
};

TEST_F(FloaterPaletteRecords, GroupAndUngroupRecordEvenWhenTheyDoNothing) {
  named(&doc->floaters, "A");
  rebuild_floater_list();
  using Ops = std::vector<std::pair<int, int>>;
  // No row is marked and no group is current: nothing changes, the records stay.
  EXPECT_EQ(records_of(kFloaterItemGroup), (Ops{{op_floating_group_items, 1}}));
  EXPECT_EQ(records_of(kFloaterItemUngroup), (Ops{{op_floating_group_items, 0}}));
  // Without a current floater the arrangement buttons do nothing and record nothing.
  EXPECT_EQ(records_of(kFloaterItemToFront), Ops{});
  EXPECT_EQ(records_of(kFloaterItemForward), Ops{});
  EXPECT_EQ(records_of(kFloaterItemRestoreFrisket), Ops{});
  EXPECT_EQ(records_of(kFloaterItemDropAll), (Ops{{op_drop_all, 0}}));
}

TEST(FloaterNameDialog, APositionThatTakesTheBoundsOutOfRangeIsRefused) {
  struct Case {
    SInt32 top, left, height, width;
    bool fits;
  } cases[] = {
      {0, 0, 100, 100, true},         {-32000, -32000, 10, 10, true}, {31900, 31900, 100, 100, true},
      {31901, 0, 100, 100, false},    {0, 31901, 100, 100, false},    {-32001, 0, 10, 10, false},
      {0, -32001, 10, 10, false},     {40000, 0, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bool(floater_position_fits(c.top, c.left, c.height, c.width)), c.fits) << c.top << "," << c.left;
}

}  // namespace
