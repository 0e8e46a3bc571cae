/*
 * Streams an image through one of four workers that resample_rows picks from the sizes. Each
 * worker takes its buffers from a Scratch first, then makes destination rows in order, pulling
 * source rows forward only and at most once each. Rows are resized across as they arrive; the
 * interpolators keep the last two or four results in a ring, while the area reducer keeps running
 * totals. Every finished row goes to the sink, and after_row turns its answer and the cancel key
 * into a reason to stop.
 */
#include "color/model/row_resampler.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "color/model/cubic_weights.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "shell/framework/dialog_events.h"

namespace {

// Working memory from the heap, all of it had before the first row is
// asked for and given back on every way out.
class Scratch {
 public:
  ~Scratch() {
    for (int i = 0; i < count_; ++i) DisposePtr(blocks_[i]);
  }
  // Failure is sticky: after one failed request each later one returns null too, so a worker can
  // make all its requests and test failed() once. Blocks come zeroed, and a request for no
  // elements still gets room for one.
  template <class T>
  T* take(SInt64 elements) {
    if (failed_ || count_ == kMax) {
      failed_ = true;
      return nullptr;
    }
    Ptr p = NewPtrClear(Size(std::max<SInt64>(elements, 1) * SInt64(sizeof(T))));
    if (!p) {
      failed_ = true;
      return nullptr;
    }
    blocks_[count_++] = p;
    return reinterpret_cast<T*>(p);
  }
  bool failed() const { return failed_; }

 private:
  static constexpr int kMax = 16;
  Ptr blocks_[kMax] = {};
  int count_ = 0;
  bool failed_ = false;
};

inline UInt32 channel(UInt32 p, int c) { return (p >> (c * 8)) & 0xFF; }

// Corner-to-corner step of an interpolation path, 16.16.
inline SInt64 corner_step(SInt32 source, SInt32 destination) {
  return destination > 1 ? SInt64(FixRatio(SInt16(source - 1), SInt16(destination - 1))) : 0;
}

// After each delivered row: the sink's answer and the cancel key.
inline SInt16 after_row(SInt16 sink_answer, Boolean poll_cancel) {
  if (sink_answer == 1) return kResampleStopped;
  if (poll_cancel && user_cancelled()) return kResampleCancelled;
  return kResampleDone;
}

SInt16 copy_rows(SInt32 rows, SInt32 columns, ResampleRowSource source, void* sc, ResampleRowSink sink, void* kc,
                 Boolean poll_cancel) {
  Scratch s;
  UInt32* row = s.take<UInt32>(columns);
  if (s.failed()) return kResampleNoMemory;
  for (SInt32 y = 0; y < rows; ++y) {
    source(sc, row);
    if (SInt16 r = after_row(sink(kc, row), poll_cancel)) return r;
  }
  return kResampleDone;
}

// ---- Bilinear ----

// One source row across: each byte interpolated between its two columns.
void bilinear_across(const UInt32* p, SInt32 sc, UInt32* out, SInt32 dc, SInt64 step) {
  SInt64 pos = 0;
  for (SInt32 x = 0; x < dc; ++x, pos += step) {
    // The step is rounded, so the position is held to the last column; there the right-hand
    // neighbour is the same pixel.
    const SInt32 x0 = std::min<SInt32>(SInt32(pos >> 16), sc - 1);
    const SInt32 f = SInt32(pos & 0xFFFF);
    const UInt32 a = p[x0], b = p[std::min(x0 + 1, sc - 1)];
    if (f == 0 || a == b) {
      out[x] = a;
      continue;
    }
    UInt32 v = 0;
    for (int c = 0; c < 4; ++c) {
      const SInt32 ca = SInt32(channel(a, c)), cb = SInt32(channel(b, c));
      // Halfway from 10 to 20 adds 5 and gives 15. The result stays between the two bytes, so
      // nothing carries into the next channel.
      v |= UInt32(ca + (((cb - ca) * f + 0x8000) >> 16)) << (c * 8);
    }
    out[x] = v;
  }
}

SInt16 resample_bilinear(SInt32 sr, SInt32 sc, SInt32 dr, SInt32 dc, ResampleRowSource source, void* scx,
                         ResampleRowSink sink, void* kcx, Boolean poll_cancel) {
  Scratch s;
  UInt32* src = s.take<UInt32>(sc);
  UInt32* across[2] = {s.take<UInt32>(dc), s.take<UInt32>(dc)};
  UInt32* dst = s.take<UInt32>(dc);
  if (s.failed()) return kResampleNoMemory;
  const SInt64 xstep = corner_step(sc, dc), ystep = corner_step(sr, dr);
  SInt32 read = 0;  // source rows read; across[r & 1] holds row r
  // Reads forward until row r is in the ring. Only the last two rows survive, so requests may not
  // go further back than that; the caller's y0 never decreases, which keeps this true.
  auto have = [&](SInt32 r) {
    r = std::min(r, sr - 1);
    while (read <= r) {
      source(scx, src);
      bilinear_across(src, sc, across[read & 1], dc, xstep);
      ++read;
    }
    return across[r & 1];
  };
  SInt64 pos = 0;
  for (SInt32 y = 0; y < dr; ++y, pos += ystep) {
    const SInt32 y0 = std::min<SInt32>(SInt32(pos >> 16), sr - 1);
    const SInt32 g = SInt32(pos & 0xFFFF);
    const UInt32* top = have(y0);
    const UInt32* bottom = have(y0 + 1);
    // The pointers are equal when y0 is the last source row and y0 + 1 was clamped back to it.
    if (g == 0 || top == bottom) {
      std::memcpy(dst, top, size_t(dc) * 4);
    } else {
      for (SInt32 x = 0; x < dc; ++x) {
        const UInt32 a = top[x], b = bottom[x];
        UInt32 v = 0;
        for (int c = 0; c < 4; ++c) {
          const SInt32 ca = SInt32(channel(a, c)), cb = SInt32(channel(b, c));
          v |= UInt32(ca + (((cb - ca) * g + 0x8000) >> 16)) << (c * 8);
        }
        dst[x] = v;
      }
    }
    if (SInt16 r = after_row(sink(kcx, dst), poll_cancel)) return r;
  }
  return kResampleDone;
}

// ---- Cubic ----

// Where each destination column samples: its first tap and the weights of
// its fraction, worked out once for every row.
struct CubicTaps {
  SInt32* index;  // 4 per column, the edge pixels past the row's ends
  SInt16* weight;  // 4 per column
};

void cubic_taps(SInt32 sc, SInt32 dc, SInt64 step, const CubicTaps& t) {
  SInt64 pos = 0;
  for (SInt32 x = 0; x < dc; ++x, pos += step) {
    const SInt32 x0 = std::min<SInt32>(SInt32(pos >> 16), sc - 1);
    // The top 8 bits of the fraction pick one of 256 weight sets: a fraction of 0x8000 picks entry
    // 128.
    const CubicWeights& w = cubic_weight_table[(pos & 0xFFFF) >> 8];
    for (int k = 0; k < 4; ++k) {
      // x0 is the second of the four taps. Clamping repeats the edge pixel, so column 0 uses
      // indexes 0, 0, 1, 2 in a row of at least three.
      t.index[4 * x + k] = std::clamp(x0 - 1 + k, 0, sc - 1);
      t.weight[4 * x + k] = w.w[k];
    }
  }
}

// One source row across into four 16-bit channel planes (32 x the byte).
void cubic_across(const UInt32* p, const CubicTaps& t, SInt16* out, SInt32 dc) {
  for (SInt32 x = 0; x < dc; ++x) {
    const SInt32* ix = t.index + 4 * x;
    const SInt16* w = t.weight + 4 * x;
    const UInt32 a = p[ix[0]], b = p[ix[1]], c = p[ix[2]], d = p[ix[3]];
    for (int ch = 0; ch < 4; ++ch) {
      const int sh = ch * 8;
      const SInt32 v = SInt32((a >> sh) & 0xFF) * w[0] + SInt32((b >> sh) & 0xFF) * w[1] +
                       SInt32((c >> sh) & 0xFF) * w[2] + SInt32((d >> sh) & 0xFF) * w[3];
      // A flat 200 under weights adding up to 8192 becomes 1638400 >> 8 = 6400, 32 times the byte.
      // Nothing is clamped here: 255 becomes 8160, leaving 16-bit room for overshoot either way
      // until cubic_down.
      out[size_t(ch) * size_t(dc) + size_t(x)] = SInt16(v >> 8);
    }
  }
}

// Down one column of planes: the four rows weighted, rounded and clamped.
void cubic_down(const SInt16* s0, const SInt16* s1, const SInt16* s2, const SInt16* s3, const CubicWeights& w,
                SInt32 n, UInt8* out) {
  const SInt32 w0 = w.w[0], w1 = w.w[1], w2 = w.w[2], w3 = w.w[3];
  SInt32 i = 0;
#ifdef __SSE2__
  // Pairs of rows interleaved so that one multiply-add takes two taps; the
  // packs saturate exactly as the clamp to 0..255 does.
  const __m128i w01 = _mm_set1_epi32(SInt32(UInt32(UInt16(w0)) | (UInt32(UInt16(w1)) << 16)));
  const __m128i w23 = _mm_set1_epi32(SInt32(UInt32(UInt16(w2)) | (UInt32(UInt16(w3)) << 16)));
  const __m128i two = _mm_set1_epi32(2);
  for (; i + 16 <= n; i += 16) {
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
      const SInt32 k = i + 8 * h;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s0 + k));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + k));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + k));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s3 + k));
      __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w01),
                                 _mm_madd_epi16(_mm_unpacklo_epi16(c, d), w23));
      __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w01),
                                 _mm_madd_epi16(_mm_unpackhi_epi16(c, d), w23));
      // The same two-stage shift as the scalar loop below, which must stay in step with it since
      // that loop finishes the last n % 16 values.
      lo = _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(lo, 16), two), 2);
      hi = _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(hi, 16), two), 2);
      half[h] = _mm_packs_epi32(lo, hi);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(half[0], half[1]));
  }
#endif
  for (; i < n; ++i) {
    const SInt32 sum = s0[i] * w0 + s1[i] * w1 + s2[i] * w2 + s3[i] * w3;
    // For the flat 200 above, 6400 * 8192 >> 16 is 800, and (800 + 2) >> 2 gives 200 back.
    out[i] = UInt8(std::clamp<SInt32>(((sum >> 16) + 2) >> 2, 0, 255));
  }
}

SInt16 resample_cubic(SInt32 sr, SInt32 sc, SInt32 dr, SInt32 dc, ResampleRowSource source, void* scx,
                      ResampleRowSink sink, void* kcx, Boolean poll_cancel) {
  build_cubic_weights();
  // The shared table is tested before any row is read or delivered.
  if (!cubic_weight_table) return kResampleNoMemory;
  Scratch s;
  UInt32* src = s.take<UInt32>(sc);
  SInt16* slot[4];
  for (auto& sl : slot) sl = s.take<SInt16>(SInt64(dc) * 4);
  UInt32* dst = s.take<UInt32>(dc);
  UInt8* planes = s.take<UInt8>(SInt64(dc) * 4);
  const CubicTaps taps{s.take<SInt32>(SInt64(dc) * 4), s.take<SInt16>(SInt64(dc) * 4)};
  if (s.failed()) return kResampleNoMemory;
  const SInt64 xstep = corner_step(sc, dc), ystep = corner_step(sr, dr);
  cubic_taps(sc, dc, xstep, taps);
  SInt32 read = 0;  // slot[r & 3] holds row r of the last four read
  // The ring of bilinear's have(), four rows deep because the taps reach from y0 - 1 to y0 + 2.
  auto row = [&](SInt32 r) {
    r = std::clamp<SInt32>(r, 0, sr - 1);  // the first row above, the last below
    while (read <= r) {
      source(scx, src);
      cubic_across(src, taps, slot[read & 3], dc);
      ++read;
    }
    return slot[r & 3];
  };
  SInt64 pos = 0;
  for (SInt32 y = 0; y < dr; ++y, pos += ystep) {
    const SInt32 y0 = std::min<SInt32>(SInt32(pos >> 16), sr - 1);
    const CubicWeights& w = cubic_weight_table[(pos & 0xFFFF) >> 8];
    // The furthest row is asked for first, which reads everything needed; the other three calls
    // then only look up slots.
    const SInt16* s3 = row(y0 + 2);
    const SInt16* s2 = row(y0 + 1);
    const SInt16* s1 = row(y0);
    const SInt16* s0 = row(y0 - 1);
    for (int c = 0; c < 4; ++c) {
      const size_t o = size_t(c) * size_t(dc);
      cubic_down(s0 + o, s1 + o, s2 + o, s3 + o, w, dc, planes + o);
    }
    // Puts the four byte planes back together into pixels, plane 0 in the low byte.
    for (SInt32 x = 0; x < dc; ++x)
      dst[x] = UInt32(planes[x]) | (UInt32(planes[dc + x]) << 8) | (UInt32(planes[2 * dc + x]) << 16) |
               (UInt32(planes[3 * size_t(dc) + x]) << 24);
    if (SInt16 r = after_row(sink(kcx, dst), poll_cancel)) return r;
  }
  return kResampleDone;
}

// ---- Area reduction ----

struct BoxAcross {
  SInt32 sc, dc;
  UInt32 rx, sx;  // 16.16 span per destination column; its inverse as a 16-bit fraction
};

// One source row reduced across into four accumulator planes.
void box_across(const BoxAcross& b, const UInt32* p, UInt32* out) {
  if (b.sc == b.dc) {
    for (SInt32 x = 0; x < b.dc; ++x)
      for (int c = 0; c < 4; ++c) out[size_t(c) * size_t(b.dc) + size_t(x)] = channel(p[x], c);
    return;
  }
  UInt64 start = 0;
  SInt32 i = 0;
  for (SInt32 x = 0; x < b.dc; ++x) {
    const UInt64 end = start + b.rx;
    // k is the pixel where the span ends and i the one where it began, so the next span starts
    // inside this k.
    const SInt32 k = SInt32(std::min<UInt64>(end >> 16, UInt64(b.sc - 1)));
    for (int c = 0; c < 4; ++c) {
      UInt32 value;
      if (k <= i) {
        value = channel(p[i], c);
      } else {
        UInt64 sum = UInt64(channel(p[i], c)) * (65535 - (start & 0xFFFF));
        UInt64 whole = 0;
        // Pixels wholly inside the span are added unweighted and shifted once to the 16.16 scale
        // of the weighted ends.
        for (SInt32 j = i + 1; j < k; ++j) whole += channel(p[j], c);
        sum += whole << 16;
        // The last pixel of the row counts whole where the span runs to the
        // row's end (its fraction there would be 0 and drop the pixel).
        const UInt64 last_weight = std::min<UInt64>(end - (UInt64(k) << 16), 0x10000);
        sum += UInt64(channel(p[k], c)) * last_weight;
        const UInt64 rounded = (sum + 0x8000) >> 16;
        value = UInt32((rounded * b.sx + 0x8000) >> 16);
      }
      out[size_t(c) * size_t(b.dc) + size_t(x)] = value;
    }
    start = end;
    i = k;
  }
}

SInt16 reduce_box(SInt32 sr, SInt32 sc, SInt32 dr, SInt32 dc, ResampleRowSource source, void* scx,
                  ResampleRowSink sink, void* kcx, Boolean poll_cancel) {
  Scratch s;
  // Accumulators are 32-bit: reductions past 257 to 1 would overflow 16 bits.
  UInt32* acc = s.take<UInt32>(SInt64(dc) * 4);
  UInt32* red = s.take<UInt32>(SInt64(dc) * 4);
  UInt32* src = s.take<UInt32>(sc);
  UInt32* dst = s.take<UInt32>(dc);
  if (s.failed()) return kResampleNoMemory;
  const BoxAcross across{sc, dc, UInt32(FixRatio(SInt16(sc), SInt16(dc))),
                         dc < sc ? UInt32(FixRatio(SInt16(dc), SInt16(sc))) : 0x10000u};
  // ry is the number of source rows per destination row, above 1 because resample_rows sends only
  // row reductions here; sy is its inverse, which turns totals into averages.
  const UInt32 ry = UInt32(FixRatio(SInt16(sr), SInt16(dr)));
  const UInt32 sy = UInt32(FixRatio(SInt16(dr), SInt16(sr)));
  const size_t n = size_t(dc) * 4;
  SInt32 read = 0;
  // Rebuilds red from src even when no row is left, because splitting at a boundary has already
  // reduced red in place.
  auto next = [&]() {
    if (read < sr) {
      source(scx, src);
      ++read;
    }
    box_across(across, src, red);  // past the end: the last row read again
  };
  next();
  std::memcpy(acc, red, n * 4);
  UInt64 end = 0;
  for (SInt32 r = 0; r < dr; ++r) {
    // The position adds up over the rows, and acc enters each pass holding what the previous row
    // left of its boundary source row. With 3 rows onto 2, end is 1.5 and then 3: the first output
    // takes row 0 and half of row 1, the second the other half and row 2.
    end += ry;
    const SInt32 ei = SInt32(end >> 16);
    const UInt32 ef = UInt32(end & 0xFFFF);
    while (read < std::min(ei, sr)) {
      next();
      for (size_t i = 0; i < n; ++i) acc[i] += red[i];
    }
    // The row at the boundary is split between this row and the next.
    next();
    for (size_t i = 0; i < n; ++i) {
      const UInt32 part = UInt32((UInt64(red[i]) * ef) >> 16);
      acc[i] += part;
      // Subtracting the very part that was added, instead of weighting by 1 - ef, means rounding
      // loses nothing between the two rows.
      red[i] -= part;
    }
    for (SInt32 x = 0; x < dc; ++x) {
      UInt32 v = 0;
      for (int c = 0; c < 4; ++c) {
        const UInt64 b = (UInt64(acc[size_t(c) * size_t(dc) + size_t(x)]) * sy + 0x8000) >> 16;
        // The cap keeps a total that rounding pushed past 255 out of the next channel.
        v |= UInt32(std::min<UInt64>(b, 255)) << (c * 8);
      }
      dst[x] = v;
    }
    if (SInt16 res = after_row(sink(kcx, dst), poll_cancel)) return res;
    // The remainder of the boundary row starts the next total. Where the boundary falls past the
    // last row, ef is 0 and the repeated row adds nothing.
    std::memcpy(acc, red, n * 4);
  }
  return kResampleDone;
}

}  // namespace

SInt16 resample_rows(Boolean smooth, SInt32 source_rows, SInt32 source_columns, SInt32 destination_rows,
                     SInt32 destination_columns, ResampleRowSource row_source, void* source_context,
                     ResampleRowSink row_sink, void* sink_context, Boolean poll_cancel) {
  const SInt32 sr = source_rows, sc = source_columns, dr = destination_rows, dc = destination_columns;
  // FixRatio takes 16-bit sizes, hence the upper limit. Sizes out of range give the no-memory
  // answer before either callback runs.
  if (sr <= 0 || sc <= 0 || dr <= 0 || dc <= 0 || sr > 32767 || sc > 32767 || dr > 32767 || dc > 32767)
    return kResampleNoMemory;
  if (sr == dr && sc == dc) return copy_rows(sr, sc, row_source, source_context, row_sink, sink_context, poll_cancel);
  // Area averaging needs fewer rows and no added columns: 100 x 100 to 50 rows of 200 columns
  // interpolates, and so does 100 rows of 50, where only the columns shrink.
  if (dr < sr && dc <= sc)
    return reduce_box(sr, sc, dr, dc, row_source, source_context, row_sink, sink_context, poll_cancel);
  if (smooth) return resample_cubic(sr, sc, dr, dc, row_source, source_context, row_sink, sink_context, poll_cancel);
  return resample_bilinear(sr, sc, dr, dc, row_source, source_context, row_sink, sink_context, poll_cancel);
}
