#include "brush/library_mover_store.h"

#include <algorithm>
#include <cstring>

#include "picture/portfolio_floaters.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/volumes.h"

namespace {

// Offsets inside a 'FLOT' body.
constexpr SInt32 kFlagsAt = 0, kFrisketsAt = 32, kPictureAt = 40, kLowerAt = 48, kNameAt = 56, kNameBytes = 64;
constexpr SInt32 kTileBytes = 57600;
constexpr int kMaxDepth = 32;

std::vector<UInt8> bytes_of(Handle h) {
  const auto* b = reinterpret_cast<const UInt8*>(*h);
  return std::vector<UInt8>(b, b + GetHandleSize(h));
}

void put_address(UInt8* at, AttrAddress a) {
  put_be32(at, UInt32(a.page));
  put_be32(at + 4, UInt32(a.null() ? 0 : a.offset));
}

// What a copy has added to the target so far, freed again when it fails.
struct Added {
  std::vector<AttrAddress> records;
  std::vector<AttrAddress> members;
  std::vector<SInt32> pages;
  void undo(PortfolioStore* t) const {
    for (const AttrAddress& m : members) portfolio_delete_floater(t, m, false);
    for (const AttrAddress& r : records) free_attr_record(t, r);
    for (SInt32 p : pages) portfolio_free_page(t, p);
  }
};

// A thumbnail or outline record copied across; its new address written into the body.
bool copy_companion(PortfolioStore* s, PortfolioStore* t, UInt8* body, SInt32 at, OSType want, Added* added) {
  const AttrAddress from{get_be32s(body + at), get_be32s(body + at + 4)};
  if (from.null()) return true;
  OSType type = 0;
  Handle h = read_attr_record(s, from, &type);
  if (!h) return false;
  const bool right = type == want;
  const AttrAddress to = right ? add_attr_record(t, reinterpret_cast<UInt8*>(*h), SInt32(GetHandleSize(h)), want)
                               : AttrAddress{};
  DisposeHandle(h);
  if (to.null()) return false;
  added->records.push_back(to);
  put_address(body + at, to);
  return true;
}

bool copy_tiles(PortfolioStore* s, PortfolioStore* t, UInt8* list, SInt32 count, Added* added) {
  SInt32 used = 0;
  for (SInt32 i = 0; i < count; ++i) used += get_be32s(list + 4 * i) != -1;
  if (used == 0) return true;
  auto* tile = reinterpret_cast<UInt32*>(NewPtr(kTileBytes));
  if (!tile) return false;
  bool ok = portfolio_reserve_pages(t, used);
  for (SInt32 i = 0; i < count && ok; ++i) {
    const SInt32 from = get_be32s(list + 4 * i);
    if (from == -1) continue;  // never written: no page
    const SInt32 to = portfolio_read_tile(s, from, tile) ? portfolio_alloc_pages(t, 1) : -1;
    ok = to != -1;
    if (ok) added->pages.push_back(to);
    ok = ok && portfolio_write_tile(t, to, tile);
    if (ok) put_be32(list + 4 * i, UInt32(to));
  }
  DisposePtr(reinterpret_cast<Ptr>(tile));
  return ok;
}

AttrAddress copy_record(PortfolioStore* s, PortfolioStore* t, AttrAddress a, bool top_level, int depth) {
  OSType type = 0;
  Handle h = read_attr_record(s, a, &type);
  if (!h) return AttrAddress{};
  FlotAttr f;
  const bool sound = type == kAttrFloater && depth <= kMaxDepth && read_flot_attr(h, &f);
  std::vector<UInt8> body = sound ? bytes_of(h) : std::vector<UInt8>{};
  DisposeHandle(h);
  if (!sound) return AttrAddress{};
  const UInt32 flags = (get_be32(body.data() + kFlagsAt) & ~UInt32(kFlotTopLevel)) | (top_level ? UInt32(kFlotTopLevel) : 0u);
  put_be32(body.data() + kFlagsAt, flags);
  // The lower-resolution copy is not carried: its address belongs to the source.
  put_address(body.data() + kLowerAt, AttrAddress{});
  Added added;
  bool ok = copy_companion(s, t, body.data(), kPictureAt, kAttrThumbnail, &added) &&
            copy_companion(s, t, body.data(), kFrisketsAt, kAttrOutlines, &added);
  UInt8* list = body.data() + kFlotAttrBytes;
  if (ok && (f.flags & kFlotGroup)) {
    for (SInt32 i = 0; i < f.tile_rows && ok; ++i) {
      const AttrAddress m = copy_record(s, t, {get_be32s(list + 8 * i), get_be32s(list + 8 * i + 4)}, false, depth + 1);
      ok = !m.null();
      if (ok) {
        added.members.push_back(m);
        put_address(list + 8 * i, m);
      }
    }
  } else if (ok) {
    ok = copy_tiles(s, t, list, SInt32(f.tile_rows) * f.tile_cols, &added);
  }
  const AttrAddress flot = ok ? add_attr_record(t, body.data(), SInt32(body.size()), kAttrFloater) : AttrAddress{};
  if (flot.null()) added.undo(t);
  return flot;
}

}  // namespace

std::vector<std::string> mover_store_names(PortfolioStore* store) {
  std::vector<std::string> names;
  if (!store || !store->open) return names;
  portfolio_rewind(store);
  AttrAddress at;
  while (Handle h = portfolio_next_floater(store, &at)) {
    FlotAttr f;
    if (read_flot_attr(h, &f) && (f.flags & kFlotTopLevel))
      names.emplace_back(reinterpret_cast<const char*>(f.name + 1), f.name[0]);
    DisposeHandle(h);
  }
  return names;
}

AttrAddress copy_portfolio_floater(PortfolioStore* source, PortfolioStore* target, AttrAddress address,
                                   Boolean top_level) {
  if (!source || !source->open || !target || !target->open) return AttrAddress{};
  const AttrAddress a = copy_record(source, target, address, top_level, 0);
  if (!a.null() && top_level) {
    ++target->header.n_portfolio_items;
    portfolio_write_header(target);
  }
  return a;
}

Boolean copy_portfolio_item(PortfolioStore* source, PortfolioStore* target, ConstStringPtr name) {
  const AttrAddress from = portfolio_find_floater_address(source, name);
  const AttrAddress old = portfolio_find_floater_address(target, name);
  const AttrAddress copied = from.null() ? AttrAddress{} : copy_portfolio_floater(source, target, from, true);
  if (copied.null()) {
    portfolio_write_header(target);
    flush_volume(target->volume);
    show_message(res::message::operation_not_completed);
    return false;
  }
  // The old item goes only now, so a failed copy loses nothing.
  if (!old.null()) portfolio_delete_floater(target, old, true);
  flush_volume(target->volume);
  return true;
}

Boolean rename_portfolio_item(PortfolioStore* store, ConstStringPtr old_name, ConstStringPtr new_name) {
  const AttrAddress a = portfolio_find_floater_address(store, old_name);
  if (a.null()) return false;
  OSType type = 0;
  Handle h = read_attr_record(store, a, &type);
  if (!h) return false;
  std::vector<UInt8> body = bytes_of(h);
  DisposeHandle(h);
  if (type != kAttrFloater || SInt32(body.size()) < kFlotAttrBytes) return false;
  std::fill(body.begin() + kNameAt, body.begin() + kNameAt + kNameBytes, 0);
  const UInt8 n = std::min<UInt8>(new_name[0], kNameBytes - 1);
  body[kNameAt] = n;
  std::memcpy(body.data() + kNameAt + 1, new_name + 1, n);
  const bool ok = rewrite_attr_record(store, a, body.data(), SInt32(body.size()));
  flush_volume(store->volume);
  return ok;
}
