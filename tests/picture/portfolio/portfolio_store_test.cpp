// The portfolio store's file: a new file's one page, where records are
// carved, the free page chain, floaters and groups stored and loaded back,
// thumbnails, names compared exactly, and the files it refuses. The bytes
// are read back by python3's struct module, not by the store's own code.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/picture/portfolio/portfolio_fixture.h"

namespace {

// Reads the file as SetUp created it, before any open. The one page is 57,856 bytes with a header
// of 164, so the free record starts at 164 and has 57,856 - 164 = 57,692 bytes. The pair 0, 164 in
// the header is that record's page and offset. A record begins with 16 bytes of its own, so the
// (-1, 0) at 180 is the first thing in the free record's body: the link to the next free record,
// with page -1 for none.
TEST_F(PortfolioStoreTest, ANewFileIsOnePageWithOneFreeRecordAfterTheHeader) {
  EXPECT_EQ(python(path, "print(len(d)); print(d[:4].decode(), struct.unpack('>8i', d[4:36])); "
                         "print(struct.unpack('>2I', d[164:172]), d[168:172].decode(), struct.unpack('>2i', d[180:188])); "
                         "print(sum(d[36:164]))"),
            "57856\nPICD (-1, 0, -1, 0, 164, 1, 0, 1)\n(57692, 1179796805) FREE (-1, 0)\n0\n");
}

// Pins the rules for placing records. A record costs its body plus 16 bytes, so 100 bytes take
// 116, and it is cut from the end of a free chunk, which leaves the chunk's own start and chain
// link where they were.
TEST_F(PortfolioStoreTest, RecordsAreCarvedFromTheEndOfTheChunkAndExactFitsTakeIt) {
  ASSERT_NE(open(), nullptr);
  std::vector<UInt8> body(100, 0xAB);
  const AttrAddress a = add_attr_record(store, body.data(), 100, kAttrThumbnail);
  EXPECT_EQ(a.page, 0);
  EXPECT_EQ(a.offset, 57856 - 116) << "the first record ends at the page's end";
  const AttrAddress b = add_attr_record(store, body.data(), 100, kAttrThumbnail);
  EXPECT_EQ(b.offset, a.offset - 116) << "the next ends where the one before begins";
  // The chunk has 57692 - 232 = 57460 bytes: a record leaving 24 bytes over is not put there.
  const SInt32 chunk = 57692 - 232;
  // The record will be 24 bytes shorter than the chunk: 57,460 - 24 = 57,436, of which 16 are the
  // record's own, so the body is 57,420.
  std::vector<UInt8> big(size_t(chunk - 24 - 16), 0);
  const AttrAddress c = add_attr_record(store, big.data(), SInt32(big.size()), kAttrThumbnail);
  EXPECT_NE(c.page, 0) << "24 bytes left over are too few: a new attribute page";
  // The new attribute page is linked straight from the header, whose link was -1 in a new file.
  EXPECT_EQ(store->header.next_attr_tile_index, c.page);
  // One of exactly the chunk's size takes it whole and leaves the chain.
  const SInt32 free_before = store->header.n_free_attr;
  // A body of 57,444 makes a record of 57,460, the whole chunk. It therefore starts where the
  // chunk did, at 164, and no free remainder is left to stay in the chain.
  std::vector<UInt8> exact(size_t(chunk - 16), 0);
  const AttrAddress e = add_attr_record(store, exact.data(), SInt32(exact.size()), kAttrThumbnail);
  EXPECT_EQ(e.page, 0);
  EXPECT_EQ(e.offset, 164);
  EXPECT_EQ(store->header.n_free_attr, free_before - 1);
  // Freed records go to the head of the FREE chain and are found first.
  free_attr_record(store, b);
  EXPECT_EQ(store->header.attr_free_page, 0);
  EXPECT_EQ(store->header.attr_free_offset, b.offset);
  // The freed record has exactly the 116 bytes asked for, so the same address must come back.
  const AttrAddress again = add_attr_record(store, body.data(), 100, kAttrThumbnail);
  EXPECT_EQ(again, b);
  // The file is closed before python reads it from outside. The pointer is cleared because
  // TearDown closes whatever store still holds.
  portfolio_close(store);
  store = nullptr;
  // The first record, at the page's end, starts with its full size (116, not 100), then the type
  // code written for kAttrThumbnail.
  EXPECT_EQ(python(path, "print(struct.unpack('>2i', d[57856-116:57856-108]))"), "(116, 1346978644)\n");
}

// Page 0 holds the header, so reserving three adds pages 1 to 3 and moves tile_hwm from 1 to 4.
// Single pages are then taken from the head of the free chain, which runs 3, 2, 1.
TEST_F(PortfolioStoreTest, ReservedPagesChainHighestFirstAndFreedPagesAreTakenAgain) {
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(portfolio_reserve_pages(store, 3));
  EXPECT_EQ(store->header.tile_hwm, 4);
  EXPECT_EQ(store->header.first_free_tile_index, 3);
  EXPECT_EQ(portfolio_alloc_pages(store, 1), 3);
  EXPECT_EQ(portfolio_alloc_pages(store, 1), 2);
  // Only page 1 is free at this point. Page 3 goes in front of it, so it is the next one handed
  // out and page 1 is left.
  portfolio_free_page(store, 3);
  EXPECT_EQ(portfolio_alloc_pages(store, 1), 3);
  EXPECT_EQ(store->header.n_free_tiles, 1);
  // Runs of several pages are always new ones at the end.
  EXPECT_EQ(portfolio_alloc_pages(store, 2), 4);
  EXPECT_EQ(store->header.tile_hwm, 6);
  portfolio_close(store);
  store = nullptr;
  // The file is as long as tile_hwm says, six pages. Page 1 is still free, and its first four
  // bytes hold the link to the next free page: -1, the end of the chain.
  EXPECT_EQ(python(path, "print(len(d)//57856, struct.unpack('>i', d[57856:57860]))"), "6 (-1,)\n");
}

TEST_F(PortfolioStoreTest, AFloaterComesBackWithItsPixelsAndBlankTilesStayBlank) {
  ASSERT_NE(open(), nullptr);
  // 130 x 250: a 2 x 3 tile grid; the tile at row 1, column 2 is never written.
  // Its grid made of entries only: a tile exists once it is painted.
  PictureRecord* f = new_floater_record(0, 0);
  // The record was made with no size, so its height and width are set by hand to agree with the
  // grid created next.
  f->height = 130;
  f->width = 250;
  ASSERT_TRUE(create_tile_grid(&f->pixel_grid, f, 250, 130, kGridEntriesOnly));
  std::vector<UInt32> row(250);
  // Tiles are 120 pixels on a side, so these rows fill the three tiles of the top row: columns
  // 0-119, 120-239 and 240-249.
  for (SInt32 y = 0; y < 120; ++y) {
    for (SInt32 x = 0; x < 250; ++x) row[x] = test_pixel(x, y, 3);
    tile_grid_write_row(&f->pixel_grid, y, 0, 250, row.data());
  }
  // Stopping at x = 240 keeps the write out of the third column, so the tile at row 1, column 2 is
  // never made.
  for (SInt32 y = 120; y < 130; ++y) {
    for (SInt32 x = 0; x < 240; ++x) row[x] = test_pixel(x, y, 3);
    tile_grid_write_row(&f->pixel_grid, y, 0, 240, row.data());
  }
  f->selection_rect = Rect{5, 7, 135, 257};
  f->floater_opacity = 0x8000;
  f->composite_method = 4;
  f->is_masked = true;
  pname("Tiles", f->picture_name);
  Str255 n;
  pname("Tiles", n);
  const AttrAddress a = portfolio_store_floater(store, f, n, true, 0, 0);
  ASSERT_FALSE(a.null());
  EXPECT_EQ(store->header.n_portfolio_items, 1);
  EXPECT_EQ(store->header.tile_hwm, 1 + 5) << "five written tiles, five pages";
  PictureRecord* back = portfolio_load_floater(store, false, a, 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->height, 130);
  EXPECT_EQ(back->width, 250);
  EXPECT_EQ(back->selection_rect.top, 5);
  EXPECT_EQ(back->selection_rect.left, 7);
  EXPECT_EQ(back->floater_opacity, 0x8000);
  EXPECT_EQ(back->composite_method, 4);
  EXPECT_TRUE(back->is_masked);
  // Both sides are read through the tile grid, so the unpainted corner has to read the same in the
  // copy as in the original.
  EXPECT_EQ(snapshot(back), snapshot(f));
  portfolio_close(store);
  store = nullptr;
  // In the file: the 'FLOT' body's tile list, -1 for the blank tile, and the
  // first tile's first pixel big-endian.
  const std::string got = python(path,
                                 "import re\n"
                                 "i=d.find(b'FLOT'); b=i+12; "
                                 "print(struct.unpack('>I4hi2hIii', d[b:b+32])); "
                                 "print(struct.unpack('>6i', d[b+248:b+272])); "
                                 "p=struct.unpack('>i', d[b+248:b+252])[0]; print(struct.unpack('>I', d[p*57856:p*57856+4])[0])");
  char pixel[32];
  // test_pixel(0, 0, 3) is 3 x 97 = 291, since both coordinates are 0 and the shift by 13 adds
  // nothing. Python reads the four bytes big-endian, so a swapped byte order would print another
  // number.
  std::snprintf(pixel, sizeof pixel, "%u", test_pixel(0, 0, 3));
  // The type stands 4 bytes into a record and the body 16, hence the i+12 above. The tile list
  // starts 248 bytes into the body with one page number per grid entry, row by row, so the blank
  // tile is the last of the six.
  EXPECT_NE(got.find("(18, 130, 250, 2, 3,"), std::string::npos) << got;
  EXPECT_NE(got.find(", -1)\n"), std::string::npos) << got;
  EXPECT_NE(got.find(std::string(pixel) + "\n"), std::string::npos) << got;
  dispose_floater_record(f);
  dispose_floater_record(back);
}

// The item's name is the one passed to the store call, not the floater's picture_name: the same
// floater, named "leaf", is stored under three names here. At 50 x 50 it needs one tile, so each
// copy costs one page.
TEST_F(PortfolioStoreTest, DeletedTilesAreReusedAndNamesCompareExactly) {
  ASSERT_NE(open(), nullptr);
  PictureRecord* f = floater(50, 50, 1, "leaf");
  Str255 lower, upper;
  pname("leaf", lower);
  pname("Leaf", upper);
  ASSERT_FALSE(portfolio_store_floater(store, f, lower, true, 0, 0).null());
  ASSERT_FALSE(portfolio_store_floater(store, f, upper, true, 0, 0).null());
  EXPECT_EQ(store->header.n_portfolio_items, 2) << "names that differ in case are two items";
  const SInt32 pages = store->header.tile_hwm;
  // Storing under an existing name replaces it: the new item first, then
  // the old one's page goes on the free page chain...
  ASSERT_FALSE(portfolio_store_floater(store, f, upper, true, 0, 0).null());
  // The count stays at 2 although a third copy was written. The copies took pages 1, 2 and 3, and
  // page 2, from the replaced "Leaf", is now the free one.
  EXPECT_EQ(store->header.n_portfolio_items, 2);
  EXPECT_EQ(store->header.n_free_tiles, 1);
  // ...and the next floater takes it without extending the file.
  const SInt32 grown = store->header.tile_hwm;
  Str255 third;
  pname("third", third);
  ASSERT_FALSE(portfolio_store_floater(store, f, third, true, 0, 0).null());
  EXPECT_EQ(store->header.tile_hwm, grown) << "the freed page was taken again";
  EXPECT_EQ(store->header.n_free_tiles, 0);
  (void)pages;
  Handle t = portfolio_get_thumbnail(store, upper);
  ASSERT_NE(t, nullptr);
  DisposeHandle(t);
  Str255 none;
  // A third spelling, matching neither stored name, must find nothing.
  pname("LEAF", none);
  EXPECT_EQ(portfolio_find_floater(store, none), nullptr);
  dispose_floater_record(f);
}

// The floater "b" lies two groups deep. Measured from its own group it would be at 0, 0; measured
// from the outer one it is at 250 - 200 = 50 across and 130 - 100 = 30 down.
TEST_F(PortfolioStoreTest, GroupMembersAreStoredRelativeToTheTopLevelGroup) {
  ASSERT_NE(open(), nullptr);
  PictureRecord* outer = new_floater_record(0, 0);
  outer->is_group = true;
  pname("outer", outer->picture_name);
  PictureRecord* inner = new_floater_record(0, 0);
  inner->is_group = true;
  pname("inner", inner->picture_name);
  PictureRecord* a = floater(10, 10, 1, "a");
  a->selection_rect = Rect{100, 200, 110, 210};
  PictureRecord* b = floater(20, 10, 2, "b");
  b->selection_rect = Rect{130, 250, 150, 260};
  // Inserting after the list's prev appends, so the outer group holds "a" first and the inner
  // group second. The reads after loading rely on that order.
  list_insert_after(inner->floaters.prev, &b->link);
  list_insert_after(outer->floaters.prev, &a->link);
  list_insert_after(outer->floaters.prev, &inner->link);
  inner->selection_rect = b->selection_rect;
  outer->selection_rect = Rect{100, 200, 150, 260};
  Str255 n;
  pname("outer", n);
  const AttrAddress at = portfolio_store_floater(store, outer, n, true, 0, 0);
  ASSERT_FALSE(at.null());
  EXPECT_EQ(store->header.n_portfolio_items, 1) << "members are not items";
  PictureRecord* back = portfolio_load_floater(store, false, at, 1);
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->is_group);
  PictureRecord* ba = picture_of_link(back->floaters.next);
  PictureRecord* bi = picture_of_link(ba->link.next);
  ASSERT_TRUE(bi->is_group);
  PictureRecord* bb = picture_of_link(bi->floaters.next);
  // Offsets from the outer group's corner (200, 100) at every depth.
  EXPECT_EQ(ba->selection_rect.left, 0);
  EXPECT_EQ(ba->selection_rect.top, 0);
  EXPECT_EQ(bb->selection_rect.left, 50);
  EXPECT_EQ(bb->selection_rect.top, 30);
  // "a" spans 0 to 10 and "b" 50 to 60 across, so the union ends at 60.
  EXPECT_EQ(back->selection_rect.right, 60) << "a group's bounds are its members' union";
  EXPECT_EQ(snapshot(bb), snapshot(b));
  dispose_floater_record(back);
  dispose_floater_record(outer);
}

// A thumbnail is 32 x 32 pixels of 32 bits, indexed as row * 32 + column. The 80 x 20 floater is
// scaled by its longer side: 20 x 32 / 80 = 8 rows, leaving (32 - 8) / 2 = 12 white rows on each
// side, so rows 12 to 19 hold the picture.
TEST_F(PortfolioStoreTest, ThumbnailsKeepTheAspectOnWhite) {
  PictureRecord* wide = floater(20, 80, 4, "wide");  // 8 rows: 12 white above, 12 below
  Handle t = make_floater_thumbnail(wide);
  ASSERT_NE(t, nullptr);
  const auto* px = reinterpret_cast<const UInt32*>(*t);
  EXPECT_EQ(px[11 * 32 + 5], 0x00FFFFFFu);
  // The step is 80 / 32 = 2.5 source pixels, so column 5 lands on 12.5, cut down to 12. The pixel
  // is taken as it is, not averaged, and its top byte is dropped.
  EXPECT_EQ(px[12 * 32 + 5], test_pixel(12, 0, 4) & 0x00FFFFFF) << "x = (5 x FixRatio(80, 32)) >> 16";
  EXPECT_EQ(px[20 * 32 + 5], 0x00FFFFFFu);
  DisposeHandle(t);
  PictureRecord* square = floater(64, 64, 5, "square");
  t = make_floater_thumbnail(square);
  const auto* sq = reinterpret_cast<const UInt32*>(*t);
  // The indices are the four corners, where a margin on any side would show as white.
  for (int i : {0, 31, 32 * 31, 32 * 32 - 1}) EXPECT_NE(sq[i], 0x00FFFFFFu) << "a square fills all 32 x 32";
  DisposeHandle(t);
  // Transparent pixels of a masked floater become white.
  square->is_masked = true;
  // With is_masked set, a top byte of 0xFF makes a pixel transparent. Clearing row 0 is enough,
  // because thumbnail pixel 0 is taken from the floater's corner.
  std::vector<UInt32> clear(64, 0xFF123456);
  tile_grid_write_row(&square->pixel_grid, 0, 0, 64, clear.data());
  t = make_floater_thumbnail(square);
  EXPECT_EQ(reinterpret_cast<const UInt32*>(*t)[0], 0x00FFFFFFu);
  DisposeHandle(t);
  PictureRecord* tiny = floater(1, 1, 6, "tiny");  // steps of at least one sample
  t = make_floater_thumbnail(tiny);
  ASSERT_NE(t, nullptr);
  DisposeHandle(t);
  dispose_floater_record(wide);
  dispose_floater_record(square);
  dispose_floater_record(tiny);
}

// Each case spoils one thing in a new one-page file: a signature, a tile_hwm of 3 against one page
// of length, chain heads 7 and 99 where only page 0 exists, or a file of 100 bytes that ends
// inside the 164-byte header.
TEST_F(PortfolioStoreTest, FilesThatAreNotSoundStoresAreRefused) {
  struct Case {
    const char* what;
    std::string code;  // python that rewrites d into the file
  } cases[] = {
      {"another signature", "d=b'PORT'+d[4:]"},
      {"length against tile_hwm", "d=d[:32]+struct.pack('>i',3)+d[36:]"},
      {"free page chain head outside", "d=d[:4]+struct.pack('>i',7)+d[8:]"},
      {"attribute chain head outside", "d=d[:12]+struct.pack('>i',99)+d[16:]"},
      {"short file", "d=d[:100]"},
  };
  for (const Case& c : cases) {
    // The file is created afresh for each case, so damage from the one before cannot cause the
    // refusal.
    ASSERT_TRUE(portfolio_create(name, vol));
    // The python code goes inside a double-quoted shell argument, so the cases use single quotes
    // only. If the rewrite failed, the file would still be sound and the check below would report
    // it.
    python(path, c.code + "; open(sys.argv[1],'wb').write(d)");
    EXPECT_EQ(portfolio_open(name, vol), nullptr) << c.what;
  }
}

TEST_F(PortfolioStoreTest, AFullDiskFailsTheFloaterAndFreesWhatItTook) {
  ASSERT_NE(open(), nullptr);
  PictureRecord* f = floater(240, 240, 7, "big");  // four tiles
  Str255 n;
  pname("big", n);
  // 240 x 240 needs four tile pages, and the figure given with the error is two pages' worth, so
  // the store cannot complete.
  vx_files_inject_error(dskFulErr, 57856 * 2);
  const AttrAddress a = portfolio_store_floater(store, f, n, true, 0, 0);
  // Cleared before the checks, so that the search below runs on working file calls.
  vx_files_clear_injected_errors();
  EXPECT_TRUE(a.null());
  EXPECT_EQ(store->header.n_portfolio_items, 0);
  // Page -1 is the answer for a name that is not there: no half-written item may be found.
  EXPECT_EQ(portfolio_find_floater_address(store, n).page, -1);
  dispose_floater_record(f);
}

// Records are cut from the end of the page, so the free chunk still starts at 164 and the walk
// meets it before "one". With a size of 0 the next record would be at the same address again; the
// walk has to stop and set walk_damaged.
TEST_F(PortfolioStoreTest, ADamagedRecordEndsTheWalkWithoutLooping) {
  ASSERT_NE(open(), nullptr);
  PictureRecord* f = floater(10, 10, 8, "one");
  Str255 n;
  pname("one", n);
  ASSERT_FALSE(portfolio_store_floater(store, f, n, true, 0, 0).null());
  portfolio_close(store);
  store = nullptr;
  // The FREE chunk's size made 0: the walk cannot step past it.
  python(path, "d=d[:164]+struct.pack('>i',0)+d[168:]; open(sys.argv[1],'wb').write(d)");
  // Opening still succeeds: this damage is met by the walk, not by the checks made on opening.
  ASSERT_NE(open(), nullptr);
  portfolio_rewind(store);
  AttrAddress at;
  EXPECT_EQ(portfolio_next_floater(store, &at), nullptr);
  EXPECT_TRUE(store->walk_damaged);
  dispose_floater_record(f);
}

}  // namespace

namespace {

// A body that no single page can hold gets consecutive pages instead of a place in a free chunk.
// The floater stored afterwards must still be found by name with that run in the file.
TEST_F(PortfolioStoreTest, ABodyLargerThanAPageGetsARunOfItsOwnAndTheWalkGoesOn) {
  ASSERT_NE(open(), nullptr);
  std::vector<UInt8> big(100000, 0x11);
  const AttrAddress a = add_attr_record(store, big.data(), SInt32(big.size()), kAttrOutlines);
  ASSERT_FALSE(a.null());
  EXPECT_EQ(a.page, 1) << "a run of its own at the end of the file";
  EXPECT_EQ(store->header.tile_hwm, 1 + 2) << "floor((100,000 + 57,919) / 57,856) = 2 pages";
  PictureRecord* f = floater(10, 10, 9, "after");
  Str255 n;
  pname("after", n);
  ASSERT_FALSE(portfolio_store_floater(store, f, n, true, 0, 0).null());
  EXPECT_FALSE(portfolio_find_floater_address(store, n).null());
  OSType type;
  Handle back = read_attr_record(store, a, &type);
  ASSERT_NE(back, nullptr);
  // Only a lower bound is checked: the handle may be larger than the body that was stored.
  EXPECT_GE(GetHandleSize(back), 100000);
  DisposeHandle(back);
  dispose_floater_record(f);
}

// Replacing must not remove the old item until the new one is completely stored. Both floaters use
// the same name but differ in size, so the width read back tells which one survived.
TEST_F(PortfolioStoreTest, AReplacementThatFailsKeepsTheItemItWouldReplace) {
  ASSERT_NE(open(), nullptr);
  PictureRecord* f = floater(10, 10, 9, "kept");
  Str255 n;
  pname("kept", n);
  ASSERT_FALSE(portfolio_store_floater(store, f, n, true, 0, 0).null());
  PictureRecord* big = floater(240, 240, 3, "kept");
  // The figure of 1,000 is less than a single 57,856-byte page, while the new floater needs four.
  vx_files_inject_error(dskFulErr, 1000);
  EXPECT_TRUE(portfolio_store_floater(store, big, n, true, 0, 0).null());
  vx_files_clear_injected_errors();
  const AttrAddress still = portfolio_find_floater_address(store, n);
  ASSERT_FALSE(still.null());
  PictureRecord* back = portfolio_load_floater(store, true, still, 1);
  ASSERT_NE(back, nullptr);
  // A width of 10 is the old item; the failed replacement was 240 wide.
  EXPECT_EQ(back->width, 10);
  EXPECT_EQ(store->header.n_portfolio_items, 1);
  dispose_floater_record(back);
  dispose_floater_record(big);
  dispose_floater_record(f);
}

}  // namespace
