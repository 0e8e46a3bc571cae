// A resource's bytes read from or written to the current resource file as
// they stand (whatever byte-order hook is set applies). Header-only: it
// needs the Resource Manager, which the folders that use it link.
#pragma once
#include <cstring>
#include <string>

#include "platform/memory/memory.h"
#include "platform/resources/resources.h"

// The bytes of resource (type, id) of the current file, and its name when
// asked; empty when the file has none.
inline std::string read_resource_bytes(OSType type, SInt16 id, std::string* name = nullptr) {
  Handle h = Get1Resource(type, id);
  if (!h) return {};
  if (name) {
    SInt16 rid;
    OSType rtype;
    Str255 n;
    GetResInfo(h, &rid, &rtype, n);
    name->assign(reinterpret_cast<char*>(n + 1), n[0]);
  }
  std::string out(*h, size_t(GetHandleSize(h)));
  ReleaseResource(h);
  return out;
}

// Replaces resource (type, id) of the current file with `bytes`, unnamed.
inline void write_resource_bytes(OSType type, SInt16 id, const std::string& bytes) {
  if (Handle old = Get1Resource(type, id)) {
    RemoveResource(old);
    DisposeHandle(old);
  }
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  AddResource(h, type, id, reinterpret_cast<ConstStringPtr>(""));
  WriteResource(h);
  ReleaseResource(h);
}
