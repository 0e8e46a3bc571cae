// A resource's bytes read from or written to the current resource file as
// they stand (whatever byte-order hook is set applies). Header-only: it
// needs the Resource Manager, which the folders that use it link.
#pragma once
#include <cstring>
#include <string>

#include "platform/files/files.h"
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

// Replaces resource (type, id) of the current file with `bytes`, under
// `name`; false when the Resource Manager refused it.
inline bool write_resource_bytes(OSType type, SInt16 id, const std::string& bytes, const std::string& name = "") {
  if (Handle old = Get1Resource(type, id)) {
    RemoveResource(old);
    DisposeHandle(old);
  }
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  Str255 n;
  n[0] = UInt8(name.size() > 255 ? 255 : name.size());
  std::memcpy(n + 1, name.data(), n[0]);
  AddResource(h, type, id, n);
  if (ResError() != noErr) return false;
  WriteResource(h);
  ReleaseResource(h);
  return true;
}

// The same in the resource file at `path`, opened for the change and
// closed again; false when it did not open or took no change.
inline bool replace_resource_in_file(const std::string& path, OSType type, SInt16 id, const std::string& bytes,
                                     const std::string& name = "") {
  const SInt16 file = vx_open_res_path(path, fsRdWrPerm);
  if (file <= 0) return false;
  UseResFile(file);
  const bool written = write_resource_bytes(type, id, bytes, name);
  UpdateResFile(file);
  CloseResFile(file);
  return written;
}
