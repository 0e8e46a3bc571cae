#include "platform/wm/glyph_outline.h"

#include <cstring>
#include <vector>

#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/truetype_faces.h"
#include "platform/win/gdi.h"
#include "platform/wm/windows.h"

namespace {

// The context handed out last and the font selected into it: the program
// takes one, asks for its outlines and gives it back before the next.
struct DcFont {
  HDC dc = nullptr;
  SInt16 family = 0;
  SInt16 size = 0;
};
DcFont& swapped() {
  static DcFont d;
  return d;
}

void put32(std::vector<UInt8>& b, UInt32 v) {
  for (int i = 0; i < 4; ++i) b.push_back(UInt8(v >> (8 * i)));
}
void put16(std::vector<UInt8>& b, UInt16 v) {
  b.push_back(UInt8(v));
  b.push_back(UInt8(v >> 8));
}
void put_point(std::vector<UInt8>& b, std::pair<SInt32, SInt32> p) {
  put32(b, UInt32(p.first) << 10);  // 26.6 to 16.16
  put32(b, UInt32(p.second) << 10);
}
void patch32(std::vector<UInt8>& b, size_t at, UInt32 v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = UInt8(v >> (8 * i));
}

std::pair<SInt32, SInt32> mid(std::pair<SInt32, SInt32> a, std::pair<SInt32, SInt32> b) {
  return {(a.first + b.first) / 2, (a.second + b.second) / 2};
}

// One contour as GDI packs it: the start on the curve, runs of lines, and
// every run of controls with its on-curve end in one quadratic record.
void pack_contour(std::vector<UInt8>& b, const std::vector<std::pair<SInt32, SInt32>>& pts,
                  const std::vector<bool>& on) {
  const size_t n = pts.size();
  if (n == 0) return;
  size_t first = n;
  for (size_t i = 0; i < n; ++i)
    if (on[i]) {
      first = i;
      break;
    }
  // A contour of controls only starts at the midpoint of its last and first.
  std::vector<std::pair<SInt32, SInt32>> p;
  std::vector<bool> o;
  std::pair<SInt32, SInt32> start;
  if (first == n) {
    start = mid(pts[n - 1], pts[0]);
    for (size_t i = 0; i < n; ++i) {
      p.push_back(pts[i]);
      o.push_back(false);
    }
  } else {
    start = pts[first];
    for (size_t k = 1; k < n; ++k) {
      p.push_back(pts[(first + k) % n]);
      o.push_back(on[(first + k) % n]);
    }
  }
  p.push_back(start);
  o.push_back(true);
  const size_t header = b.size();
  put32(b, 0);
  put32(b, TT_POLYGON_TYPE);
  put_point(b, start);
  size_t i = 0;
  while (i < p.size()) {
    const bool line = o[i];
    size_t j = i;
    if (line) {
      while (j < p.size() && o[j]) ++j;
    } else {
      while (j < p.size() && !o[j]) ++j;
      if (j < p.size()) ++j;  // the run's on-curve end
    }
    // The closing line back to the start is implied.
    size_t count = j - i;
    if (line && j == p.size()) --count;
    if (count > 0) {
      put16(b, line ? TT_PRIM_LINE : TT_PRIM_QSPLINE);
      put16(b, UInt16(count));
      for (size_t k = i; k < i + count; ++k) put_point(b, p[k]);
    }
    i = j;
  }
  patch32(b, header, UInt32(b.size() - header));
}

SInt32 floor_pixels(SInt32 v) { return v >= 0 ? v >> 6 : -((-v + 63) >> 6); }
SInt32 ceil_pixels(SInt32 v) { return -floor_pixels(-v); }

}  // namespace

HDC ASI_SWAPHDC() {
  GrafPtr port = nullptr;
  GetPort(&port);
  if (!port) return nullptr;
  // A port without a Windows window of its own (offscreen, or no session)
  // gets a memory context, as the kit gives offscreen ports.
  HWND hwnd = static_cast<HWND>(vx_wm_hwnd_of(reinterpret_cast<WindowPtr>(port)));
  HDC dc = hwnd ? GetDC(hwnd) : CreateCompatibleDC(nullptr);
  swapped() = dc ? DcFont{dc, port->txFont, port->txSize} : DcFont{};
  return dc;
}

DWORD GetGlyphOutline(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                      const MAT2* matrix) {
  const DcFont& font = swapped();
  if (!dc || font.dc != dc || !metrics || ch > 255 || (format != GGO_NATIVE && format != GGO_METRICS))
    return GDI_ERROR;
  if (matrix && (matrix->eM11.value != 1 || matrix->eM11.fract || matrix->eM22.value != 1 || matrix->eM22.fract ||
                 matrix->eM12.value || matrix->eM12.fract || matrix->eM21.value || matrix->eM21.fract))
    return GDI_ERROR;
  FaceOutline o;
  if (!vx_face_outline(font.family, font.size, UInt8(ch), &o)) return GDI_ERROR;
  const bool blank = o.contours.empty();
  metrics->gmBlackBoxX = blank ? 1 : UInt32(ceil_pixels(o.x_max) - floor_pixels(o.x_min));
  metrics->gmBlackBoxY = blank ? 1 : UInt32(ceil_pixels(o.y_max) - floor_pixels(o.y_min));
  metrics->gmptGlyphOrigin.x = blank ? 0 : floor_pixels(o.x_min);
  metrics->gmptGlyphOrigin.y = blank ? 0 : ceil_pixels(o.y_max);
  metrics->gmCellIncX = SInt16((o.advance_x + 32) >> 6);
  metrics->gmCellIncY = SInt16((o.advance_y + 32) >> 6);
  if (format == GGO_METRICS) return 0;
  std::vector<UInt8> bytes;
  for (size_t c = 0; c < o.contours.size(); ++c) pack_contour(bytes, o.contours[c], o.on_curve[c]);
  if (!buffer || size == 0) return DWORD(bytes.size());
  if (size < bytes.size()) return GDI_ERROR;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return DWORD(bytes.size());
}
