/*
 * Gets one glyph's outline from GDI and turns it into closed contours on a list. The wanted face
 * and size are set on the current picture window's port just long enough to take a device context,
 * then the port is put back. The outline is fetched in two calls, one for the byte count and one
 * for the data, and the buffer is walked polygon by polygon. Points stay in glyph space until they
 * are handed to the builder, and go through the transform the caller has set. The 'sfnt' resources
 * supply the count and names of the faces.
 */
#include "selection/truetype_outline.h"

#include <cstring>

#include "picture/picture_globals.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/win/gdi.h"
#include "platform/wm/glyph_outline.h"
#include "platform/wm/windows.h"
#include "selection/text_font.h"

namespace {

constexpr SInt32 kHeaderBytes = 16, kLeastCurveBytes = 20;

UInt32 le32(const UInt8* p) { return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24; }
UInt16 le16(const UInt8* p) { return UInt16(p[0] | p[1] << 8); }
// GDI stores the fraction word first, so the four bytes read as one little-endian value are
// already 16.16 fixed: 00 80 01 00 gives 0x00018000, or 1.5.
OutlinePoint point_at(const UInt8* p) { return {Fixed(le32(p)), Fixed(le32(p + 4))}; }

OutlinePoint mid(OutlinePoint a, OutlinePoint b) {
  return {Fixed((SInt64(a.x) + b.x) / 2), Fixed((SInt64(a.y) + b.y) / 2)};
}

// The quadratic piece (a, b, c) as a cubic, in glyph space, then mapped.
void quadratic(OutlinePoint a, OutlinePoint b, OutlinePoint c) {
  // Degree elevation: c1 is a + 2(b - a)/3 and c2 comes out as b + (c - b)/3. With a = 0, b = 3, c
  // = 9 they are 2 and 5.
  const OutlinePoint c1 = {Fixed(a.x + 2 * (SInt64(b.x) - a.x) / 3), Fixed(a.y + 2 * (SInt64(b.y) - a.y) / 3)};
  const OutlinePoint c2 = {Fixed(c1.x + (SInt64(c.x) - a.x) / 3), Fixed(c1.y + (SInt64(c.y) - a.y) / 3)};
  glyph_curve_to(transform_glyph_point(c1), transform_glyph_point(c2), transform_glyph_point(c));
}

}  // namespace

void emit_native_outline(const UInt8* buf, SInt32 size, ListHead* list, ListHead* glyph_start) {
  SInt32 at = 0;
  while (size - at >= kHeaderBytes) {
    const UInt32 cb = le32(buf + at);
    if (cb == UInt32(kHeaderBytes)) return;  // a polygon without curves ends the glyph
    // A shorter length could stall the walk and a longer one would read past the buffer. Contours
    // already closed stay on the list.
    if (cb < UInt32(kHeaderBytes) || cb > UInt32(size - at)) return;
    const UInt8* poly = buf + at;
    const SInt32 end = SInt32(cb);
    at += end;
    if (end - kHeaderBytes < kLeastCurveBytes) continue;
    const OutlinePoint start = point_at(poly + 8);
    begin_glyph_outline();
    add_glyph_point(transform_glyph_point(start));
    OutlinePoint last = start;
    SInt32 c = kHeaderBytes;
    while (end - c >= 4) {
      const UInt16 type = le16(poly + c);
      const SInt32 n = le16(poly + c + 2);
      if (SInt64(n) * 8 > end - c - 4) break;  // more points than the polygon holds
      const UInt8* pts = poly + c + 4;
      c += 4 + n * 8;
      // Without points, the update of last below would read before pts.
      if (n == 0) continue;
      if (type == TT_PRIM_LINE) {
        for (SInt32 i = 0; i < n; ++i) add_glyph_point(transform_glyph_point(point_at(pts + i * 8)));
      } else if (type == TT_PRIM_QSPLINE && n >= 2) {
        // All points but the last are controls, and the on-curve points between them are implied
        // midpoints. Points P0, P1, P2 give the pieces (last, P0, mid(P0, P1)) and (mid(P0, P1),
        // P1, P2).
        for (SInt32 i = 0; i + 1 < n; ++i) {
          const OutlinePoint b = point_at(pts + i * 8);
          const OutlinePoint from = i == 0 ? last : mid(point_at(pts + (i - 1) * 8), b);
          const OutlinePoint to = i + 2 == n ? point_at(pts + (i + 1) * 8) : mid(b, point_at(pts + (i + 1) * 8));
          quadratic(from, b, to);
        }
      }
      last = point_at(pts + (n - 1) * 8);
    }
    // GDI leaves the closing edge implied, so the start point is added again.
    add_glyph_point(transform_glyph_point(start));
    close_glyph_contour(list, glyph_start);
  }
}

bool truetype_glyph_outline(UInt8 code, ListHead* list, GlyphAdvance* advance) {
  WindowPtr window = current_picture_window;
  if (!window) return false;
  SInt16 family = 0;
  GetFNum(text_font_name, &family);
  if (family == 0) {
    // The face is no longer installed.
    SysBeep(1);
    drop_text_font();
    return false;
  }
  GrafPtr was = nullptr;
  GetPort(&was);
  SetPort(window);
  const SInt16 font = window->txFont, size = window->txSize;
  TextFont(family);
  TextSize(kTrueTypeOutlinePixels);
  StringWidth(reinterpret_cast<ConstStringPtr>("\x01x"));
  // The port's own font is restored before the outline is requested, so the calls below rely on
  // this context still having the face selected.
  HDC dc = ASI_SWAPHDC();
  TextFont(font);
  TextSize(size);
  SetPort(was);
  if (!dc) return false;
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const DWORD need = GetGlyphOutline(dc, code, GGO_NATIVE, &gm, 0, nullptr, &identity);
  bool made = need != GDI_ERROR;
  Handle buffer = nullptr;
  DWORD got = 0;
  // A size of 0 is a glyph without contours, such as a space: it still succeeds and sets the
  // advance.
  if (made && need > 0) {
    buffer = NewHandle(Size(need));
    got = buffer ? GetGlyphOutline(dc, code, GGO_NATIVE, &gm, need, *buffer, &identity) : GDI_ERROR;
    made = got != GDI_ERROR && got <= need;
  }
  ReleaseDC(HWND(vx_wm_hwnd_of(window)), dc);
  if (made) {
    const OutlinePoint side = transform_glyph_vector(Fixed(gm.gmptGlyphOrigin.x) << 16, 0);
    const OutlinePoint step = transform_glyph_vector(Fixed(gm.gmCellIncX) << 16, Fixed(gm.gmCellIncY) << 16);
    *advance = GlyphAdvance{side.x, side.y, step.x, step.y};
    if (buffer) {
      HLock(buffer);
      emit_native_outline(reinterpret_cast<const UInt8*>(*buffer), SInt32(got), list, list->prev);
    }
  }
  if (buffer) DisposeHandle(buffer);
  return made;
}

SInt16 count_truetype_fonts() { return CountResources(FOURCC("sfnt")); }

void truetype_font_name(SInt16 index, StringPtr name) {
  name[0] = 0;
  // Loading is off so that the font data is not read just for a name. The setting is global, so it
  // goes back on at once.
  SetResLoad(false);
  Handle h = GetIndResource(FOURCC("sfnt"), index);
  SetResLoad(true);
  if (!h) return;
  SInt16 id = 0;
  ResType type = 0;
  GetResInfo(h, &id, &type, name);
}
