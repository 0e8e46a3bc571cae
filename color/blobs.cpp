/*
 * Scatters round drops over the effect target and rebuilds each row by asking, for every pixel,
 * which source point it shows. A run gets its settings from the dialog or a replay, allocates its
 * buffers, records itself, saves the undo copy and then goes through the rows. Pixels are read
 * from that undo copy or the clipboard, never from the grid being written, so finished rows cannot
 * feed into later ones. The saving must therefore come before the engine runs. Each row is mapped
 * first, sampled next, smoothed where drops meet and finally written back.
 */
#include "color/blobs.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VX_BLOB_ROWS_SSE2 1
#endif

#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/pixel_sampling.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"
#include "shell/framework/random.h"

SInt16 blob_count = 40;
float blob_min_size = 50.0f;
float blob_max_size = 70.0f;
SInt16 blob_subsample = 4;

namespace {

// Drop numbers are kept per pixel as SInt16, so the limit must stay below 32768.
constexpr SInt16 kMostBlobs = 30000;

// Converts to 16.16, so 1.5 becomes 98304. The upper bound is the largest float below 2^31;
// clamping to it keeps the integer conversion from overflowing.
Fixed to_fixed(float v) { return Fixed(std::clamp(v * 65536.0f + 0.5f, -2147483648.0f, 2147483520.0f)); }
// Widened to 64 bits so that adding the half cannot overflow near the top of the range. 98304
// (1.5) gives 2.
SInt32 rounded(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

// Where the pixels come from: the target before the run and the clipboard.
struct Sources {
  TileGrid* saved;
  SInt32 width, height;
  PictureRecord* clip;  // none: drops are the primary colour
};

UInt32 saved_pixel(const Sources& s, SInt32 x, SInt32 y) {
  UInt32 c = 0;
  // A pushed point can fall outside the picture; clamping makes it repeat the border pixel.
  tile_grid_read_row(s.saved, std::clamp<SInt32>(y, 0, s.height - 1), std::clamp<SInt32>(x, 0, s.width - 1), 1, &c);
  return c;
}

UInt32 one_sample(const Sources& s, SInt32 index, Fixed sx, Fixed sy) {
  // A negative index means no drop covers the pixel, so the position refers to the saved picture.
  // Otherwise it refers to the clipboard, and without one the position is ignored.
  if (index < 0) return sample_bilinear_grid(s.saved, s.width, s.height, sx, sy);
  return s.clip ? sample_bilinear(s.clip, sx, sy) : primary_color;
}

// n x n samples of an edge pixel averaged; false when the cancel key was pressed.
bool super_sample(const Sources& s, const BlobField& f, SInt32 x, SInt32 y, SInt32 n, UInt32* out) {
  UInt64 r = 0, g = 0, b = 0;
  const float step = 1.0f / float(n);
  for (SInt32 k = 0; k < n; ++k) {
    // Up to 64 samples a side the row loop's own cancel check is enough; above that one pixel can
    // take long, so the key is polled per line of samples.
    if (n > 64 && user_cancelled()) return false;
    // The samples are spread evenly around the pixel's position: n = 4 gives offsets -0.375,
    // -0.125, 0.125 and 0.375, while n = 1 gives the position itself.
    const float py = float(y) + step * (float(k) + 0.5f) - 0.5f;
    for (SInt32 i = 0; i < n; ++i) {
      const float px = float(x) + step * (float(i) + 0.5f) - 0.5f;
      Fixed sx, sy;
      const SInt32 index = blob_source_point(f, px, py, &sx, &sy);
      const UInt32 c = index < 0 ? saved_pixel(s, rounded(sx), rounded(sy))
                       : s.clip  ? get_canvas_pixel(s.clip, rounded(sx), rounded(sy))
                                 : primary_color;
      r += (c >> 16) & 0xFF;
      g += (c >> 8) & 0xFF;
      b += c & 0xFF;
    }
  }
  // 64 bits are needed: 30,000 a side makes 900 million samples, and their sums of up to 255 each
  // pass 32 bits. Adding nn / 2 rounds to the nearest value.
  const UInt64 nn = UInt64(n) * UInt64(n);
  *out = UInt32(((r + nn / 2) / nn) << 16) | UInt32(((g + nn / 2) / nn) << 8) | UInt32((b + nn / 2) / nn);
  return true;
}

// A count of zero or less still asks for one element, so a null result means that memory ran out.
template <class T>
T* new_block(SInt32 count) {
  return reinterpret_cast<T*>(NewPtr(Size(count > 0 ? count : 1) * Size(sizeof(T))));
}

}  // namespace

float random_unit() {
  next_random();
  return float(double(random_seed) / 2147483647.0);
}

void scatter_blobs(BlobField* f, const Rect& r, float minimum, float maximum) {
  const float width = float(r.right - r.left), height = float(r.bottom - r.top);
  for (SInt32 i = 0; i < f->count; ++i) {
    // The initialisers of one declaration run left to right, which fixes the order of the draws.
    // Splitting them into function arguments would lose that guarantee.
    const float u1 = random_unit(), u2 = random_unit(), u3 = random_unit();
    BlobRecord& d = f->drops[i];
    d.cx = float(r.left) + width * u1;
    d.cy = float(r.top) + height * u2;
    // The limits are diameters, hence the halves. With 50, 70 and a draw of 0.5 the radius is 25 +
    // 10 * 0.5 = 30, so scale is 1/60 and r2 is 900.
    const float radius = minimum / 2 + (maximum / 2 - minimum / 2) * u3;
    d.scale = 0.5f / radius;
    d.r2 = radius * radius;
  }
}

// Visits the drops in order while x and y move. Each drop is tested against the point as already
// pushed by those before it, and the first that covers it wins, so the order of the array shapes
// the picture.
SInt32 blob_source_point(const BlobField& field, float x, float y, Fixed* sx, Fixed* sy) {
  for (SInt32 i = 0; i < field.count; ++i) {
    const BlobRecord& d = field.drops[i];
    const float dx = x - d.cx, dy = y - d.cy, f = dx * dx + dy * dy;
    // Inside, dx * scale + 0.5 runs from 0 to 1 across the disc and is stretched over the
    // clipboard's size: the centre of a drop shows column 100 of a 200 wide clipboard. A point
    // exactly on the rim is not covered and goes on to be pushed.
    if (d.r2 > f) {
      *sx = to_fixed((dx * d.scale + 0.5f) * field.clip_width / 65536.0f);
      *sy = to_fixed((dy * d.scale + 0.5f) * field.clip_height / 65536.0f);
      return i;
    }
    if (f <= 0) continue;  // at the centre of a drop of no size: nothing to push
    // Pushed toward the centre until its distance is sqrt(f - r^2).
    const float g = std::sqrt((f - d.r2) / f);
    x = d.cx + dx * g;
    y = d.cy + dy * g;
  }
  *sx = to_fixed(x);
  *sy = to_fixed(y);
  return -1;
}

void blob_source_row(const BlobField& field, SInt32 x0, SInt32 y, SInt32 n, SInt16* index, Fixed* sx, Fixed* sy) {
  SInt32 i = 0;
#ifdef VX_BLOB_ROWS_SSE2
  // Four pixels at once through the same float operations, in the same order,
  // as blob_source_point: the answers are the same to the bit.
  const __m128 fy = _mm_set1_ps(float(y)), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps();
  const __m128 cw = _mm_set1_ps(field.clip_width), ch = _mm_set1_ps(field.clip_height);
  const __m128 unit = _mm_set1_ps(65536.0f);
  // Four groups of four in step, so that one group's divisions and roots
  // overlap the other's.
  constexpr int G = 4;
  // Only whole blocks of 16 pixels go through here; the plain loop at the end does the rest. A row
  // of 50 takes 48 here and 2 there.
  for (; i + 4 * G <= n; i += 4 * G) {
    __m128 X[G], Y[G], outx[G], outy[G], done[G];
    __m128i which[G];
    for (int h = 0; h < G; ++h) {
      const float base = float(x0 + i + 4 * h);
      X[h] = _mm_add_ps(_mm_set1_ps(base), _mm_setr_ps(0, 1, 2, 3));
      Y[h] = fy;
      outx[h] = outy[h] = done[h] = zero;
      which[h] = _mm_set1_epi32(-1);
    }
    for (SInt32 k = 0; k < field.count; ++k) {
      const BlobRecord& d = field.drops[k];
      const __m128 cx = _mm_set1_ps(d.cx), cy = _mm_set1_ps(d.cy), r2 = _mm_set1_ps(d.r2);
      int all_done = 0xF;
      for (int h = 0; h < G; ++h) {
        const __m128 dx = _mm_sub_ps(X[h], cx), dy = _mm_sub_ps(Y[h], cy);
        const __m128 f = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        // Lanes already claimed by an earlier drop are masked out, so the first covering drop wins
        // as in the scalar code.
        const __m128 inside = _mm_andnot_ps(done[h], _mm_cmpgt_ps(r2, f));
        if (_mm_movemask_ps(inside)) {
          const __m128 scale = _mm_set1_ps(d.scale);
          const __m128 px = _mm_div_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, scale), half), cw), unit);
          const __m128 py = _mm_div_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(dy, scale), half), ch), unit);
          outx[h] = _mm_or_ps(_mm_andnot_ps(inside, outx[h]), _mm_and_ps(inside, px));
          outy[h] = _mm_or_ps(_mm_andnot_ps(inside, outy[h]), _mm_and_ps(inside, py));
          const __m128i in = _mm_castps_si128(inside);
          which[h] = _mm_or_si128(_mm_andnot_si128(in, which[h]), _mm_and_si128(in, _mm_set1_epi32(k)));
          done[h] = _mm_or_ps(done[h], inside);
        }
        // Finished lanes keep their position, and lanes at distance zero are left alone. The line
        // below may compute NaN for those lanes, by 0 / 0 or a negative root, but this mask
        // discards it.
        const __m128 push = _mm_andnot_ps(done[h], _mm_cmpgt_ps(f, zero));
        const __m128 g = _mm_sqrt_ps(_mm_div_ps(_mm_sub_ps(f, r2), f));
        X[h] = _mm_or_ps(_mm_andnot_ps(push, X[h]), _mm_and_ps(push, _mm_add_ps(cx, _mm_mul_ps(dx, g))));
        Y[h] = _mm_or_ps(_mm_andnot_ps(push, Y[h]), _mm_and_ps(push, _mm_add_ps(cy, _mm_mul_ps(dy, g))));
        all_done &= _mm_movemask_ps(done[h]);
      }
      // Once all 16 pixels are covered, later drops cannot change them.
      if (all_done == 0xF) break;
    }
    for (int h = 0; h < G; ++h) {
      // Covered lanes take their clipboard position, the others the point as pushed by all the
      // drops.
      const __m128 ox4 = _mm_or_ps(_mm_andnot_ps(done[h], X[h]), _mm_and_ps(done[h], outx[h]));
      const __m128 oy4 = _mm_or_ps(_mm_andnot_ps(done[h], Y[h]), _mm_and_ps(done[h], outy[h]));
      alignas(16) float ox[4], oy[4];
      alignas(16) SInt32 ow[4];
      _mm_store_ps(ox, ox4);
      _mm_store_ps(oy, oy4);
      _mm_store_si128(reinterpret_cast<__m128i*>(ow), which[h]);
      for (int l = 0; l < 4; ++l) {
        const SInt32 at = i + 4 * h + l;
        index[at] = SInt16(ow[l]);
        sx[at] = to_fixed(ox[l]);
        sy[at] = to_fixed(oy[l]);
      }
    }
  }
#endif
  for (; i < n; ++i) index[i] = SInt16(blob_source_point(field, float(x0 + i), float(y), &sx[i], &sy[i]));
}

Boolean alloc_blob_work(BlobWork* w, SInt32 count, SInt32 width) {
  *w = BlobWork{};
  w->width = width > 0 ? width : 1;
  w->field.count = count > 0 ? count : 0;
  w->field.drops = new_block<BlobRecord>(w->field.count);
  w->row = new_block<UInt32>(w->width);
  w->old_row = new_block<UInt32>(w->width);
  w->above = new_block<SInt16>(w->width);
  w->here = new_block<SInt16>(w->width);
  w->sx = new_block<Fixed>(w->width);
  w->sy = new_block<Fixed>(w->width);
  // All or nothing: if one block is missing, the others are released before the message appears.
  if (w->field.drops && w->row && w->old_row && w->above && w->here && w->sx && w->sy) return true;
  free_blob_work(w);
  show_message(res::message::out_of_memory);
  return false;
}

// Copes with a half-filled set, as null blocks are skipped. Resetting the struct makes a second
// call harmless.
void free_blob_work(BlobWork* w) {
  for (void* p : {static_cast<void*>(w->field.drops), static_cast<void*>(w->row), static_cast<void*>(w->old_row),
                  static_cast<void*>(w->above), static_cast<void*>(w->here), static_cast<void*>(w->sx),
                  static_cast<void*>(w->sy)})
    if (p) DisposePtr(reinterpret_cast<Ptr>(p));
  *w = BlobWork{};
}

Boolean apply_blobs(const EffectTarget& t, BlobWork* w, float minimum, float maximum, SInt16 subsample) {
  const Rect& r = t.rect;
  // The buffers hold w->width entries, so a wider target is cut to that.
  const SInt32 n = std::min<SInt32>(r.right - r.left, w->width);
  if (n <= 0 || r.bottom <= r.top) return true;
  // The samples come from the undo grid, so without one saved for this very record nothing is
  // done. The result is still true, since false is kept for a cancelled run.
  if (!undo_available || !undo_grid_owner || undo_target != t.record) return true;
  BlobField& f = w->field;
  // A clipboard holding a group counts as no clipboard, and the drops take the primary colour.
  PictureRecord* clip = clipboard_floater && !clipboard_floater->is_group ? clipboard_floater : nullptr;
  // The factor 65536 cancels the division made when a source position is worked out.
  f.clip_width = clip ? float(clip->width) * 65536.0f : 1.0f;
  f.clip_height = clip ? float(clip->height) * 65536.0f : 1.0f;
  scatter_blobs(&f, r, minimum, maximum);
  const Sources s{&undo_grid_owner->undo_grid, t.record->width, t.record->height, clip};
  const SInt32 sub = std::max<SInt32>(1, subsample);
  cancel_requested = false;
  if (watch_cursor) SetCursor(*watch_cursor);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, res::message::making_blobs);
  begin_progress(title);
  Boolean finished = true;
  for (SInt32 y = r.top; y < r.bottom && finished; ++y) {
    tile_grid_read_row(&t.record->pixel_grid, y, r.left, n, w->old_row);
    blob_source_row(f, r.left, y, n, w->here, w->sx, w->sy);
    for (SInt32 i = 0; i < n; ++i) w->row[i] = one_sample(s, w->here[i], w->sx[i], w->sy[i]);
    // Pixels whose drop differs from the left, above or above-right neighbour's are super-sampled.
    for (SInt32 i = 0; i < n && finished; ++i) {
      const SInt16 k = w->here[i];
      // Comparing only with the left and the row above smooths one side of each boundary, using
      // drop numbers already at hand. The first row has nothing above it, and the last column no
      // neighbour above right.
      const bool edge = (i > 0 && w->here[i - 1] != k) ||
                        (y > r.top && (w->above[i] != k || (i + 1 < n && w->above[i + 1] != k)));
      if (edge && !super_sample(s, f, r.left + i, y, sub, &w->row[i])) finished = false;
    }
    // A row cancelled halfway is dropped unwritten, leaving its old pixels whole.
    if (!finished) break;
    // The top byte of each pixel is kept from the old row; only the three colour bytes change.
    for (SInt32 i = 0; i < n; ++i) w->row[i] = (w->row[i] & 0x00FFFFFFu) | (w->old_row[i] & 0xFF000000u);
    if (t.limit_to_selection) {
      // The blend lands in old_row, which is why that buffer is the one written.
      composite_row_by_mask(w->old_row, w->row, n, false);
      tile_grid_write_row(&t.record->pixel_grid, y, r.left, n, w->old_row);
    } else {
      tile_grid_write_row(&t.record->pixel_grid, y, r.left, n, w->row);
    }
    // This row's drop numbers become the next row's `above` without copying; the other buffer is
    // overwritten.
    std::swap(w->above, w->here);
    // Progress is a 16.16 fraction: 50 rows into 200 gives 16384, a quarter. The shift is done in
    // 64 bits to avoid overflow.
    update_progress(SInt32((SInt64(y - r.top) << 16) / (r.bottom - r.top)));
    if (user_cancelled()) finished = false;
  }
  end_progress();
  SetCursor(&qd.arrow);
  return finished;
}

void run_blobs(SInt16 replaying) {
  EffectTarget t;
  if (!current_picture || !find_effect_target(&t)) return;
  if (replaying) {
    // Values the dialog never gives: sizes of 0 would make every position NaN.
    blob_count = std::clamp<SInt16>(blob_count, 1, kMostBlobs);
    blob_subsample = std::clamp<SInt16>(blob_subsample, 1, kMostBlobs);
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced too.
    if (!(blob_min_size >= 0.1f)) blob_min_size = 0.1f;
    if (!(blob_max_size >= 0.1f)) blob_max_size = 0.1f;
    blob_min_size = std::min(blob_min_size, 1000.0f);
    blob_max_size = std::clamp(blob_max_size, blob_min_size, 1000.0f);
  } else if (!blobs_dialog(&blob_count, &blob_min_size, &blob_max_size, &blob_subsample)) {
    menus_changed();
    return;
  }
  BlobWork work;
  // The room comes first: without it nothing is recorded, saved or changed.
  if (!alloc_blob_work(&work, blob_count, t.rect.right - t.rect.left)) return;
  record_blobs(blob_count, blob_min_size, blob_max_size, blob_subsample);
  save_effect_undo(t);
  // The result is not needed: a cancelled run keeps its finished rows and is completed like a full
  // one.
  apply_blobs(t, &work, blob_min_size, blob_max_size, blob_subsample);
  free_blob_work(&work);
  finish_effect(t);
}
