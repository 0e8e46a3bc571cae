/*
 * Tests an in-place sort that takes an element count, an element size and a comparison telling
 * whether its first argument is greater. Results are matched against std::sort for many sizes and
 * value patterns, and large elements must keep their contents together with their key. The
 * counting comparisons share g_calls, which a test resets before measuring a call. Other cases
 * feed degenerate arrays and comparisons that contradict themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "shell/framework/sort.h"

namespace {
int g_calls = 0;

Boolean greater_short(const void* a, const void* b) {
  ++g_calls;
  SInt16 x, y;
  std::memcpy(&x, a, 2);
  std::memcpy(&y, b, 2);
  return x > y;
}

Boolean greater_long(const void* a, const void* b) {
  ++g_calls;
  SInt32 x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return x > y;
}

struct Wide {
  SInt32 key;
  char payload[96];  // larger than the swap buffer
};

Boolean greater_wide(const void* a, const void* b) {
  return static_cast<const Wide*>(a)->key > static_cast<const Wide*>(b)->key;
}

TEST(Sort, MatchesStdSortOnRandomArrays) {
  std::mt19937 rng(1234);
  for (int n : {0, 1, 2, 3, 10, 11, 12, 50, 257, 5000}) {
    // A range of 3 gives just -1, 0 and 1, so the larger arrays are full of duplicates; 1 << 30
    // makes them rare.
    for (int range : {3, 1000, 1 << 30}) {
      SCOPED_TRACE(testing::Message() << n << " values below " << range);
      std::vector<SInt32> v(static_cast<size_t>(n));
      for (auto& x : v) x = SInt32(rng() % unsigned(range)) - range / 2;
      std::vector<SInt32> want = v;
      std::sort(want.begin(), want.end());
      sort_items(v.data(), n, 4, greater_long);
      EXPECT_EQ(v, want);
    }
  }
}

TEST(Sort, ShortsAndHugeArrays) {
  std::mt19937 rng(99);
  std::vector<SInt16> v(40000);  // 80,000 bytes
  for (auto& x : v) x = SInt16(rng());
  std::vector<SInt16> want = v;
  std::sort(want.begin(), want.end());
  sort_huge_items(v.data(), SInt32(v.size()), 2, greater_short);
  EXPECT_EQ(v, want);
}

TEST(Sort, OrderedReversedAndSawtoothInputs) {
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<SInt32> v(1000);
    // Kind 0 ascends, kind 1 runs from 1000 down to 1, and kind 2 repeats 0 to 16, mixing short
    // ascents with many equal values.
    for (int i = 0; i < 1000; ++i) v[size_t(i)] = kind == 0 ? i : kind == 1 ? 1000 - i : i % 17;
    std::vector<SInt32> want = v;
    std::sort(want.begin(), want.end());
    sort_items(v.data(), 1000, 4, greater_long);
    EXPECT_EQ(v, want) << kind;
  }
}

TEST(Sort, ElementsLargerThanTheSwapBuffer) {
  std::mt19937 rng(5);
  std::vector<Wide> v(300);
  for (auto& w : v) {
    w.key = SInt32(rng() % 1000);
    std::snprintf(w.payload, sizeof w.payload, "item %d", int(w.key));
  }
  sort_items(v.data(), SInt32(v.size()), SInt16(sizeof(Wide)), greater_wide);
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) ASSERT_LE(v[i - 1].key, v[i].key);
    // The text was built from the key, so a swap that moved just part of a 100-byte element would
    // leave the two disagreeing.
    ASSERT_EQ(std::string(v[i].payload), "item " + std::to_string(v[i].key));
  }
}

TEST(Sort, ElevenEqualElements) {
  std::vector<SInt32> v(11, 42);
  g_calls = 0;
  sort_items(v.data(), 11, 4, greater_long);
  EXPECT_EQ(v, std::vector<SInt32>(11, 42));
  // Median of three (3), the two scans meeting in the middle (10), then the
  // insertion pass comparing each element with its left neighbour once (10).
  EXPECT_EQ(g_calls, 23);
}

TEST(Sort, TwoElements) {
  SInt32 v[2] = {9, 4};
  g_calls = 0;
  sort_items(v, 2, 4, greater_long);
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[1], 9);
  EXPECT_EQ(g_calls, 1);
  g_calls = 0;
  sort_items(v, 1, 4, greater_long);
  sort_items(v, 0, 4, greater_long);
  // A null array returns before any comparison, even with a count of 5.
  sort_items(nullptr, 5, 4, greater_long);
  EXPECT_EQ(g_calls, 0);
}

// Answers true even for an element against itself, so a scan relying on the pivot to stop it would
// run off the array.
Boolean always_greater(const void*, const void*) { return true; }
Boolean coin_greater(const void*, const void*) { return std::rand() & 1; }

TEST(Sort, InconsistentComparisonsStayInsideTheArray) {
  // Under the address sanitizer any read outside the array would stop the test.
  for (auto proc : {always_greater, coin_greater}) {
    std::vector<SInt32> v(500);
    for (int i = 0; i < 500; ++i) v[size_t(i)] = i;
    sort_items(v.data(), 500, 4, proc);
    // These comparisons define no order, so sorting again and finding 0 to 499 shows that no
    // element was lost or doubled.
    std::sort(v.begin(), v.end());
    for (int i = 0; i < 500; ++i) ASSERT_EQ(v[size_t(i)], i);  // a permutation of the input
  }
}

TEST(Sort, EmptyCallbackTakesTheProcedureType) {
  // The same name converts to either function pointer type, and as a predicate it answers false.
  void (*proc)(SInt16, SInt32) = empty_callback;
  proc(1, 2);
  Boolean (*pred)(const void*) = empty_callback;
  EXPECT_FALSE(pred(nullptr));
}
}  // namespace
