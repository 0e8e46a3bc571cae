// Reading resource data into handles, and the byte-swap hook.
#include <cstdio>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/resources/res_state.h"

ResEntry* res_entry_of(Handle h) {
  if (!h) return nullptr;
  ResManager& m = res_manager();
  auto it = m.byHandle.find(h);
  return it == m.byHandle.end() ? nullptr : it->second;
}

OSErr res_disk_size(ResEntry* e, uint32_t* size) {
  if (!e->onDisk) return resNotFound;
  if (e->file->fork.kind == ResFork::kClosed) return rfNumErr;
  if (e->diskPos + 4 > e->diskLimit) return mapReadErr;
  uint8_t word[4];
  OSErr err = fork_read(e->file->fork, e->diskPos, word, 4);
  if (err) return err == eofErr ? OSErr(mapReadErr) : err;
  uint32_t n = get_be32(word);
  if (n > e->diskLimit - e->diskPos - 4) return mapReadErr;
  *size = n;
  return noErr;
}

int res_swap_index(OSType type) {
  const ResManager& m = res_manager();
  if (!m.swapProc) return -1;
  for (size_t i = 0; i < m.swapTypes.size(); ++i)
    if (m.swapTypes[i] == type) return int(i);
  return -1;
}

void res_swap(OSType type, SInt16 direction, Handle h) {
  int index = res_swap_index(type);
  if (index < 0 || !h || !*h) return;
  res_manager().swapProc(direction, SInt16(index), GetHandleSize(h), *h);
}

void vx_res_set_swap_hook(const OSType* typeList, VxResSwapProc callback) {
  ResManager& m = res_manager();
  m.swapTypes.clear();
  m.swapProc = callback;
  for (size_t i = 0; typeList && typeList[i] && i < 0x7FFF; ++i) m.swapTypes.push_back(typeList[i]);
}

namespace {

void register_handle(ResEntry* e, Handle h) {
  e->handle = h;
  vx_handle_set_resource_flag(h, true);
  res_manager().byHandle[h] = e;
}

// A lent file is read whole, up to 64 MB (a font larger than that is refused).
OSErr load_host_file(ResEntry* e) {
  FILE* f = std::fopen(e->hostFile.c_str(), "rb");
  if (!f) return resNotFound;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size < 0 || size > (64L << 20)) {
    std::fclose(f);
    return mapReadErr;
  }
  Handle h = e->handle;
  const bool fresh = !h;
  if (fresh) h = NewHandle(Size(size));
  else ReallocateHandle(h, Size(size));
  if (!h || MemError()) {
    std::fclose(f);
    return memFullErr;
  }
  const bool read = size == 0 || std::fread(*h, 1, size_t(size), f) == size_t(size);
  std::fclose(f);
  if (!read) {
    if (fresh) DisposeHandle(h);
    else EmptyHandle(h);
    return mapReadErr;
  }
  if (fresh) register_handle(e, h);
  return noErr;
}

}  // namespace

OSErr res_load_entry(ResEntry* e) {
  if (e->handle && *e->handle) return noErr;
  if (!e->hostFile.empty()) return load_host_file(e);
  uint32_t size = 0;
  OSErr err = res_disk_size(e, &size);
  if (err) return err;
  Handle h = e->handle;
  bool fresh = !h;
  if (fresh) {
    h = NewHandle(Size(size));
    if (!h) return memFullErr;
  } else {
    ReallocateHandle(h, Size(size));
    if (MemError()) return MemError();
  }
  err = fork_read(e->file->fork, e->diskPos + 4, *h, size);
  if (err) {
    if (fresh) DisposeHandle(h);
    else EmptyHandle(h);
    return err == eofErr ? OSErr(mapReadErr) : err;
  }
  if (fresh) register_handle(e, h);
  res_swap(e->type, 1, h);
  if (e->attrs & resLocked) HLock(h);
  if ((e->attrs & resPurgeable) && !(e->attrs & resChanged)) HPurge(h);
  return noErr;
}

Handle res_handle_for(ResEntry* e) {
  ResManager& m = res_manager();
  if (e->handle && (*e->handle || !m.load)) {
    res_fail(noErr);
    return e->handle;
  }
  if (m.load) {
    OSErr err = res_load_entry(e);
    res_fail(err);
    return err ? nullptr : e->handle;
  }
  Handle h = NewHandle(0);
  if (!h) {
    res_fail(memFullErr);
    return nullptr;
  }
  EmptyHandle(h);
  register_handle(e, h);
  res_fail(noErr);
  return h;
}

void res_drop_handle(ResEntry* e, bool dispose) {
  if (!e->handle) return;
  res_manager().byHandle.erase(e->handle);
  if (dispose) {
    DisposeHandle(e->handle);
  } else {
    vx_handle_set_resource_flag(e->handle, false);
  }
  e->handle = nullptr;
}

bool vx_res_set_host_file_resources(OSType type, const std::vector<VxHostFileResource>& list) {
  ResFileRec* sys = res_file(0);
  if (!sys) return false;
  ResTypeGroup* g = res_group(sys, type);
  if (!g) {
    sys->groups.push_back(ResTypeGroup{type, {}});
    g = &sys->groups.back();
  }
  for (auto it = g->entries.begin(); it != g->entries.end();) {
    if ((*it)->hostFile.empty()) {
      ++it;
      continue;
    }
    res_drop_handle(it->get(), true);
    it = g->entries.erase(it);
  }
  for (const VxHostFileResource& r : list) {
    auto e = std::make_unique<ResEntry>();
    e->file = sys;
    e->type = type;
    e->id = r.id;
    e->hasName = true;
    e->name = r.name.substr(0, 255);
    e->attrs = resPurgeable;
    e->hostFile = r.path;
    g->entries.push_back(std::move(e));
  }
  return true;
}
