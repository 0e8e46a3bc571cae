// What the test and program *.EFF modules share: the bound system calls,
// the menu block and row access through the host's frame commands.
#pragma once
#include <cstring>
#include <initializer_list>
#include <utility>

#include "fileio/eff_records.h"
#include "platform/win/module_imports.h"

#define VX_EFF_EXPORT extern "C" __attribute__((visibility("default")))

// With extern "C" on a single declaration this only declares the pointer; the module's own source
// defines it. It must be set before any helper below runs.
VX_EFF_EXPORT const VxModuleImports* VX_IMPORTS;

namespace eff {

inline LRESULT send(HWND frame, UINT id, LPARAM p) { return VX_IMPORTS->SendMessage(frame, WM_COMMAND, id, p); }

inline HGLOBAL menu_block(std::initializer_list<EffMenuEntry> entries) {
  // The bytes before the first entry plus one fixed stride for each entry; the zeroed allocation
  // leaves anything not written below at 0.
  const DWORD size = DWORD(kEffMenuEntriesOffset + entries.size() * kEffMenuEntrySize);
  HGLOBAL h = VX_IMPORTS->GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* p = static_cast<uint8_t*>(VX_IMPORTS->GlobalLock(h));
  const uint16_t n = uint16_t(entries.size());
  std::memcpy(p + kEffMenuCountOffset, &n, 2);
  int i = 0;
  for (const EffMenuEntry& e : entries) std::memcpy(p + kEffMenuEntriesOffset + kEffMenuEntrySize * i++, &e, sizeof e);
  VX_IMPORTS->GlobalUnlock(h);
  // Handed back unlocked and not freed, so the block passes to the caller.
  return h;
}

struct Image {
  int width = 0, height = 0, destination = 0;
  char path[kEffInfoPathBytes] = {};
};

inline Image describe(HWND frame, uint16_t slot) {
  Image im;
  HGLOBAL h = VX_IMPORTS->GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kEffInfoBlockSize);
  // The slot goes in the low word and the low 16 bits of the handle in the high word. When the
  // host answers 0, the image keeps its zero sizes and empty path.
  if (send(frame, kEffDescribeImage, MAKELPARAM(slot, WORD(reinterpret_cast<uintptr_t>(h))))) {
    const auto* w = static_cast<const uint16_t*>(VX_IMPORTS->GlobalLock(h));
    im.width = w[kEffInfoWidth];
    im.height = w[kEffInfoHeight];
    im.destination = w[kEffInfoDestination];
    // One byte short of the array, so the zero set by the initializer stays as the terminator.
    std::memcpy(im.path, reinterpret_cast<const char*>(w) + kEffInfoPathByte, sizeof im.path - 1);
    VX_IMPORTS->GlobalUnlock(h);
  }
  VX_IMPORTS->GlobalFree(h);
  return im;
}

inline void begin_progress(HWND frame, const char* title, int total) {
  HGLOBAL h = VX_IMPORTS->GlobalAlloc(GMEM_MOVEABLE, DWORD(std::strlen(title) + 1));
  std::memcpy(VX_IMPORTS->GlobalLock(h), title, std::strlen(title) + 1);
  VX_IMPORTS->GlobalUnlock(h);
  send(frame, kEffBeginProgress, MAKELPARAM(WORD(reinterpret_cast<uintptr_t>(h)), WORD(total)));
  // The title block lives only for the length of the send.
  VX_IMPORTS->GlobalFree(h);
}

inline uint8_t* next_row(HWND frame, uint16_t slot) {
  return reinterpret_cast<uint8_t*>(send(frame, kEffNextRow, slot));
}

// Rows of the source through `op` (source row, destination row, bytes) into
// the destination; false when the host refused a row.
template <typename Op>
bool each_row(HWND frame, uint16_t source, uint16_t destination, int rows, Op op) {
  if (!send(frame, kEffStartRows, source) || !send(frame, kEffStartRows, destination)) return false;
  const Image im = describe(frame, source);
  for (int y = 0; y < rows; ++y) {
    // Each pass asks for one row of either slot, so the two stay in step.
    const uint8_t* a = next_row(frame, source);
    uint8_t* b = next_row(frame, destination);
    if (!a || !b) return false;
    // Three bytes to a pixel: a row 100 pixels wide is passed as 300 bytes.
    op(a, b, im.width * 3);
    // Reports the rows done so far, counted from 1; a nonzero answer stops the work and gives
    // false.
    if (send(frame, kEffUpdateProgress, MAKELPARAM(0, WORD(y + 1)))) return false;
  }
  send(frame, kEffEndRows, source);
  send(frame, kEffEndRows, destination);
  return true;
}

}  // namespace eff
