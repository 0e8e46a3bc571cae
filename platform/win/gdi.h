// Device contexts, device capabilities, system metrics and colours, and the
// few GDI objects the program passes around (brushes, bitmaps, palettes).
// Drawing into client areas belongs to the Toolbox side (QuickDraw); a DC
// here knows its window and its origin on the host screen.
#pragma once
#include <vector>

#include "platform/win/wintypes.h"

int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
void vx_set_system_metric(int index, int value);  // tests (e.g. SM_PENWINDOWS)

HDC GetDC(HWND hwnd);  // nullptr: the whole screen
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HWND WindowFromDC(HDC dc);
// BITSPIXEL and PLANES follow the host screen's depth (32 is reported as 24
// bits on one plane); RASTERCAPS has RC_PALETTE for a palette device at 8 bits.
int GetDeviceCaps(HDC dc, int index);
// Screen position of the DC's origin.
POINT vx_dc_origin(HDC dc);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH GetSysColorBrush(int index);
BOOL DeleteObject(HGDIOBJ obj);
inline BOOL DeleteObject(HBRUSH b) { return DeleteObject(reinterpret_cast<HGDIOBJ>(b)); }
inline BOOL DeleteObject(HBITMAP b) { return DeleteObject(reinterpret_cast<HGDIOBJ>(b)); }
inline BOOL DeleteObject(HPALETTE b) { return DeleteObject(reinterpret_cast<HGDIOBJ>(b)); }
// The colour of a background brush (class backgrounds: a brush or COLOR_x + 1).
COLORREF vx_brush_color(HBRUSH brush);

// Bitmaps: 24-bit pixels kept top-down as 0x00RRGGBB.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
int GetObject(HGDIOBJ obj, int size, void* out);
inline int GetObject(HBITMAP b, int size, void* out) { return GetObject(reinterpret_cast<HGDIOBJ>(b), size, out); }
// Rows of a bitmap as a DIB (bottom-up, 24 or 32 bits); with bits nullptr only
// fills the header's sizes. Answers the number of rows copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage);
// Makes a bitmap from a packed DIB (header, colour table, bits).
HBITMAP vx_bitmap_from_packed_dib(const void* dib, size_t size);
std::vector<uint32_t>* vx_bitmap_pixels(HBITMAP b, int* width, int* height);

struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};
constexpr BYTE PC_RESERVED = 0x01, PC_EXPLICIT = 0x02, PC_NOCOLLAPSE = 0x04;  // palette entry flags
HPALETTE CreatePalette(const LOGPALETTE* pal);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);  // the entries copied
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL background);
UINT RealizePalette(HDC dc);
