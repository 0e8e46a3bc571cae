/*
 * Computes the new colours of a fill and merges them into a picture's tiles row by row. For a
 * gradation, FillColours tabulates the whole ramp when it is built, so row() just looks up an
 * index per pixel. Each fill reads a row, asks row() for the colours, merges the two and writes
 * the row back. The top byte of a pixel is its mask and is ORed in again, so new colours must
 * arrive with that byte zero.
 */
#include "selection/fill_render.h"

#include "brush/clone_source_spans.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colours.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "selection/seed_fill.h"

namespace {

// n / d as a 16.16 fraction; an area one pixel across (d of 0) gives 1.0,
// as a saturating ratio does.
Fixed fraction(SInt32 n, SInt32 d) {
  if (d <= 0) return 0x10000;
  // Widened first, since n << 16 leaves 32 bits once n reaches 32768; 10 / 20 gives 0x8000.
  return Fixed((SInt64(n) << 16) / d);
}

// Holds one row of pixels and frees it on each return path. Copying is deleted because two owners
// would dispose of the same block.
class Buffer {
 public:
  explicit Buffer(SInt32 n) : p_(n > 0 ? reinterpret_cast<UInt32*>(NewPtr(Size(n) * 4)) : nullptr) {}
  ~Buffer() {
    if (p_) DisposePtr(reinterpret_cast<Ptr>(p_));
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  UInt32* get() const { return p_; }

 private:
  UInt32* p_;
};

}  // namespace

UInt32 gradation_colour(Fixed t) {
  // 1.0 is 0x10000, which would wrap to 0 in 16 bits and give the secondary colour, so it is held
  // at 0xFFFF.
  const UInt16 w = t >= 0x10000 ? UInt16(0xFFFF) : t <= 0 ? UInt16(0) : UInt16(t);
  return blend_pixels(secondary_color, primary_color, w);
}

SInt32 diagonal_position(SInt16 direction, const Rect& r, SInt32 x, SInt32 y) {
  // Steps along both axes from a corner: bottom left for 1, top left for 3, top right for 5,
  // bottom right for 7. The ramp coefficients in the FillColours constructor must give the same
  // numbers.
  switch (direction) {
    case 1: return (x - r.left) + (r.bottom - 1 - y);
    case 3: return (x - r.left) + (y - r.top);
    case 5: return (r.right - 1 - x) + (y - r.top);
    case 7: return (r.right - 1 - x) + (r.bottom - 1 - y);
  }
  return 0;
}

FillColours::FillColours(SInt16 with, SInt16 direction, const Rect& area, SInt32 p_min, SInt32 p_max,
                         Point offset)
    : with_(with), colour_(primary_color & 0x00FFFFFFu), area_(area), offset_(offset) {
  if (with_ != 2) return;
  const SInt32 w = area.right - area.left, h = area.bottom - area.top;
  SInt32 denominator = 0, low = 0, high = 0;
  GradationRamp& g = ramp_;
  switch (direction & 7) {
    case 0: g = {0, -1, h - 1}; denominator = h - 1; high = h - 1; break;
    case 2: g = {1, 0, 0}; denominator = w - 1; high = w - 1; break;
    case 4: g = {0, 1, 0}; denominator = h - 1; high = h - 1; break;
    case 6: g = {-1, 0, w - 1}; denominator = w - 1; high = w - 1; break;
    case 1: g = {1, -1, h - 1}; break;
    case 3: g = {1, 1, 0}; break;
    case 5: g = {-1, 1, w - 1}; break;
    case 7: g = {-1, -1, w - 1 + h - 1}; break;
  }
  // Diagonals run between the measured ends. With p_min 10 and p_max 30, index 20 gives 10/20,
  // index 5 lies before the start and becomes 0, and index 40 gives 1.5, which gradation_colour
  // holds at the primary.
  if (direction & 1) {
    low = p_min;
    high = p_max;
    denominator = p_max - p_min;
  }
  // Every index a pixel of the area can have, so that a position outside
  // the measured ends still reads a colour (clamped to 0..1.0).
  const SInt32 first = 0, last = w + h;
  g.base = first;
  g.count = last - first + 1;
  g.colours = reinterpret_cast<UInt32*>(NewPtr(Size(g.count) * 4));
  // row() reads the table unchecked, so ok() has to be tested before a gradation is used.
  if (!g.colours) {
    ok_ = false;
    return;
  }
  for (SInt32 i = 0; i < g.count; ++i) {
    const SInt32 n = first + i - low;
    g.colours[i] = gradation_colour(n < 0 ? 0 : fraction(n, denominator));
  }
  (void)high;
}

FillColours::~FillColours() {
  if (ramp_.colours) DisposePtr(reinterpret_cast<Ptr>(ramp_.colours));
}

void FillColours::row(SInt32 y, SInt32 x, SInt32 count, UInt32* out) const {
  switch (with_) {
    case 2: {
      const GradationRamp& g = ramp_;
      SInt32 index = g.a * (x - area_.left) + g.b * (y - area_.top) + g.c - g.base;
      for (SInt32 i = 0; i < count; ++i, index += g.a) {
        const SInt32 k = index < 0 ? 0 : index >= g.count ? g.count - 1 : index;
        out[i] = g.colours[k];
      }
      return;
    }
    case 3:
      read_clone_source_span_filled(y + offset_.v, x + offset_.h, count, out);
      for (SInt32 i = 0; i < count; ++i) out[i] &= 0x00FFFFFFu;
      return;
    default:
      for (SInt32 i = 0; i < count; ++i) out[i] = colour_;
  }
}

Boolean fill_marked_region(PictureRecord* target, const RegionMask& mask, const FillColours& colours,
                           Boolean weighted_by_mask) {
  const Rect b = mask.bounds;
  const SInt32 w = b.right - b.left;
  if (w <= 0 || b.bottom <= b.top) return true;
  Buffer pixels(w), fresh(w);
  if (!pixels.get() || !fresh.get()) return false;
  UInt32* px = pixels.get();
  UInt32* nc = fresh.get();
  for (SInt32 y = b.top; y < b.bottom; ++y) {
    const UInt8* bits = mask.bits + y * mask.row_bytes;
    // Rows with nothing marked are skipped whole.
    SInt32 first = -1, last = -1;
    for (SInt32 x = b.left; x < b.right; ++x) {
      const UInt8 byte = bits[x >> 3];
      if (!byte) {
        // Passes the rest of an empty byte at once: x = 10 becomes 15, and the loop's increment
        // moves on to 16.
        x |= 7;
        continue;
      }
      if ((byte >> (x & 7)) & 1) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    const SInt32 n = last - first + 1;
    tile_grid_read_row(&target->pixel_grid, y, first, n, px);
    colours.row(y, first, n, nc);
    for (SInt32 i = 0; i < n; ++i) {
      const SInt32 x = first + i;
      if (!((bits[x >> 3] >> (x & 7)) & 1)) continue;
      const UInt32 m = px[i] >> 24;
      UInt32 c = nc[i];
      // Scales the new colour towards black by the mask: 200 at m = 128 becomes 200 * 32896 >> 16
      // = 100. A full mask skips this, as truncation would turn 200 into 199.
      if (weighted_by_mask && m < 255) {
        const UInt32 k = m * 257;
        c = ((((c >> 16) & 0xFF) * k >> 16) << 16) | ((((c >> 8) & 0xFF) * k >> 16) << 8) | ((c & 0xFF) * k >> 16);
      }
      px[i] = (m << 24) | c;
    }
    tile_grid_write_row(&target->pixel_grid, y, first, n, px);
  }
  return true;
}

Boolean fill_whole_rect(PictureRecord* target, const Rect& r, const FillColours& colours) {
  const SInt32 w = r.right - r.left;
  if (w <= 0 || r.bottom <= r.top) return true;
  Buffer pixels(w), fresh(w);
  if (!pixels.get() || !fresh.get()) return false;
  UInt32* px = pixels.get();
  UInt32* nc = fresh.get();
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&target->pixel_grid, y, r.left, w, px);
    colours.row(y, r.left, w, nc);
    for (SInt32 i = 0; i < w; ++i) px[i] = (px[i] & 0xFF000000u) | nc[i];
    tile_grid_write_row(&target->pixel_grid, y, r.left, w, px);
  }
  return true;
}

Boolean fill_frisket_side(PictureRecord* target, const Rect& r, const FillColours& colours, Boolean inside) {
  const SInt32 w = r.right - r.left;
  if (w <= 0 || r.bottom <= r.top) return true;
  Buffer pixels(w), fresh(w);
  if (!pixels.get() || !fresh.get()) return false;
  UInt32* px = pixels.get();
  UInt32* nc = fresh.get();
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&target->pixel_grid, y, r.left, w, px);
    colours.row(y, r.left, w, nc);
    for (SInt32 i = 0; i < w; ++i) {
      const UInt32 m = px[i] >> 24;
      // g is how much of the old pixel is kept. With inside set, a mask of 0 takes the new colour
      // whole and 255 is left alone; otherwise the two swap. Inside at m = 64, the new colour
      // weighs 191 * 257 = 49087 of 65536, about three quarters.
      const UInt32 g = inside ? m : 255 - m;
      if (g == 255) continue;
      const UInt32 c = g == 0 ? nc[i] : blend_pixels(px[i], nc[i], UInt16((255 - g) * 257));
      px[i] = (m << 24) | c;
    }
    tile_grid_write_row(&target->pixel_grid, y, r.left, w, px);
  }
  return true;
}
