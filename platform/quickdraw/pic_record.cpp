// Picture recording: drawing in a port between OpenPicture and ClosePicture
// appends version 2 opcodes (word aligned), state changes first.
#include <algorithm>
#include <cstring>
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/packbits.h"
#include "platform/quickdraw/pic_record.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/qd_internal.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"

using namespace qdi;

namespace {

struct PicRecorder {
  PicHandle pic = nullptr;
  Rect frame;
  std::vector<uint8_t> d;
  bool started = false;
  std::vector<uint8_t> clip;
  Point pnSize{-1, -1};
  int pnMode = -1, txFont = -1, txFace = -1, txMode = -1, txSize = -1;
  Fixed spExtra = -1;
  Pattern pnPat, fillPat, bkPat;
  bool pnPatSet = false, fillPatSet = false, bkPatSet = false, fgSet = false, bkSet = false;
  RGBColor fg, bk;
  Point ovSize{-1, -1};

  void w8(int v) { d.push_back(uint8_t(v)); }
  void w16(int v) {
    d.push_back(uint8_t(v >> 8));
    d.push_back(uint8_t(v));
  }
  void w32(uint32_t v) {
    w16(int(v >> 16));
    w16(int(v & 0xFFFF));
  }
  void rect(const Rect& r) {
    w16(r.top);
    w16(r.left);
    w16(r.bottom);
    w16(r.right);
  }
  void pt(Point p) {
    w16(p.v);
    w16(p.h);
  }
  void pad() {
    if (d.size() & 1) d.push_back(0);
  }
  void bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    d.insert(d.end(), b, b + n);
  }
};

PicRecorder* rec(GrafPtr p) { return p ? reinterpret_cast<PicRecorder*>(p->picSave) : nullptr; }

bool pat_eq(const Pattern& a, const Pattern& b) { return std::memcmp(a.pat, b.pat, 8) == 0; }

// The clip is recorded within the frame: a wide-open clip written as it
// stands (-32767..32767) is refused by other readers.
void sync_clip(GrafPtr p, PicRecorder* r) {
  if (!p->clipRgn) return;
  RgnHandle c = NewRgn();
  if (!c) return;
  RgnHandle f = NewRgn();
  if (f) {
    RectRgn(f, &r->frame);
    SectRgn(p->clipRgn, f, c);
    DisposeRgn(f);
  }
  Handle h = vx_region_to_stored(c);
  DisposeRgn(c);
  if (!h) return;
  Size n = GetHandleSize(h);
  std::vector<uint8_t> data(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + n);
  DisposeHandle(h);
  if (data == r->clip) return;
  r->w16(0x0001);
  r->bytes(data.data(), data.size());
  r->pad();
  r->clip = std::move(data);
}

void sync_colours(GrafPtr p, PicRecorder* r) {
  if (!r->fgSet || !(r->fg == p->rgbFgColor)) {
    r->w16(0x001A);
    r->w16(p->rgbFgColor.red);
    r->w16(p->rgbFgColor.green);
    r->w16(p->rgbFgColor.blue);
    r->fg = p->rgbFgColor;
    r->fgSet = true;
  }
  if (!r->bkSet || !(r->bk == p->rgbBkColor)) {
    r->w16(0x001B);
    r->w16(p->rgbBkColor.red);
    r->w16(p->rgbBkColor.green);
    r->w16(p->rgbBkColor.blue);
    r->bk = p->rgbBkColor;
    r->bkSet = true;
  }
}

void sync_pattern(PicRecorder* r, int op, const Pattern& pat, Pattern* last, bool* set) {
  if (*set && pat_eq(*last, pat)) return;
  r->w16(op);
  r->bytes(pat.pat, 8);
  *last = pat;
  *set = true;
}

void sync_shape(GrafPtr p, PicRecorder* r, PicVerb verb, const Pattern* fillPat) {
  sync_clip(p, r);
  sync_colours(p, r);
  if (verb == kFrame || verb == kPaint) {
    if (!(r->pnSize == p->pnSize)) {
      r->w16(0x0007);
      r->pt(p->pnSize);
      r->pnSize = p->pnSize;
    }
    if (r->pnMode != p->pnMode) {
      r->w16(0x0008);
      r->w16(p->pnMode);
      r->pnMode = p->pnMode;
    }
    sync_pattern(r, 0x0009, p->pnPat, &r->pnPat, &r->pnPatSet);
  } else if (verb == kFill) {
    sync_pattern(r, 0x000A, fillPat ? *fillPat : p->fillPat, &r->fillPat, &r->fillPatSet);
  } else if (verb == kErase) {
    sync_pattern(r, 0x0002, p->bkPat, &r->bkPat, &r->bkPatSet);
  }
}

}  // namespace

namespace qdi {

bool pic_recording(GrafPtr port) { return rec(port) != nullptr; }

void pic_line(GrafPtr p, Point from, Point to) {
  PicRecorder* r = rec(p);
  if (!r) return;
  sync_shape(p, r, kFrame, nullptr);
  r->w16(0x0020);
  r->pt(from);
  r->pt(to);
}

void pic_rect(GrafPtr p, PicVerb verb, const Rect& rc, const Pattern* fillPat) {
  PicRecorder* r = rec(p);
  if (!r) return;
  sync_shape(p, r, verb, fillPat);
  r->w16(0x0030 + verb);
  r->rect(rc);
}

void pic_rrect(GrafPtr p, PicVerb verb, const Rect& rc, int ow, int oh, const Pattern* fillPat) {
  PicRecorder* r = rec(p);
  if (!r) return;
  sync_shape(p, r, verb, fillPat);
  Point ov{SInt16(oh), SInt16(ow)};
  if (!(r->ovSize == ov)) {
    r->w16(0x000B);
    r->pt(ov);
    r->ovSize = ov;
  }
  r->w16(0x0040 + verb);
  r->rect(rc);
}

void pic_oval(GrafPtr p, PicVerb verb, const Rect& rc, const Pattern* fillPat) {
  PicRecorder* r = rec(p);
  if (!r) return;
  sync_shape(p, r, verb, fillPat);
  r->w16(0x0050 + verb);
  r->rect(rc);
}

void pic_arc(GrafPtr p, PicVerb verb, const Rect& rc, int start, int arc, const Pattern* fillPat) {
  PicRecorder* r = rec(p);
  if (!r) return;
  sync_shape(p, r, verb, fillPat);
  r->w16(0x0060 + verb);
  r->rect(rc);
  r->w16(start);
  r->w16(arc);
}

void pic_poly(GrafPtr p, PicVerb verb, PolyHandle poly, const Pattern* fillPat) {
  PicRecorder* r = rec(p);
  if (!r || !poly) return;
  int n = int((GetHandleSize(Handle(poly)) - 10) / 4);
  if (10 + 4 * n > 0x7FFF) return;
  sync_shape(p, r, verb, fillPat);
  r->w16(0x0070 + verb);
  r->w16(10 + 4 * n);
  r->rect((**poly).polyBBox);
  for (int i = 0; i < n; ++i) r->pt((**poly).polyPoints[i]);
}

void pic_rgn(GrafPtr p, PicVerb verb, RgnHandle rgn, const Pattern* fillPat) {
  PicRecorder* r = rec(p);
  if (!r || !rgn) return;
  Handle h = vx_region_to_stored(rgn);
  if (!h) return;
  Size n = GetHandleSize(h);
  if (n <= 0x7FFF) {
    sync_shape(p, r, verb, fillPat);
    r->w16(0x0080 + verb);
    r->bytes(*h, size_t(n));
    r->pad();
  }
  DisposeHandle(h);
}

void pic_text(GrafPtr p, Point at, const UInt8* text, int count) {
  PicRecorder* r = rec(p);
  if (!r) return;
  sync_clip(p, r);
  sync_colours(p, r);
  if (r->txFont != p->txFont) {
    r->w16(0x0003);
    r->w16(p->txFont);
    r->txFont = p->txFont;
  }
  if (r->txFace != p->txFace) {
    r->w16(0x0004);
    r->w8(p->txFace);
    r->pad();
    r->txFace = p->txFace;
  }
  if (r->txMode != p->txMode) {
    r->w16(0x0005);
    r->w16(p->txMode);
    r->txMode = p->txMode;
  }
  if (r->txSize != p->txSize) {
    r->w16(0x000D);
    r->w16(p->txSize);
    r->txSize = p->txSize;
  }
  if (r->spExtra != p->spExtra) {
    r->w16(0x0006);
    r->w32(uint32_t(p->spExtra));
    r->spExtra = p->spExtra;
  }
  // Long runs are split (the count is one byte); each piece is placed at
  // the pen position it is drawn from.
  int done = 0;
  while (done < count) {
    int n = std::min(255, count - done);
    r->w16(0x0028);
    r->pt(at);
    r->w8(n);
    r->bytes(text + done, size_t(n));
    r->pad();
    at.h = SInt16(at.h + TextWidth(text, SInt16(done), SInt16(n)));
    done += n;
  }
}

// CopyBits into a recording port: direct sources become DirectBitsRect with
// three packed planes (the top byte is not colour); indexed and 1-bit
// sources PackBitsRect with their colour table. Wide sources go in strips.
void pic_bits(GrafPtr p, const BitMap* src, const Rect& srcRect, const Rect& dstRect, int mode, RgnHandle mask) {
  PicRecorder* r = rec(p);
  if (!r || !src) return;
  Surface S = surface_of(src);
  if (!S.drawable()) return;
  Rect sr;
  if (!SectRect(&srcRect, &S.bounds, &sr)) return;
  int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  sync_clip(p, r);
  sync_colours(p, r);
  Handle maskData = mask ? vx_region_to_stored(mask) : nullptr;
  bool isPixMap = vx_row_bytes_is_pixmap(src->rowBytes) || (src->rowBytes & 0xFFFF) == kPortBitsIsPixMap;
  const bool alpha = S.direct && S.depth == 32 && vx_row_bytes_is_pixmap(src->rowBytes) &&
                     (src->rowBytes & 0xFFFF) != kPortBitsIsPixMap &&
                     reinterpret_cast<const PixMap*>(src)->cmpCount == 4;
  const int kStrip = S.direct ? 2000 : 4000;
  for (int left = sr.left; left < sr.right; left += kStrip) {
    Rect chunk{sr.top, SInt16(left), sr.bottom, SInt16(std::min<int>(sr.right, left + kStrip))};
    Rect dst{SInt16(dstRect.top + (int64_t(chunk.top - srcRect.top) * dh) / sh),
             SInt16(dstRect.left + (int64_t(chunk.left - srcRect.left) * dw) / sw),
             SInt16(dstRect.top + (int64_t(chunk.bottom - srcRect.top) * dh) / sh),
             SInt16(dstRect.left + (int64_t(chunk.right - srcRect.left) * dw) / sw)};
    int w = chunk.right - chunk.left, h = chunk.bottom - chunk.top;
    int x0 = chunk.left - S.bounds.left, y0 = chunk.top - S.bounds.top;
    if (S.direct) {
      int rowBytes = w * 4;
      int packType = rowBytes < 8 ? 1 : 4;
      // A source whose pixel map counts four components keeps its top byte
      // as a fourth (alpha) plane in front of the colour planes.
      const int cmp = packType == 4 && alpha ? 4 : 3;
      r->w16(maskData ? 0x009B : 0x009A);
      r->w32(0x000000FF);
      r->w16(rowBytes | 0x8000);
      r->rect(chunk);
      r->w16(0);
      r->w16(packType);
      r->w32(0);
      r->w32(0x00480000);
      r->w32(0x00480000);
      r->w16(kPixTypeDirect);
      r->w16(32);
      r->w16(cmp);
      r->w16(8);
      r->w32(0);
      r->w32(0);
      r->w32(0);
      r->rect(chunk);
      r->rect(dst);
      r->w16(mode);
      if (maskData) r->bytes(*maskData, size_t(GetHandleSize(maskData)));
      std::vector<uint8_t> planes(size_t(w) * size_t(cmp)), packed;
      const size_t o = size_t(cmp - 3) * size_t(w);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const uint32_t px = get_px(S, x0 + x, y0 + y);
          RGBColor c = pixel_to_rgb(S, px);
          if (cmp == 4) planes[size_t(x)] = uint8_t(px >> 24);
          planes[o + size_t(x)] = uint8_t(c.red >> 8);
          planes[o + size_t(w + x)] = uint8_t(c.green >> 8);
          planes[o + size_t(2 * w + x)] = uint8_t(c.blue >> 8);
        }
        if (packType == 1) {
          for (int x = 0; x < w; ++x) {
            r->w8(0);
            r->w8(planes[size_t(x)]);
            r->w8(planes[size_t(w + x)]);
            r->w8(planes[size_t(2 * w + x)]);
          }
          continue;
        }
        packed.clear();
        pack_bits(planes.data(), planes.size(), packed);
        if (rowBytes > 250) r->w16(int(packed.size()));
        else r->w8(int(packed.size()));
        r->bytes(packed.data(), packed.size());
      }
    } else {
      int depth = S.depth;
      int rowBytes = ((w * depth + 15) / 16) * 2;
      bool packed = rowBytes >= 8;
      r->w16((packed ? 0x0098 : 0x0090) + (maskData ? 1 : 0));
      if (isPixMap) {
        r->w16(rowBytes | 0x8000);
        r->rect(chunk);
        r->w16(0);
        r->w16(0);
        r->w32(0);
        r->w32(0x00480000);
        r->w32(0x00480000);
        r->w16(kPixTypeIndexed);
        r->w16(depth);
        r->w16(1);
        r->w16(depth);
        r->w32(0);
        r->w32(0);
        r->w32(0);
        int n = 1 << depth;
        r->w32(0);
        r->w16(0x8000);   // entries by position
        r->w16(n - 1);
        for (int i = 0; i < n; ++i) {
          RGBColor c = pixel_to_rgb(S, uint32_t(i));
          r->w16(i);
          r->w16(c.red);
          r->w16(c.green);
          r->w16(c.blue);
        }
      } else {
        r->w16(rowBytes);
        r->rect(chunk);
      }
      r->rect(chunk);
      r->rect(dst);
      r->w16(mode);
      if (maskData) r->bytes(*maskData, size_t(GetHandleSize(maskData)));
      std::vector<uint8_t> row(static_cast<size_t>(rowBytes)), out;
      Surface R;
      R.base = row.data();
      R.rowBytes = rowBytes;
      R.depth = depth;
      R.bounds = Rect{0, 0, 1, SInt16(w)};
      for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x) put_px(R, x, 0, get_px(S, x0 + x, y0 + y));
        if (!packed) {
          r->bytes(row.data(), row.size());
          continue;
        }
        out.clear();
        pack_bits(row.data(), row.size(), out);
        if (rowBytes > 250) r->w16(int(out.size()));
        else r->w8(int(out.size()));
        r->bytes(out.data(), out.size());
      }
    }
    r->pad();
  }
  if (maskData) DisposeHandle(maskData);
}

}  // namespace qdi

PicHandle OpenPicture(const Rect* picFrame) {
  GrafPtr p = cur_port();
  if (!p || !picFrame) return nullptr;
  PicHandle pic = PicHandle(NewHandleClear(sizeof(Picture)));
  if (!pic) return nullptr;
  (**pic).picSize = 10;
  (**pic).picFrame = *picFrame;
  delete rec(p);
  PicRecorder* r = new PicRecorder;
  r->pic = pic;
  r->frame = *picFrame;
  r->w16(0);
  r->rect(*picFrame);
  r->w16(0x0011);
  r->w16(0x02FF);
  r->w16(0x0C00);
  r->w16(0xFFFE);   // extended version 2 header
  r->w16(0);
  r->w32(0x00480000);
  r->w32(0x00480000);
  r->rect(*picFrame);
  r->w32(0);
  r->w16(0x001E);   // default highlight
  p->picSave = reinterpret_cast<Handle>(r);
  HidePen();
  return pic;
}

void ClosePicture() {
  GrafPtr p = cur_port();
  PicRecorder* r = rec(p);
  if (!r) return;
  p->picSave = nullptr;
  ShowPen();
  r->pad();
  r->w16(0x00FF);
  put_be16(r->d.data(), uint16_t(r->d.size() & 0xFFFF));
  PicHandle pic = r->pic;
  SetHandleSize(Handle(pic), Size(r->d.size()));
  if (GetHandleSize(Handle(pic)) == Size(r->d.size())) {
    std::memcpy(*Handle(pic), r->d.data(), r->d.size());
    // The record's fields in native form for callers that read them.
    (**pic).picSize = SInt16(r->d.size() & 0xFFFF);
    (**pic).picFrame = r->frame;
  } else {
    // No memory for the data: an empty picture of the frame.
    SetHandleSize(Handle(pic), sizeof(Picture));
    (**pic).picSize = 10;
    (**pic).picFrame = r->frame;
  }
  delete r;
}

void KillPicture(PicHandle pic) {
  if (pic) DisposeHandle(Handle(pic));
}

void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle) {
  GrafPtr p = cur_port();
  if (!p) return;
  if (p->grafProcs && p->grafProcs->commentProc) p->grafProcs->commentProc(kind, dataSize, dataHandle);
  PicRecorder* r = rec(p);
  if (!r) return;
  Size have = dataHandle ? GetHandleSize(dataHandle) : 0;
  if (dataSize <= 0 || !dataHandle) {
    r->w16(0x00A0);
    r->w16(kind);
    return;
  }
  int n = int(std::min<Size>(dataSize, have));
  r->w16(0x00A1);
  r->w16(kind);
  r->w16(n);
  r->bytes(*dataHandle, size_t(n));
  r->pad();
}
