#include "brush/brush_library_icons.h"

#include <algorithm>
#include <vector>

#include "brush/brush_library.h"
#include "brush/brush_library_state.h"
#include "brush/brush_palette.h"
#include "brush/colour_samplers.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "shell/framework/messages.h"

namespace {

PixMapHandle direct_pixmap(UInt32* pixels, SInt16 height, SInt16 width, SInt16 components = 3) {
  PixMapHandle pm = NewPixMap();
  if (!pm) return nullptr;
  (**pm).baseAddr = reinterpret_cast<Ptr>(pixels);
  (**pm).rowBytes = (SInt32(width) * 4) | 0x8000;
  (**pm).bounds = Rect{0, 0, height, width};
  (**pm).pixelType = kPixTypeDirect;
  (**pm).pixelSize = 32;
  (**pm).cmpCount = components;
  (**pm).cmpSize = 8;
  return pm;
}

}  // namespace

PicHandle picture_of_pixels(const UInt32* pixels, SInt16 height, SInt16 width, SInt16 components) {
  std::vector<UInt32> src(pixels, pixels + SInt32(height) * width);
  std::vector<UInt32> dst(src.size(), 0x00FFFFFF);
  PixMapHandle from = direct_pixmap(src.data(), height, width, components);
  PixMapHandle to = direct_pixmap(dst.data(), height, width);
  PicHandle pic = nullptr;
  if (from && to) {
    GrafPtr saved;
    GetPort(&saved);
    CGrafPort port;
    OpenCPort(&port);
    SetPortPix(to);
    port.portRect = (**to).bounds;
    RectRgn(port.visRgn, &port.portRect);
    ForeColor(blackColor);
    BackColor(whiteColor);
    const Rect frame{0, 0, height, width};
    pic = OpenPicture(&frame);
    if (pic) {
      CopyBits(reinterpret_cast<const BitMap*>(*from), &qd.thePort->portBits, &frame, &frame, ditherCopy, nullptr);
      ClosePicture();
    }
    ClosePort(reinterpret_cast<GrafPtr>(&port));
    SetPort(saved);
  }
  if (from) DisposePixMap(from);
  if (to) DisposePixMap(to);
  return pic;
}

PicHandle capture_brush_icon() {
  PictureRecord* picture = current_picture;
  if (!picture) return nullptr;
  const Rect r = picture->selection_rect;
  const Fixed row_step = Fixed((SInt32(r.bottom - r.top) << 16) / kBrushIconHeight);
  const Fixed column_step = Fixed((SInt32(r.right - r.left) << 16) / kBrushIconWidth);
  const Fixed size = row_step / 3;
  std::vector<UInt32> pixels(size_t(kBrushIconHeight) * kBrushIconWidth);
  for (SInt16 row = 0; row < kBrushIconHeight; ++row)
    for (SInt16 col = 0; col < kBrushIconWidth; ++col) {
      const SInt32 y = r.top + SInt32((int64_t(row) * row_step) >> 16);
      const SInt32 x = r.left + SInt32((int64_t(col) * column_step) >> 16);
      pixels[size_t(row) * kBrushIconWidth + col] = sample_layer_colour(picture, x, y, size) & 0x00FFFFFF;
    }
  return picture_of_pixels(pixels.data(), kBrushIconHeight, kBrushIconWidth);
}

void save_brush(ConstStringPtr brush_name) {
  if (brush_library_file <= 0) return;
  // The icon first: when it cannot be made the icon in the library stays.
  PicHandle pic = capture_brush_icon();
  Handle stored = pic ? vx_picture_to_stored(pic) : nullptr;
  if (pic) KillPicture(pic);
  if (!stored) {
    show_message(res::message::out_of_memory);
    return;
  }
  ResFileScope scope;
  UseResFile(brush_library_file);
  SInt16 id = 0;
  if (Handle old = Get1NamedResource(kBrushIconType, brush_name)) {
    ResType type;
    Str255 name;
    GetResInfo(old, &id, &type, name);
    param_text_message(id < kFirstUserBrushIconId ? res::message::built_in_brush : res::message::saved_brush,
                       brush_name);
    if (caution_alert(res::alert::replace_brush) == 2) {
      ReleaseResource(old);
      DisposeHandle(stored);
      return;
    }
    RemoveResource(old);
    DisposeHandle(old);
  }
  UseResFile(brush_library_file);
  if (id == 0) id = unused_resource_id(kBrushIconType, kFirstUserBrushIconId);
  if (id == 0) {
    DisposeHandle(stored);
    return;
  }
  AddResource(stored, kBrushIconType, id, brush_name);
  if (ResError() != noErr) {
    DisposeHandle(stored);
    return;
  }
  WriteResource(stored);
  UpdateResFile(brush_library_file);
  flush_volume(brush_library_volume);
  rebuild_brush_list();
}
