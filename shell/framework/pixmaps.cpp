/*
 * Builds pixel maps in two stages: a header with the format and colour table, then a size and
 * pixels, which are either allocated here or supplied by the caller. A map that owns its pixels
 * goes to dispose_pixmap_with_pixels; one laid over a caller's buffer must not, since that would
 * free the buffer. picture_pixels shows the second way in full: it lays a pixmap over a vector,
 * makes a temporary device current and draws the picture through a colour port.
 */
#include "shell/framework/pixmaps.h"

#include "platform/memory/memory.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/quickdraw.h"

GDHandle offscreen_saved_device = nullptr;

namespace {

constexpr SInt16 kGreyEntries = 256;

PixMapHandle header_32() {
  PixMapHandle pm = NewPixMap();
  if (!pm) return nullptr;
  PixMap& p = **pm;
  p.pixelType = kPixTypeDirect;
  p.pixelSize = 32;
  p.cmpCount = 3;
  p.cmpSize = 8;
  // Direct pixels need no table.
  if (p.pmTable) DisposeCTable(p.pmTable);
  p.pmTable = nullptr;
  p.baseAddr = nullptr;
  p.bounds = Rect{0, 0, 0, 0};
  // The flag bit marks the record as a PixMap rather than a BitMap, so it is set even while the
  // row length is 0.
  p.rowBytes = kPixMapFlag;
  return pm;
}

PixMapHandle header_grey8() {
  PixMapHandle pm = NewPixMap();
  if (!pm) return nullptr;
  // The table grows to 256 entries; entry i is grey i (i * 257 a component).
  Handle t = Handle((**pm).pmTable);
  if (!t) {
    t = Handle(vx_new_color_table(kGreyEntries));
    (**pm).pmTable = CTabHandle(t);
  } else {
    // ColorTable already contains one ColorSpec, so room for 255 more is added.
    SetHandleSize(t, Size(sizeof(ColorTable) + sizeof(ColorSpec) * (kGreyEntries - 1)));
  }
  // SetHandleSize reports failure through MemError and leaves the handle itself non-null, so both
  // are tested before 256 entries are written.
  if (!t || MemError() != noErr) {
    DisposePixMap(pm);
    return nullptr;
  }
  ColorTable& ct = **CTabHandle(t);
  ct.ctSeed = GetCTSeed();
  ct.ctFlags = 0;
  ct.ctSize = kGreyEntries - 1;
  for (SInt16 i = 0; i < kGreyEntries; ++i) {
    ct.ctTable[i].value = i;
    // Multiplying by 257 repeats the byte in both halves of the component: 128 gives 0x8080 and
    // 255 gives 0xFFFF.
    UInt16 c = UInt16(i * 257);
    ct.ctTable[i].rgb = RGBColor{c, c, c};
  }
  PixMap& p = **pm;
  p.pixelType = kPixTypeIndexed;
  p.pixelSize = 8;
  p.cmpCount = 1;
  p.cmpSize = 8;
  p.baseAddr = nullptr;
  p.bounds = Rect{0, 0, 0, 0};
  p.rowBytes = kPixMapFlag;
  return pm;
}

bool give_pixels(PixMapHandle pm, SInt16 height, SInt32 row_bytes) {
  Ptr pixels = NewPtr(Size(SInt64(row_bytes) * height));
  if (!pixels) return false;
  (**pm).baseAddr = pixels;
  return true;
}

}  // namespace

void set_pixmap_size_32(PixMapHandle pm, Point size) {
  if (!pm) return;
  // At 4 bytes a pixel, 8191 pixels make 32764 row bytes; 8192 would make 32768 and run into the
  // flag bit.
  SInt16 width = size.h < 0 ? 0 : (size.h > kMaxPixmap32Width ? kMaxPixmap32Width : size.h);
  (**pm).bounds = Rect{0, 0, size.v < 0 ? SInt16(0) : size.v, width};
  (**pm).rowBytes = SInt32(width) * 4 | kPixMapFlag;
}

void attach_pixmap_32(PixMapHandle pm, Point size, Ptr buffer) {
  if (!pm) return;
  set_pixmap_size_32(pm, size);
  (**pm).baseAddr = buffer;
}

PixMapHandle new_pixmap_32_header() { return header_32(); }

PixMapHandle new_pixmap_32(SInt16 height, SInt16 width) {
  // A width that is too large is refused here because set_pixmap_size_32 would clamp it and give a
  // narrower map than asked for.
  if (height < 0 || width < 0 || width > kMaxPixmap32Width) return nullptr;
  PixMapHandle pm = header_32();
  if (!pm) return nullptr;
  set_pixmap_size_32(pm, Point{height, width});
  if (!give_pixels(pm, height, SInt32(width) * 4)) {
    DisposePixMap(pm);
    return nullptr;
  }
  return pm;
}

PixMapHandle new_pixmap_grey8_header() { return header_grey8(); }

void attach_pixmap_grey8(PixMapHandle pm, Point size, Ptr buffer) {
  if (!pm) return;
  SInt16 width = size.h < 0 ? SInt16(0) : size.h;
  (**pm).bounds = Rect{0, 0, size.v < 0 ? SInt16(0) : size.v, width};
  // The caller's buffer has rows of exactly the width.
  (**pm).rowBytes = SInt32(width) | kPixMapFlag;
  (**pm).baseAddr = buffer;
}

PixMapHandle new_pixmap_grey8(SInt16 height, SInt16 width) {
  // 0x7FFF would round up to 0x8000 below, which is the flag bit, so 0x7FFE is the widest row.
  if (height < 0 || width < 0 || width > 0x7FFE) return nullptr;
  PixMapHandle pm = header_grey8();
  if (!pm) return nullptr;
  // Rows are padded to an even length: a width of 5 takes 6 bytes, a width of 6 stays at 6.
  SInt32 row = (SInt32(width) + 1) & ~1;
  (**pm).bounds = Rect{0, 0, height, width};
  (**pm).rowBytes = row | kPixMapFlag;
  if (!give_pixels(pm, height, row)) {
    DisposePixMap(pm);
    return nullptr;
  }
  return pm;
}

void dispose_pixmap_with_pixels(PixMapHandle pm) {
  if (!pm) return;
  if ((**pm).baseAddr) DisposePtr((**pm).baseAddr);
  (**pm).baseAddr = nullptr;
  DisposePixMap(pm);
}

GDHandle begin_offscreen_device() {
  // One global slot holds the previous device, so each begin needs its end before the next begin.
  offscreen_saved_device = GetGDevice();
  GDHandle gd = NewGDevice(-99, -1);
  if (!gd) return nullptr;
  GDevice& d = **gd;
  d.gdFlags = SInt16(0xC001);  // active, no driver, colour
  d.gdType = 2;
  d.gdRect = Rect{-4000, -4000, 4000, 4000};
  if (d.gdPMap) {
    PixMap& p = **d.gdPMap;
    p.baseAddr = nullptr;
    p.bounds = d.gdRect;
    p.rowBytes = 0xBE80;
    p.pixelType = kPixTypeDirect;
    p.pixelSize = 32;
    p.cmpCount = 4;
    p.cmpSize = 8;
  }
  SetGDevice(gd);
  // Null tables stand for those of the current device, so this has to follow SetGDevice.
  MakeITable(nullptr, nullptr, 0);
  return gd;
}

void end_offscreen_device(GDHandle device) {
  if (!device) return;
  SetGDevice(offscreen_saved_device);
  DisposeGDevice(device);
}

bool picture_pixels(PicHandle pic, SInt16 height, SInt16 width, std::vector<UInt32>* out) {
  out->assign(size_t(height) * width, 0x00FFFFFF);
  PixMapHandle pm = new_pixmap_32_header();
  // On this failure the vector already has its full size and is all white.
  if (pm == nullptr) return false;
  attach_pixmap_32(pm, Point{height, width}, reinterpret_cast<Ptr>(out->data()));
  GDHandle device = begin_offscreen_device();
  GrafPtr saved;
  GetPort(&saved);
  CGrafPort port;
  OpenCPort(&port);
  // OpenCPort starts with the current device's pixmap; this puts the one over the vector in its
  // place, and the rectangle and regions below are then cut to its bounds.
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
  // The vector owns the pixels, so only the pixmap record goes.
  DisposePixMap(pm);
  // Drawing may leave something in the unused top byte.
  for (UInt32& p : *out) p &= 0x00FFFFFF;
  return true;
}
