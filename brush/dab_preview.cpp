#include "brush/dab_preview.h"

#include "brush/brush_settings.h"
#include "brush/brush_size_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/wm/windows.h"
#include "shell/framework/port_scope.h"

namespace {

// What the preview was last made from.
struct PreviewKey {
  Fixed min_size = -1, max_size = -1, base_angle = 0, angle_range = 0, angle_step = 0, thinness = 0;
  UInt16 one_pixel = 0;
  SInt16 zoom = 0;
  bool operator==(const PreviewKey&) const = default;
};
PreviewKey g_key;

PreviewKey key_now() {
  const BrushDabSettings& b = current_dab_block;
  return {b.min_size, b.max_size, b.base_angle, b.angle_range, b.angle_step, b.thinness,
          UInt16(b.dab_flags & kDabOnePixel), SInt16(current_picture ? current_picture->zoom_level : 0)};
}

}  // namespace

void draw_dab_preview() {
  if (!brush_size_window || !dab_preview_pixmap || !vx_peek(brush_size_window)->visible) return;
  PixMap& pm = **dab_preview_pixmap;
  const PreviewKey key = key_now();
  if (!(key == g_key)) {
    const int w = pm.bounds.right - pm.bounds.left, h = pm.bounds.bottom - pm.bounds.top;
    build_dab_preview(reinterpret_cast<UInt32*>(pm.baseAddr), w, h, vx_row_byte_count(pm.rowBytes) / 4,
                      current_dab_block, key.zoom);
    g_key = key;
  }
  PortScope port(brush_size_window);
  const Rect to = dab_preview_rect();
  Rect frame = to;
  InsetRect(&frame, -1, -1);
  FrameRect(&frame);
  CopyBits(reinterpret_cast<const BitMap*>(*dab_preview_pixmap), &brush_size_window->portBits, &pm.bounds, &to,
           ditherCopy, nullptr);
}
