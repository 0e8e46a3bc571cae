// Stored records described once, as a table of fields. Each field gives its
// offset, its width, how many items of it follow one another, the in-memory
// member it maps to and the range that member must lie in. Reading (bytes ->
// record), writing (record -> bytes), converting the byte order of a stored
// block in place, and validating are each one loop over such a table. Bytes
// are always read and written explicitly, never by copying structs.
//
// Every loop touches only the items lying wholly inside the record's size:
// records come from users' files and may be short.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

#include "platform/base/mactypes.h"

// The two orders a record's bytes come in.
enum class ByteOrder : uint8_t {
  kStored,   // big-endian, as files hold it
  kMachine,  // little-endian, as the byte-order hook leaves it in memory
};

enum class FieldKind : uint8_t {
  kInteger,   // 1, 2 or 4 bytes; the only kind mapped to a member
  kRect,      // four 2-byte coordinates, converted only when all 8 bytes are inside
  kExtended,  // a 12-byte 68881 extended real, reversed as a whole
  kBytes,     // a run of `width` bytes that stays as it is (text, pads, byte tables)
  kString,    // a Pascal string in a run of `width` bytes; stays as it is
  kGroup,     // items of another table (`items`), `width` bytes apart
};

// Counts other than a number of items:
constexpr SInt32 kToRecordEnd = -1;      // as many whole items as the record holds from the offset
constexpr SInt32 kCountFromRecord = -2;  // a count field inside the record says; the loops skip
                                         // the field and the record's own step converts it

struct Field;
using FieldList = std::span<const Field>;

namespace record_fields_detail {
template <typename M>
struct MemberOf;
template <typename C, typename V>
struct MemberOf<V C::*> {
  using Class = C;
  using Value = V;
  using Item = std::remove_all_extents_t<V>;
};
// A key per in-memory type (never 0), so a table can check at compile time
// that its fields belong to it: a hash of the type's name.
template <typename C>
constexpr uint64_t owner_key() {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const char* s = __PRETTY_FUNCTION__; *s; ++s) h = (h ^ uint8_t(*s)) * 0x100000001B3ull;
  return h | 1;
}

template <auto M>
int64_t get(const void* record, int item) {
  using T = MemberOf<decltype(M)>;
  const auto& v = static_cast<const typename T::Class*>(record)->*M;
  if constexpr (std::is_array_v<typename T::Value>) return int64_t(v[item]);
  else return int64_t(v);
}
template <auto M>
void set(void* record, int item, int64_t value) {
  using T = MemberOf<decltype(M)>;
  auto& v = static_cast<typename T::Class*>(record)->*M;
  if constexpr (std::is_array_v<typename T::Value>) v[item] = typename T::Item(value);
  else v = typename T::Item(value);
}
}  // namespace record_fields_detail

struct Field {
  const char* name = "";
  SInt32 offset = 0;  // from the start of the record, or of a group's item
  FieldKind kind = FieldKind::kInteger;
  SInt32 width = 0;   // bytes of one item (a group's: its stride)
  SInt32 count = 1;   // items one after another, or kToRecordEnd / kCountFromRecord
  SInt32 since_size = 0;  // present only in records of at least this many bytes (a later, longer layout)
  bool machine_order = false;  // an integer kept in machine order even in files: never converted
  FieldList items{};      // a group's fields, their offsets from the item's start

  // The in-memory member (item i of an array member); none for a field only
  // the byte-order conversion knows about.
  int64_t (*get)(const void* record, int item) = nullptr;
  void (*set)(void* record, int item, int64_t value) = nullptr;
  uint64_t owner = 0;  // the in-memory type of the member (its key)

  // The member's valid range. Repairing puts `below` (lo itself when unset)
  // in place of a smaller value and `above` (hi when unset) in place of a
  // larger one. `lo_of` raises lo to another member's value (that field
  // comes earlier in the table, so it is repaired first).
  int64_t lo = std::numeric_limits<int64_t>::min();
  int64_t hi = std::numeric_limits<int64_t>::max();
  int64_t below = kUnset;
  int64_t above = kUnset;
  int64_t (*lo_of)(const void* record, int item) = nullptr;
  static constexpr int64_t kUnset = std::numeric_limits<int64_t>::min();

  constexpr Field in(int64_t low, int64_t high) const {
    Field f = *this;
    f.lo = low;
    f.hi = high;
    return f;
  }
  constexpr Field below_becomes(int64_t value) const {
    Field f = *this;
    f.below = value;
    return f;
  }
  constexpr Field out_of_range_becomes(int64_t value) const {
    Field f = *this;
    f.below = f.above = value;
    return f;
  }
  template <auto M>
  constexpr Field not_below() const {
    Field f = *this;
    f.lo_of = &record_fields_detail::get<M>;
    return f;
  }
  constexpr Field since(SInt32 record_size) const {
    Field f = *this;
    f.since_size = record_size;
    return f;
  }
  constexpr Field kept_in_machine_order() const {
    Field f = *this;
    f.machine_order = true;
    return f;
  }
};

// An integer field mapped to member M (an array member gives the count);
// its width is the member's.
template <auto M>
constexpr Field field(const char* name, SInt32 offset) {
  using T = record_fields_detail::MemberOf<decltype(M)>;
  using Item = typename T::Item;
  static_assert(std::is_integral_v<Item> && (sizeof(Item) == 1 || sizeof(Item) == 2 || sizeof(Item) == 4),
                "a mapped field is an integer of 1, 2 or 4 bytes");
  Field f;
  f.name = name;
  f.offset = offset;
  f.width = SInt32(sizeof(Item));
  if constexpr (std::is_array_v<typename T::Value>) f.count = SInt32(std::extent_v<typename T::Value>);
  f.get = &record_fields_detail::get<M>;
  f.set = &record_fields_detail::set<M>;
  f.owner = record_fields_detail::owner_key<typename T::Class>();
  return f;
}

// Fields with no member.
constexpr Field stored_field(const char* name, SInt32 offset, FieldKind kind, SInt32 width, SInt32 count = 1) {
  Field f;
  f.name = name;
  f.offset = offset;
  f.kind = kind;
  f.width = width;
  f.count = count;
  return f;
}
constexpr Field word_at(const char* name, SInt32 offset, SInt32 count = 1) {
  return stored_field(name, offset, FieldKind::kInteger, 2, count);
}
constexpr Field long_at(const char* name, SInt32 offset, SInt32 count = 1) {
  return stored_field(name, offset, FieldKind::kInteger, 4, count);
}
constexpr Field rect_at(const char* name, SInt32 offset, SInt32 count = 1) {
  return stored_field(name, offset, FieldKind::kRect, 8, count);
}
constexpr Field extended_at(const char* name, SInt32 offset, SInt32 count = 1) {
  return stored_field(name, offset, FieldKind::kExtended, 12, count);
}
constexpr Field bytes_at(const char* name, SInt32 offset, SInt32 length) {
  return stored_field(name, offset, FieldKind::kBytes, length);
}
constexpr Field string_at(const char* name, SInt32 offset, SInt32 length) {
  return stored_field(name, offset, FieldKind::kString, length);
}
constexpr Field group_at(const char* name, SInt32 offset, SInt32 stride, SInt32 count, FieldList items) {
  Field f = stored_field(name, offset, FieldKind::kGroup, stride, count);
  f.items = items;
  return f;
}

// A table whose mapped fields all belong to R (checked when it is made, at
// compile time).
template <typename R>
class RecordFields {
 public:
  template <std::size_t N>
  consteval RecordFields(const Field (&fields)[N]) : fields_(fields) {
    for (const Field& f : fields)
      if (f.owner && f.owner != record_fields_detail::owner_key<R>()) not_a_field_of_this_record();
  }
  constexpr FieldList fields() const { return fields_; }

 private:
  static void not_a_field_of_this_record() {}  // not constexpr: calling it stops the compilation
  FieldList fields_;
};

namespace record_fields_detail {
void read(FieldList fields, ByteOrder order, const uint8_t* bytes, SInt32 size, void* record);
void write(FieldList fields, ByteOrder order, const void* record, uint8_t* bytes, SInt32 size);
const Field* first_bad(FieldList fields, const void* record);
bool repair(FieldList fields, void* record);
}  // namespace record_fields_detail

// Reader: every mapped field from a record of `size` bytes.
template <typename R>
void read_fields(const RecordFields<R>& t, ByteOrder order, const uint8_t* bytes, SInt32 size, R* record) {
  record_fields_detail::read(t.fields(), order, bytes, size, record);
}
// Writer: every mapped field into the record's bytes; the bytes of other fields stay.
template <typename R>
void write_fields(const RecordFields<R>& t, ByteOrder order, const R& record, uint8_t* bytes, SInt32 size) {
  record_fields_detail::write(t.fields(), order, &record, bytes, size);
}
// Validator: the first field whose member is out of its range, or none.
template <typename R>
const Field* first_bad_field(const RecordFields<R>& t, const R& record) {
  return record_fields_detail::first_bad(t.fields(), &record);
}
// Brings every member into its range; true when something changed.
template <typename R>
bool repair_fields(const RecordFields<R>& t, R* record) {
  return record_fields_detail::repair(t.fields(), record);
}

// Byte-order conversion: reverses, in place, every field of the table (and
// of its groups) lying wholly inside `size` bytes. Its own inverse.
void swap_fields(FieldList fields, uint8_t* bytes, SInt32 size);
// The first `count` items of a group (whatever its own count), as far as they fit.
void swap_group_items(const Field& group, uint8_t* bytes, SInt32 size, int64_t count);

// Whole items of `f` a record of `size` bytes holds from the field's offset.
int64_t whole_items(const Field& f, SInt32 size);
// Offset of item i of a field or group.
constexpr SInt32 item_offset(const Field& f, int item) { return f.offset + f.width * item; }

// One integer field's item as stored (zero-extended), 0 when it is not inside.
uint32_t field_value(const Field& f, ByteOrder order, const uint8_t* bytes, SInt32 size, int item = 0);
void put_field_value(const Field& f, ByteOrder order, uint8_t* bytes, SInt32 size, uint32_t value, int item = 0);

// A string field: its length cut to width - 1 when a damaged record claims
// more; `out` holds width bytes. Writing clears the run first.
void read_string_field(const Field& f, const uint8_t* bytes, SInt32 size, unsigned char* out);
void write_string_field(const Field& f, ConstStringPtr text, uint8_t* bytes, SInt32 size);
