// An *.EFF module with an invert, a disabled entry, one of ordinal 0, one
// not exported, one that works through scratch images and one that gives
// up after writing.
#include <cstdio>

#include "plugins/eff_tools.h"

const VxModuleImports* VX_IMPORTS = nullptr;

VX_EFF_EXPORT HGLOBAL PI_QueryMenu(HWND) {
  return eff::menu_block({{1, "Invert Rows", 1},
                          {0, "Disabled", 2},
                          {1, "Zero Ordinal", 0},
                          {1, "Scratch", 3},
                          {1, "Gives Up", 4},
                          {1, "Not Exported", 9}});
}

namespace {
void invert(const uint8_t* a, uint8_t* b, int n) {
  for (int i = 0; i < n; ++i) b[i] = uint8_t(255 - a[i]);
}
}  // namespace

VX_EFF_EXPORT int32_t VX_ORDINAL_1(HWND frame, uint16_t, uint32_t slots, uint32_t, uint32_t) {
  const uint16_t a = uint16_t(slots), b = uint16_t(slots >> 16);
  const eff::Image im = eff::describe(frame, a);
  eff::begin_progress(frame, "Inverting", im.height);
  const bool ok = eff::each_row(frame, a, b, im.height, invert);
  eff::send(frame, kEffEndProgress, 0);
  return ok ? 1 : 0;
}

VX_EFF_EXPORT int32_t VX_ORDINAL_2(HWND, uint16_t, uint32_t, uint32_t, uint32_t) { return 1; }

// Makes a scratch image (cleared, a source), slots until none is left,
// then writes the scratch image inverted into the destination. Notes what
// the host answered in EFF.TXT (the current folder).
VX_EFF_EXPORT int32_t VX_ORDINAL_3(HWND frame, uint16_t, uint32_t slots, uint32_t primary, uint32_t) {
  const uint16_t a = uint16_t(slots), b = uint16_t(slots >> 16);
  const eff::Image im = eff::describe(frame, a);
  HGLOBAL block = VX_IMPORTS->GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kEffCreateBlockSize);
  auto* w = static_cast<uint16_t*>(VX_IMPORTS->GlobalLock(block));
  w[1] = 24;
  w[2] = uint16_t(im.width);
  w[3] = uint16_t(im.height);
  VX_IMPORTS->GlobalUnlock(block);
  const LPARAM handle = LPARAM(reinterpret_cast<uintptr_t>(block));
  const LRESULT s = eff::send(frame, kEffCreateImage, handle);
  const LRESULT t = eff::send(frame, kEffCreateImage, handle);
  const LRESULT fifth = eff::send(frame, kEffCreateImage, handle);
  w = static_cast<uint16_t*>(VX_IMPORTS->GlobalLock(block));
  w[1] = 32;
  VX_IMPORTS->GlobalUnlock(block);
  eff::send(frame, kEffFreeImage, t);
  const LRESULT wrongDepth = eff::send(frame, kEffCreateImage, handle);
  VX_IMPORTS->GlobalFree(block);
  const eff::Image scratch = eff::describe(frame, uint16_t(s));
  char settings[kEffPathBufferSize] = {};
  const LRESULT got = eff::send(frame, kEffSettingsPath, reinterpret_cast<LPARAM>(settings));
  const bool ok = eff::each_row(frame, uint16_t(s), b, im.height, invert);
  const LRESULT freed = eff::send(frame, kEffFreeImage, s);
  const LRESULT again = eff::send(frame, kEffFreeImage, s);
  if (FILE* f = std::fopen("EFF.TXT", "w")) {
    std::fprintf(f, "%d %d %d %d %d %d %d %d %s|%d %s|%06X", int(s), int(t), int(fifth), int(wrongDepth),
                 scratch.width, scratch.height, int(freed), int(again), scratch.path, int(got), settings,
                 unsigned(primary));
    std::fclose(f);
  }
  return ok ? 1 : 0;
}

VX_EFF_EXPORT int32_t VX_ORDINAL_4(HWND frame, uint16_t, uint32_t slots, uint32_t, uint32_t) {
  const uint16_t a = uint16_t(slots), b = uint16_t(slots >> 16);
  eff::each_row(frame, a, b, 3, invert);
  return 0;
}
