/*
 * Keeps a portfolio file as equal pages and hands out space in two ways: whole pages for tiles,
 * and typed records of varying size inside attribute pages. Page 0 holds the header followed by
 * records; further attribute runs are chained from the header. Free pages and FREE records form
 * two more chains, whose links lie in the unused space itself. The in-memory header is the state
 * the allocators share, and they write it back when they change it. Opening checks it against the
 * file's length before a store is handed out.
 */
#include "picture/portfolio_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "picture/floater_library_globals.h"
#include "picture/tile_types.h"
#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "shell/framework/record_fields.h"
#include "shell/framework/volumes.h"

PortfolioStore* floater_library_store = nullptr;

namespace {

// The number is the field's byte offset in the stored header, so moving one makes existing files
// unreadable.
constexpr Field kHeaderFieldList[] = {
    field<&PortfolioHeader::signature>("signature", 0),
    field<&PortfolioHeader::first_free_tile_index>("first_free_tile_index", 4),
    field<&PortfolioHeader::n_free_tiles>("n_free_tiles", 8),
    field<&PortfolioHeader::next_attr_tile_index>("next_attr_tile_index", 12),
    field<&PortfolioHeader::attr_free_page>("attr_free_list.page", 16),
    field<&PortfolioHeader::attr_free_offset>("attr_free_list.offset", 20),
    field<&PortfolioHeader::n_free_attr>("n_free_attr", 24),
    field<&PortfolioHeader::n_portfolio_items>("n_portfolio_items", 28),
    field<&PortfolioHeader::tile_hwm>("tile_hwm", 32),
    bytes_at("reserved", 36, 128),
};
constexpr RecordFields<PortfolioHeader> kHeaderFields{kHeaderFieldList};

// The largest body one attribute page's fresh FREE chunk can take with room
// for the 24 bytes a chunk must keep beyond it.
constexpr SInt32 kPageChunk = kPortfolioPageBytes - kAttrPageHeaderBytes;  // 57,832

// Positions are taken in 64 bits; the file system takes 31.
bool seek(PortfolioStore* s, SInt64 pos) {
  if (pos < 0 || pos > 0x7FFFFFFF) return false;
  return SetFPos(s->file, fsFromStart, SInt32(pos)) == noErr;
}

// A short transfer fails just like an error, so true means that all n bytes were moved. The end is
// checked too, as a start below the limit can still run past it.
bool io(PortfolioStore* s, SInt64 pos, void* data, SInt32 n, bool write) {
  if (!s || !s->open || !seek(s, pos) || pos + n > 0x7FFFFFFF) return false;
  SInt32 count = n;
  const OSErr err = write ? FSWrite(s->file, &count, data) : FSRead(s->file, &count, data);
  return err == noErr && count == n;
}

// Widened before multiplying: page 40,000 already starts beyond 2,147,483,647 bytes, and seek must
// see the true position to refuse it.
SInt64 page_pos(SInt32 page) { return SInt64(page) * kPortfolioPageBytes; }

// tile_hwm is the number of pages in the file, so the last valid page is one below it.
bool page_in_file(const PortfolioStore* s, SInt32 page) { return page >= 0 && page < s->header.tile_hwm; }

// The end of the record area of the attribute run starting at `page`.
SInt32 run_end(PortfolioStore* s, SInt32 page, SInt32* next) {
  *next = -1;
  // Page 0 has no run header: its records go on to the end of the page, and the chain of runs
  // starts in the file header instead. For other pages, 0 means the run could not be read or
  // believed.
  if (page == 0) return kPortfolioPageBytes;
  UInt8 h[8];
  if (!io(s, page_pos(page), h, 8, false)) return 0;
  *next = get_be32s(h);
  const SInt32 total = get_be32s(h + 4);
  // A run's pages must lie inside the file.
  if (total < kPortfolioPageBytes || total % kPortfolioPageBytes != 0 ||
      SInt64(page) + total / kPortfolioPageBytes > s->header.tile_hwm)
    return 0;
  // The length includes the run's own header, and record offsets count from the run's first byte,
  // so in a run of several pages an offset can exceed one page.
  return total;
}

// A record's header at the address: its size and type; false when it cannot be right.
bool record_header(PortfolioStore* s, AttrAddress a, SInt32* size, OSType* type) {
  if (!page_in_file(s, a.page)) return false;
  SInt32 next;
  const SInt32 end = run_end(s, a.page, &next);
  const SInt32 start = a.page == 0 ? kPortfolioHeaderBytes : kAttrPageHeaderBytes;
  // A run_end of 0 makes the upper limit -24, so this test also rejects addresses in a bad run.
  if (a.offset < start || a.offset > end - 24) return false;
  UInt8 h[8];
  if (!io(s, page_pos(a.page) + a.offset, h, 8, false)) return false;
  *size = get_be32s(h);
  *type = get_be32(h + 4);
  // The lower bound keeps a walk from record to record moving forward, and the upper one keeps it
  // inside the run.
  return *size >= 24 && *size <= end - a.offset;
}

// Bytes after the size and type are written as zero.
bool write_record_header(PortfolioStore* s, AttrAddress a, SInt32 size, OSType type) {
  UInt8 h[kAttrRecordHeaderBytes] = {};
  put_be32(h, UInt32(size));
  put_be32(h + 4, type);
  return io(s, page_pos(a.page) + a.offset, h, kAttrRecordHeaderBytes, true);
}

// The next address kept in a FREE record's body.
bool free_next(PortfolioStore* s, AttrAddress a, AttrAddress* next) {
  UInt8 b[8];
  if (!io(s, page_pos(a.page) + a.offset + kAttrRecordHeaderBytes, b, 8, false)) return false;
  next->page = get_be32s(b);
  next->offset = get_be32s(b + 4);
  return true;
}

// The link takes the first 8 bytes of the record's body, overwriting what was stored there.
bool set_free_next(PortfolioStore* s, AttrAddress a, AttrAddress next) {
  UInt8 b[8];
  put_be32(b, UInt32(next.page));
  put_be32(b + 4, UInt32(next.null() ? 0 : next.offset));
  return io(s, page_pos(a.page) + a.offset + kAttrRecordHeaderBytes, b, 8, true);
}

AttrAddress first_free(const PortfolioStore* s) { return {s->header.attr_free_page, s->header.attr_free_offset}; }

void set_first_free(PortfolioStore* s, AttrAddress a) {
  s->header.attr_free_page = a.page;
  s->header.attr_free_offset = a.null() ? 0 : a.offset;
}

// Extends the file by n pages; false (nothing changed) when the disk is full.
bool extend(PortfolioStore* s, SInt32 n) {
  // The page count grows only after SetEOF succeeds. The header on disk still holds the old count
  // then, and opening refuses a file whose length disagrees with it, so callers must write the
  // header afterwards.
  const SInt64 end = page_pos(s->header.tile_hwm) + SInt64(n) * kPortfolioPageBytes;
  if (n <= 0 || end > 0x7FFFFFFF) return false;
  if (SetEOF(s->file, SInt32(end)) != noErr) return false;
  s->header.tile_hwm += n;
  flush_volume(s->volume);
  return true;
}

// First fit on the FREE chain; the null address when nothing fits. The
// walk is bounded by the chain's count and the file's size.
AttrAddress take_free_chunk(PortfolioStore* s, SInt32 total) {
  AttrAddress prev{}, at = first_free(s);
  const SInt64 bound = std::min<SInt64>(s->header.n_free_attr, SInt64(s->header.tile_hwm) * (kPortfolioPageBytes / 24));
  for (SInt64 steps = 0; !at.null() && steps < bound; ++steps) {
    if (steps == 10000) {
      Str255 m;
      const char* t = "infinite loop in add_attr_record";
      m[0] = UInt8(std::strlen(t));
      std::memcpy(m + 1, t, m[0]);
      DebugStr(m);
    }
    SInt32 size;
    OSType type;
    AttrAddress next;
    // A link that leads to anything but a FREE record ends the search, so live data is not given
    // out as space.
    if (!record_header(s, at, &size, &type) || type != kAttrFree || !free_next(s, at, &next)) break;
    // An exact fit uses up the chunk, so it leaves the chain and the count goes down.
    if (size == total) {
      if (prev.null()) set_first_free(s, next);
      else set_free_next(s, prev, next);
      --s->header.n_free_attr;
      portfolio_write_header(s);
      return at;
    }
    // For a total of 60, a 100-byte chunk shrinks to 40 and the new record starts 40 bytes into
    // it. Chunks of 61 to 84 bytes are passed over, because the part left would be 24 bytes or
    // less.
    if (size > total + 24) {
      // Carved from the chunk's end, so the chunk keeps its place on the chain.
      write_record_header(s, at, size - total, kAttrFree);
      return AttrAddress{at.page, at.offset + size - total};
    }
    prev = at;
    at = next;
  }
  return AttrAddress{};
}

// A new attribute run whose one FREE chunk fits a record of `total` bytes.
bool add_attr_run(PortfolioStore* s, SInt32 total) {
  const SInt64 needed = SInt64(total) + kAttrPageHeaderBytes + 24;
  // Rounds up to whole pages, with at least one.
  const SInt32 n = SInt32(std::max<SInt64>(1, (needed + kPortfolioPageBytes - 1) / kPortfolioPageBytes));
  const SInt32 page = portfolio_alloc_pages(s, n);
  if (page < 0) return false;
  UInt8 h[kAttrPageHeaderBytes] = {};
  put_be32(h, UInt32(s->header.next_attr_tile_index));
  put_be32(h + 4, UInt32(n * kPortfolioPageBytes));
  if (!io(s, page_pos(page), h, kAttrPageHeaderBytes, true)) return false;
  const AttrAddress chunk{page, kAttrPageHeaderBytes};
  if (!write_record_header(s, chunk, n * kPortfolioPageBytes - kAttrPageHeaderBytes, kAttrFree) ||
      !set_free_next(s, chunk, first_free(s)))
    return false;
  // The run and its chunk are on disk before the header points to them, so a failed write leaves
  // both attribute chains as they were. The new run goes to the front of its chain, and its chunk
  // is the first one tried next.
  s->header.next_attr_tile_index = page;
  set_first_free(s, chunk);
  ++s->header.n_free_attr;
  return portfolio_write_header(s);
}

// The header of a file that claims to be a store must agree with the file.
bool header_is_sound(const PortfolioHeader& h, SInt32 eof) {
  if (h.signature != kPortfolioFileType || h.tile_hwm < 1) return false;
  if (SInt64(h.tile_hwm) * kPortfolioPageBytes != eof) return false;
  // Page 0 is ruled out here because it holds the header; a FREE record, checked below, may well
  // lie on page 0.
  auto page_or_none = [&](SInt32 p) { return p == -1 || (p > 0 && p < h.tile_hwm); };
  if (!page_or_none(h.first_free_tile_index) || !page_or_none(h.next_attr_tile_index)) return false;
  if (h.attr_free_page != -1 && (h.attr_free_page < 0 || h.attr_free_page >= h.tile_hwm)) return false;
  if (h.n_free_tiles < 0 || h.n_free_tiles >= h.tile_hwm || h.n_free_attr < 0 || h.n_portfolio_items < 0) return false;
  // An empty page chain and a count of zero must go together, which portfolio_alloc_pages relies
  // on when it tests only the chain.
  return (h.first_free_tile_index == -1) == (h.n_free_tiles == 0);
}

// The caller owns the result and gives it back through portfolio_close. On failure the block is
// freed, and the file closed if it had been opened.
PortfolioStore* open_store(ConstStringPtr name, SInt16 volume) {
  auto* s = reinterpret_cast<PortfolioStore*>(NewPtrClear(sizeof(PortfolioStore)));
  if (!s) return nullptr;
  new (s) PortfolioStore();
  // Only the kept copy of the name is cut to 63 characters; the file is opened by the full name.
  const UInt8 n = std::min<UInt8>(name[0], 63);
  s->name[0] = n;
  std::memcpy(s->name + 1, name + 1, n);
  SInt16 ref = 0;
  SInt32 eof = -1;
  if (HOpen(volume, 0, name, fsRdWrPerm, &ref) != noErr) {
    DisposePtr(reinterpret_cast<Ptr>(s));
    return nullptr;
  }
  s->file = ref;
  s->open = true;
  s->volume = volume;
  // A file of another kind (a resource-held library, a damaged store) is
  // never read or written as a store.
  if (GetEOF(ref, &eof) != noErr || !portfolio_read_header(s) || !header_is_sound(s->header, eof)) {
    FSClose(ref);
    DisposePtr(reinterpret_cast<Ptr>(s));
    return nullptr;
  }
  return s;
}

}  // namespace

// Reverses the bytes of each group of four, so 11 22 33 44 becomes 44 33 22 11, and a second call
// restores them. One to three bytes left over at the end stay as they are.
void swap_longs(void* data, SInt32 bytes) {
  auto* p = static_cast<UInt8*>(data);
  for (SInt32 i = 0; i + 4 <= bytes; i += 4) {
    std::swap(p[i], p[i + 3]);
    std::swap(p[i + 1], p[i + 2]);
  }
}

Boolean portfolio_read_header(PortfolioStore* s) {
  UInt8 b[kPortfolioHeaderBytes];
  if (!io(s, 0, b, kPortfolioHeaderBytes, false)) return false;
  read_fields(kHeaderFields, ByteOrder::kStored, b, kPortfolioHeaderBytes, &s->header);
  // The reserved bytes are carried along unchanged, so that writing the header back does not lose
  // them.
  std::memcpy(s->header.reserved, b + 36, 128);
  return true;
}

Boolean portfolio_write_header(PortfolioStore* s) {
  UInt8 b[kPortfolioHeaderBytes] = {};
  std::memcpy(b + 36, s->header.reserved, 128);
  write_fields(kHeaderFields, ByteOrder::kStored, s->header, b, kPortfolioHeaderBytes);
  return io(s, 0, b, kPortfolioHeaderBytes, true);
}

Boolean portfolio_read_tile(PortfolioStore* s, SInt32 page, UInt32* pixels) {
  // Page 0 is refused because it holds the header and records, not a tile.
  if (!page_in_file(s, page) || page == 0) return false;
  if (!io(s, page_pos(page), pixels, kTileCellBytes, false)) return false;
  swap_longs(pixels, kTileCellBytes);
  return true;
}

Boolean portfolio_write_tile(PortfolioStore* s, SInt32 page, const UInt32* pixels) {
  if (!page_in_file(s, page) || page == 0) return false;
  // The buffer is swapped to the file's order, written and swapped back.
  auto* p = const_cast<UInt32*>(pixels);
  swap_longs(p, kTileCellBytes);
  const bool ok = io(s, page_pos(page), p, kTileCellBytes, true);
  // Done even when the write failed, so the caller's pixels come back unchanged. The buffer must
  // be writable memory despite the const.
  swap_longs(p, kTileCellBytes);
  return ok;
}

// Answers the first page of n adjoining ones, or -1. The contents are not cleared, so a reused
// page still holds its old link and tile data.
SInt32 portfolio_alloc_pages(PortfolioStore* s, SInt32 n) {
  // Only single pages come from the free chain, as its pages need not adjoin; a longer run is
  // added at the end of the file.
  if (n <= 1 && s->header.first_free_tile_index != -1) {
    const SInt32 page = s->header.first_free_tile_index;
    UInt8 link[4];
    if (!page_in_file(s, page) || !io(s, page_pos(page), link, 4, false)) return -1;
    const SInt32 next = get_be32s(link);
    // A link outside the file ends the chain here, and the count then drops to 0 to match.
    s->header.first_free_tile_index = page_in_file(s, next) && next > 0 ? next : -1;
    s->header.n_free_tiles = s->header.first_free_tile_index == -1 ? 0 : std::max(0, s->header.n_free_tiles - 1);
    portfolio_write_header(s);
    return page;
  }
  const SInt32 first = s->header.tile_hwm;
  if (!extend(s, std::max<SInt32>(n, 1))) return -1;
  portfolio_write_header(s);
  return first;
}

// Makes sure at least k pages are on the free chain, so that later single-page requests need not
// extend the file.
Boolean portfolio_reserve_pages(PortfolioStore* s, SInt32 k) {
  if (s->header.n_free_tiles >= k) return true;
  const SInt32 m = k - s->header.n_free_tiles;
  const SInt32 first = s->header.tile_hwm;
  if (!extend(s, m)) return false;
  // With 2 pages free, k of 5 and a file of 10 pages, pages 10, 11 and 12 are linked in turn. Page
  // 12 ends up first on the chain and the count becomes 5.
  for (SInt32 p = first; p < first + m; ++p) {
    UInt8 link[4];
    put_be32(link, UInt32(s->header.first_free_tile_index));
    if (!io(s, page_pos(p), link, 4, true)) return false;
    s->header.first_free_tile_index = p;
  }
  s->header.n_free_tiles += m;
  return portfolio_write_header(s);
}

void portfolio_free_page(PortfolioStore* s, SInt32 page) {
  if (!page_in_file(s, page) || page == 0) return;
  UInt8 link[4];
  put_be32(link, UInt32(s->header.first_free_tile_index));
  // The link is written before the header names this page, so the chain on disk does not lead to a
  // page without one.
  if (!io(s, page_pos(page), link, 4, true)) return;
  s->header.first_free_tile_index = page;
  ++s->header.n_free_tiles;
  portfolio_write_header(s);
}

AttrAddress add_attr_record(PortfolioStore* s, const UInt8* body, SInt32 body_size, OSType type) {
  // A body needs at least 8 bytes because the record must have room for a chain link once it is
  // freed.
  if (!s || !s->open || body_size < 8 || body_size > 0x7FFF0000) return AttrAddress{};
  const SInt32 total = body_size + kAttrRecordHeaderBytes;
  AttrAddress at = take_free_chunk(s, total);
  if (at.null()) {
    // A body too large for one page's chunk gets a run of pages of its own
    // (its chunk is exactly what it needs plus the 24 bytes kept spare).
    if (!add_attr_run(s, std::max(total, kPageChunk - 24))) return AttrAddress{};
    at = take_free_chunk(s, total);
    if (at.null()) return AttrAddress{};
  }
  if (!write_record_header(s, at, total, type) ||
      !io(s, page_pos(at.page) + at.offset + kAttrRecordHeaderBytes, const_cast<UInt8*>(body), body_size, true))
    return AttrAddress{};
  return at;
}

// Overwrites the body in place, so the address stays valid. The record keeps its size: a longer
// body is refused, and a shorter one leaves the old bytes after it.
Boolean rewrite_attr_record(PortfolioStore* s, AttrAddress a, const UInt8* body, SInt32 body_size) {
  SInt32 size;
  OSType type;
  if (!s || !s->open || !record_header(s, a, &size, &type) || type == kAttrFree ||
      body_size > size - kAttrRecordHeaderBytes)
    return false;
  return io(s, page_pos(a.page) + a.offset + kAttrRecordHeaderBytes, const_cast<UInt8*>(body), body_size, true);
}

// The new handle holds the body without the record's header and belongs to the caller. FREE
// records are read as well, so callers should compare the type.
Handle read_attr_record(PortfolioStore* s, AttrAddress a, OSType* type) {
  SInt32 size;
  if (!s || !s->open || !record_header(s, a, &size, type)) return nullptr;
  Handle h = NewHandle(size - kAttrRecordHeaderBytes);
  if (!h) return nullptr;
  if (!io(s, page_pos(a.page) + a.offset + kAttrRecordHeaderBytes, *h, size - kAttrRecordHeaderBytes, false)) {
    DisposeHandle(h);
    return nullptr;
  }
  return h;
}

void free_attr_record(PortfolioStore* s, AttrAddress a) {
  SInt32 size;
  OSType type;
  // Refusing a record that is already FREE matters, since linking it in twice would make the chain
  // loop.
  if (!s || !record_header(s, a, &size, &type) || type == kAttrFree) return;
  // The size is kept and neighbouring free chunks are not joined, so a walk still steps over the
  // record as before.
  if (!write_record_header(s, a, size, kAttrFree) || !set_free_next(s, a, first_free(s))) return;
  set_first_free(s, a);
  ++s->header.n_free_attr;
  portfolio_write_header(s);
}

// Starts a walk with the records on page 0, then the runs from the head of their chain. The
// position lives in the store, so two walks cannot be under way at once.
void portfolio_rewind(PortfolioStore* s) {
  s->walk_page = 0;
  s->walk_offset = kPortfolioHeaderBytes;
  s->walk_end = kPortfolioPageBytes;
  s->walk_next = s->header.next_attr_tile_index;
  s->walk_pages_seen = 0;
  s->walk_damaged = false;
}

// Answers the next floater record with its address, as a handle the caller disposes of. Null ends
// the walk, and walk_damaged is set when a run or a record header cannot be right.
Handle portfolio_next_floater(PortfolioStore* s, AttrAddress* address) {
  if (!s || !s->open) return nullptr;
  for (;;) {
    // Moves to the next run when the present one is used up.
    while (s->walk_offset >= s->walk_end) {
      // Each attribute page is seen at most once: a chain that loops ends the walk.
      if (s->walk_next == -1 || ++s->walk_pages_seen > s->header.tile_hwm) return nullptr;
      if (!page_in_file(s, s->walk_next) || s->walk_next == 0) {
        s->walk_damaged = true;
        return nullptr;
      }
      s->walk_page = s->walk_next;
      s->walk_end = run_end(s, s->walk_page, &s->walk_next);
      if (s->walk_end == 0) {
        s->walk_damaged = true;
        return nullptr;
      }
      s->walk_offset = kAttrPageHeaderBytes;
    }
    const AttrAddress at{s->walk_page, s->walk_offset};
    SInt32 size;
    OSType type;
    if (!record_header(s, at, &size, &type)) {
      s->walk_damaged = true;
      return nullptr;
    }
    // Stepping on before the record is read lets the next call resume after it, whatever its type.
    s->walk_offset += size;
    if (type != kAttrFloater) continue;
    OSType t;
    Handle body = read_attr_record(s, at, &t);
    if (!body) return nullptr;
    *address = at;
    return body;
  }
}

// An existing file of this name is deleted first. The new one has a single page, and everything
// after the header there becomes one FREE record that ends the chain.
Boolean portfolio_create(ConstStringPtr name, SInt16 volume) {
  HDelete(volume, 0, name);
  if (HCreate(volume, 0, name, kPortfolioCreator, kPortfolioFileType) != noErr) return false;
  PortfolioStore s;
  if (HOpen(volume, 0, name, fsRdWrPerm, &s.file) != noErr) return false;
  s.open = true;
  s.volume = volume;
  bool ok = SetEOF(s.file, kPortfolioPageBytes) == noErr && portfolio_write_header(&s);
  const AttrAddress chunk{0, kPortfolioHeaderBytes};
  ok = ok && write_record_header(&s, chunk, kPortfolioPageBytes - kPortfolioHeaderBytes, kAttrFree) &&
       set_free_next(&s, chunk, AttrAddress{});
  // The file is closed here, so a caller that wants to use it must open it.
  FSClose(s.file);
  FInfo info{};
  if (HGetFInfo(volume, 0, name, &info) == noErr) {
    info.fdType = kPortfolioFileType;
    info.fdCreator = kPortfolioCreator;
    HSetFInfo(volume, 0, name, &info);
  }
  flush_volume(volume);
  // A file only partly set up is removed rather than left to be refused on opening.
  if (!ok) HDelete(volume, 0, name);
  return ok;
}

PortfolioStore* open_portfolio_store(ConstStringPtr name, SInt16 volume) {
  // Opened before the current one is closed, so that a failure can go back to it.
  PortfolioStore* s = open_store(name, volume);
  if (!s) return nullptr;
  // Closing sets the global to null, so the new store must be assigned after it.
  portfolio_close(floater_library_store);
  floater_library_store = s;
  const UInt8 n = std::min<UInt8>(name[0], 63);
  floater_library_name[0] = n;
  std::memcpy(floater_library_name + 1, name + 1, n);
  floater_library_volume = volume;
  return s;
}

// Opens a store beside the current one without changing the globals.
PortfolioStore* portfolio_open(ConstStringPtr name, SInt16 volume) { return open_store(name, volume); }

// The header is not written here, so changes to it must have been written before. The store's
// memory is freed, and the caller's pointer is no longer valid.
void portfolio_close(PortfolioStore* s) {
  if (!s) return;
  if (s->open) {
    FSClose(s->file);
    flush_volume(s->volume);
    s->open = false;
  }
  // Closing the current store leaves none current, and the palette then shows an empty strip when
  // rebuilt.
  if (s == floater_library_store) floater_library_store = nullptr;
  DisposePtr(reinterpret_cast<Ptr>(s));
}
