// Fuzzes the TrueType outline walk: the input as a GGO_NATIVE buffer of
// polygon headers and curve records, made into glyph contours at a glyph
// size of 48 pixels.
#include <cstdint>
#include <cstdlib>

#include "platform/memory/memory.h"
#include "selection/bezier_flatten.h"
#include "selection/glyph_outline_builder.h"
#include "selection/truetype_outline.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx_heap_set_budget(vx_heap_used() + (32u << 20));
  if (!prepare_flattening()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const Fixed k = (48 << 16) / 31;
  set_plain_transform(20 << 16, 60 << 16, k, -k);
  ListHead list = {&list, &list};
  emit_native_outline(data, SInt32(size), &list, &list);
  free_outline_list(&list);
  return 0;
}
