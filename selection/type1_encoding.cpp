// The glyph-name table of the Type 1 reader, hashed into 32 lists.
#include <cstring>
#include <string>
#include <vector>

#include "selection/type1_font.h"

namespace {

// The table comes in machine order: the resource's byte-order hook swapped it when read.
UInt16 word_at(const UInt8* p) {
  // Records are 18 bytes long, so their fields need not be aligned; copying avoids a misaligned
  // read.
  UInt16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
UInt32 long_at(const UInt8* p) {
  UInt32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

struct NameEntry {
  UInt32 hash;
  std::string name;
  UInt8 standard_code;
  UInt8 character_code;
};

std::vector<NameEntry> entries;
// Indexes into entries, chosen by the low five bits of the hash. Indexes stay good when the vector
// grows.
std::vector<SInt32> lists[32];

}  // namespace

// Rotates left by one bit, then mixes in the byte. The result must agree with the hashes stored in
// the table, or lookups find nothing.
UInt32 glyph_name_hash(const char* name, SInt32 length) {
  UInt32 h = 0x01234567;
  for (SInt32 i = 0; i < length; ++i) h = ((h << 1) | (h >> 31)) ^ (UInt32(UInt8(name[i])) * 31161u);
  return h;
}

bool install_type1_encoding(const UInt8* b, SInt32 size) {
  release_type1_encoding();
  if (!b || size < 4) return false;
  const SInt32 count = word_at(b);
  // The names follow a 4-byte head and the 18-byte records, so two records put the names at byte
  // 40. Names are copied, so the caller may release the table afterwards.
  const SInt64 pool = 4 + SInt64(count) * 18;
  if (pool > size) return false;
  for (SInt32 i = 0; i < count; ++i) {
    const UInt8* e = b + 4 + i * 18;
    const SInt64 offset = word_at(e + 12), length = word_at(e + 14);
    if (pool + offset + length > size) {
      release_type1_encoding();
      return false;
    }
    NameEntry n{long_at(e + 8), std::string(reinterpret_cast<const char*>(b + pool + offset), size_t(length)), e[16],
                e[17]};
    lists[n.hash & 31].push_back(SInt32(entries.size()));
    entries.push_back(std::move(n));
  }
  return true;
}

void release_type1_encoding() {
  entries.clear();
  for (auto& l : lists) l.clear();
}

// Both codes stay -1 for an unknown name. If a name occurs twice, the first record is used.
void lookup_glyph_name(const char* name, SInt32 length, SInt16* standard_code, SInt16* character_code) {
  *standard_code = *character_code = -1;
  const UInt32 h = glyph_name_hash(name, length);
  for (SInt32 i : lists[h & 31]) {
    const NameEntry& e = entries[size_t(i)];
    if (e.hash == h && SInt32(e.name.size()) == length && std::memcmp(e.name.data(), name, size_t(length)) == 0) {
      *standard_code = e.standard_code;
      *character_code = e.character_code;
      return;
    }
  }
}
