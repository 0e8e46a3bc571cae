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
