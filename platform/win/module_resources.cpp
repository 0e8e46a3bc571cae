#include "platform/win/module_resources.h"

#include <cstdint>
#include <cstring>

#include "platform/win/module.h"

namespace {

struct Found {
  const BYTE* bytes = nullptr;
  DWORD size = 0;
};

// Handles are the address of the entry's bytes inside the module's block,
// valid while the module is loaded, as a Windows resource handle is.
bool block_of(HINSTANCE module, const BYTE** block, DWORD* size) {
  auto bytes = reinterpret_cast<const BYTE*>(GetProcAddress(module, "VX_RESOURCES"));
  auto count = reinterpret_cast<const uint32_t*>(GetProcAddress(module, "VX_RESOURCES_SIZE"));
  if (!bytes || !count) return false;
  *block = bytes;
  *size = *count;
  return true;
}

bool find(HINSTANCE module, const BYTE* want, Found* out) {
  const BYTE* block = nullptr;
  DWORD size = 0;
  if (!want || !block_of(module, &block, &size)) return false;
  DWORD at = 0;
  while (at < size && block[at] != 0) {
    const void* end = std::memchr(block + at, 0, size - at);
    if (!end) return false;
    const DWORD nameEnd = DWORD(static_cast<const BYTE*>(end) - block);
    if (size - nameEnd - 1 < 6) return false;
    const BYTE* h = block + nameEnd + 1;
    const WORD number = WORD(h[0] << 8 | h[1]);
    const DWORD count = DWORD(h[2]) << 24 | DWORD(h[3]) << 16 | DWORD(h[4]) << 8 | h[5];
    const DWORD data = nameEnd + 7;
    if (count > size - data) return false;
    const bool sameType = std::strcmp(reinterpret_cast<const char*>(block + at), reinterpret_cast<const char*>(want)) == 0;
    if (sameType && number == out->size) {
      out->bytes = block + data;
      out->size = count;
      return true;
    }
    at = data + count;
  }
  return false;
}


}  // namespace

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
  // Names other than numbers and numbered types are not used by modules here.
  if (!IS_INTRESOURCE(name) || !type || IS_INTRESOURCE(type)) return nullptr;
  Found f;
  f.size = DWORD(reinterpret_cast<uintptr_t>(name));
  if (!find(module, reinterpret_cast<const BYTE*>(type), &f)) return nullptr;
  // The entry's header sits just before its bytes: the count can be read back.
  return reinterpret_cast<HRSRC>(const_cast<BYTE*>(f.bytes - 4));
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (!resource) return nullptr;
  return reinterpret_cast<HGLOBAL>(reinterpret_cast<BYTE*>(resource) + 4);
}

void* LockResource(HGLOBAL resource) { return resource; }

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  if (!resource) return 0;
  const BYTE* h = reinterpret_cast<const BYTE*>(resource);
  return DWORD(h[0]) << 24 | DWORD(h[1]) << 16 | DWORD(h[2]) << 8 | h[3];
}

BOOL FreeResource(HGLOBAL) { return FALSE; }
