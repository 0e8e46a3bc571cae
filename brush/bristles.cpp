#include "brush/bristles.h"

#include <algorithm>

#include "brush/brush_settings.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"

BristleRecord* bristle_table = nullptr;

Boolean alloc_bristles() {
  if (!bristle_table) bristle_table = reinterpret_cast<BristleRecord*>(NewPtrClear(kMaxBristles * sizeof(BristleRecord)));
  return bristle_table != nullptr;
}

SInt16 bristle_count() { return std::clamp<SInt16>(current_stroke_block.multi_stroke_count, 2, kMaxBristles); }

void spread_bristle_angles() {
  if (!bristle_table) return;
  const SInt16 n = bristle_count();
  for (SInt16 i = 0; i < n; ++i) {
    Fixed a = FracMul(FracDiv(i, n), kBristleFullTurn);
    if (a < 0) a += kBristleFullTurn;
    else if (a > kBristleFullTurn) a -= kBristleFullTurn;
    bristle_table[i].angle = float(a);
  }
}
