#include "platform/win/gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/base/bigendian.h"
#include "platform/host/host.h"
#include "platform/win/gdi_state.h"
#include "platform/win/win_state.h"
#include "platform/win/window.h"

namespace {

std::map<int, int>& metric_overrides() {
  static std::map<int, int> m;
  return m;
}

enum class ObjKind { Brush, Bitmap, Palette };
struct GdiObj {
  ObjKind kind = ObjKind::Brush;
  COLORREF color = 0;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::vector<PALETTEENTRY> palette;
  bool stock = false;
};
std::map<uintptr_t, std::unique_ptr<GdiObj>>& objects() {
  static std::map<uintptr_t, std::unique_ptr<GdiObj>> m;
  return m;
}
uintptr_t g_next_obj = 0x10000;

GdiObj* obj(const void* h) {
  auto it = objects().find(reinterpret_cast<uintptr_t>(h));
  return it == objects().end() ? nullptr : it->second.get();
}
template <class H>
H new_obj(std::unique_ptr<GdiObj> o) {
  uintptr_t id = g_next_obj++;
  objects()[id] = std::move(o);
  return reinterpret_cast<H>(id);
}

struct DcRec {
  HWND hwnd = nullptr;
  bool window_dc = false;  // origin at the window's corner instead of its client
  bool memory = false;
  HPALETTE palette = nullptr;
  vxwin::DcState state{};
};
std::map<uintptr_t, DcRec>& dcs() {
  static std::map<uintptr_t, DcRec> m;
  return m;
}
uintptr_t g_next_dc = 0x20000;

HDC new_dc(const DcRec& d) {
  uintptr_t id = g_next_dc++;
  dcs()[id] = d;
  return reinterpret_cast<HDC>(id);
}

}  // namespace

int GetSystemMetrics(int index) {
  if (auto it = metric_overrides().find(index); it != metric_overrides().end()) return it->second;
  HostScreen& s = host_screen();
  switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CXVSCROLL: case SM_CXHSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_CXFULLSCREEN: return s.width;
    case SM_CYFULLSCREEN: return s.height - 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 28;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 28;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_PENWINDOWS: return 0;
    default: return 0;
  }
}

void vx_set_system_metric(int index, int value) { metric_overrides()[index] = value; }

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(255, 255, 255);
    case COLOR_MENU: return RGB(255, 255, 255);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(192, 192, 192);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    default: return RGB(0, 0, 0);
  }
}

HDC GetDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  return new_dc(DcRec{hwnd, false, false, nullptr});
}
HDC GetWindowDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  return new_dc(DcRec{hwnd, true, false, nullptr});
}
int ReleaseDC(HWND hwnd, HDC dc) { return dcs().erase(reinterpret_cast<uintptr_t>(dc)) ? 1 : 0; }
HDC CreateCompatibleDC(HDC dc) { return new_dc(DcRec{nullptr, false, true, nullptr}); }
BOOL DeleteDC(HDC dc) { return dcs().erase(reinterpret_cast<uintptr_t>(dc)) ? TRUE : FALSE; }
HWND WindowFromDC(HDC dc) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(dc));
  return it == dcs().end() ? nullptr : it->second.hwnd;
}

POINT vx_dc_origin(HDC dc) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(dc));
  if (it == dcs().end() || !it->second.hwnd) return POINT{};
  RECT r = it->second.window_dc ? vxwin::screen_rect(it->second.hwnd) : vxwin::client_screen_rect(it->second.hwnd);
  return POINT{r.left, r.top};
}

int GetDeviceCaps(HDC dc, int index) {
  HostScreen& s = host_screen();
  int bits = s.depth >= 24 ? 24 : s.depth;
  bool palette = s.depth <= 8 && s.palette_device;
  switch (index) {
    case DRIVERVERSION: return 0x300;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case HORZSIZE: return s.width * 254 / 960;   // millimetres at 96 pixels per inch
    case VERTSIZE: return s.height * 254 / 960;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMCOLORS: return bits <= 8 ? (1 << bits) : -1;
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | (palette ? RC_PALETTE : 0);
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    default: return 0;
  }
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto o = std::make_unique<GdiObj>();
  o->kind = ObjKind::Brush;
  o->color = color;
  return new_obj<HBRUSH>(std::move(o));
}

HBRUSH GetSysColorBrush(int index) { return reinterpret_cast<HBRUSH>(uintptr_t(index + 1)); }

COLORREF vx_brush_color(HBRUSH brush) {
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (v > 0 && v <= 32) return GetSysColor(int(v - 1));  // COLOR_x + 1
  if (GdiObj* o = obj(brush); o && o->kind == ObjKind::Brush) return o->color;
  return RGB(255, 255, 255);
}

BOOL DeleteObject(HGDIOBJ h) {
  GdiObj* o = obj(h);
  if (!o || o->stock) return FALSE;
  objects().erase(reinterpret_cast<uintptr_t>(h));
  return TRUE;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 28)) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->kind = ObjKind::Bitmap;
  o->width = width;
  o->height = height;
  o->pixels.assign(size_t(width) * height, 0);
  if (bits && bitsPerPixel == 32) std::memcpy(o->pixels.data(), bits, o->pixels.size() * 4);
  return new_obj<HBITMAP>(std::move(o));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return CreateBitmap(width, height, 1, 32, nullptr); }

std::vector<uint32_t>* vx_bitmap_pixels(HBITMAP b, int* width, int* height) {
  GdiObj* o = obj(b);
  if (!o || o->kind != ObjKind::Bitmap) return nullptr;
  if (width) *width = o->width;
  if (height) *height = o->height;
  return &o->pixels;
}

int GetObject(HGDIOBJ h, int size, void* out) {
  GdiObj* o = obj(h);
  if (!o) return 0;
  if (o->kind == ObjKind::Bitmap) {
    if (!out) return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP))) return 0;
    BITMAP bm;
    bm.bmWidth = o->width;
    bm.bmHeight = o->height;
    bm.bmBitsPixel = 24;
    bm.bmPlanes = 1;
    bm.bmWidthBytes = ((o->width * 3) + 1) & ~1;
    std::memcpy(out, &bm, sizeof bm);
    return int(sizeof bm);
  }
  return 0;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage) {
  GdiObj* o = obj(bitmap);
  if (!o || o->kind != ObjKind::Bitmap || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  int bpp = h.biBitCount == 32 ? 32 : 24;
  if (!bits) {
    h.biWidth = o->width;
    h.biHeight = o->height;
    h.biPlanes = 1;
    if (h.biBitCount != 32) h.biBitCount = 24;
    h.biSizeImage = DWORD(((o->width * (h.biBitCount / 8) + 3) & ~3) * o->height);
    return o->height;
  }
  if (h.biWidth != o->width) return 0;
  size_t rowBytes = size_t((o->width * (bpp / 8) + 3) & ~3);
  uint8_t* dst = static_cast<uint8_t*>(bits);
  int copied = 0;
  // DIB rows are bottom-up: scan line 0 is the bitmap's last row.
  for (UINT line = startScan; line < startScan + scanLines && int(line) < o->height; line++, copied++) {
    const uint32_t* src = &o->pixels[size_t(o->height - 1 - int(line)) * o->width];
    uint8_t* row = dst + size_t(line - startScan) * rowBytes;
    std::memset(row, 0, rowBytes);
    for (int x = 0; x < o->width; x++) {
      uint32_t p = src[x];
      uint8_t* px = row + size_t(x) * (bpp / 8);
      px[0] = uint8_t(p);
      px[1] = uint8_t(p >> 8);
      px[2] = uint8_t(p >> 16);
    }
  }
  return copied;
}

namespace vxwin {

// A DIB from its header (with the colour table after it, all within
// headerAvail bytes) and its bits (bitsAvail bytes); nullptr unless every
// size fits.
HBITMAP bitmap_from_dib_parts(const uint8_t* p, size_t headerAvail, const uint8_t* bitsP, size_t bitsAvail) {
  if (!p || headerAvail < 40) return nullptr;
  uint32_t hsize = get_le32(p);
  int32_t width = int32_t(get_le32(p + 4));
  int32_t height = int32_t(get_le32(p + 8));
  uint16_t planes = get_le16(p + 12);
  uint16_t bpp = get_le16(p + 14);
  uint32_t compression = get_le32(p + 16);
  uint32_t used = get_le32(p + 32);
  if (height == INT32_MIN) return nullptr;
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (hsize < 40 || hsize > headerAvail || planes != 1 || width <= 0 || height <= 0 || compression != 0 ||
      width > 32768 || height > 32768)
    return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  size_t colors = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  if (colors > (1u << (bpp <= 8 ? bpp : 0))) return nullptr;
  if (colors * 4 > headerAvail - hsize) return nullptr;
  size_t rowBytes = ((size_t(width) * bpp + 31) / 32) * 4;
  if (!bitsP || rowBytes * size_t(height) > bitsAvail) return nullptr;
  HBITMAP b = CreateBitmap(width, height, 1, 32, nullptr);
  if (!b) return nullptr;
  GdiObj* o = obj(b);
  const uint8_t* table = p + hsize;
  for (int y = 0; y < height; y++) {
    const uint8_t* row = bitsP + rowBytes * size_t(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; x++) {
      uint32_t rgb = 0;
      if (bpp >= 24) {
        const uint8_t* px = row + size_t(x) * (bpp / 8);
        rgb = (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
      } else {
        unsigned idx = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> ((1 - x % 2) * 4)) & 15 : (row[x / 8] >> (7 - x % 8)) & 1;
        if (idx < colors) rgb = (uint32_t(table[idx * 4 + 2]) << 16) | (uint32_t(table[idx * 4 + 1]) << 8) | table[idx * 4];
      }
      o->pixels[size_t(y) * width + x] = rgb;
    }
  }
  return b;
}

}  // namespace vxwin

HBITMAP vx_bitmap_from_packed_dib(const void* dib, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(dib);
  if (!p || size < 40) return nullptr;
  uint32_t hsize = get_le32(p);
  uint16_t bpp = get_le16(p + 14);
  uint32_t used = get_le32(p + 32);
  size_t colors = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  if (hsize < 40 || hsize > size || colors > 256 || colors * 4 > size - hsize) return nullptr;
  size_t tableEnd = hsize + colors * 4;
  return vxwin::bitmap_from_dib_parts(p, tableEnd, p + tableEnd, size - tableEnd);
}

HPALETTE CreatePalette(const LOGPALETTE* pal) {
  if (!pal || pal->palNumEntries == 0 || pal->palNumEntries > 256) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->kind = ObjKind::Palette;
  o->palette.assign(pal->palPalEntry, pal->palPalEntry + pal->palNumEntries);
  return new_obj<HPALETTE>(std::move(o));
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
  GdiObj* o = obj(pal);
  if (!o || o->kind != ObjKind::Palette || !out || start >= o->palette.size()) return 0;
  UINT n = std::min<UINT>(count, UINT(o->palette.size()) - start);
  std::copy(o->palette.begin() + start, o->palette.begin() + start + n, out);
  return n;
}

HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(dc));
  if (it == dcs().end()) return nullptr;
  HPALETTE old = it->second.palette;
  it->second.palette = pal;
  return old;
}

UINT RealizePalette(HDC dc) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(dc));
  if (it == dcs().end() || !it->second.palette) return 0;
  GdiObj* o = obj(it->second.palette);
  return o ? UINT(o->palette.size()) : 0;
}

namespace vxwin {

DcState* dc_state(HDC dc) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(dc));
  return it == dcs().end() ? nullptr : &it->second.state;
}

bool dc_surface(HDC dc, Surface* out, POINT* origin, std::vector<RECT>* clip) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(dc));
  if (it == dcs().end()) return false;
  DcRec& d = it->second;
  if (d.memory) {
    GdiObj* b = obj(d.state.bitmap);
    if (!b || b->kind != ObjKind::Bitmap) return false;  // nothing selected: drawing goes nowhere
    *out = Surface{b->pixels.data(), b->width, b->height};
    *origin = POINT{0, 0};
    *clip = {RECT{0, 0, b->width, b->height}};
    return true;
  }
  *out = screen_surface();
  if (!d.hwnd) {
    *origin = POINT{0, 0};
    *clip = {RECT{0, 0, out->width, out->height}};
    return true;
  }
  if (!IsWindow(d.hwnd)) return false;
  *origin = vx_dc_origin(dc);
  *clip = visible_rects(d.hwnd, !d.window_dc);
  return true;
}

bool bitmap_surface(HBITMAP bitmap, Surface* out) {
  GdiObj* b = obj(bitmap);
  if (!b || b->kind != ObjKind::Bitmap) return false;
  *out = Surface{b->pixels.data(), b->width, b->height};
  return true;
}

}  // namespace vxwin
