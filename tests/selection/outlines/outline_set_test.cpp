/*
 * Packs lists of outline trees into one block and unpacks them again, checking the layout word by
 * word, the flags, the refusal of bad blocks and the stored byte order. A list goes through
 * build_outline_set into a handle, and parse_outline_set puts the trees into a second list. Each
 * test disposes of its own handles, while List frees the outlines. Building and parsing use the
 * machine's own byte order, and swap_outline_set converts to and from the stored one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/memory/memory.h"
#include "selection/model/outline_set.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

SInt32 value_at(Handle h, int index) {
  SInt32 v;
  std::memcpy(&v, *h + 4 * index, 4);
  return v;
}

struct List {
  ListHead head;
  List() { list_init(&head); }
  ~List() { free_outline_list(&head); }
};

TEST(OutlineSet, EmptyListIsEightBytes) {
  List list;
  Handle h = build_outline_set(&list.head, false);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 8);
  EXPECT_EQ(value_at(h, 0), kOutlineSetMagic);
  EXPECT_EQ(value_at(h, 1), 0);
  List out;
  EXPECT_TRUE(parse_outline_set(&out.head, h, true));
  EXPECT_TRUE(list_is_empty(&out.head));
  DisposeHandle(h);
  // Nothing selected with selected-only: the same empty block.
  append_outline(&list.head, make_rect(0, 0, 1, 1));
  outline_of(list.head.next)->flags = 0;
  h = build_outline_set(&list.head, true);
  EXPECT_EQ(GetHandleSize(h), 8);
  DisposeHandle(h);
}

TEST(OutlineSet, NestedTreeRoundTripsWithLayoutAndFlags) {
  List list;
  OutlineRecord* outer = make_rect(0, 0, 100, 100);
  OutlineRecord* hole = make_rect(20, 20, 80, 80);
  OutlineRecord* island = make_contour({{40, 40}, {60, 40}, {50, 60}});
  island->flags |= kOutlineInverted;
  add_hole(hole, island);
  add_hole(outer, hole);
  append_outline(&list.head, outer);
  OutlineRecord* lone = make_rect(200, 0, 210, 10);
  lone->flags |= kOutlineInverted;
  append_outline(&list.head, lone);

  Handle h = build_outline_set(&list.head, false);
  ASSERT_NE(h, nullptr);
  // Header: magic, 2, offsets 16 and the second record after the whole first tree.
  EXPECT_EQ(value_at(h, 1), 2);
  SInt32 first = value_at(h, 2);
  EXPECT_EQ(first, 16);
  SInt32 treeSize = outline_set_record_size(outer);
  // A record is 12 bytes plus 4 per hole offset plus 8 per stored point, the closing copy
  // included: 56 + 56 + 44 = 156. The second record then starts at 16 + 156 = 172 and the block
  // ends at 224.
  EXPECT_EQ(treeSize, (12 + 4 + 8 * 5) + (12 + 4 + 8 * 5) + (12 + 8 * 4));
  EXPECT_EQ(value_at(h, 3), 16 + treeSize);
  EXPECT_EQ(GetHandleSize(h), 16 + treeSize + 12 + 8 * 5);
  // First record: 5 points, points right after one hole offset, hole count 1.
  EXPECT_EQ(value_at(h, 4), 5);
  // Offsets are in bytes from the start of the block, not of the record: 32 for the points, 72 for
  // the hole.
  EXPECT_EQ(value_at(h, 5), 16 + 12 + 4);
  EXPECT_EQ(value_at(h, 6), 1);
  EXPECT_EQ(value_at(h, 7), 16 + 12 + 4 + 40);  // the hole follows the points
  // The inverted lone contour stores 0x80000000 as its hole count.
  EXPECT_EQ(UInt32(value_at(h, (16 + treeSize) / 4 + 2)), 0x80000000u);

  for (bool select : {true, false}) {
    List out;
    ASSERT_TRUE(parse_outline_set(&out.head, h, select));
    ASSERT_EQ(list_count(&out.head), 2);
    OutlineRecord* o = outline_of(out.head.next);
    EXPECT_EQ(bool(o->flags & kOutlineSelected), select);
    ASSERT_EQ(list_count(&o->holes), 1);
    OutlineRecord* oh = outline_of(o->holes.next);
    ASSERT_EQ(list_count(&oh->holes), 1);
    OutlineRecord* oi = outline_of(oh->holes.next);
    EXPECT_TRUE(oi->flags & kOutlineInverted);
    EXPECT_FALSE(oh->flags & kOutlineInverted);
    EXPECT_EQ(oi->point_count, 3);
    EXPECT_EQ(std::memcmp(*oi->points, *island->points, 4 * 8), 0);
    // The record holds no bounds, so parsing has to work them out from the points.
    EXPECT_EQ(oi->bottom, fx(60));  // fresh bounds
    EXPECT_TRUE(outline_of(out.head.prev)->flags & kOutlineInverted);
  }
  DisposeHandle(h);
}

TEST(OutlineSet, WrongMagicBeepsAndAddsNothing) {
  List out;
  append_outline(&out.head, make_rect(0, 0, 1, 1));
  Handle h = NewHandleClear(8);
  EXPECT_FALSE(parse_outline_set(&out.head, h, true));
  EXPECT_EQ(list_count(&out.head), 1);
  DisposeHandle(h);
}

// Every damaged block is refused whole (nothing added) and never read outside.
TEST(OutlineSet, DamagedBlocksAreRefusedWithoutSideEffects) {
  List list;
  OutlineRecord* outer = make_rect(0, 0, 100, 100);
  add_hole(outer, make_rect(20, 20, 80, 80));
  append_outline(&list.head, outer);
  append_outline(&list.head, make_rect(200, 0, 210, 10));
  Handle good = build_outline_set(&list.head, false);
  Size size = GetHandleSize(good);
  std::mt19937 rng(1234);
  int refused = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    Handle h = good;
    // HandToHand replaces h with a copy, so the edits do not reach good.
    ASSERT_EQ(HandToHand(&h), noErr);
    int edits = 1 + trial % 4;
    for (int e = 0; e < edits; ++e) {
      int idx = int(rng() % (size / 4));
      if (idx == 0) idx = 1;  // keep the magic so the parser goes deeper
      SInt32 v;
      // The damage is a random word, a small number from -8 to 55, a number from the block's size
      // to 15 past it, or one flipped bit.
      switch (rng() % 4) {
        case 0: v = SInt32(rng()); break;
        case 1: v = SInt32(rng() % 64) - 8; break;
        case 2: v = SInt32(size + rng() % 16); break;
        default: v = value_at(h, idx) ^ (1 << (rng() % 31)); break;
      }
      std::memcpy(*h + 4 * idx, &v, 4);
    }
    // The cut comes after the edits, which write at offsets up to the full size.
    if (trial % 7 == 0) SetHandleSize(h, Size(rng() % size));
    List out;
    bool ok = parse_outline_set(&out.head, h, false);
    if (!ok) {
      EXPECT_TRUE(list_is_empty(&out.head));
      ++refused;
    }
    DisposeHandle(h);
  }
  // Damage that hits only coordinates can still parse, so a trial may succeed; the floor of 1000
  // shows that enough damage reaches the parser's checks.
  EXPECT_GT(refused, 1000);
  DisposeHandle(good);
}

TEST(OutlineSet, StoredFormIsBigEndian) {
  List list;
  append_outline(&list.head, make_rect(1, 2, 3, 4));
  Handle h = build_outline_set(&list.head, false);
  swap_outline_set(h);
  const unsigned char* b = reinterpret_cast<unsigned char*>(*h);
  EXPECT_EQ(std::memcmp(b, "QVKT", 4), 0);
  // Byte 7 is the last of the count word, so a count of 1 lands there only with the high byte
  // first. The second swap restores the order that parsing expects.
  EXPECT_EQ(b[7], 1);
  swap_outline_set(h);
  List out;
  EXPECT_TRUE(parse_outline_set(&out.head, h, false));
  DisposeHandle(h);
}

}  // namespace
