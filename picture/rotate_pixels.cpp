/*
 * Turns a floater by three shears: rows, then columns, then rows again, each line shifted by a
 * fractional offset that changes by a constant step from line to line. The angle is first brought
 * within a quarter turn either way, with a reversal in the first pass making up the other half
 * turn. The passes share two line buffers and write into fresh floaters A, B and C, where C is the
 * result. Outlines are turned separately by a matrix of the whole angle, and the source floater
 * stays with the caller.
 */
#include "picture/rotate_pixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "color/model/colour_maths.h"
#include "picture/floater_replace.h"
#include "picture/picture_clients.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/tile_spans.h"
#include "picture/transform_outlines.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"
#include "platform/resources/resources.h"

namespace {

constexpr double kPi = std::numbers::pi;

inline UInt32 edge_of(UInt32 p, Boolean transparent) { return (p & 0x00FFFFFFu) | (transparent ? 0xFF000000u : 0); }

// The pixel's colour with its mask byte moved from `from` toward `to` by w.
inline UInt32 with_mask_between(UInt32 colour, UInt32 from, UInt32 to, UInt16 w) {
  // The 16-bit weight is halved to 0..32767 for blend_channel.
  const SInt32 m = blend_channel(SInt32(from >> 24), SInt32(to >> 24), w >> 1);
  return (colour & 0x00FFFFFFu) | (UInt32(m) << 24);
}

// Three passes through line buffers; each pass's floater is freed as soon
// as the next one is filled.
struct Passes {
  // The image is W by H at first, then W1 by H, W1 by H2 and finally W3 by H2. t is tan(x / 2), ta
  // the same for the angle's absolute value, and s is sin(x).
  PictureRecord* f;
  SInt32 W, H, W1, H2, W3;
  double x, t, s, ta;
  bool half_turn;
  Boolean edge;
  UInt32* in;
  UInt32* out;
};

bool pass_rows_one(const Passes& q, PictureRecord* a) {
  // The start keeps offsets from going below zero. With H = 101 and t = -0.25 the first row shifts
  // by 25 and the last by 0.
  double offset = q.x >= 0 ? 0.0 : (q.H - 1) * q.ta;
  for (SInt32 r = 0; r < q.H; ++r) {
    // Taking rows from the bottom up and reversing each one is a half turn without any blending.
    if (q.half_turn) {
      tile_grid_read_row(&q.f->pixel_grid, q.H - 1 - r, 0, q.W, q.in);
      std::reverse(q.in, q.in + q.W);
    } else {
      tile_grid_read_row(&q.f->pixel_grid, r, 0, q.W, q.in);
    }
    shear_row(q.in, q.W, q.W1, offset, q.out, q.edge);
    if (!tile_grid_write_row(&a->pixel_grid, r, 0, q.W1, q.out)) return false;
    offset += q.t;
    if ((r & 15) == 0) update_progress(SInt32(SInt64(r) * 21845 / q.H));
  }
  return true;
}

bool pass_columns(const Passes& q, PictureRecord* a, PictureRecord* b) {
  // For a positive angle of 30 degrees and W = 101, column 0 shifts down by 50, column 100 by 0
  // and later ones upward. What is pushed off the top there is edge fill from the first shear.
  double offset = q.x >= 0 ? (q.W - 1) * q.s : (q.H - 1) * q.ta * q.s;
  for (SInt32 c = 0; c < q.W1; ++c) {
    tile_grid_read_column(&a->pixel_grid, 0, c, q.H, q.in);
    shear_row(q.in, q.H, q.H2, offset, q.out, q.edge);
    if (!tile_grid_write_column(&b->pixel_grid, 0, c, q.H2, q.out)) return false;
    offset -= q.s;
    if ((c & 15) == 0) update_progress(21845 + SInt32(SInt64(c) * 21845 / q.W1));
  }
  return true;
}

bool pass_rows_three(const Passes& q, PictureRecord* b, PictureRecord* c) {
  // The term in (W - 1) * s * t takes out the slant the column pass left behind: at 30 degrees and
  // W = 101 row 0 starts at about -13.4 and the shift reaches 0 at row 50.
  double offset = q.x >= 0 ? -(q.W - 1) * q.s * q.t : (q.H2 - 1) * q.ta - (q.W - 1) * q.s * q.t;
  for (SInt32 r = 0; r < q.H2; ++r) {
    tile_grid_read_row(&b->pixel_grid, r, 0, q.W1, q.in);
    shear_row(q.in, q.W1, q.W3, offset, q.out, q.edge);
    if (!tile_grid_write_row(&c->pixel_grid, r, 0, q.W3, q.out)) return false;
    offset += q.t;
    if ((r & 15) == 0) update_progress(43690 + SInt32(SInt64(r) * 21845 / q.H2));
  }
  return true;
}

// Callers pass null for floaters not made or already freed, and end the progress display first if
// it was begun.
PictureRecord* give_up(PictureRecord* a, PictureRecord* b, PictureRecord* c) {
  dispose_floater_record(a);
  dispose_floater_record(b);
  dispose_floater_record(c);
  show_message(res::message::no_memory_for_floater);
  return nullptr;
}

}  // namespace

void shear_row(const UInt32* src, SInt32 n, SInt32 m, double offset, UInt32* dst, Boolean transparent_edge) {
  if (m <= 0) return;
  if (n <= 0 || !std::isfinite(offset)) {
    std::fill(dst, dst + m, n > 0 ? edge_of(src[0], transparent_edge) : (transparent_edge ? 0xFF000000u : 0));
    return;
  }
  const double fl = std::floor(offset);
  const double f = offset - fl;
  // The clamp comes before the conversion because a huge double does not fit an SInt64. Both
  // limits already put the whole source outside the target.
  const SInt64 k64 = SInt64(std::clamp(fl, -double(n) - double(m), double(m)));
  // Pixels shifted off the start are skipped; k and end stay within 0..m.
  const SInt64 skip = k64 < 0 ? -k64 : 0;
  // With n = 5, m = 8 and offset 2.25, k is 2, end is 7 and f is 0.25; with offset -2, skip is 2,
  // k is 0 and end is 3.
  const SInt32 k = SInt32(std::clamp<SInt64>(k64, 0, m));
  const SInt32 end = SInt32(std::clamp<SInt64>(SInt64(n) + k64, 0, m));
  if (skip >= n || end <= k) {
    // Nothing of the source lands inside: the nearer end's edge everywhere.
    const UInt32 e = edge_of(skip >= n ? src[n - 1] : src[0], transparent_edge);
    std::fill(dst, dst + m, e);
    return;
  }
  const UInt32* s = src + skip;
  const UInt32 first = edge_of(s[0], transparent_edge);
  std::fill(dst, dst + k, first);
  SInt32 at = k;
  SInt32 last;  // index in s of the last source pixel used
  // A whole-number shift copies pixels exactly, with no blending.
  if (f == 0) {
    std::copy(s, s + (end - k), dst + k);
    at = end;
    last = end - k - 1;
  } else {
    // w is the share of the later pixel: f = 0.25 gives 49152, three quarters. The cap matters
    // when f is so small that 1 - f rounds to 1, as 65536 would wrap to 0.
    const UInt16 w = UInt16(std::min(65535.0, std::trunc((1.0 - f) * 65536.0)));
    dst[at++] = with_mask_between(s[0], first, s[0], w);
    for (SInt32 i = 0; at < end; ++i) dst[at++] = blend_pixels_with_mask(s[i], s[i + 1], w);
    last = end - k - 1;
    // A fractional shift spreads the source over one more pixel, whose mask fades toward the edge.
    // It is dropped when the source already reaches the target's end.
    if (end < m) dst[at++] = with_mask_between(s[last], s[last], edge_of(s[last], transparent_edge), w);
  }
  std::fill(dst + at, dst + m, edge_of(s[last], transparent_edge));
}

PictureRecord* rotate_floater_pixels(PictureRecord* f, double x, Boolean keep_mask) {
  // These cases return none without a message.
  if (!f || !std::isfinite(x)) return nullptr;
  x = std::fmod(x, 2 * kPi);
  while (x < -kPi) x += 2 * kPi;
  while (x > kPi) x -= 2 * kPi;
  Passes q{};
  q.f = f;
  q.W = f->width;
  q.H = f->height;
  // Taken before x is reduced below, because the outlines get the whole turn from the matrix and
  // no reversal.
  const double cx = std::cos(x), sx = std::sin(x);
  OutlineTurn turn;
  turn.m11 = turn.m22 = Fixed(std::trunc(cx * 65536.0 + 0.5));
  turn.m12 = Fixed(std::trunc(sx * 65536.0 + 0.5));
  turn.m21 = -turn.m12;
  // A shift of 15 gives half the size in 16.16 fixed point: W = 100 becomes 50.0, the centre.
  turn.old_x = Fixed(q.W) << 15;
  turn.old_y = Fixed(q.H) << 15;
  // 150 degrees becomes -30 with a half turn. This keeps tan(x / 2) within -1..1 and the
  // intermediate floaters small.
  if (x > kPi / 2) {
    x -= kPi;
    q.half_turn = true;
  } else if (x < -kPi / 2) {
    x += kPi;
    q.half_turn = true;
  }
  q.x = x;
  q.t = std::tan(x / 2);
  q.s = std::sin(x);
  const double a = std::fabs(x);
  q.ta = std::tan(a / 2);
  const double sa = std::sin(a), ca = std::cos(a);
  // A 100 by 50 floater at 30 degrees gives W1 = 114, H2 = 94 and W3 = 112.
  const double w1 = std::trunc(q.W + q.H * q.ta + 1), h2 = std::trunc(q.W * sa + q.H * ca + 1),
               w3 = std::trunc(q.H * sa + q.W * ca + 1);
  // Sizes are tested as doubles, before the casts to SInt16 that new_floater_record needs.
  if (!(w1 <= 32767 && h2 <= 32767 && w3 <= 32767) || !transform_size_fits(q.H, q.W)) {
    show_message(res::message::no_memory_for_floater);
    return nullptr;
  }
  q.W1 = SInt32(w1);
  q.H2 = SInt32(h2);
  q.W3 = SInt32(w3);
  turn.new_x = Fixed(q.W3) << 15;
  turn.new_y = Fixed(q.H2) << 15;
  q.edge = f->is_masked && !f->is_mask_inverted;
  // in must hold the longest line read by any pass (W, H, W1) and out the longest written (W1, H2,
  // W3).
  PixelRow in(std::max({q.H, q.W, q.W1})), out(std::max({q.W1, q.H2, q.W3}));
  if (!in || !out) return give_up(nullptr, nullptr, nullptr);
  q.in = in.get();
  q.out = out.get();
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::distorting);
  begin_progress(title);
  PictureRecord* A = new_floater_record(SInt16(q.H), SInt16(q.W1));
  bool ok = A != nullptr;
  if (ok) {
    // The inner block ends the counter's life before A can be disposed of.
    CountedWhileFilled counted(A);
    ok = pass_rows_one(q, A);
  }
  PictureRecord* B = ok ? new_floater_record(SInt16(q.H2), SInt16(q.W1)) : nullptr;
  ok = ok && B;
  if (ok) {
    CountedWhileFilled counted(B);
    ok = pass_columns(q, A, B);
  }
  if (!ok) {
    end_progress();
    return give_up(A, B, nullptr);
  }
  // A is freed before C is made, so no more than two of the three exist at once.
  dispose_floater_record(A);
  A = nullptr;
  PictureRecord* C = new_floater_record(SInt16(q.H2), SInt16(q.W3));
  ok = C != nullptr;
  if (ok) {
    CountedWhileFilled counted(C);
    ok = pass_rows_three(q, B, C);
  }
  end_progress();
  if (!ok) return give_up(nullptr, B, C);
  dispose_floater_record(B);
  carry_outlines(f, C, keep_mask, [&](ListHead* list) { turn_outline_list(list, turn); });
  return C;
}
