#include "shell/framework/sort.h"

#include <cstring>
#include <vector>

#include "shell/framework/memory_blocks.h"

namespace {
using CopyProc = void (*)(void*, const void*, SInt32);

// One element of the array being sorted; larger elements use a heap buffer.
constexpr size_t kSwapBufferSize = 64;
unsigned char sort_swap_buffer[kSwapBufferSize];

struct Sorter {
  unsigned char* base;
  size_t size;
  SortGreaterProc greater;
  CopyProc copy;
  unsigned char* tmp;

  unsigned char* at(SInt32 i) const { return base + size_t(i) * size; }
  bool gt(SInt32 a, SInt32 b) const { return greater(at(a), at(b)); }
  void swap(SInt32 a, SInt32 b) const {
    copy(tmp, at(a), SInt32(size));
    copy(at(a), at(b), SInt32(size));
    copy(at(b), tmp, SInt32(size));
  }

  void quicksort(SInt32 n) const {
    constexpr SInt32 kSmall = 10;
    struct Range {
      SInt32 lo, hi;
    };
    Range stack[64];
    int depth = 0;
    SInt32 lo = 0, hi = n - 1;
    while (true) {
      // Median of first, middle and last, the middle moved next to the
      // first; afterwards at(lo) <= at(lo + 1) <= at(hi), so both scans stop.
      SInt32 mid = lo + (hi - lo) / 2;
      swap(mid, lo + 1);
      if (gt(lo, hi)) swap(lo, hi);
      if (gt(lo + 1, hi)) swap(lo + 1, hi);
      if (gt(lo, lo + 1)) swap(lo, lo + 1);
      const SInt32 pivot = lo + 1;
      SInt32 i = lo + 1, j = hi;
      while (true) {
        // The median step makes at(hi) and at(lo) stop the scans; the
        // bounds only matter for a comparison that is not consistent.
        do ++i; while (greater(at(pivot), at(i)) && i < hi);
        do --j; while (greater(at(j), at(pivot)) && j > lo);
        if (j < i) break;
        swap(i, j);
      }
      swap(pivot, j);
      // Sides [lo, j - 1] and [i, hi]: continue with the smaller of those
      // above the small size, keep the larger for later.
      SInt32 left = j - lo, right = hi - i + 1;
      bool do_left = left > kSmall, do_right = right > kSmall;
      if (do_left && do_right) {
        if (left < right) {
          stack[depth++] = {i, hi};
          hi = j - 1;
        } else {
          stack[depth++] = {lo, j - 1};
          lo = i;
        }
      } else if (do_left) {
        hi = j - 1;
      } else if (do_right) {
        lo = i;
      } else if (depth > 0) {
        --depth;
        lo = stack[depth].lo;
        hi = stack[depth].hi;
      } else {
        return;
      }
    }
  }

  void insertion_pass(SInt32 n) const {
    for (SInt32 k = 1; k < n; ++k) {
      copy(tmp, at(k), SInt32(size));
      SInt32 j = k - 1;
      while (j >= 0 && greater(at(j), tmp)) --j;
      SInt32 run = k - 1 - j;
      if (run == 0) continue;
      copy(at(j + 2), at(j + 1), SInt32(size_t(run) * size));
      copy(at(j + 1), tmp, SInt32(size));
    }
  }
};

void sort(void* base, SInt32 count, SInt16 size, SortGreaterProc greater, CopyProc copy) {
  if (!base || !greater || count < 2 || size <= 0) return;
  std::vector<unsigned char> big;
  unsigned char* tmp = sort_swap_buffer;
  if (size_t(size) > kSwapBufferSize) {
    big.resize(size_t(size));
    tmp = big.data();
  }
  Sorter s{static_cast<unsigned char*>(base), size_t(size), greater, copy, tmp};
  if (count > 10) s.quicksort(count);
  s.insertion_pass(count);
}
}  // namespace

void sort_items(void* base, SInt32 count, SInt16 size, SortGreaterProc greater) {
  sort(base, count, size, greater, copy_bytes);
}

void sort_huge_items(void* base, SInt32 count, SInt16 size, SortGreaterProc greater) {
  sort(base, count, size, greater, copy_huge_block);
}
