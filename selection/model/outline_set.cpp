/*
 * Flattens a list of outline trees into one block and rebuilds trees from it. A block opens with a
 * magic number, a count and one offset per top-level outline; each record then holds its header,
 * hole offsets, points and hole records, every offset counting from the block's start. Writing
 * measures all trees first, allocates once and fills the block in the same order. Reading gathers
 * the trees in a private list, which joins the destination only when the whole block has parsed.
 */
#include "selection/model/outline_set.h"

#include <cstring>

#include "platform/kit/byteswap.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"

namespace {

constexpr int kMaxDepth = 64;  // deeper nesting than any drawing makes

// Copies bytes instead of casting, so p needs no alignment.
SInt32 get32(const char* p) {
  SInt32 v;
  std::memcpy(&v, p, 4);
  return v;
}
void put32(char* p, SInt32 v) { std::memcpy(p, &v, 4); }

SInt32 hole_count(const OutlineRecord* o) { return list_count(&o->holes); }

// Reads one record, checking every offset and count against the block. Hole
// records must start after their parent's points, so a loop cannot occur.
OutlineRecord* read_record(const char* block, SInt64 size, SInt64 offset, int depth) {
  // The offsets are 64-bit so that adding to a large 32-bit value from the block cannot wrap past
  // the check.
  if (depth > kMaxDepth || offset < 0 || offset + 12 > size) return nullptr;
  const char* r = block + offset;
  SInt64 stored = get32(r);
  SInt64 pointsAt = get32(r + 4);
  SInt32 holesWord = get32(r + 8);
  SInt64 holes = holesWord & 0x7FFFFFFF;
  // The stored count includes the closing point, so it is at least 1. Dividing the space left
  // bounds the hole count before it is used in a product.
  if (stored < 1 || holes > (size - offset - 12) / 4) return nullptr;
  // Points must follow the hole table directly: a record at 16 with 2 holes has its points at 16 +
  // 12 + 8 = 36.
  if (pointsAt != offset + 12 + 4 * holes) return nullptr;
  if (stored > (size - pointsAt) / 8) return nullptr;
  SInt64 pointsEnd = pointsAt + stored * 8;

  OutlineRecord* o = new_outline(SInt32(stored - 1));
  if (!o) return nullptr;
  std::memcpy(*o->points, block + pointsAt, size_t(stored * 8));
  o->point_count = SInt32(stored - 1);
  if (holesWord < 0) o->flags |= kOutlineInverted;
  for (SInt64 k = 0; k < holes; ++k) {
    SInt64 at = get32(r + 12 + 4 * k);
    if (at < pointsEnd) {
      free_outline_tree(o);
      return nullptr;
    }
    OutlineRecord* h = read_record(block, size, at, depth + 1);
    // Holes read so far already hang on o, so freeing its tree releases them too.
    if (!h) {
      free_outline_tree(o);
      return nullptr;
    }
    append_outline(&o->holes, h);
  }
  // The block stores no bounds, so they are worked out from the points.
  update_outline_bounds(o);
  return o;
}

}  // namespace

// Must agree with what write_outline_set_record writes, since the block is allocated from this
// sum. A triangle (point_count 3) takes 12 + 8 * 4 = 44 bytes; with one triangular hole, 48 + 44 =
// 92.
SInt32 outline_set_record_size(const OutlineRecord* o) {
  SInt32 size = 12 + 4 * hole_count(o) + 8 * (o->point_count + 1);
  for (ListHead* h = o->holes.next; h != &o->holes; h = h->next) size += outline_set_record_size(outline_of(h));
  return size;
}

// `at` and `offset` name the same place, as an address and as a distance from the block's start,
// and must advance together.
SInt32 write_outline_set_record(const OutlineRecord* o, char* at, SInt32 offset) {
  SInt32 h = hole_count(o);
  SInt32 pointsAt = offset + 12 + 4 * h;
  put32(at, o->point_count + 1);
  put32(at + 4, pointsAt);
  // The top bit carries the inverted flag and the lower 31 bits the hole count; read_record splits
  // them again.
  put32(at + 8, SInt32(UInt32(h) | ((o->flags & kOutlineInverted) ? 0x80000000u : 0)));
  SInt32 pointBytes = 8 * (o->point_count + 1);
  std::memcpy(at + 12 + 4 * h, *o->points, size_t(pointBytes));
  SInt32 written = 12 + 4 * h + pointBytes;
  SInt32 k = 0;
  for (ListHead* n = o->holes.next; n != &o->holes; n = n->next, ++k) {
    put32(at + 12 + 4 * k, offset + written);
    written += write_outline_set_record(outline_of(n), at + written, offset + written);
  }
  return written;
}

// The selection test looks at top-level outlines only; holes go with their parent. An empty choice
// still gives a valid 8-byte block, and null means no memory.
Handle build_outline_set(ListHead* list, bool selectedOnly) {
  SInt32 n = 0;
  for (OutlineRecord* o : OutlineRange{list})
    if (!selectedOnly || (o->flags & kOutlineSelected)) ++n;
  SInt32 headerSize = 8 + 4 * n;
  Ptr header = NewPtr(4 * (n + 2));
  if (!header) return nullptr;
  put32(header, kOutlineSetMagic);
  put32(header + 4, n);
  SInt32 total = headerSize, k = 0;
  for (OutlineRecord* o : OutlineRange{list}) {
    if (selectedOnly && !(o->flags & kOutlineSelected)) continue;
    // `total` is both the size so far and the next record's offset. Two triangles without holes
    // have a 16-byte header, offsets 16 and 60, and a total of 104.
    put32(header + 8 + 4 * k++, total);
    total += outline_set_record_size(o);
  }
  Handle block = NewHandle(total);
  if (!block) {
    DisposePtr(header);
    return nullptr;
  }
  std::memcpy(*block, header, size_t(headerSize));
  DisposePtr(header);
  k = 0;
  for (OutlineRecord* o : OutlineRange{list}) {
    if (selectedOnly && !(o->flags & kOutlineSelected)) continue;
    SInt32 at = get32(*block + 8 + 4 * k++);
    write_outline_set_record(o, *block + at, at);
  }
  return block;
}

OutlineRecord* read_outline_set_record(const char* block, SInt32 blockSize, SInt32 offset) {
  return read_record(block, blockSize, offset, 0);
}

bool parse_outline_set(ListHead* dst, Handle block, bool select) {
  if (!block || !*block) return false;
  SInt64 size = GetHandleSize(block);
  if (size < 8 || get32(*block) != kOutlineSetMagic) {
    SysBeep(1);
    return false;
  }
  SInt64 n = get32(*block + 4);
  // Bounding n by the block's size keeps every read of the offset table inside it.
  if (n < 0 || n > (size - 8) / 4) return false;
  ListHead built;
  list_init(&built);
  // read_record holds raw pointers into the block while it allocates outlines, so the block must
  // not move; its earlier lock state is put back afterwards.
  SInt8 state = HGetState(block);
  HLock(block);
  bool ok = true;
  for (SInt64 k = 0; k < n && ok; ++k) {
    SInt64 at = get32(*block + 8 + 4 * k);
    if (at < 8 + 4 * n) {
      ok = false;
      break;
    }
    OutlineRecord* o = read_record(*block, size, at, 0);
    if (!o) {
      ok = false;
      break;
    }
    if (select)
      o->flags |= kOutlineSelected;
    else
      o->flags &= UInt16(~kOutlineSelected);
    append_outline(&built, o);
  }
  HSetState(block, state);
  if (!ok) {
    free_outline_list(&built);
    return false;
  }
  // Move the whole parsed list to the end of the destination.
  while (!list_is_empty(&built)) {
    ListHead* node = built.next;
    list_unlink(node);
    list_insert_after(dst->prev, node);
  }
  return true;
}

// Swapping is its own inverse, so one call serves both directions. The magic is swapped too, so a
// stored block must pass through here before parse_outline_set where the two orders differ.
void swap_outline_set(Handle block) {
  if (block && *block) ASI_BYTESWAPLONGS(*block, GetHandleSize(block));
}
