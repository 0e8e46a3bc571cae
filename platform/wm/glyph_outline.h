// GDI glyph outlines of the installed TrueType faces, on the device context
// the porting kit hands out for a port (the port's font selected into it).
#pragma once
#include "platform/quickdraw/qdtypes.h"
#include "platform/win/wintypes.h"

struct FIXED {
  WORD fract;
  SInt16 value;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX, gmBlackBoxY;
  POINT gmptGlyphOrigin;
  SInt16 gmCellIncX, gmCellIncY;
};

constexpr UINT GGO_METRICS = 0, GGO_NATIVE = 2;
constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1, TT_PRIM_QSPLINE = 2;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// The device context of the current port, its font (family and size)
// selected; nullptr without a port. ReleaseDC gives it back; the outlines
// come from the context handed out last.
HDC ASI_SWAPHDC();
// GGO_NATIVE writes TTPOLYGONHEADER records (cb, dwType, pfxStart), each
// followed by TTPOLYCURVE records (wType, cpfx, cpfx POINTFX) of 16.16 values,
// little-endian as on the PC, y up, unhinted; the answer is the size needed
// (with no buffer) or written, GDI_ERROR on failure. `ch` is the program's
// character code. Only the identity matrix is supported.
DWORD GetGlyphOutline(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                      const MAT2* matrix);
