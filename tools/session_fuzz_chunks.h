// The session fuzz targets' input as a library's only stream: the input is
// a run of chunks, each a big-endian length and that many bytes, stored as
// the stream's resources (the first one named).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"

// The last input's chunks go, so each input is the library's only stream.
inline void remove_chunks(SInt16 ref) {
  UseResFile(ref);
  for (SInt16 id = 1; id < 64; ++id) {
    Handle h = Get1Resource(id == 1 ? kSessionFirstChunkType : kSessionNextChunkType, id);
    if (!h) break;
    RemoveResource(h);
    DisposeHandle(h);
  }
}

inline void store_chunks(SInt16 ref, const uint8_t* data, size_t size) {
  static const unsigned char kName[] = "\004Fuzz";
  static const unsigned char kNone[] = "";
  size_t at = 0;
  for (SInt16 id = 1; at + 2 <= size && id < 64; ++id) {
    size_t n = std::min<size_t>(get_be16(data + at), size - at - 2);
    at += 2;
    Handle h = NewHandle(Size(n));
    if (n) std::memcpy(*h, data + at, n);
    at += n;
    UseResFile(ref);
    AddResource(h, id == 1 ? kSessionFirstChunkType : kSessionNextChunkType, id, id == 1 ? kName : kNone);
    WriteResource(h);
  }
  UpdateResFile(ref);
}
