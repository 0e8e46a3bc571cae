/*
 * Filters a picture row by row using the mean over a kernel made of row spans. kernel_filter_start
 * fills a ring with source rows and their running sums, each kernel_filter_row writes one output
 * row and renews the oldest slot, and kernel_filter_end frees the block. A span's sum is the
 * difference of two running sums, so its cost does not grow with its length. Output rows come
 * strictly in order from top. Highpass and sharpen work on HLS lightness alone, the other kinds on
 * three colour channels.
 */
#include "color/model/kernel_filter.h"

#include <cmath>
#include <cstring>

#include "color/model/colour_maths.h"
#include "platform/memory/memory.h"

namespace {

bool lightness_kind(SInt16 kind) { return kind == kKernelHighpass || kind == kKernelSharpen; }

SInt32* ring_sums(KernelFilter* f, SInt32 slot) {
  // Each plane has ring_width + 1 entries: entry i is the total of the first i pixels, and entry 0
  // is zero.
  return f->sums + size_t(slot) * size_t(f->planes) * size_t(f->ring_width + 1);
}
UInt32* ring_raw(KernelFilter* f, SInt32 slot) { return f->raw + size_t(slot) * size_t(f->ring_width); }

// Reads source row `row` into ring slot `slot` and sums along it.
void fill_slot(KernelFilter* f, SInt32 slot, SInt32 row) {
  UInt32* raw = ring_raw(f, slot);
  // The reader is also asked for pixels outside the output area, as far as the kernel reaches, and
  // must fill all ring_width of them.
  f->reader(f->context, row, f->left + f->shape.leftmost, f->ring_width, raw);
  SInt32* s = ring_sums(f, slot);
  const SInt32 stride = f->ring_width + 1;
  const SInt32 n = f->ring_width;
  if (lightness_kind(f->kind)) {
    SInt32 total = 0;
    s[0] = 0;
    for (SInt32 i = 0; i < n; ++i) {
      // The slot keeps the HLS form, so kernel_filter_row can change the lightness and convert
      // back with hue, saturation and top byte intact.
      raw[i] = rgb_to_hls(raw[i]);
      total += SInt32((raw[i] >> 8) & 0xFF);
      s[i + 1] = total;
    }
    return;
  }
  SInt32 *r = s, *g = s + stride, *b = s + 2 * stride;
  SInt32 tr = 0, tg = 0, tb = 0;
  r[0] = g[0] = b[0] = 0;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 p = raw[i];
    tr += SInt32((p >> 16) & 0xFF);
    tg += SInt32((p >> 8) & 0xFF);
    tb += SInt32(p & 0xFF);
    r[i + 1] = tr;
    g[i + 1] = tg;
    b[i + 1] = tb;
  }
}

// acc[x] (=|+=) hi[x] - lo[x]: one kernel row's span sums for every column.
void add_spans(SInt32* __restrict acc, const SInt32* __restrict hi, const SInt32* __restrict lo, SInt32 n,
               bool first) {
  if (first)
    for (SInt32 x = 0; x < n; ++x) acc[x] = hi[x] - lo[x];
  else
    for (SInt32 x = 0; x < n; ++x) acc[x] += hi[x] - lo[x];
}

inline SInt32 mean_of(SInt32 sum, SInt32 half, UInt64 divide) {
  // Adding half the count rounds to nearest: for 9 pixels summing to 1,004, (1,004 + 4) / 9 gives
  // 112. divide is 2^48 / count + 1, which replaces the division by a multiplication.
  return SInt32((UInt64(UInt32(sum + half)) * divide) >> 48);
}

inline SInt32 clamp_byte(SInt32 v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

void kernel_shape_for(KernelShape* shape, SInt16 kind, float radius, float second, float third) {
  if (kind == kKernelMotionBlur) build_kernel_shape(shape, radius, second, third);
  else build_kernel_shape(shape, radius, 0.0f, 1.0f);
}

SInt64 kernel_filter_bytes(const KernelShape& k, SInt16 kind, SInt32 width) {
  // For width 100, leftmost -2 and rightmost 2 the ring is 105 wide. With 5 kernel rows and three
  // planes that takes 5 x (420 + 1,272) + 1,200 = 9,660 bytes.
  const SInt64 ring_width = SInt64(width) + (k.rightmost - k.leftmost) + 1;
  const SInt64 planes = lightness_kind(kind) ? 1 : 3;
  return SInt64(k.row_count) * (ring_width * 4 + planes * (ring_width + 1) * 4) + planes * SInt64(width) * 4;
}

// Overwrites the whole filter without freeing, so one already started must first go through
// kernel_filter_end. On failure no block is held.
Boolean kernel_filter_start(KernelFilter* f, SInt16 kind, float radius, float second, float third, SInt32 top,
                            SInt32 bottom, SInt32 left, SInt32 width, KernelRowReader reader, void* context) {
  *f = KernelFilter{};
  f->kind = kind;
  kernel_shape_for(&f->shape, kind, radius, second, third);
  if (f->shape.row_count <= 0 || width <= 0) return false;
  if (kind == kKernelSharpen) {
    // The gains are held in 1/256 steps, so 1.5 becomes 384.
    f->highlight = SInt32(second * 256.0f);
    f->shadow = SInt32(third * 256.0f);
  }
  f->top = top;
  f->bottom = bottom;
  f->left = left;
  f->width = width;
  f->ring_width = width + (f->shape.rightmost - f->shape.leftmost) + 1;
  f->planes = lightness_kind(kind) ? 1 : 3;
  f->divide = (UInt64(1) << 48) / UInt64(f->shape.pixel_count) + 1;
  f->reader = reader;
  f->context = context;
  const SInt64 bytes = kernel_filter_bytes(f->shape, kind, width);
  if (bytes <= 0 || bytes > SInt64(0x7FFFFFFF)) return false;
  f->block = NewPtr(Size(bytes));
  if (!f->block) return false;
  const SInt32 rows = f->shape.row_count;
  // Raw pixels, running sums and accumulators follow one another; their sizes must agree with
  // kernel_filter_bytes.
  f->raw = reinterpret_cast<UInt32*>(f->block);
  f->sums = reinterpret_cast<SInt32*>(f->raw + size_t(rows) * size_t(f->ring_width));
  f->acc = f->sums + size_t(rows) * size_t(f->planes) * size_t(f->ring_width + 1);
  const SInt32 first_dy = f->shape.rows[0].dy;
  // Slot k takes kernel row k, which relies on the kernel's dy values being consecutive, top
  // first.
  for (SInt32 k = 0; k < rows; ++k) fill_slot(f, k, top + first_dy + k);
  f->next_row = top;
  f->ring_top = 0;
  return true;
}

void kernel_filter_row(KernelFilter* f, UInt32* out) {
  const KernelShape& k = f->shape;
  const SInt32 rows = k.row_count, n = f->width, stride = f->ring_width + 1;
  SInt32 centre_slot = 0;
  for (SInt32 i = 0; i < rows; ++i) {
    // With 5 rows and ring_top 3, kernel row 2 is in slot 0.
    const SInt32 slot = (f->ring_top + i) % rows;
    if (k.rows[i].dy == 0) centre_slot = slot;
    const SInt32 start = k.rows[i].left - k.leftmost;
    const SInt32* s = ring_sums(f, slot);
    for (SInt32 p = 0; p < f->planes; ++p) {
      const SInt32* plane = s + size_t(p) * size_t(stride);
      // The first kernel row assigns instead of adding, so the accumulators need no clearing.
      add_spans(f->acc + size_t(p) * size_t(n), plane + start + k.rows[i].count, plane + start, n, i == 0);
    }
  }
  // Slot index 0 holds the column at leftmost, so the shift makes centre[x] the pixel under output
  // column x.
  const UInt32* centre = ring_raw(f, centre_slot) - k.leftmost;
  const SInt32 half = k.pixel_count / 2;
  const UInt64 divide = f->divide;
  if (f->kind == kKernelSoften || f->kind == kKernelMotionBlur) {
    const SInt32 *r = f->acc, *g = f->acc + n, *b = f->acc + 2 * n;
    for (SInt32 x = 0; x < n; ++x)
      out[x] = (centre[x] & 0xFF000000u) | (UInt32(mean_of(r[x], half, divide)) << 16) |
               (UInt32(mean_of(g[x], half, divide)) << 8) | UInt32(mean_of(b[x], half, divide));
  } else {
    const bool highpass = f->kind == kKernelHighpass;
    for (SInt32 x = 0; x < n; ++x) {
      const UInt32 h = centre[x];
      const SInt32 c = SInt32((h >> 8) & 0xFF);
      const SInt32 mean = mean_of(f->acc[x], half, divide);
      SInt32 l;
      if (highpass) {
        // A pixel equal to its surroundings becomes mid-grey 128; lightness 140 over a mean of 100
        // gives 168.
        l = c + 128 - mean;
      } else {
        // Lightness 100 over a mean of 90 with gain 384 moves by 3,840 >> 8 = 15, to 115.
        const SInt32 d = c - mean;
        // An arithmetic shift: negative deviations round toward minus infinity.
        l = c + ((d * (d > 0 ? f->highlight : f->shadow)) >> 8);
      }
      out[x] = hls_to_rgb((h & 0xFFFF00FFu) | (UInt32(clamp_byte(l)) << 8));
    }
  }
  // The ring's first row gives way to the row below the kernel's last
  // (after the last output row there is nothing more to read).
  const SInt32 last_dy = k.rows[rows - 1].dy;
  // After output row 10 with last_dy 2 this reads row 13, the lowest one row 11 needs. It must
  // precede the step of ring_top, which still names the oldest slot.
  if (f->next_row + 1 < f->bottom) fill_slot(f, f->ring_top, f->next_row + last_dy + 1);
  f->ring_top = (f->ring_top + 1) % rows;
  ++f->next_row;
}

void kernel_filter_end(KernelFilter* f) {
  // The reset below clears the pointer, so a second call frees nothing.
  if (f->block) DisposePtr(f->block);
  *f = KernelFilter{};
}
