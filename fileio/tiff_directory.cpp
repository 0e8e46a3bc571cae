/*
 * Finds the directory of a TIFF file's full image and hands out the values its fields point at.
 * find_tiff_directory settles the byte order from the header, then follows the chain of
 * directories, reading each into the same TiffDirectory and stopping at the first that passes as a
 * full image. Scalar tags are decoded on the way; array tags stay as raw TiffFields, which
 * tiff_field_items and tiff_x_resolution resolve later through the same source and byte order, so
 * the search has to come first. put_tiff_entry goes the other way and packs one entry.
 */
#include "fileio/tiff_directory.h"

#include <cstring>
#include <vector>

#include "platform/base/bigendian.h"
#include "shell/framework/record_fields.h"

namespace {

// The four value bytes have no member here, because how they are read depends on the type:
// read_directory copies them raw from offset 8, and put_tiff_entry stores them itself.
struct TiffEntry {
  UInt16 tag;
  UInt16 type;
  UInt32 count;
};

constexpr Field kEntryFields[] = {
    field<&TiffEntry::tag>("tag", 0),
    field<&TiffEntry::type>("type", 2),
    field<&TiffEntry::count>("count", 4),
    bytes_at("value", 8, 4),
};
constexpr RecordFields<TiffEntry> kEntryTable{kEntryFields};
constexpr SInt32 kEntrySize = 12;
// A file naming more directories than this is taken to loop.
constexpr int kDirectoryLimit = 256;

enum : UInt16 { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

ByteOrder order_of(const TiffDirectory& d) { return d.big_endian ? ByteOrder::kStored : ByteOrder::kMachine; }

UInt32 get16(const TiffDirectory& d, const UInt8* p) { return d.big_endian ? get_be16(p) : get_le16(p); }
UInt32 get32(const TiffDirectory& d, const UInt8* p) { return d.big_endian ? get_be32(p) : get_le32(p); }

// 0 marks a type whose items cannot be sized, which makes tiff_field_items refuse the field.
UInt32 type_size(UInt16 type) {
  switch (type) {
    case kByte:
    case kAscii: return 1;
    case kShort: return 2;
    case kLong: return 4;
    case kRational: return 8;
    default: return 0;
  }
}

// A single value as the scalar tags hold it: the first item of the field.
UInt32 scalar(const TiffDirectory& d, const TiffField& f) {
  // A SHORT stands in the first two value bytes in either byte order, so its width matters: a
  // big-endian 300 is stored 01 2C 00 00 and would come out as 0x012C0000 if read as a LONG.
  switch (f.type) {
    case kByte: return f.value[0];
    case kShort: return get16(d, f.value);
    default: return get32(d, f.value);
  }
}

// The byte order comes from the file header, not from a directory, so it outlives the reset; the
// rest is cleared so that no tag of the previous directory shows through.
void set_defaults(TiffDirectory* d) {
  const bool big = d->big_endian;
  *d = TiffDirectory{};
  d->big_endian = big;
}

// Reads the directory at `at`; false when it is not in the file. *next gets
// the following directory's offset.
bool read_directory(const TiffSource* s, UInt32 at, TiffDirectory* d, UInt32* next) {
  UInt8 two[2];
  if (!s->read(s->context, at, two, 2)) return false;
  const UInt32 n = get16(*d, two);
  set_defaults(d);
  std::vector<UInt8> raw(size_t(n) * kEntrySize + 4);
  if (!s->read(s->context, at + 2, raw.data(), UInt32(raw.size()))) {
    // A last directory without its next offset still counts.
    if (!s->read(s->context, at + 2, raw.data(), n * kEntrySize)) return false;
    // A next offset of 0 ends the walk in find_tiff_directory.
    std::memset(raw.data() + n * kEntrySize, 0, 4);
  }
  for (UInt32 i = 0; i < n; ++i) {
    const UInt8* e = raw.data() + i * kEntrySize;
    TiffEntry entry{};
    read_fields(kEntryTable, order_of(*d), e, kEntrySize, &entry);
    TiffField f;
    f.type = entry.type;
    f.count = entry.count;
    // Kept in file order, since the bytes may be one LONG, two SHORTs or an offset; get16 and
    // get32 sort that out when the field is used.
    std::memcpy(f.value, e + 8, 4);
    switch (entry.tag) {
      case 254: d->new_subfile_type = scalar(*d, f); break;
      case 255: d->subfile_type = scalar(*d, f); break;
      case 256: d->width = scalar(*d, f); break;
      case 257: d->height = scalar(*d, f); break;
      case 258: d->bits_per_sample = f; break;
      case 259: d->compression = f; break;
      case 262: d->photometric = scalar(*d, f); break;
      case 273: d->strip_offsets = f; break;
      case 277: d->samples_per_pixel = scalar(*d, f); break;
      case 278: d->rows_per_strip = scalar(*d, f); break;
      case 279: d->strip_byte_counts = f; break;
      case 282: d->x_resolution = f; break;
      case 284: d->planar_configuration = scalar(*d, f); break;
      case 296: d->resolution_unit = scalar(*d, f); break;
      case 317: d->predictor = scalar(*d, f); break;
      case 320: d->color_map = f; break;
      default: break;  // the cell sizes, orientation and sample range are not used
    }
  }
  // The tag's "all rows in one strip" value becomes the same -1 that stands for an absent tag.
  if (d->rows_per_strip == 0xFFFFFFFFll) d->rows_per_strip = -1;
  *next = get32(*d, raw.data() + n * kEntrySize);
  return true;
}

}  // namespace

TiffDirectoryResult find_tiff_directory(const TiffSource* s, TiffDirectory* d) {
  UInt8 h[8];
  if (!s->read(s->context, 0, h, 8)) return kTiffNotTiff;
  if (h[0] == 'I' && h[1] == 'I') {
    d->big_endian = false;
  } else if (h[0] == 'M' && h[1] == 'M') {
    d->big_endian = true;
  } else {
    return kTiffNotTiff;
  }
  if (get16(*d, h + 2) != 42) return kTiffNotTiff;
  UInt32 at = get32(*d, h + 4);
  std::vector<UInt32> seen;
  while (at != 0 && int(seen.size()) < kDirectoryLimit) {
    for (UInt32 v : seen)
      if (v == at) return kTiffNoFullImage;
    seen.push_back(at);
    UInt32 next = 0;
    if (!read_directory(s, at, d, &next)) return kTiffNoFullImage;
    // An absent old subfile tag defaults to 1 and passes. Bits 0 and 2 of the new one mark reduced
    // images and transparency masks: 2, a page of several, is accepted, while 1 and 4 send the
    // walk on.
    if (d->subfile_type == 1 && (d->new_subfile_type & 5) == 0) return kTiffDirectoryFound;
    at = next;
  }
  return kTiffNoFullImage;
}

bool tiff_field_items(const TiffSource* s, const TiffDirectory& d, const TiffField& f, UInt32 first, UInt32 n,
                      UInt32* out) {
  const UInt32 size = type_size(f.type);
  // The sum is made in 64 bits so that a large first cannot wrap past the count. RATIONAL items, 8
  // bytes each, do not fit the 32-bit output and are refused.
  if (size == 0 || size > 4 || uint64_t(first) + n > f.count) return false;
  if (n == 0) return true;
  const uint64_t total = uint64_t(f.count) * size;
  std::vector<UInt8> bytes;
  const UInt8* p;
  // The size of the whole field decides where it lies, not the part asked for: two SHORTs sit in
  // the entry, but with three (6 bytes) even item 0 is behind the offset.
  if (total <= 4) {
    p = f.value + first * size;
  } else {
    const uint64_t at = uint64_t(get32(d, f.value)) + uint64_t(first) * size;
    // Checked before the buffer is sized, so a wild count cannot ask for more memory than the file
    // has bytes.
    if (at + uint64_t(n) * size > s->length) return false;
    bytes.resize(size_t(n) * size);
    if (!s->read(s->context, UInt32(at), bytes.data(), UInt32(bytes.size()))) return false;
    p = bytes.data();
  }
  for (UInt32 i = 0; i < n; ++i, p += size)
    out[i] = size == 1 ? p[0] : size == 2 ? get16(d, p) : get32(d, p);
  return true;
}

bool tiff_field_item(const TiffSource* s, const TiffDirectory& d, const TiffField& f, UInt32 i, UInt32* value) {
  return tiff_field_items(s, d, f, i, 1, value);
}

UInt32 tiff_x_resolution(const TiffSource* s, const TiffDirectory& d, bool* given) {
  *given = false;
  if (d.x_resolution.type != kRational || d.x_resolution.count < 1) return 72;
  UInt8 r[8];
  if (!s->read(s->context, get32(d, d.x_resolution.value), r, 8)) return 72;
  const UInt32 num = get32(d, r), den = get32(d, r + 4);
  if (num == 0 || den == 0) return 72;
  *given = true;
  // The fraction is dropped: 2835 / 100 gives 28.
  return num / den;
}

void put_tiff_entry(UInt8* at, UInt16 tag, UInt16 type, UInt32 count, UInt32 value) {
  const TiffEntry e{tag, type, count};
  write_fields(kEntryTable, ByteOrder::kMachine, e, at, kEntrySize);
  put_le32(at + 8, value);  // a SHORT's value lands in the first two bytes
}
