// Fuzzes the Type 1 reader as the text tool uses it: the input read as a
// PFB file with a small glyph-name table, then every character's charstring
// run into outlines at 31 pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory/memory.h"
#include "selection/bezier_flatten.h"
#include "selection/text_font.h"
#include "selection/type1_font.h"

namespace {

// The table as the resource's byte-order hook leaves it (machine order).
std::vector<UInt8> name_table() {
  const char* names[] = {"a", "b", "c", "d", "o", "H", "e", "l", "space", "Aring", "A", "ring", "i", "dotlessi"};
  const UInt8 codes[] = {'a', 'b', 'c', 'd', 'o', 'H', 'e', 'l', ' ', 129, 'A', 202, 'i', 245};
  const UInt8 standard[] = {'a', 'b', 'c', 'd', 'o', 'H', 'e', 'l', ' ', 0, 'A', 202, 'i', 245};
  const UInt16 count = UInt16(sizeof names / sizeof names[0]);
  std::vector<UInt8> t(4 + count * 18);
  std::memcpy(t.data(), &count, 2);
  std::string pool;
  for (UInt16 i = 0; i < count; ++i) {
    UInt8* e = t.data() + 4 + i * 18;
    const UInt32 hash = glyph_name_hash(names[i], SInt32(std::strlen(names[i])));
    const UInt16 offset = UInt16(pool.size()), length = UInt16(std::strlen(names[i]));
    std::memcpy(e + 8, &hash, 4);
    std::memcpy(e + 12, &offset, 2);
    std::memcpy(e + 14, &length, 2);
    e[16] = standard[i];
    e[17] = codes[i];
    pool += names[i];
    pool.push_back('\0');
  }
  t.insert(t.end(), pool.begin(), pool.end());
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx_heap_set_budget(vx_heap_used() + (64u << 20));
  if (!prepare_flattening()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<UInt8> table = name_table();
  if (!install_type1_encoding(table.data(), SInt32(table.size()))) std::abort();
  if (size > (1u << 20)) return 0;
  if (read_type1_font(data, SInt32(size)) == 0) {
    ListHead list = {&list, &list};
    for (int code = 0; code < 256; ++code) {
      if (!text_glyph_defined(UInt8(code))) continue;
      set_type1_transform(type1_font.matrix, 10 << 16, 40 << 16, 31 << 16);
      GlyphAdvance advance{};
      text_glyph_outline(UInt8(code), &list, &advance);
    }
    free_outline_list(&list);
  }
  reset_type1_font();
  return 0;
}
