// The library mover's items on library files made by the tests: what goes
// with a brush, look, session or floater, the ids they take in the target,
// built-in brushes guarded by their alerts, and a damaged floater list.
#include "brush/library_mover_items.h"

#include <algorithm>
#include <string>
#include <vector>

#include "brush/library_mover.h"
#include "brush/resource_listing.h"
#include "platform/base/bigendian.h"
#include "platform/host/answers.h"
#include "tests/brush/libraries/library_fixture.h"

using libtest::PStr;

namespace {

// The block is not cleared when allocated; the copy fills it completely because its size is the
// length of the list.
Handle bytes_of(std::initializer_list<UInt8> b) {
  Handle h = NewHandle(Size(b.size()));
  std::copy(b.begin(), b.end(), reinterpret_cast<UInt8*>(*h));
  return h;
}

// A 'FLOT' listing `ids` (machine order, as the byte-order hook holds it),
// its stored count `count`.
Handle flot(std::vector<SInt16> ids, SInt16 count) {
  // A 16-byte head with the count at offset 14, then two bytes per id: ids 500 and 501 make 20
  // bytes, with the ids at 16 and 18. The count is passed apart from the list so that a test can
  // make the two disagree.
  Handle h = NewHandleClear(Size(16 + 2 * ids.size()));
  UInt8* p = reinterpret_cast<UInt8*>(*h);
  put_le16(p + 14, UInt16(count));
  for (size_t i = 0; i < ids.size(); ++i) put_le16(p + 16 + 2 * i, UInt16(ids[i]));
  return h;
}

}  // namespace

// Adds a source and a target library to the fixture. Prepared answers are cleared before and after
// a test, so one left over cannot answer an alert in the next.
class MoverItems : public LibraryTest {
 protected:
  // -1 means not opened, and TearDown then leaves it alone.
  SInt16 src = -1, dst = -1;
  void SetUp() override {
    LibraryTest::SetUp();
    host_clear_answers();
  }
  void TearDown() override {
    // The libraries are closed while the base fixture's byte-order hook is still set; the base
    // TearDown removes it.
    for (SInt16 f : {src, dst})
      if (f > 0) CloseResFile(f);
    host_clear_answers();
    LibraryTest::TearDown();
  }
  SInt16 open(const std::string& file) {
    const SInt16 f = vx_open_res_path(folder_ + "/" + file, fsRdWrPerm);
    EXPECT_GT(f, 0);
    return f;
  }
  // Leaves `file` as the current resource file. The result is sorted by id, so the tests can index
  // it without depending on the order in the file.
  std::vector<ListedResource> in(SInt16 file, OSType type) {
    UseResFile(file);
    std::vector<ListedResource> r = list_resources(type);
    std::sort(r.begin(), r.end(), [](const ListedResource& a, const ListedResource& b) { return a.id < b.id; });
    return r;
  }
};

// The source has 35 variants, ids 1100 to 1134, and a packed dab table; the target already has a
// brush of the same name, whose icon id 77 must survive the replacement.
TEST_F(MoverItems, ABrushGoesWithAtMost32VariantsUnderNewIdsAndReplacesKeepingTheIconId) {
  make_library("SRC.BRS", [] {
    add(icon(), kBrushIconType, 40, "Big");
    for (int i = 0; i < 35; ++i) add(variant("v" + std::to_string(i), 3, i == 0), kVariantType, SInt16(1100 + i), "Big");
    add(NewHandleClear(64), kPackedDabType, 1100, "Big");
  });
  make_library("DST.BRS", [] {
    add(icon(), kBrushIconType, 77, "Big");
    add(variant("old", 3, true), kVariantType, 1100, "Big");
  });
  src = open("SRC.BRS");
  dst = open("DST.BRS");
  ASSERT_TRUE(copy_library_item(kMoverBrushes, src, dst, PStr("Big")));
  const auto icons = in(dst, kBrushIconType);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].id, 77);  // the replaced icon's id
  const auto variants = in(dst, kVariantType);
  // 32 rather than 33: the target's own variant "old" was removed before the copies came in.
  EXPECT_EQ(variants.size(), 32u);
  for (const ListedResource& v : variants) EXPECT_EQ(libtest::S(v.name), "Big");
  EXPECT_TRUE(in(dst, kPackedDabType).empty());
  EXPECT_EQ(in(src, kVariantType).size(), 35u);  // the source keeps all of its own
}

// The target's highest id is chunk 12, above look 3, so the look gets 13 and its chunks 14 and 15.
// In the source the look's chunks are the unbroken run after its id 5, that is 6 and 7; the
// missing 8 ends the run.
TEST_F(MoverItems, ALookTakesTheIdAfterTheHighestLookOrChunkWithItsStrokeAndChunks) {
  make_library("SRC.BLK", [] {
    add(bytes_of({1, 2}), FOURCC("BLKS"), 5, "Wash");
    add(bytes_of({3}), FOURCC("BLKC"), 6, "");
    add(bytes_of({4}), FOURCC("BLKC"), 7, "");
    add(bytes_of({9}), FOURCC("BLKC"), 9, "");  // after a gap: another look's
    add(icon(), FOURCC("PICT"), 300, "Wash");
    add(NewHandleClear(52), FOURCC("BSDP"), 5, "Wash");
  });
  make_library("DST.BLK", [] {
    add(bytes_of({7}), FOURCC("BLKS"), 3, "Other");
    add(bytes_of({8}), FOURCC("BLKC"), 12, "");
  });
  src = open("SRC.BLK");
  dst = open("DST.BLK");
  EXPECT_EQ(next_chunk_id(dst, kMoverLooks), 13);
  ASSERT_TRUE(copy_library_item(kMoverLooks, src, dst, PStr("Wash")));
  const auto looks = in(dst, FOURCC("BLKS"));
  ASSERT_EQ(looks.size(), 2u);
  // Index 0 is the target's own look with id 3, so the copy sorts second.
  EXPECT_EQ(looks[1].id, 13);
  const auto chunks = in(dst, FOURCC("BLKC"));
  // The target's chunk 12 and the two copies; the source's chunk 9 stayed behind.
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[1].id, 14);
  EXPECT_EQ(chunks[2].id, 15);
  const auto strokes = in(dst, FOURCC("BSDP"));
  ASSERT_EQ(strokes.size(), 1u);
  // The stroke carries the same id as its look, 13, not an id counted up on its own.
  EXPECT_EQ(strokes[0].id, 13);
  EXPECT_EQ(in(dst, FOURCC("PICT")).size(), 1u);
}

// With nothing in the target there is no highest id to count from: the session goes from 40 to 0
// and its chunk from 41 to 1, still directly behind it.
TEST_F(MoverItems, TheFirstSessionOfAnEmptyLibraryGetsId0) {
  make_library("SRC.SSK", [] {
    add(bytes_of({1}), FOURCC("RECS"), 40, "Demo");
    add(bytes_of({2}), FOURCC("RECC"), 41, "");
  });
  make_library("DST.SSK", [] {});
  src = open("SRC.SSK");
  dst = open("DST.SSK");
  EXPECT_EQ(next_chunk_id(dst, kMoverSessions), 0);
  ASSERT_TRUE(copy_library_item(kMoverSessions, src, dst, PStr("Demo")));
  ASSERT_EQ(in(dst, FOURCC("RECS")).size(), 1u);
  EXPECT_EQ(in(dst, FOURCC("RECS"))[0].id, 0);
  ASSERT_EQ(in(dst, FOURCC("RECC")).size(), 1u);
  EXPECT_EQ(in(dst, FOURCC("RECC"))[0].id, 1);
}

// The icon, the list and the outline of a floater share one id, while the list names its chunks by
// theirs. The test fixes no particular new ids; it checks that the three agree and that the copied
// list points at chunks present in the target.
TEST_F(MoverItems, AFloaterIsCopiedWithItsChunksRenumberedInItsList) {
  make_library("SRC.POR", [] {
    add(icon(), FOURCC("PICT"), 200, "Leaf");
    add(flot({500, 501}, 2), FOURCC("FLOT"), 200, "Leaf");
    add(bytes_of({1, 1}), FOURCC("QVKT"), 200, "Leaf");
    add(bytes_of({5}), FOURCC("ITEM"), 500, "");
    add(bytes_of({6}), FOURCC("ITEM"), 501, "");
  });
  make_library("DST.POR", [] {});
  src = open("SRC.POR");
  dst = open("DST.POR");
  ASSERT_TRUE(copy_library_item(kMoverFloaters, src, dst, PStr("Leaf")));
  const auto pict = in(dst, FOURCC("PICT"));
  ASSERT_EQ(pict.size(), 1u);
  EXPECT_EQ(in(dst, FOURCC("FLOT"))[0].id, pict[0].id);
  EXPECT_EQ(in(dst, FOURCC("QVKT"))[0].id, pict[0].id);
  // Get1NamedResource searches the current file alone, so the target has to be current.
  UseResFile(dst);
  Handle f = Get1NamedResource(FOURCC("FLOT"), PStr("Leaf"));
  ASSERT_NE(f, nullptr);
  const auto ids = flot_item_ids(reinterpret_cast<const UInt8*>(*f), SInt32(GetHandleSize(f)));
  ASSERT_EQ(ids.size(), 2u);
  const auto items = in(dst, FOURCC("ITEM"));
  ASSERT_EQ(items.size(), 2u);
  for (SInt16 id : ids)
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const ListedResource& r) { return r.id == id; }));
  // Removing it takes its chunks too.
  ASSERT_TRUE(remove_library_item(kMoverFloaters, dst, PStr("Leaf")));
  EXPECT_TRUE(in(dst, FOURCC("ITEM")).empty());
  EXPECT_TRUE(in(dst, FOURCC("FLOT")).empty());
}

// Three ids make a record of 22 bytes, and (22 - 16) / 2 = 3 of them are read although the count
// says 30000. A length of 15 does not cover the head and gives none, and so does a count of -3.
TEST_F(MoverItems, AFloaterListLongerThanItsRecordIsReadAsFarAsItHolds) {
  Handle f = flot({7, 8, 9}, 30000);
  EXPECT_EQ(flot_item_ids(reinterpret_cast<const UInt8*>(*f), SInt32(GetHandleSize(f))), (std::vector<SInt16>{7, 8, 9}));
  EXPECT_TRUE(flot_item_ids(reinterpret_cast<const UInt8*>(*f), 15).empty());
  // This handle was never added to a resource file, so the test has to free it itself.
  DisposeHandle(f);
  Handle g = flot({7, 8}, -3);
  EXPECT_TRUE(flot_item_ids(reinterpret_cast<const UInt8*>(*g), SInt32(GetHandleSize(g))).empty());
  DisposeHandle(g);
}

// The limit is between ids 31 and 32: "Old" with icon id 31 raises an alert, "Mine" with 32 does
// not. Answers are queued before the call that asks for them.
TEST_F(MoverItems, ABuiltInBrushIsRemovedOrRenamedOnlyAfterItsAlert) {
  make_library("BUILT.BRS", [] {
    add(icon(), kBrushIconType, 31, "Old");
    add(variant("a", 3, true), kVariantType, 1, "Old");
    add(icon(), kBrushIconType, 32, "Mine");
  });
  src = open("BUILT.BRS");
  ASSERT_TRUE(vx_drive_answer("2"));  // Cancel
  EXPECT_FALSE(remove_library_item(kMoverBrushes, src, PStr("Old")));
  EXPECT_EQ(in(src, kBrushIconType).size(), 2u);
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(rename_library_item(kMoverBrushes, src, PStr("Old"), PStr("New")));
  // Sorted by id, the brush with icon id 31 comes first.
  EXPECT_EQ(libtest::S(in(src, kBrushIconType)[0].name), "Old");
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_TRUE(rename_library_item(kMoverBrushes, src, PStr("Old"), PStr("New")));
  EXPECT_EQ(libtest::S(in(src, kBrushIconType)[0].name), "New");
  EXPECT_EQ(libtest::S(in(src, kVariantType)[0].name), "New");
  // Id 32 is the program's own: no alert.
  EXPECT_TRUE(remove_library_item(kMoverBrushes, src, PStr("Mine")));
  // An alert for "Mine" would have found no answer waiting and been listed here.
  EXPECT_TRUE(host_unanswered().empty());
}

// The built-in brush is in the target this time, with id 2. The refusal has to come before
// anything is added, or the target would hold a second icon or variant under the same name.
TEST_F(MoverItems, ARefusedReplacementOfABuiltInBrushAddsNothing) {
  make_library("SRC.BRS", [] {
    add(icon(), kBrushIconType, 40, "Pen");
    add(variant("x", 3, true), kVariantType, 1100, "Pen");
  });
  make_library("DST.BRS", [] {
    add(icon(), kBrushIconType, 2, "Pen");
    add(variant("built", 3, true), kVariantType, 2, "Pen");
  });
  src = open("SRC.BRS");
  dst = open("DST.BRS");
  ASSERT_TRUE(vx_drive_answer("2"));  // keep the built-in one
  EXPECT_FALSE(copy_library_item(kMoverBrushes, src, dst, PStr("Pen")));
  EXPECT_EQ(in(dst, kBrushIconType).size(), 1u);
  EXPECT_EQ(in(dst, kBrushIconType)[0].id, 2);
  EXPECT_EQ(in(dst, kVariantType).size(), 1u);
}
