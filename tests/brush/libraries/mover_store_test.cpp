// The library mover on portfolio stores: a floater copied between two
// stores keeps its tiles (blank ones stay without a page), outlines and
// thumbnail, a group its members; a copy over a same-named item replaces it
// only once complete; a failed copy leaves nothing; renaming rewrites the
// name in place.
#include <gtest/gtest.h>

#include "brush/library_mover_store.h"
#include "platform/memory/memory.h"
#include "selection/model/outline.h"
#include "tests/picture/portfolio/portfolio_fixture.h"

namespace {

// Drives copies of stored floaters and groups from one portfolio store to another and checks what
// the target then holds. The source comes open from the base fixture; SetUp adds an empty target
// beside it, and TearDown closes that target before the base cleans up. The copy tests build
// records in memory, store them in the source under a name, copy by that name, then load the item
// back from the target and compare it with the record still in memory. Page counters in the
// target's header show how space is taken and released. The renaming test works on the source
// alone.
class MoverStoreTest : public PortfolioStoreTest {
 protected:
  void SetUp() override {
    PortfolioStoreTest::SetUp();
    ASSERT_NE(open(), nullptr);
    pname("TARGET.POR", target_name);
    ASSERT_TRUE(portfolio_create(target_name, vol));
    target = portfolio_open(target_name, vol);
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    portfolio_close(target);
    PortfolioStoreTest::TearDown();
  }
  // A null address means the record was not stored, so callers check it before relying on the
  // item.
  AttrAddress keep(PictureRecord* f, const char* n) {
    Str255 s;
    pname(n, s);
    return portfolio_store_floater(store, f, s, true, 0, 0);
  }
  // Copies the bytes out and disposes the handle, so the caller holds only the vector; a missing
  // thumbnail gives an empty one.
  std::vector<UInt8> thumbnail(PortfolioStore* s, const char* n) {
    Str255 p;
    pname(n, p);
    Handle h = portfolio_get_thumbnail(s, p);
    if (!h) return {};
    std::vector<UInt8> out(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
    DisposeHandle(h);
    return out;
  }
  // Null when the store has no item of that name. A loaded record belongs to the caller, who
  // disposes it.
  PictureRecord* load(PortfolioStore* s, const char* n) {
    Str255 p;
    pname(n, p);
    const AttrAddress a = portfolio_find_floater_address(s, p);
    return a.null() ? nullptr : portfolio_load_floater(s, false, a, 1);
  }
  Boolean copy(const char* n) {
    Str255 p;
    pname(n, p);
    return copy_portfolio_item(store, target, p);
  }
  Str255 target_name;
  PortfolioStore* target = nullptr;
};

TEST_F(MoverStoreTest, AFloaterArrivesWithItsTilesOutlinesAndThumbnail) {
  // 130 x 250: six tiles of which the last is never written.
  PictureRecord* f = new_floater_record(0, 0);
  f->height = 130;
  f->width = 250;
  ASSERT_TRUE(create_tile_grid(&f->pixel_grid, f, 250, 130, kGridEntriesOnly));
  std::vector<UInt32> row(250);
  for (SInt32 y = 0; y < 130; ++y) {
    for (SInt32 x = 0; x < 250; ++x) row[x] = test_pixel(x, y, 5);
    // Rows 120 to 129 stop at column 240, so the third tile of the second tile row gets no pixel
    // and needs no page.
    tile_grid_write_row(&f->pixel_grid, y, 0, y < 120 ? 250 : 240, row.data());
  }
  f->selection_rect = Rect{0, 0, 130, 250};
  OutlineRecord* o = new_outline(4);
  const OutlinePoint square[4] = {{0, 0}, {Fixed(50) << 16, 0}, {Fixed(50) << 16, Fixed(40) << 16}, {0, Fixed(40) << 16}};
  ASSERT_TRUE(set_outline_points(o, square, 4));
  append_outline(&f->outlines, o);
  pname("Tiles", f->picture_name);
  ASSERT_FALSE(keep(f, "Tiles").null());
  // A second item in the source that is never copied: the target's name list would show it if more
  // than the named item moved.
  PictureRecord* other = floater(20, 30, 9, "Other");
  ASSERT_FALSE(keep(other, "Other").null());

  ASSERT_TRUE(copy("Tiles"));
  EXPECT_EQ(target->header.n_portfolio_items, 1);
  EXPECT_EQ(target->header.tile_hwm, 1 + 5) << "five written tiles, five pages; the records fit the first page";
  EXPECT_EQ(mover_store_names(target), std::vector<std::string>{"Tiles"});
  PictureRecord* back = load(target, "Tiles");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(snapshot(back), snapshot(f));
  ASSERT_FALSE(list_is_empty(&back->outlines));
  EXPECT_EQ(outline_of(back->outlines.next)->point_count, 4);
  const std::vector<UInt8> thumb = thumbnail(store, "Tiles");
  // The size is checked first, since two missing thumbnails would compare equal as empty vectors.
  ASSERT_EQ(thumb.size(), size_t(kThumbnailBytes));
  EXPECT_EQ(thumbnail(target, "Tiles"), thumb);

  // Copied again: the old copy goes, its pages are taken again.
  ASSERT_TRUE(copy("Tiles"));
  EXPECT_EQ(target->header.n_portfolio_items, 1);
  EXPECT_EQ(target->header.tile_hwm, 1 + 5 + 5) << "the new copy is written before the old one goes";
  // The first page and ten tile pages bring the mark to 11; the five pages of the old copy are
  // then free for later use.
  EXPECT_EQ(target->header.n_free_tiles, 5);
  EXPECT_EQ(mover_store_names(target), std::vector<std::string>{"Tiles"});
  dispose_floater_record(back);
  dispose_floater_record(f);
  dispose_floater_record(other);
}

TEST_F(MoverStoreTest, AGroupArrivesWithItsMembersAndNoneOfThemIsAnItem) {
  PictureRecord* g = new_floater_record(0, 0);
  g->is_group = true;
  pname("Pair", g->picture_name);
  PictureRecord* a = floater(10, 10, 1, "a");
  a->selection_rect = Rect{100, 200, 110, 210};
  PictureRecord* b = floater(20, 10, 2, "b");
  b->selection_rect = Rect{130, 250, 150, 260};
  // Inserting after the list head's prev appends. It is read again for b and by then is a, so the
  // members stand in the order a, b.
  list_insert_after(g->floaters.prev, &a->link);
  list_insert_after(g->floaters.prev, &b->link);
  // The union of the two member rectangles: top 100 and left 200 from a, bottom 150 and right 260
  // from b.
  g->selection_rect = Rect{100, 200, 150, 260};
  ASSERT_FALSE(keep(g, "Pair").null());
  ASSERT_TRUE(copy("Pair"));
  EXPECT_EQ(target->header.n_portfolio_items, 1);
  EXPECT_EQ(mover_store_names(target), std::vector<std::string>{"Pair"});
  PictureRecord* back = load(target, "Pair");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->is_group);
  PictureRecord* ba = picture_of_link(back->floaters.next);
  PictureRecord* bb = picture_of_link(ba->link.next);
  EXPECT_EQ(snapshot(ba), snapshot(a));
  EXPECT_EQ(snapshot(bb), snapshot(b));
  // A loaded member's rectangle is relative to its group: b's top of 130 less the group's top of
  // 100 gives 30.
  EXPECT_EQ(bb->selection_rect.top, 30);
  dispose_floater_record(back);
  dispose_floater_record(g);
}

TEST_F(MoverStoreTest, AFailedCopyLeavesNothingAndKeepsTheItemItWouldReplace) {
  PictureRecord* f = floater(240, 240, 7, "Big");  // four tiles
  ASSERT_FALSE(keep(f, "Big").null());
  ASSERT_TRUE(copy("Big"));
  const SInt32 items = target->header.n_portfolio_items;
  // The error is set only after one good copy, so the failing copy has an item of the same name to
  // replace.
  vx_files_inject_error(dskFulErr, 57856 * 2);
  EXPECT_FALSE(copy("Big"));
  // Cleared before the load below, which has to read the target without the injected error.
  vx_files_clear_injected_errors();
  EXPECT_EQ(target->header.n_portfolio_items, items);
  PictureRecord* back = load(target, "Big");
  ASSERT_NE(back, nullptr) << "the earlier copy is still there";
  EXPECT_EQ(snapshot(back), snapshot(f));
  EXPECT_EQ(mover_store_names(target), std::vector<std::string>{"Big"});
  dispose_floater_record(back);
  dispose_floater_record(f);
}

TEST_F(MoverStoreTest, RenamingRewritesTheNameInPlace) {
  PictureRecord* f = floater(30, 30, 3, "Old");
  const AttrAddress a = keep(f, "Old");
  ASSERT_FALSE(a.null());
  Str255 old_name, new_name;
  pname("Old", old_name);
  // This is 75 characters long; the first 63 end inside the word "record", after "rec".
  pname("A name that is far longer than the sixty-three characters a record can hold", new_name);
  ASSERT_TRUE(rename_portfolio_item(store, old_name, new_name));
  const std::vector<std::string> names = mover_store_names(store);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], std::string(reinterpret_cast<char*>(new_name + 1), 63));
  // The cut name as a Pascal string, length byte first, because the lookup goes by the name as
  // stored.
  Str255 kept;
  kept[0] = 63;
  std::memcpy(kept + 1, new_name + 1, 63);
  EXPECT_EQ(portfolio_find_floater_address(store, kept), a) << "the record stays where it was";
  EXPECT_FALSE(rename_portfolio_item(store, old_name, new_name)) << "no item of the old name is left";
  dispose_floater_record(f);
}

}  // namespace
