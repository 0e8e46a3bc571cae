/*
 * Converts icon window records between their 824 stored bytes and IconWindowRecord, and library
 * names between portable and file form. One field table drives both reading and writing of the
 * numbers, while the three names are copied separately at fixed offsets. Both name conversions go
 * through map_name, which differs only in the direction it searches the pairs.
 */
#include "brush/icon_window_record.h"

#include <cstring>
#include <string_view>

#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/strings.h"

namespace {

using N = IconWindowNumbers;
// The range on kind is what first_bad_field tests, so a record that passes can index the
// three-entry arrays kept per kind.
constexpr Field kFields[] = {
    field<&N::flags>("flags", 0),
    field<&N::kind>("kind", 2).in(0, 2),
    field<&N::top>("top", 4),
    field<&N::left>("left", 6),
    field<&N::bottom>("bottom", 8),
    field<&N::right>("right", 10),
    field<&N::paper_scale>("paper_scale", 780),
};
// Three 256-byte names back to back: 12 + 256 = 268, 268 + 256 = 524, and 524 + 256 = 780, where
// paper_scale begins.
constexpr SInt32 kLibraryOffset = 12, kItemOffset = 268, kVariantOffset = 524;

void read_name(const uint8_t* bytes, SInt32 offset, char* out) {
  std::memcpy(out, bytes + offset, kIconWindowNameSize);
  out[kIconWindowNameSize - 1] = 0;
}

// The whole field is cleared first, so no bytes of a longer earlier name remain and the
// terminating zero is always there.
void write_name(const char* name, uint8_t* bytes, SInt32 offset) {
  const size_t n = strnlen(name, kIconWindowNameSize - 1);
  std::memset(bytes + offset, 0, kIconWindowNameSize);
  std::memcpy(bytes + offset, name, n);
}

// The length is zeroed first so that a string not found reads as empty, which map_name skips.
void file_names_item(StringPtr out, SInt16 item) {
  out[0] = 0;
  GetIndString(out, res::string_list::file_name, item);
}

// The pairs (portable item, file item) of a kind.
template <typename F>
void for_each_pair(SInt16 kind, F f) {
  if (kind == 0) {
    f(res::file_name::brushes_portable, res::file_name::brushes);
  } else if (kind == 1) {
    // Portable names sit on the even items with the file name right after: 40 pairs with 41, 42
    // with 43, up to 62 with 63.
    for (SInt16 i = res::file_name::first_paper_library; i <= res::file_name::last_paper_library; i += 2)
      f(i, SInt16(i + 1));
  } else if (kind == 2) {
    f(res::file_name::settings_portable, res::file_name::settings);
  }
}

// A name that matches no pair, such as that of a user's own library, comes out unchanged. The
// first match wins.
void map_name(SInt16 kind, ConstStringPtr in, StringPtr out, bool to_portable) {
  copy_pstring(out, in);
  bool done = false;
  for_each_pair(kind, [&](SInt16 portable_item, SInt16 file_item) {
    if (done) return;
    Str255 from, to;
    file_names_item(from, to_portable ? file_item : portable_item);
    if (from[0] == 0 || !equal_pstrings(from, in)) return;
    file_names_item(to, to_portable ? portable_item : file_item);
    copy_pstring(out, to);
    done = true;
  });
}

}  // namespace

constinit const RecordFields<IconWindowNumbers> kIconWindowFields{kFields};

bool read_icon_window_record(const uint8_t* bytes, SInt32 size, IconWindowRecord* out) {
  if (!bytes || size < kIconWindowRecordSize) return false;
  read_fields(kIconWindowFields, ByteOrder::kMachine, bytes, size, &out->numbers);
  // The numbers in `out` are already overwritten when this fails, so callers must not use them
  // after false.
  if (first_bad_field(kIconWindowFields, out->numbers)) return false;
  read_name(bytes, kLibraryOffset, out->library_name);
  read_name(bytes, kItemOffset, out->item_name);
  read_name(bytes, kVariantOffset, out->variant_name);
  return true;
}

void write_icon_window_record(const IconWindowRecord& r, uint8_t* bytes) {
  std::memset(bytes, 0, kIconWindowRecordSize);
  write_fields(kIconWindowFields, ByteOrder::kMachine, r.numbers, bytes, kIconWindowRecordSize);
  write_name(r.library_name, bytes, kLibraryOffset);
  write_name(r.item_name, bytes, kItemOffset);
  write_name(r.variant_name, bytes, kVariantOffset);
}

void portable_library_name(SInt16 kind, ConstStringPtr file_name, StringPtr out) {
  map_name(kind, file_name, out, true);
}

void library_file_name(SInt16 kind, ConstStringPtr portable, StringPtr out) { map_name(kind, portable, out, false); }

