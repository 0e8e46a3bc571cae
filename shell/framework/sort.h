// In-place ascending sort of an array of fixed-size elements with the
// caller's comparison: a non-recursive quicksort (median of three) that
// leaves partitions of 10 or fewer elements, then one insertion pass.
#pragma once
#include "platform/base/mactypes.h"

// True when element a belongs after element b.
using SortGreaterProc = Boolean (*)(const void* a, const void* b);

void sort_items(void* base, SInt32 count, SInt16 size, SortGreaterProc greater);
void sort_huge_items(void* base, SInt32 count, SInt16 size, SortGreaterProc greater);

// Does nothing; given where a procedure is required and nothing is to be
// done. Its type follows the procedure pointer it is assigned to.
template <typename R = void, typename... Args>
R empty_callback(Args...) {
  return R();
}
