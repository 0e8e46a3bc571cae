#include "platform/memory/memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>

namespace {

constexpr uint32_t kHandleMagic = 0x48444C45;  // 'HDLE'
constexpr uint32_t kPtrMagic = 0x50545220;     // 'PTR '
constexpr uint64_t kHandleOverhead = 32;       // accounted per handle, as a real heap would
constexpr uint64_t kPtrOverhead = 16;
constexpr uint64_t kDefaultBudget = 512ull << 20;

// The master pointer is the first member, so a Handle (address of the master
// pointer) is also the address of its block record.
struct HandleBlock {
  char* master;
  uint64_t size;
  uint32_t magic;
  SInt8 flags;
  HandleBlock* prev;
  HandleBlock* next;
};

struct PtrHeader {
  uint64_t size;
  uint32_t magic;
  uint32_t pad;
};
static_assert(sizeof(PtrHeader) == 16);

OSErr g_memErr = noErr;
uint64_t g_budget = 0;
uint64_t g_used = 0;
HandleBlock g_handles = {nullptr, 0, 0, 0, &g_handles, &g_handles};
std::recursive_mutex g_lock;
VxResourceDisposeHook g_resource_dispose_hook = nullptr;  // the sampling task may allocate nothing, but be safe

uint64_t budget() {
  if (!g_budget) {
    const char* env = std::getenv("VELMORIX_HEAP");
    // The host refused a bad setting at start; tests that set one get the default.
    if (!env || !*env || !vx_parse_heap_budget(env, &g_budget)) g_budget = kDefaultBudget;
  }
  return g_budget;
}

uint64_t free_bytes() {
  uint64_t b = budget();
  return g_used >= b ? 0 : b - g_used;
}

HandleBlock* block_of(Handle h) {
  if (!h) return nullptr;
  HandleBlock* b = reinterpret_cast<HandleBlock*>(h);
  return b->magic == kHandleMagic ? b : nullptr;
}

PtrHeader* header_of(Ptr p) {
  if (!p) return nullptr;
  PtrHeader* hd = reinterpret_cast<PtrHeader*>(p) - 1;
  return hd->magic == kPtrMagic ? hd : nullptr;
}

bool purgeable(const HandleBlock* b) {
  return b->master && (b->flags & kHandlePurgeable) && !(b->flags & kHandleLocked);
}

void purge_block(HandleBlock* b) {
  std::free(b->master);
  g_used -= b->size;
  b->master = nullptr;
  b->size = 0;
}

// Purges unlocked purgeable blocks, oldest first, until `need` bytes are free.
void purge_for(uint64_t need) {
  for (HandleBlock* b = g_handles.next; b != &g_handles && free_bytes() < need; b = b->next)
    if (purgeable(b)) purge_block(b);
}

// Reserves `bytes` of budget, purging when needed.
bool reserve(uint64_t bytes) {
  if (free_bytes() < bytes) purge_for(bytes);
  if (free_bytes() < bytes) return false;
  g_used += bytes;
  return true;
}

bool valid_size(Size n) { return n >= 0; }

}  // namespace

OSErr MemError() { return g_memErr; }

Handle NewHandle(Size byteCount) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (!valid_size(byteCount)) {
    g_memErr = memFullErr;
    return nullptr;
  }
  uint64_t n = uint64_t(byteCount);
  if (!reserve(n + kHandleOverhead)) {
    g_memErr = memFullErr;
    return nullptr;
  }
  char* data = nullptr;
  if (n) {
    data = static_cast<char*>(std::malloc(n));
    if (!data) {
      g_used -= n + kHandleOverhead;
      g_memErr = memFullErr;
      return nullptr;
    }
  } else {
    data = static_cast<char*>(std::malloc(1));  // a real, empty block: not a purged handle
  }
  auto* b = new HandleBlock{data, n, kHandleMagic, 0, g_handles.prev, &g_handles};
  g_handles.prev->next = b;
  g_handles.prev = b;
  g_memErr = noErr;
  return &b->master;
}

Handle NewHandleClear(Size byteCount) {
  Handle h = NewHandle(byteCount);
  if (h && byteCount) std::memset(*h, 0, size_t(byteCount));
  return h;
}

Handle TempNewHandle(Size byteCount, OSErr* resultCode) {
  Handle h = NewHandle(byteCount);
  if (resultCode) *resultCode = MemError();
  return h;
}

void DisposeHandle(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  HandleBlock* b = block_of(h);
  if (!b) {
    g_memErr = h ? memWZErr : nilHandleErr;
    return;
  }
  if ((b->flags & kHandleResource) && g_resource_dispose_hook) {
    b->flags &= SInt8(~kHandleResource);
    g_resource_dispose_hook(h);
  }
  std::free(b->master);
  g_used -= b->size + kHandleOverhead;
  b->prev->next = b->next;
  b->next->prev = b->prev;
  b->magic = 0;
  delete b;
  g_memErr = noErr;
}

Size GetHandleSize(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  HandleBlock* b = block_of(h);
  if (!b) {
    g_memErr = h ? memWZErr : nilHandleErr;
    return 0;
  }
  g_memErr = noErr;
  return b->master ? Size(b->size) : 0;
}

void SetHandleSize(Handle h, Size newSize) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  HandleBlock* b = block_of(h);
  if (!b) {
    g_memErr = h ? memWZErr : nilHandleErr;
    return;
  }
  if (!valid_size(newSize)) {
    g_memErr = memFullErr;
    return;
  }
  if (!b->master) {
    g_memErr = nilHandleErr;  // purged: ReallocateHandle first
    return;
  }
  uint64_t n = uint64_t(newSize);
  if (n > b->size) {
    // Growing may move the block, which a locked block must not do.
    if (b->flags & kHandleLocked) {
      g_memErr = memFullErr;
      return;
    }
    SInt8 saved = b->flags;
    b->flags |= kHandleLocked;  // never purge the block being grown
    bool ok = reserve(n - b->size);
    b->flags = saved;
    if (!ok) {
      g_memErr = memFullErr;
      return;
    }
    char* grown = static_cast<char*>(std::realloc(b->master, n));
    if (!grown) {
      g_used -= n - b->size;
      g_memErr = memFullErr;
      return;
    }
    b->master = grown;
  } else if (n < b->size) {
    g_used -= b->size - n;
    if (n && !(b->flags & kHandleLocked))
      if (char* shrunk = static_cast<char*>(std::realloc(b->master, n))) b->master = shrunk;
  }
  b->size = n;
  g_memErr = noErr;
}

void HLock(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (HandleBlock* b = block_of(h)) {
    b->flags |= kHandleLocked;
    g_memErr = noErr;
  } else {
    g_memErr = nilHandleErr;
  }
}

void HUnlock(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (HandleBlock* b = block_of(h)) {
    b->flags &= SInt8(~kHandleLocked);
    g_memErr = noErr;
  } else {
    g_memErr = nilHandleErr;
  }
}

void HPurge(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (HandleBlock* b = block_of(h)) {
    b->flags |= kHandlePurgeable;
    g_memErr = noErr;
  } else {
    g_memErr = nilHandleErr;
  }
}

void HNoPurge(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (HandleBlock* b = block_of(h)) {
    b->flags &= SInt8(~kHandlePurgeable);
    g_memErr = noErr;
  } else {
    g_memErr = nilHandleErr;
  }
}

SInt8 HGetState(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  HandleBlock* b = block_of(h);
  if (!b) {
    g_memErr = nilHandleErr;
    return 0;
  }
  g_memErr = noErr;
  return b->flags;
}

void HSetState(Handle h, SInt8 flags) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (HandleBlock* b = block_of(h)) {
    b->flags = SInt8((flags & (kHandleLocked | kHandlePurgeable)) | (b->flags & kHandleResource));
    g_memErr = noErr;
  } else {
    g_memErr = nilHandleErr;
  }
}

void EmptyHandle(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  HandleBlock* b = block_of(h);
  if (!b) {
    g_memErr = nilHandleErr;
    return;
  }
  if (b->flags & kHandleLocked) {
    g_memErr = memLockedErr;
    return;
  }
  if (b->master) purge_block(b);
  g_memErr = noErr;
}

void ReallocateHandle(Handle h, Size byteCount) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  HandleBlock* b = block_of(h);
  if (!b || !valid_size(byteCount)) {
    g_memErr = b ? memFullErr : nilHandleErr;
    return;
  }
  if (b->flags & kHandleLocked) {
    g_memErr = memLockedErr;
    return;
  }
  if (b->master) purge_block(b);
  uint64_t n = uint64_t(byteCount);
  if (!reserve(n)) {
    g_memErr = memFullErr;
    return;
  }
  b->master = static_cast<char*>(std::malloc(n ? n : 1));
  if (!b->master) {
    g_used -= n;
    g_memErr = memFullErr;
    return;
  }
  b->size = n;
  g_memErr = noErr;
}

OSErr HandToHand(Handle* theHndl) {
  if (!theHndl || !block_of(*theHndl) || !**theHndl) return g_memErr = nilHandleErr;
  Handle src = *theHndl;
  Size n = GetHandleSize(src);
  SInt8 state = HGetState(src);
  HLock(src);
  Handle dst = NewHandle(n);
  if (dst && n) std::memcpy(*dst, *src, size_t(n));
  HSetState(src, state);
  if (!dst) return g_memErr = memFullErr;
  *theHndl = dst;
  return g_memErr = noErr;
}

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size) {
  if (!dstHndl) return g_memErr = paramErr;
  Handle h = NewHandle(size);
  if (!h) return g_memErr = memFullErr;
  if (size) std::memcpy(*h, srcPtr, size_t(size));
  *dstHndl = h;
  return g_memErr = noErr;
}

OSErr PtrAndHand(const void* ptr, Handle h, Size size) {
  Size old = GetHandleSize(h);
  if (MemError()) return MemError();
  SetHandleSize(h, old + size);
  if (MemError()) return MemError();
  if (size) std::memcpy(*h + old, ptr, size_t(size));
  return g_memErr = noErr;
}

Ptr NewPtr(Size byteCount) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (!valid_size(byteCount) || !reserve(uint64_t(byteCount) + kPtrOverhead)) {
    g_memErr = memFullErr;
    return nullptr;
  }
  auto* hd = static_cast<PtrHeader*>(std::malloc(sizeof(PtrHeader) + size_t(byteCount)));
  if (!hd) {
    g_used -= uint64_t(byteCount) + kPtrOverhead;
    g_memErr = memFullErr;
    return nullptr;
  }
  hd->size = uint64_t(byteCount);
  hd->magic = kPtrMagic;
  g_memErr = noErr;
  return reinterpret_cast<Ptr>(hd + 1);
}

Ptr NewPtrClear(Size byteCount) {
  Ptr p = NewPtr(byteCount);
  if (p && byteCount) std::memset(p, 0, size_t(byteCount));
  return p;
}

void DisposePtr(Ptr p) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  PtrHeader* hd = header_of(p);
  if (!hd) {
    g_memErr = memWZErr;
    return;
  }
  g_used -= hd->size + kPtrOverhead;
  hd->magic = 0;
  std::free(hd);
  g_memErr = noErr;
}

Size GetPtrSize(Ptr p) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  PtrHeader* hd = header_of(p);
  if (!hd) {
    g_memErr = memWZErr;
    return 0;
  }
  g_memErr = noErr;
  return Size(hd->size);
}

void SetPtrSize(Ptr p, Size newSize) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  PtrHeader* hd = header_of(p);
  if (!hd || !valid_size(newSize)) {
    g_memErr = hd ? memFullErr : memWZErr;
    return;
  }
  // A pointer block never moves: it can shrink, and grow only within the
  // bytes malloc already gave it, which we cannot know; so growing fails.
  if (uint64_t(newSize) > hd->size) {
    g_memErr = memFullErr;
    return;
  }
  g_used -= hd->size - uint64_t(newSize);
  hd->size = uint64_t(newSize);
  g_memErr = noErr;
}

SInt32 FreeMem() {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  uint64_t f = free_bytes();
  return f > uint64_t(std::numeric_limits<SInt32>::max()) ? std::numeric_limits<SInt32>::max() : SInt32(f);
}

Size MaxMem(Size* grow) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  PurgeMem(std::numeric_limits<Size>::max());
  if (grow) *grow = 0;
  return FreeMem();
}

void PurgeSpace(SInt32* total, SInt32* contig) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  uint64_t t = free_bytes();
  for (HandleBlock* b = g_handles.next; b != &g_handles; b = b->next)
    if (purgeable(b)) t += b->size;
  SInt32 clamped = t > uint64_t(std::numeric_limits<SInt32>::max()) ? std::numeric_limits<SInt32>::max() : SInt32(t);
  if (total) *total = clamped;
  if (contig) *contig = clamped;  // our heap does not fragment
}

Size CompactMem(Size) { return FreeMem(); }

void PurgeMem(Size cbNeeded) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  // Purge until cbNeeded bytes are free (all purgeable blocks for a huge request).
  for (HandleBlock* b = g_handles.next; b != &g_handles; b = b->next) {
    if (cbNeeded >= 0 && free_bytes() >= uint64_t(cbNeeded)) break;
    if (purgeable(b)) purge_block(b);
  }
  g_memErr = free_bytes() >= uint64_t(cbNeeded < 0 ? 0 : cbNeeded) ? noErr : memFullErr;
}

void MoreMasters() { g_memErr = noErr; }  // master pointers are allocated with each block
void MaxApplZone() { g_memErr = noErr; }  // the whole budget is the zone from the start

void BlockMove(const void* src, void* dst, Size count) {
  if (count > 0) std::memmove(dst, src, size_t(count));
}

void vx_heap_set_budget(uint64_t bytes) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  g_budget = bytes ? bytes : kDefaultBudget;
}
bool vx_parse_heap_budget(const char* text, uint64_t* bytes) {
  // Digits, then at most one unit letter; zero and anything else are refused.
  if (!text || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (errno == ERANGE || v == 0) return false;
  unsigned shift = 0;
  switch (*end) {
    case 'k': case 'K': shift = 10; ++end; break;
    case 'm': case 'M': shift = 20; ++end; break;
    case 'g': case 'G': shift = 30; ++end; break;
    default: break;
  }
  if (*end != '\0' || v > (std::numeric_limits<uint64_t>::max() >> shift)) return false;
  *bytes = uint64_t(v) << shift;
  return true;
}

uint64_t vx_heap_budget() {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  return budget();
}
uint64_t vx_heap_used() {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  return g_used;
}
bool vx_heap_reserve(uint64_t bytes) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  return reserve(bytes);
}
void vx_heap_unreserve(uint64_t bytes) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  g_used -= std::min(g_used, bytes);
}
uint64_t vx_handle_cost(Size byteCount) { return uint64_t(byteCount < 0 ? 0 : byteCount) + kHandleOverhead; }
void vx_handle_set_resource_flag(Handle h, bool isResource) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (HandleBlock* b = block_of(h)) {
    if (isResource)
      b->flags |= kHandleResource;
    else
      b->flags &= SInt8(~kHandleResource);
  }
}
void vx_set_resource_dispose_hook(VxResourceDisposeHook hook) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  g_resource_dispose_hook = hook;
}

bool vx_is_handle(Handle h) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  return block_of(h) != nullptr;
}
