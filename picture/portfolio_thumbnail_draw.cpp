// A portfolio item's 32 x 32 thumbnail copied onto the screen.
#include <cstring>

#include "picture/portfolio_floaters.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/ports.h"
#include "shell/framework/pixmaps.h"

// A missing handle or one shorter than 32 * 32 * 4 = 4096 bytes is refused before a pixmap is
// made, so the row copies below cannot read past its end.
bool draw_floater_thumbnail(Handle t, const Rect* to) {
  if (!t || GetHandleSize(t) < kThumbnailBytes) return false;
  PixMapHandle pm = new_pixmap_32(kThumbnailSide, kThumbnailSide);
  if (!pm) return false;
  // The thumbnail's rows are packed at 128 bytes, while the pixmap's stride comes from its own
  // rowBytes, so rows are copied one by one.
  const SInt32 row_bytes = vx_row_byte_count((**pm).rowBytes);
  for (SInt32 y = 0; y < kThumbnailSide; ++y)
    std::memcpy((**pm).baseAddr + y * row_bytes, *t + y * kThumbnailSide * 4, kThumbnailSide * 4);
  const Rect from{0, 0, kThumbnailSide, kThumbnailSide};
  CopyBits(reinterpret_cast<const BitMap*>(*pm), &qd.thePort->portBits, &from, to, ditherCopy, nullptr);
  dispose_pixmap_with_pixels(pm);
  return true;
}
