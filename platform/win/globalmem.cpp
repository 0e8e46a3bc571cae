#include "platform/win/globalmem.h"

#include <cstring>
#include <map>
#include <memory>

namespace {
struct Block {
  std::unique_ptr<uint8_t[]> data;
  DWORD size = 0;
  UINT flags = 0;
  int locks = 0;
};
std::map<uintptr_t, Block> g_blocks;
// Handles are 16-bit selectors, as the system hands them out: callers pack
// one with a count into a 32-bit message parameter.
constexpr uintptr_t kFirstSelector = 0x0106, kLastSelector = 0xFFFE, kSelectorStep = 8;
uintptr_t g_next = kFirstSelector;

// The next selector not in use; 0 when all are.
uintptr_t take_selector() {
  for (uintptr_t tries = 0; tries <= (kLastSelector - kFirstSelector) / kSelectorStep; ++tries) {
    const uintptr_t id = g_next;
    g_next = g_next + kSelectorStep > kLastSelector ? kFirstSelector : g_next + kSelectorStep;
    if (!g_blocks.count(id)) return id;
  }
  return 0;
}
uint64_t g_budget = uint64_t(256) << 20;
uint64_t g_used = 0;

Block* find(HGLOBAL h) {
  auto it = g_blocks.find(reinterpret_cast<uintptr_t>(h));
  return it == g_blocks.end() ? nullptr : &it->second;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (g_used + bytes > g_budget) return nullptr;
  Block b;
  b.data.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
  if (!b.data) return nullptr;
  if (flags & GMEM_ZEROINIT) std::memset(b.data.get(), 0, bytes ? bytes : 1);
  b.size = bytes;
  b.flags = flags;
  const uintptr_t id = take_selector();
  if (!id) return nullptr;
  g_used += bytes;
  g_blocks[id] = std::move(b);
  return reinterpret_cast<HGLOBAL>(id);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  Block* b = find(mem);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) {
    b->flags = (b->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
    return mem;
  }
  if (bytes > b->size && g_used + (bytes - b->size) > g_budget) return nullptr;
  std::unique_ptr<uint8_t[]> n(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
  if (!n) return nullptr;
  std::memcpy(n.get(), b->data.get(), std::min(b->size, bytes));
  if (bytes > b->size && (flags & GMEM_ZEROINIT)) std::memset(n.get() + b->size, 0, bytes - b->size);
  g_used = g_used - b->size + bytes;
  b->data = std::move(n);
  b->size = bytes;
  return mem;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  Block* b = find(mem);
  if (!b) return mem;
  g_used -= b->size;
  g_blocks.erase(reinterpret_cast<uintptr_t>(mem));
  return nullptr;
}

void* GlobalLock(HGLOBAL mem) {
  Block* b = find(mem);
  if (!b) return nullptr;
  b->locks++;
  return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  Block* b = find(mem);
  if (!b || b->locks == 0) return FALSE;
  return --b->locks > 0;
}

DWORD GlobalSize(HGLOBAL mem) {
  Block* b = find(mem);
  return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  Block* b = find(mem);
  return b ? (UINT(b->locks & 0xFF) | (b->flags & GMEM_DISCARDABLE)) : 0;
}

HGLOBAL GlobalHandle(const void* p) {
  for (auto& [id, b] : g_blocks)
    if (b.data.get() == p) return reinterpret_cast<HGLOBAL>(id);
  return nullptr;
}

bool vx_global_valid(HGLOBAL mem) { return find(mem) != nullptr; }
int vx_global_live() { return int(g_blocks.size()); }
void vx_global_set_budget(uint64_t bytes) { g_budget = bytes; }
