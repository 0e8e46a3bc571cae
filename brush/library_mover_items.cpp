/*
 * Finds, copies, removes and renames library items, each of which is a main resource plus
 * companions that depend on the kind. Companions are tied to the main resource in three ways: by
 * the same name, by consecutive ids after its own, or by an id list inside a 'FLOT' resource.
 * Copying therefore reads the complete item into memory, clears the target's item of that name and
 * adds the parts under new ids that keep these ties. The helpers work on the current resource
 * file, so the public functions select it with UseResFile first, under a ResFileScope.
 */
#include "brush/library_mover_items.h"

#include <algorithm>
#include <cstring>

#include "brush/brush_library.h"
#include "brush/brush_variant.h"
#include "brush/library_mover.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "platform/base/bigendian.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"

namespace {

constexpr OSType kLookType = FOURCC("BLKS"), kLookChunkType = FOURCC("BLKC");
constexpr OSType kSessionType = FOURCC("RECS"), kSessionChunkType = FOURCC("RECC");
constexpr OSType kSampleStrokeType = FOURCC("BSDP"), kOutlineType = FOURCC("QVKT");
constexpr OSType kFloaterType = FOURCC("FLOT"), kItemType = FOURCC("ITEM");
constexpr OSType kPictureType = FOURCC("PICT");
// Limits copying only; removing and renaming take in all variants of the brush.
constexpr SInt32 kMaxCopiedVariants = 32;
// Byte offsets in a 'FLOT' resource: a 16-bit little-endian count at 14, then that many 16-bit
// item ids from 16 on.
constexpr SInt32 kFlotCountAt = 14, kFlotIdsAt = 16;

const unsigned char kNoName[1] = {0};

// A resource read whole into memory, ready to be added elsewhere.
struct Taken {
  OSType type = 0;
  SInt16 id = 0;  // in the source
  Str255 name = {0};
  Handle data = nullptr;
};

// The resource's bytes as a handle of its own; none when it is missing.
Handle copy_of(Handle h) {
  if (!h) return nullptr;
  LoadResource(h);
  if (!*h) return nullptr;
  const Size n = GetHandleSize(h);
  Handle c = NewHandle(n);
  if (c) std::memcpy(*c, *h, size_t(n));
  return c;
}

// Appends a copy of the resource to out and releases the original, so h must not be used
// afterwards. Id and name are read before the release. False means the data could not be loaded or
// copied, and nothing is appended.
bool take(OSType type, Handle h, std::vector<Taken>* out) {
  Taken t;
  t.type = type;
  ResType rt;
  GetResInfo(h, &t.id, &rt, t.name);
  t.data = copy_of(h);
  ReleaseResource(h);
  if (!t.data) return false;
  out->push_back(t);
  return true;
}

void free_taken(std::vector<Taken>* items) {
  for (Taken& t : *items)
    if (t.data) DisposeHandle(t.data);
  items->clear();
}

bool take_named(OSType type, ConstStringPtr name, std::vector<Taken>* out) {
  Handle h = Get1NamedResource(type, name);
  return h ? take(type, h, out) : true;  // a missing companion is no failure
}

// Collects the chunks that follow id `after` without a gap: for a look with id 5 and chunks 6, 7
// and 8, it takes three and stops at the missing 9. The counter is 32 bits wide so that it can
// pass 32767 and end the loop.
bool take_chunks(OSType chunk_type, SInt16 after, std::vector<Taken>* out) {
  for (SInt32 id = SInt32(after) + 1; id <= 32767; ++id) {
    Handle h = Get1Resource(chunk_type, SInt16(id));
    if (!h) break;
    if (!take(chunk_type, h, out)) return false;
  }
  return true;
}

bool named_variant_ids(ConstStringPtr name, std::vector<SInt16>* ids) {
  for (const ListedResource& r : list_resources(kVariantType))
    if (equal_pstrings(r.name, name)) ids->push_back(r.id);
  return true;
}

// Returns floor itself when the file has no resource of the type above it.
SInt16 highest_id(OSType type, SInt16 floor) {
  SInt16 top = floor;
  for (const ListedResource& r : list_resources(type)) top = std::max(top, r.id);
  return top;
}

// Takes over h: it is disposed of on success and on failure, so callers clear their own pointer to
// keep free_taken from disposing of it again. The data is written before the handle is detached
// from the file. A resource whose write failed is still noted in made, so that undo_added takes it
// out.
bool added(std::vector<std::pair<OSType, SInt16>>* made, OSType type, SInt16 id, ConstStringPtr name, Handle h) {
  AddResource(h, type, id, name);
  if (ResError() != noErr) {
    DisposeHandle(h);
    return false;
  }
  WriteResource(h);
  const bool ok = ResError() == noErr;
  DetachResource(h);
  DisposeHandle(h);
  made->push_back({type, id});
  return ok;
}

// Looks the resources up in the current file, so the target must still be selected.
void undo_added(const std::vector<std::pair<OSType, SInt16>>& made) {
  for (const auto& [type, id] : made)
    if (Handle h = Get1Resource(type, id)) {
      RemoveResource(h);
      DisposeHandle(h);
    }
}

// Accepts null, so a lookup can be passed straight in. RemoveResource takes the entry out of the
// file but leaves the memory to the caller.
void remove_one(Handle h) {
  if (!h) return;
  RemoveResource(h);
  DisposeHandle(h);
}

SInt16 brush_icon_id(ConstStringPtr name) {
  // With loading off, the lookup gives the id without reading the picture. It has to be switched
  // on again at once, or later lookups would return handles without data.
  SetResLoad(false);
  Handle h = Get1NamedResource(kPictureType, name);
  SetResLoad(true);
  if (!h) return -1;
  SInt16 id;
  ResType t;
  Str255 n;
  GetResInfo(h, &id, &t, n);
  return id;
}

// A built-in brush is changed only when the alert is answered with item 1.
bool built_in_brush_allowed(SInt16 kind, ConstStringPtr name, SInt16 alert) {
  if (kind != kMoverBrushes) return true;
  const SInt16 id = brush_icon_id(name);
  // No question is asked for a brush that isn't there (-1) or whose id is in the user range, from
  // kFirstUserBrushIconId up.
  if (id < 0 || id >= kFirstUserBrushIconId) return true;
  ParamText(name, kNoName, kNoName, kNoName);
  return caution_alert(alert) == 1;
}

}  // namespace

OSType mover_main_type(SInt16 kind) {
  switch (kind) {
    case kMoverPapers: return FOURCC("QVPG");
    case kMoverFriskets: return kOutlineType;
    case kMoverLooks: return kLookType;
    case kMoverSessions: return kSessionType;
    // Brushes and floaters both have a picture as their main resource, so code that must tell them
    // apart has to look at kind.
    default: return kPictureType;
  }
}

std::vector<SInt16> flot_item_ids(const UInt8* flot, SInt32 size) {
  std::vector<SInt16> ids;
  if (!flot || size < kFlotIdsAt) return ids;
  const SInt32 stored = SInt16(get_le16(flot + kFlotCountAt));
  // The stored count is limited to what the data can hold. With 22 bytes and a count of 5, (22 -
  // 16) / 2 = 3 ids are read, at offsets 16, 18 and 20; a negative count gives none.
  const SInt32 n = std::clamp<SInt32>(stored, 0, (size - kFlotIdsAt) / 2);
  for (SInt32 i = 0; i < n; ++i) ids.push_back(SInt16(get_le16(flot + kFlotIdsAt + 2 * i)));
  return ids;
}

// Returns the id above all main and chunk resources of the kind, so that the ids after it are free
// for a run of chunks. A look with id 5 and chunks 6 and 7 gives 8. A file without any gives 1 for
// looks and 0 for sessions.
SInt16 next_chunk_id(SInt16 file, SInt16 kind) {
  ResFileScope scope;
  UseResFile(file);
  const bool looks = kind == kMoverLooks;
  const SInt16 floor = looks ? 0 : -1;
  const SInt16 top = std::max(highest_id(looks ? kLookType : kSessionType, floor),
                              highest_id(looks ? kLookChunkType : kSessionChunkType, floor));
  return SInt16(top + 1);
}

Boolean remove_library_item(SInt16 kind, SInt16 file, ConstStringPtr name) {
  ResFileScope scope;
  UseResFile(file);
  const OSType main = mover_main_type(kind);
  Handle h = Get1NamedResource(main, name);
  if (!h) return false;
  if (!built_in_brush_allowed(kind, name, res::alert::remove_built_in_brush)) {
    ReleaseResource(h);
    return false;
  }
  SInt16 id;
  ResType t;
  Str255 n;
  // The chunks are found by counting up from this id, so it is read before the main resource goes.
  GetResInfo(h, &id, &t, n);
  std::vector<SInt16> items;
  // The item ids are known only from the 'FLOT' resource, so they are collected before it is
  // removed below.
  if (kind == kMoverFloaters)
    if (Handle f = Get1NamedResource(kFloaterType, name)) {
      LoadResource(f);
      if (*f) items = flot_item_ids(reinterpret_cast<const UInt8*>(*f), SInt32(GetHandleSize(f)));
    }
  remove_one(h);
  switch (kind) {
    case kMoverBrushes: {
      // The variants go with the brush; their packed tables stay where they are.
      std::vector<SInt16> ids;
      named_variant_ids(name, &ids);
      for (SInt16 v : ids) remove_one(Get1Resource(kVariantType, v));
      break;
    }
    case kMoverLooks:
      remove_one(Get1NamedResource(kPictureType, name));
      remove_one(Get1NamedResource(kSampleStrokeType, name));
      for (SInt32 c = SInt32(id) + 1; c <= 32767; ++c) {
        Handle chunk = Get1Resource(kLookChunkType, SInt16(c));
        if (!chunk) break;
        remove_one(chunk);
      }
      break;
    case kMoverSessions:
      for (SInt32 c = SInt32(id) + 1; c <= 32767; ++c) {
        Handle chunk = Get1Resource(kSessionChunkType, SInt16(c));
        if (!chunk) break;
        remove_one(chunk);
      }
      break;
    case kMoverFloaters:
      for (SInt16 i : items) remove_one(Get1Resource(kItemType, i));
      remove_one(Get1NamedResource(kFloaterType, name));
      remove_one(Get1NamedResource(kOutlineType, name));
      break;
    default:
      break;
  }
  UpdateResFile(file);
  return true;
}

Boolean copy_library_item(SInt16 kind, SInt16 source, SInt16 target, ConstStringPtr name) {
  ResFileScope scope;
  const OSType main = mover_main_type(kind);

  // 1. The whole source item, read before the target changes.
  UseResFile(source);
  std::vector<Taken> parts;
  Handle h = Get1NamedResource(main, name);
  if (!h || !take(main, h, &parts)) return false;
  const SInt16 source_id = parts[0].id;
  bool ok = true;
  std::vector<Taken> items;  // a floater's chunks, by its 'FLOT' list
  switch (kind) {
    case kMoverBrushes: {
      std::vector<SInt16> ids;
      named_variant_ids(name, &ids);
      // Sorted so that the lowest ids are the ones copied when there are too many: of 40 variants,
      // the first 32 by id go along.
      std::sort(ids.begin(), ids.end());
      for (size_t i = 0; ok && i < ids.size() && SInt32(i) < kMaxCopiedVariants; ++i)
        if (Handle v = Get1Resource(kVariantType, ids[i])) ok = take(kVariantType, v, &parts);
      break;
    }
    case kMoverLooks:
      ok = take_named(kPictureType, name, &parts) && take_named(kSampleStrokeType, name, &parts) &&
           take_chunks(kLookChunkType, source_id, &parts);
      break;
    case kMoverSessions:
      ok = take_chunks(kSessionChunkType, source_id, &parts);
      break;
    case kMoverFloaters: {
      ok = take_named(kOutlineType, name, &parts) && take_named(kFloaterType, name, &parts);
      // Each id in the list must have its 'ITEM' resource. One that is missing fails the copy
      // here, before the target has been touched.
      for (const Taken& t : parts)
        if (ok && t.type == kFloaterType)
          for (SInt16 i : flot_item_ids(reinterpret_cast<const UInt8*>(*t.data), SInt32(GetHandleSize(t.data)))) {
            Handle item = Get1Resource(kItemType, i);
            ok = item && take(kItemType, item, &items);
            if (!ok) break;
          }
      break;
    }
    default:
      break;
  }
  if (!ok) {
    free_taken(&parts);
    free_taken(&items);
    show_message(res::message::operation_not_completed);
    return false;
  }

  // 2. The target's item of that name goes, its id kept.
  UseResFile(target);
  SInt16 kept = 0;
  SetResLoad(false);
  Handle old = Get1NamedResource(main, name);
  SetResLoad(true);
  if (old) {
    ResType t;
    Str255 n;
    GetResInfo(old, &kept, &t, n);
    if (!remove_library_item(kind, target, name)) {  // a built-in brush kept by the user
      free_taken(&parts);
      free_taken(&items);
      return false;
    }
    UseResFile(target);
  }
  SInt16 base = 0;
  // Asked for after the old item is gone, so the ids that item used no longer count.
  if (kind == kMoverLooks || kind == kMoverSessions) base = next_chunk_id(target, kind);
  UseResFile(target);

  // 3. Everything added under its new id; a failure takes it all out again.
  std::vector<std::pair<OSType, SInt16>> made;
  // The main resource gets base and the chunks the ids right after it, because that is how they
  // are found again: base 8 gives chunks 9, 10 and so on.
  SInt16 next_chunk = SInt16(base + 1);
  for (Taken& t : parts) {
    if (!ok) break;
    SInt16 id = 0;
    ConstStringPtr as = name;
    if (t.type == main && t.id == source_id && &t == &parts[0]) {
      if (kind == kMoverLooks || kind == kMoverSessions) id = base;
      else if (kept) id = kept;
      else id = unused_resource_id(main, kind == kMoverBrushes ? kFirstUserBrushIconId : 128);
    } else if (t.type == kVariantType) {
      id = unused_resource_id(kVariantType, kFirstUserVariantId);
    } else if (t.type == kSampleStrokeType) {
      id = base;
    } else if (t.type == kLookChunkType || t.type == kSessionChunkType) {
      id = next_chunk++;
      as = kNoName;
    } else if (t.type == kOutlineType || t.type == kFloaterType) {
      id = made.empty() ? 0 : made.front().second;  // the 'PICT''s id
    } else {
      id = unused_resource_id(t.type, 128);
    }
    if (t.type == kFloaterType && !items.empty()) {
      // Each chunk under a new id, written into the copied list.
      UInt8* flot = reinterpret_cast<UInt8*>(*t.data);
      const std::vector<SInt16> ids = flot_item_ids(flot, SInt32(GetHandleSize(t.data)));
      // items was filled in the order of the list, so chunk i belongs to slot i. The new ids go
      // into the copy in memory, which is added to the target only after this loop.
      for (size_t i = 0; ok && i < ids.size() && i < items.size(); ++i) {
        const SInt16 new_id = unused_resource_id(kItemType, 128);
        ok = new_id != 0 && added(&made, kItemType, new_id, kNoName, items[i].data);
        items[i].data = nullptr;
        put_le16(flot + kFlotIdsAt + 2 * i, UInt16(new_id));
      }
      if (!ok) break;
    }
    // Id 0 counts as a failure except for sessions, whose first main resource in an empty file
    // really has id 0.
    ok = id != 0 || kind == kMoverSessions ? added(&made, t.type, id, as, t.data) : false;
    t.data = nullptr;
  }
  free_taken(&parts);
  free_taken(&items);
  if (!ok) {
    undo_added(made);
    UpdateResFile(target);
    show_message(res::message::operation_not_completed);
    return false;
  }
  UpdateResFile(target);
  return true;
}

Boolean rename_library_item(SInt16 kind, SInt16 file, ConstStringPtr old_name, ConstStringPtr new_name) {
  ResFileScope scope;
  UseResFile(file);
  const OSType main = mover_main_type(kind);
  Handle h = Get1NamedResource(main, old_name);
  if (!h) return false;
  if (!built_in_brush_allowed(kind, old_name, res::alert::rename_built_in_brush)) {
    ReleaseResource(h);
    return false;
  }
  auto rename = [&](Handle r) {
    if (!r) return;
    SInt16 id;
    ResType t;
    Str255 n;
    GetResInfo(r, &id, &t, n);
    SetResInfo(r, id, new_name);
    ChangedResource(r);
    WriteResource(r);
  };
  // The companions are looked up while they still carry the old name. Chunks and floater items are
  // left out because they are found by id, not by name.
  std::vector<Handle> companions;
  if (kind == kMoverBrushes) {
    std::vector<SInt16> ids;
    named_variant_ids(old_name, &ids);
    for (SInt16 v : ids) companions.push_back(Get1Resource(kVariantType, v));
  } else if (kind == kMoverLooks) {
    companions.push_back(Get1NamedResource(kPictureType, old_name));
    companions.push_back(Get1NamedResource(kSampleStrokeType, old_name));
  } else if (kind == kMoverFloaters) {
    companions.push_back(Get1NamedResource(kFloaterType, old_name));
    companions.push_back(Get1NamedResource(kOutlineType, old_name));
  }
  rename(h);
  for (Handle c : companions) rename(c);
  UpdateResFile(file);
  return true;
}
