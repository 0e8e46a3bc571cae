// The open dialog's information pane shows a file's thumbnail from its
// folder's preview file.
#include <vector>

#include "fileio/thumbnail_browser.h"
#include "fileio/thumbnails.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "shell/framework/pixmaps.h"

namespace {

// The picture drawn at the size given into 0x00RRGGBB pixels on white.
bool picture_pixels(PicHandle pic, SInt16 height, SInt16 width, std::vector<UInt32>* out) {
  out->assign(size_t(height) * width, 0x00FFFFFF);
  PixMapHandle pm = new_pixmap_32_header();
  if (pm == nullptr) return false;
  attach_pixmap_32(pm, Point{height, width}, reinterpret_cast<Ptr>(out->data()));
  GDHandle device = begin_offscreen_device();
  GrafPtr saved;
  GetPort(&saved);
  CGrafPort port;
  OpenCPort(&port);
  SetPortPix(pm);
  port.portRect = (**pm).bounds;
  RectRgn(port.visRgn, &port.portRect);
  ClipRect(&port.portRect);
  ForeColor(blackColor);
  BackColor(whiteColor);
  DrawPicture(pic, &port.portRect);
  ClosePort(reinterpret_cast<GrafPtr>(&port));
  SetPort(saved);
  end_offscreen_device(device);
  (**pm).baseAddr = nullptr;
  DisposePixMap(pm);
  for (UInt32& p : *out) p &= 0x00FFFFFF;
  return true;
}

}  // namespace

Boolean draw_file_thumbnail(SInt16 volume, SInt32 directory, ConstStringPtr name, HDC dc, const RECT* box) {
  const SInt16 ref = open_preview_file(volume, directory);
  if (ref == -1) return false;
  const SInt16 saved = CurResFile();
  UseResFile(ref);
  auto pic = reinterpret_cast<PicHandle>(Get1NamedResource(FOURCC("PICT"), name));
  UseResFile(saved);
  bool drawn = false;
  if (pic != nullptr && *pic != nullptr) {
    const Rect into{SInt16(box->top), SInt16(box->left), SInt16(box->bottom), SInt16(box->right)};
    const Rect at = fit_thumbnail(vx_picture_header(pic).picFrame, into);
    const SInt16 h = SInt16(at.bottom - at.top), w = SInt16(at.right - at.left);
    std::vector<UInt32> pixels;
    if (h > 0 && w > 0 && picture_pixels(pic, h, w, &pixels)) {
      HBITMAP bitmap = CreateBitmap(w, h, 1, 32, pixels.data());
      HDC memory = bitmap ? CreateCompatibleDC(dc) : nullptr;
      if (memory) {
        HBITMAP old = SelectObject(memory, bitmap);
        drawn = BitBlt(dc, at.left, at.top, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
      }
      if (bitmap) DeleteObject(bitmap);
    }
  }
  CloseResFile(ref);
  return drawn;
}
