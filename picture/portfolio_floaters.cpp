/*
 * Keeps floaters as records in a paged store and turns them back into picture records. A floater's
 * record is a fixed head followed by a list: one page number per tile, or one record address per
 * member for a group. Storing, loading and deleting each recurse through that list, while the
 * public functions check that the store is open and start the recursion. Lookups by name walk the
 * whole store from its start and match top-level items alone. Storing or deleting a top-level item
 * also updates the item count in the store's header.
 */
#include "picture/portfolio_floaters.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "color/model/colour_maths.h"
#include "picture/floater_record_groups.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/portfolio_commands.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "selection/model/outline_set.h"
#include "shell/framework/messages.h"
#include "shell/framework/record_fields.h"
#include "shell/framework/volumes.h"

namespace {

// Byte offsets within the stored head. The name is not tied to a member here, so write_flot and
// read_flot_attr copy it by hand at 56. store_record also patches offsets 32 to 44 by number, so a
// field moved here must be moved in those places too.
constexpr Field kFlotFieldList[] = {
    field<&FlotAttr::flags>("flags", 0),
    field<&FlotAttr::nrows>("nrows", 4),
    field<&FlotAttr::ncols>("ncols", 6),
    field<&FlotAttr::tile_rows>("tile_rows", 8),
    field<&FlotAttr::tile_cols>("tile_cols", 10),
    field<&FlotAttr::resolution>("resolution", 12),
    field<&FlotAttr::xoffset>("xoffset", 16),
    field<&FlotAttr::yoffset>("yoffset", 18),
    field<&FlotAttr::opacity>("opacity", 20),
    field<&FlotAttr::feather_radius>("feather_radius", 24),
    field<&FlotAttr::scale_factor>("scale_factor", 28),
    field<&FlotAttr::friskets_page>("friskets.page", 32),
    field<&FlotAttr::friskets_offset>("friskets.offset", 36),
    field<&FlotAttr::picture_page>("picture.page", 40),
    field<&FlotAttr::picture_offset>("picture.offset", 44),
    field<&FlotAttr::lower_page>("next_lowest_resolution.page", 48),
    field<&FlotAttr::lower_offset>("next_lowest_resolution.offset", 52),
    string_at("name", 56, 64),
    field<&FlotAttr::algorithm>("algorithm", 120),
    word_at("reserved", 122),
    bytes_at("reserved", 124, 124),
};
constexpr RecordFields<FlotAttr> kFlotFields{kFlotFieldList};

constexpr SInt16 kMaxDepth = 32;        // groups nested deeper than this are not real
// The count is stored in the 16-bit tile_rows, so this limit must stay below 32768.
constexpr SInt32 kMaxMembers = 4096;

// The length bytes are compared first, then the characters exactly, so case matters.
bool same_name(const UInt8* a, ConstStringPtr b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// Gives the head with a zeroed list after it for the caller to fill. The name is cut to 63
// characters because its 64-byte field includes the length byte.
std::vector<UInt8> write_flot(const FlotAttr& f, SInt32 list_bytes) {
  std::vector<UInt8> b(size_t(kFlotAttrBytes + list_bytes), 0);
  write_fields(kFlotFields, ByteOrder::kStored, f, b.data(), kFlotAttrBytes);
  const UInt8 n = std::min<UInt8>(f.name[0], 63);
  b[56] = n;
  std::memcpy(b.data() + 57, f.name + 1, n);
  return b;
}

// A member entry is 8 bytes: the page, then the offset, both big-endian.
AttrAddress address_at(const UInt8* list, SInt32 i) {
  return AttrAddress{get_be32s(list + 8 * i), get_be32s(list + 8 * i + 4)};
}

// A null next means the list head was never set up, which must be ruled out before the list is
// asked whether it is empty.
bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

// Whether the tile holds pixels ever written (resident, or with a copy in the swap file).
bool tile_written(TileGrid* g, SInt32 c, SInt32 r) {
  const TileEntry* e = grid_entry(g, c, r);
  return e->tile || !entry_is_blank(e);
}

// Frees what a failed store took.
void free_taken_pages(PortfolioStore* s, const std::vector<SInt32>& pages) {
  // -1 stands for a blank tile or a page that could not be had.
  for (SInt32 p : pages)
    if (p != -1) portfolio_free_page(s, p);
}

AttrAddress store_record(PortfolioStore* s, PictureRecord* f, ConstStringPtr name, bool top_level, SInt16 ref_left,
                         SInt16 ref_top, SInt16 depth, bool* member_failed);
// Declared early because store_record removes the replaced item with it.
void delete_record(PortfolioStore* s, AttrAddress a, bool top_level, SInt16 depth);

// Ends a failed store with a null address. Only the top level writes the header and flushes, once
// the nested levels have given back what they took.
AttrAddress fail(PortfolioStore* s, bool top_level, bool show) {
  if (show) show_message(res::message::operation_not_completed);
  if (top_level) {
    portfolio_write_header(s);
    flush_volume(s->volume);
  }
  return AttrAddress{};
}

// Writes the parts first and the floater's own record last, because that record holds the
// addresses of the others. Any failure gives back what this call took and returns a null address.
// member_failed is shared by the whole recursion, so that one failure shows one message and not
// one per level.
AttrAddress store_record(PortfolioStore* s, PictureRecord* f, ConstStringPtr name, bool top_level, SInt16 ref_left,
                         SInt16 ref_top, SInt16 depth, bool* member_failed) {
  // The item it replaces goes only once the new one is stored: a failure keeps it.
  const AttrAddress replaced = top_level ? portfolio_find_floater_address(s, name) : AttrAddress{};
  std::vector<PictureRecord*> members;
  // The list is gathered once, so its size can be checked and used for the byte count before
  // anything is written.
  if (f->is_group && f->floaters.next)
    for (ListHead* l = f->floaters.next; l != &f->floaters; l = l->next) members.push_back(picture_of_link(l));
  // Members at every depth are stored relative to the outermost group's corner, as nested groups
  // pass the reference on unchanged. With the group's left at 100, a member at 130 gets xoffset
  // 30, and the group itself gets 0.
  if (f->is_group && top_level) {
    ref_left = f->selection_rect.left;
    ref_top = f->selection_rect.top;
  }
  // Tested before any page is taken, so there is nothing to give back.
  if (depth > kMaxDepth || SInt32(members.size()) > kMaxMembers) return fail(s, top_level, !*member_failed);
  FlotAttr a;
  const SInt32 rows = f->is_group ? 0 : f->pixel_grid.grid_rows, cols = f->is_group ? 0 : f->pixel_grid.grid_columns;
  a.nrows = f->is_group ? SInt16(f->selection_rect.bottom - f->selection_rect.top) : f->height;
  a.ncols = f->is_group ? SInt16(f->selection_rect.right - f->selection_rect.left) : f->width;
  // For a group this field carries the number of members, and tile_cols is 0.
  a.tile_rows = f->is_group ? SInt16(members.size()) : SInt16(rows);
  a.tile_cols = f->is_group ? 0 : SInt16(cols);
  a.xoffset = SInt16(f->selection_rect.left - ref_left);
  a.yoffset = SInt16(f->selection_rect.top - ref_top);
  a.flags = (f->is_group ? kFlotGroup : 0) | (f->is_masked ? kFlotMasked : 0) |
            (f->is_mask_inverted ? kFlotMaskInverted : 0) | (f->is_feathered ? kFlotFeathered : 0) |
            (top_level ? kFlotTopLevel : 0);
  a.opacity = f->floater_opacity;
  a.feather_radius = f->feather_radius_fixed;
  a.algorithm = f->composite_method;
  // Pixels per unit as 16.16, rounded to nearest: 72.0 becomes 4718592.
  a.resolution = SInt32(double(f->pixels_per_unit) * 65536.0 + 0.5);
  const UInt8 n = std::min<UInt8>(name[0], 63);
  a.name[0] = n;
  std::memcpy(a.name + 1, name + 1, n);
  // Three members take 24 bytes, and so does a grid of 2 x 3 tiles.
  const SInt32 list_bytes = f->is_group ? SInt32(members.size()) * 8 : rows * cols * 4;
  std::vector<UInt8> body;
  Ptr probe = NewPtr(kFlotAttrBytes + list_bytes);  // the body's memory, as the heap has it
  // Nothing has been taken from the store yet, so returning here leaves it as it was.
  if (!probe) {
    show_message(res::message::out_of_memory);
    return AttrAddress{};
  }
  DisposePtr(probe);
  body = write_flot(a, list_bytes);
  UInt8* list = body.data() + kFlotAttrBytes;
  // stored and pages note what this call has taken, for the undo after a failure.
  std::vector<AttrAddress> stored;
  std::vector<SInt32> pages;
  bool ok = true;
  if (f->is_group) {
    for (size_t i = 0; i < members.size() && ok; ++i) {
      PictureRecord* m = members[i];
      // A member goes in under its own name and not as top level, so it gets no thumbnail and is
      // not counted.
      const AttrAddress ma = store_record(s, m, m->picture_name, false, ref_left, ref_top, SInt16(depth + 1), member_failed);
      if (ma.null()) {
        // The member has already shown its message and undone its own work. The flag keeps the
        // levels above from showing another.
        ok = false;
        *member_failed = true;
        break;
      }
      stored.push_back(ma);
      put_be32(list + 8 * i, UInt32(ma.page));
      put_be32(list + 8 * i + 4, UInt32(ma.offset));
    }
  } else {
    SInt32 written = 0;
    for (SInt32 r = 0; r < rows; ++r)
      for (SInt32 c = 0; c < cols; ++c) written += tile_written(&f->pixel_grid, c, r);
    // Blank tiles need no page, so only the written ones are reserved for. A refusal skips the
    // tile loop.
    ok = portfolio_reserve_pages(s, written);
    std::vector<UInt32> cells(static_cast<size_t>(kTileCells));
    // Only the outer loop tests ok, so a row is finished even after a tile fails. Pages taken
    // meanwhile still go into the list and are freed below.
    for (SInt32 r = 0; r < rows && ok; ++r)
      for (SInt32 c = 0; c < cols; ++c) {
        SInt32 page = -1;
        if (tile_written(&f->pixel_grid, c, r)) {
          page = portfolio_alloc_pages(s, 1);
          const UInt32* from = page >= 0 ? tile_cells_for_read(&f->pixel_grid, c, r) : nullptr;
          if (from) {
            // The store is given a copy, so the write cannot alter the floater's own tile.
            std::copy(from, from + kTileCells, cells.begin());
            if (!portfolio_write_tile(s, page, cells.data())) ok = false;
          } else {
            ok = false;
          }
        }
        pages.push_back(page);
        put_be32(list + 4 * (r * cols + c), UInt32(page));
      }
  }
  Handle thumb = nullptr;
  AttrAddress pict{}, qvkt{};
  // A thumbnail that cannot be made is no failure: the floater is then stored without one. Failing
  // to store one that was made does fail the whole call.
  if (ok && top_level && (thumb = make_floater_thumbnail(f)) != nullptr) {
    // Turned into the stored byte order in place; portfolio_get_thumbnail turns it back.
    swap_longs(*thumb, kThumbnailBytes);
    pict = add_attr_record(s, reinterpret_cast<UInt8*>(*thumb), kThumbnailBytes, kAttrThumbnail);
    DisposeHandle(thumb);
    ok = !pict.null();
  }
  if (ok && has_outlines(f)) {
    // As with the thumbnail, a set that cannot be built is left out without failing the store.
    if (Handle set = build_outline_set(&f->outlines, false)) {
      const SInt32 size = SInt32(GetHandleSize(set));
      swap_longs(*set, size);
      qvkt = add_attr_record(s, reinterpret_cast<UInt8*>(*set), size, kAttrOutlines);
      DisposeHandle(set);
      ok = !qvkt.null();
    }
  }
  AttrAddress flot{};
  if (ok) {
    // The head was written before these addresses were known, so they are patched in at the
    // offsets of the friskets and picture fields. Readers test the page against -1; the offset of
    // an absent part is 0.
    put_be32(body.data() + 32, UInt32(qvkt.page));
    put_be32(body.data() + 36, UInt32(qvkt.null() ? 0 : qvkt.offset));
    put_be32(body.data() + 40, UInt32(pict.page));
    put_be32(body.data() + 44, UInt32(pict.null() ? 0 : pict.offset));
    flot = add_attr_record(s, body.data(), SInt32(body.size()), kAttrFloater);
    ok = !flot.null();
  }
  if (!ok) {
    if (!qvkt.null()) free_attr_record(s, qvkt);
    if (!pict.null()) free_attr_record(s, pict);
    // Deleted as non-top-level items, which leaves the header's count alone.
    for (const AttrAddress& m : stored) portfolio_delete_floater(s, m, false);
    free_taken_pages(s, pages);
    // Read before the flag is set, or the first failure would show no message.
    const bool show = !*member_failed;
    *member_failed = true;
    return fail(s, top_level, show);
  }
  if (top_level) {
    // Counted before the replaced item goes, as delete_record takes one off: with 5 items, a
    // replacement goes to 6 and back to 5.
    ++s->header.n_portfolio_items;
    // This address was found before the new record existed. A lookup by name at this point could
    // find the new record instead.
    if (!replaced.null()) delete_record(s, replaced, true, 0);
    portfolio_write_header(s);
    flush_volume(s->volume);
  }
  return flot;
}

// Frees a floater's parts, then its own record. The list is read from the handle, which stays
// allocated until the walk is over. A record that cannot be read is passed over silently, and a
// group goes on with its next member.
void delete_record(PortfolioStore* s, AttrAddress a, bool top_level, SInt16 depth) {
  OSType type;
  Handle h = read_attr_record(s, a, &type);
  if (!h) return;
  FlotAttr f;
  // The checks come before the first release, so an address that leads to something else frees
  // nothing.
  if (type != kAttrFloater || depth > kMaxDepth || !read_flot_attr(h, &f)) {
    DisposeHandle(h);
    return;
  }
  if (f.friskets_page != -1) free_attr_record(s, {f.friskets_page, f.friskets_offset});
  if (f.picture_page != -1) free_attr_record(s, {f.picture_page, f.picture_offset});
  if (f.lower_page != -1) free_attr_record(s, {f.lower_page, f.lower_offset});
  const UInt8* list = reinterpret_cast<UInt8*>(*h) + kFlotAttrBytes;
  if (f.flags & kFlotGroup) {
    // tile_rows is the member count here, and each member frees its own pages and records.
    for (SInt32 i = 0; i < f.tile_rows; ++i) delete_record(s, address_at(list, i), false, SInt16(depth + 1));
  } else {
    for (SInt32 i = 0; i < SInt32(f.tile_rows) * f.tile_cols; ++i) {
      const SInt32 page = get_be32s(list + 4 * i);
      if (page != -1) portfolio_free_page(s, page);
    }
  }
  DisposeHandle(h);
  free_attr_record(s, a);
  if (top_level) {
    // The count stops at 0 even if the header held too small a number.
    s->header.n_portfolio_items = std::max(0, s->header.n_portfolio_items - 1);
    portfolio_write_header(s);
  }
}

// Builds a floater from its record, with its members if it is a group. Returns null on failure,
// after disposing of what was built. The depth serves both as the nesting limit's counter and as
// the depth set in the result.
PictureRecord* load_record(PortfolioStore* s, bool keep_bounds, AttrAddress a, SInt16 depth) {
  OSType type;
  Handle h = read_attr_record(s, a, &type);
  if (!h) return nullptr;
  FlotAttr f;
  if (type != kAttrFloater || depth > kMaxDepth || !read_flot_attr(h, &f)) {
    DisposeHandle(h);
    return nullptr;
  }
  const bool group = f.flags & kFlotGroup;
  // A group has no pixels of its own; its bounds come from its members once they are loaded.
  PictureRecord* r = group ? new_floater_record(0, 0) : new_floater_record(f.nrows, f.ncols);
  if (!r) {
    DisposeHandle(h);
    show_message(res::message::no_memory_for_floater);
    return nullptr;
  }
  r->is_group = group;
  r->group_open = false;
  r->marked = false;
  r->is_masked = (f.flags & kFlotMasked) != 0;
  r->is_mask_inverted = (f.flags & kFlotMaskInverted) != 0;
  r->is_feathered = (f.flags & kFlotFeathered) != 0;
  r->floater_opacity = UInt16(f.opacity & 0xFFFF);
  r->feather_radius_fixed = f.feather_radius;
  r->composite_method = f.algorithm;
  // Starts at 0 so that the length byte is copied too.
  for (int i = 0; i <= f.name[0]; ++i) r->picture_name[i] = f.name[i];
  const UInt8* list = reinterpret_cast<UInt8*>(*h) + kFlotAttrBytes;
  bool ok = true;
  if (group) {
    ensure_open_pictures_list();
    // The group sits at the end of open_pictures while its members load. A record has just one
    // link, so it must come off again before the caller can put it in another list; the break
    // below therefore leads to the unlinking as well.
    list_insert_after(open_pictures.prev, &r->link);
    for (SInt32 i = 0; i < f.tile_rows && ok; ++i) {
      PictureRecord* m = load_record(s, false, address_at(list, i), SInt16(depth + 1));
      if (!m) {
        ok = false;
        break;
      }
      // Appending at the tail keeps the members in their stored order.
      list_insert_after(r->floaters.prev, &m->link);
    }
    list_unlink(&r->link);
    if (ok) compute_group_bounds(r);
  } else {
    std::vector<UInt32> cells(static_cast<size_t>(kTileCells));
    // read_flot_attr has matched these counts to the pixel size and to the length of the list, so
    // the index stays inside it.
    for (SInt32 tr = 0; tr < f.tile_rows && ok; ++tr)
      for (SInt32 tc = 0; tc < f.tile_cols && ok; ++tc) {
        const SInt32 page = get_be32s(list + 4 * (tr * f.tile_cols + tc));
        if (page == -1) continue;  // never written: stays a blank tile
        UInt32* to = tile_cells_for_write(&r->pixel_grid, tc, tr);
        ok = to && portfolio_read_tile(s, page, cells.data());
        if (ok) std::copy(cells.begin(), cells.end(), to);
      }
    // With keep_bounds the rectangle starts at 0, 0; without it the stored offsets place it. For
    // 30 rows by 40 columns at yoffset 10 and xoffset 20, that is {0, 0, 30, 40} or {10, 20, 40,
    // 60}. Members are always loaded without it, so they keep their places in the group.
    if (!keep_bounds)
      r->selection_rect = Rect{f.yoffset, f.xoffset, SInt16(f.yoffset + f.nrows), SInt16(f.xoffset + f.ncols)};
    else
      r->selection_rect = Rect{0, 0, f.nrows, f.ncols};
  }
  // Outlines that cannot be read, or a record of another type, are skipped and the floater still
  // loads.
  if (ok && f.friskets_page != -1) {
    OSType t;
    if (Handle set = read_attr_record(s, {f.friskets_page, f.friskets_offset}, &t)) {
      if (t == kAttrOutlines) {
        swap_longs(*set, SInt32(GetHandleSize(set)));
        if (!r->outlines.next) list_init(&r->outlines);
        parse_outline_set(&r->outlines, set, true);
        // The feather may reach as far as the outlines leave room inside the floater.
        SInt64 limit = SInt64(1000) << 16;
        bool any = false;
        // The extremes start reversed so that the first outline sets all four. 64 bits leave room
        // for differences that a Fixed could not hold.
        SInt64 l = INT64_MAX, t2 = INT64_MAX, rr = INT64_MIN, b = INT64_MIN;
        for (OutlineRecord* o : OutlineRange{&r->outlines}) {
          update_outline_bounds(o);
          any = true;
          l = std::min<SInt64>(l, o->left), t2 = std::min<SInt64>(t2, o->top);
          rr = std::max<SInt64>(rr, o->right), b = std::max<SInt64>(b, o->bottom);
        }
        if (any) {
          // The smallest margin wins. In a floater 100 wide and 80 high, outlines from 10, 5 to
          // 70, 60 leave 10, 5, 30 and 20, so the limit is 5. Outlines reaching past an edge give
          // a negative margin, raised to 0.
          limit = std::min({limit, l, t2, (SInt64(r->width) << 16) - rr, (SInt64(r->height) << 16) - b});
          limit = std::max<SInt64>(limit, 0);
        }
        // The limit is never below the radius already stored: with a margin of 5 and a radius of 8
        // it is 8.
        r->feather_limit = Fixed(std::max<SInt64>(r->feather_radius_fixed, limit));
      }
      DisposeHandle(set);
    }
  }
  DisposeHandle(h);
  if (!ok) {
    // Members already linked in belong to r and go with it.
    dispose_floater_record(r);
    return nullptr;
  }
  r->depth = depth;
  return r;
}

}  // namespace

// Decodes the head and checks it against the length of the record, so that callers can walk the
// list without testing each entry. On false, out may already be partly filled. The handle stays
// the caller's to dispose of.
bool read_flot_attr(Handle body, FlotAttr* out) {
  if (!body) return false;
  const SInt32 size = SInt32(GetHandleSize(body));
  if (size < kFlotAttrBytes) return false;
  const UInt8* b = reinterpret_cast<UInt8*>(*body);
  read_fields(kFlotFields, ByteOrder::kStored, b, kFlotAttrBytes, out);
  const UInt8 n = std::min<UInt8>(b[56], 63);
  out->name[0] = n;
  std::memcpy(out->name + 1, b + 57, n);
  // Sizes and counts the list that follows must agree with.
  if (out->nrows < 0 || out->ncols < 0 || out->tile_rows < 0 || out->tile_cols < 0) return false;
  // A group's tile_rows is a member count, so it is checked against the 8-byte entries and not
  // against the pixel size. A group may have no height or width.
  if (out->flags & kFlotGroup) return out->tile_rows <= kMaxMembers && size >= kFlotAttrBytes + 8 * out->tile_rows;
  if (out->nrows == 0 || out->ncols == 0) return false;
  if (out->tile_rows != tiles_for_pixels(out->nrows) || out->tile_cols != tiles_for_pixels(out->ncols)) return false;
  return size >= kFlotAttrBytes + 4 * SInt32(out->tile_rows) * out->tile_cols;
}

// Returns a null address when the store is closed or the floater could not be stored. The palette
// is redrawn only after a top-level success, since members do not appear as items of their own.
AttrAddress portfolio_store_floater(PortfolioStore* s, PictureRecord* f, ConstStringPtr name, Boolean top_level,
                                    SInt16 reference_left, SInt16 reference_top) {
  if (!s || !s->open || !f) return AttrAddress{};
  bool member_failed = false;
  const AttrAddress a = store_record(s, f, name, top_level, reference_left, reference_top, 0, &member_failed);
  if (!a.null() && top_level) redraw_portfolio_palette();
  return a;
}

PictureRecord* portfolio_load_floater(PortfolioStore* s, Boolean keep_bounds, AttrAddress a, SInt16 depth) {
  if (!s || !s->open) return nullptr;
  return load_record(s, keep_bounds, a, depth);
}

// A missing or closed store is ignored. For a top-level item the header is written, but unlike
// storing, this does not flush the volume.
void portfolio_delete_floater(PortfolioStore* s, AttrAddress a, Boolean top_level) {
  if (s && s->open) delete_record(s, a, top_level, 0);
}

void portfolio_delete_named(PortfolioStore* s, ConstStringPtr name) {
  const AttrAddress a = portfolio_find_floater_address(s, name);
  if (!a.null()) portfolio_delete_floater(s, a, true);
}

// Scans from the start and returns the first match. It moves the store's own walk position, so it
// must not be called in the middle of another walk with portfolio_next_floater.
AttrAddress portfolio_find_floater_address(PortfolioStore* s, ConstStringPtr name) {
  if (!s || !s->open) return AttrAddress{};
  portfolio_rewind(s);
  AttrAddress at;
  while (Handle h = portfolio_next_floater(s, &at)) {
    FlotAttr f;
    // Members are records of the same kind and may carry the same name, so the top-level flag is
    // required.
    const bool match = read_flot_attr(h, &f) && (f.flags & kFlotTopLevel) && same_name(f.name, name);
    DisposeHandle(h);
    if (match) return at;
  }
  return AttrAddress{};
}

// Reads the record again by its address; the caller disposes of the handle.
Handle portfolio_find_floater(PortfolioStore* s, ConstStringPtr name) {
  const AttrAddress a = portfolio_find_floater_address(s, name);
  if (a.null()) return nullptr;
  OSType type;
  Handle h = read_attr_record(s, a, &type);
  if (h && type != kAttrFloater) {
    DisposeHandle(h);
    return nullptr;
  }
  return h;
}

// The result is in native byte order and belongs to the caller. It is null when the item is not
// found or has no thumbnail.
Handle portfolio_get_thumbnail(PortfolioStore* s, ConstStringPtr name) {
  Handle h = portfolio_find_floater(s, name);
  FlotAttr f;
  const bool ok = h && read_flot_attr(h, &f);
  if (h) DisposeHandle(h);
  if (!ok || f.picture_page == -1) return nullptr;
  OSType type;
  Handle t = read_attr_record(s, {f.picture_page, f.picture_offset}, &type);
  // The length must be checked first, as the swap below runs over kThumbnailBytes whatever the
  // handle holds.
  if (t && (type != kAttrThumbnail || GetHandleSize(t) < kThumbnailBytes)) {
    DisposeHandle(t);
    return nullptr;
  }
  if (t) swap_longs(*t, kThumbnailBytes);
  return t;
}

Handle make_floater_thumbnail(PictureRecord* f) {
  Handle h = NewHandle(kThumbnailBytes);
  if (!h) return nullptr;
  auto* out = reinterpret_cast<UInt32*>(*h);
  std::fill(out, out + kThumbnailSide * kThumbnailSide, 0x00FFFFFFu);
  const SInt32 hgt = f->is_group ? f->selection_rect.bottom - f->selection_rect.top : f->height;
  const SInt32 wid = f->is_group ? f->selection_rect.right - f->selection_rect.left : f->width;
  // An empty floater or group gives a thumbnail of background alone.
  if (hgt <= 0 || wid <= 0) return h;
  SInt32 rows = kThumbnailSide, cols = kThumbnailSide, top = 0, left = 0;
  // The longer side fills 32 cells and the shorter is scaled and centred: 100 high by 200 wide
  // gives rows = 3300 / 200 = 16 and top = 8. The clamp keeps a very thin floater at one row or
  // column.
  if (hgt < wid) {
    rows = std::clamp<SInt32>((hgt * 32 + wid / 2) / wid, 1, 32);
    top = (32 - rows) / 2;
  } else {
    cols = std::clamp<SInt32>((wid * 32 + hgt / 2) / hgt, 1, 32);
    left = (32 - cols) / 2;
  }
  // Steps of at least one sample, whatever the floater's size.
  const SInt64 vstep = std::max<SInt64>(1, FixRatio(SInt16(hgt), SInt16(rows)));
  const SInt64 hstep = std::max<SInt64>(1, FixRatio(SInt16(wid), SInt16(cols)));
  const bool plain = !f->is_masked && !has_outlines(f);
  for (SInt32 i = 0; i < rows; ++i)
    for (SInt32 j = 0; j < cols; ++j) {
      // Takes a single pixel per cell, without averaging. With 100 rows in 16 cells the step is
      // 6.25, so cell 15 reads row 93. The minimum holds the position inside the floater.
      const SInt32 x = SInt32(std::min<SInt64>((j * hstep) >> 16, wid - 1));
      const SInt32 y = SInt32(std::min<SInt64>((i * vstep) >> 16, hgt - 1));
      UInt32 c;
      if (f->is_group) {
        c = pixel_with_floaters_local(f, x, y) & 0x00FFFFFFu;
      } else {
        const UInt32 p = get_canvas_pixel(f, x, y);
        c = p & 0x00FFFFFFu;
        if (!plain) {
          const UInt32 m = p >> 24;
          // Times 257 spreads a byte over 16 bits: 255 becomes 65535.
          const UInt32 t = (f->is_mask_inverted ? 255 - m : m) * 257;
          // A mask byte of 0 at opacity 0x8000 gives 65535 - 32767 = 32768, and one of 255 gives
          // 65535 at any opacity. Floaters with neither mask nor outlines skip this, so their
          // opacity does not show in the thumbnail.
          c = blend_pixels(c, 0x00FFFFFF, UInt16(0xFFFF - (((0xFFFF - t) * f->floater_opacity) >> 16)));
        }
      }
      out[(top + i) * 32 + left + j] = c;
    }
  return h;
}
