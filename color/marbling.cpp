/*
 * Marbles a picture's target rectangle by finding, for each destination pixel, the point its
 * colour is dragged from. run_marbling gathers the settings, takes the line buffers, records the
 * command, begins the undo level and then calls apply_marble_displacement. That sets up the comb
 * and its tables and walks the rectangle line by line: source_of gives the source point and
 * sample_pixel turns it into a colour. Samples can fall on other lines, so finished lines wait in
 * the undo grid until the whole rectangle has been sampled; a second pass then exchanges them with
 * the picture's.
 */
#include "color/marbling.h"

#include <algorithm>
#include <cstdlib>

#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/pixel_sampling.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"

// In 16.16, 0x2AAB is a sixth, 0x8000 a half and 0x4000 a quarter. The dialog loads these and
// writes them back on OK; run_marbling reads them, so a replay works with whatever they hold at
// that moment.
Fixed marbling_spacing = 0x2AAB;
Fixed marbling_offset = 0;
UInt8 marbling_direction = 1;
Fixed marbling_pull = 0x8000;
Fixed marbling_waviness = 0x8000;
Fixed marbling_wavelength = 0x4000;
Fixed marbling_phase = 0;
SInt16 marbling_quality = 1;

namespace {

constexpr Fixed kPi = 0x3243F;      // pi in 16.16
constexpr Fixed kTwoPi = 0x6487F;   // 2 pi
// 1/256 of the extent across the lines: over 512 pixels, lines stand at least 2 pixels apart.
constexpr Fixed kLeastSpacing = 0x100;

Fixed saturate(SInt64 v) { return Fixed(std::clamp<SInt64>(v, -0x7FFFFFFF - 1, 0x7FFFFFFF)); }
// A 16.16 fraction of a whole number of pixels.
Fixed fraction_of(Fixed f, SInt32 pixels) { return saturate(SInt64(f) * pixels); }

// Reads between the table's whole-pixel entries: 2.25 pixels in, the result is wave[2] plus a
// quarter of the step to wave[3]. Positions outside the rectangle take the value at the nearer
// end, so i + 1 stays within the table.
inline Fixed wave_value(const MarbleComb& c, Fixed along) {
  if (!c.wave || c.A == 0) return 0;
  SInt64 pos = std::min(along, c.along_max);
  pos -= c.along_min;
  if (pos < 0) pos = 0;
  const SInt32 i = SInt32(pos >> 16), last = SInt32((SInt64(c.along_max) - c.along_min) >> 16);
  if (i >= last) return c.wave[last];
  const SInt64 f = pos & 0xFFFF;
  return Fixed(c.wave[i] + ((SInt64(c.wave[i + 1]) - c.wave[i]) * f >> 16));
}

// Works in the lines' own axes: the place between two lines picks the pull, the pull shifts the
// point along them, and the result is held inside the rectangle.
inline void source_point(const MarbleComb& c, Fixed a, Fixed b, Fixed* src_a, Fixed* src_b) {
  const Fixed wave_here = c.A != 0 ? wave_value(c, a) : 0;
  // The first coordinate across enters twice: through base and directly.
  const Fixed t = saturate(SInt64(b) - c.across_min - c.base - wave_here);
  const Fixed u = FixDiv(t, c.S);
  // Only the fraction of the line count matters, and masking the two's complement form keeps it in
  // 0 to 1 for negatives too: -0.25 gives 0xC000, which is 0.75. Shifting by 6 turns 65536 steps
  // into the table's 1024 entries, here entry 768.
  const UInt32 f = UInt32(u) & 0xFFFF;
  SInt64 moved = SInt64(a) - FixMul(c.P, c.pull[f >> 6]);
  Fixed a2 = saturate(moved);
  // Past M the shift is squeezed, so sources approach the edge without crossing it. With along_min
  // 0 and M at 10 pixels, 10 stays 10, 0 becomes 5 and -10 becomes 3.33. r is at most 1 here, so
  // the divisor r - 2 cannot be zero.
  if (c.P > 0 && a2 < c.M) {
    const Fixed span = c.M - c.along_min;
    const Fixed r = FixDiv(saturate(SInt64(a2) - c.along_min), span);
    a2 = saturate(SInt64(c.along_min) - FixDiv(span, saturate(SInt64(r) - 0x20000)));
  } else if (c.P <= 0 && a2 > c.M) {
    const Fixed span = c.M - c.along_max;
    const Fixed r = FixDiv(saturate(SInt64(a2) - c.along_max), span);
    a2 = saturate(SInt64(c.along_max) - FixDiv(span, saturate(SInt64(r) - 0x20000)));
  }
  a2 = std::clamp(a2, c.along_min, c.along_max);
  Fixed b2 = b;
  if (c.A != 0) b2 = saturate(SInt64(b) - wave_here + wave_value(c, a2));  // along its own wavy line
  b2 = std::clamp(b2, c.across_min, c.across_max);
  *src_a = a2;
  *src_b = b2;
}

struct Sample {
  Fixed x, y;
};

// Source of a destination pixel position in picture axes.
Sample source_of(const MarbleComb& c, Fixed x, Fixed y) {
  Fixed a, b;
  if (c.horizontal) source_point(c, x, y, &a, &b);
  else source_point(c, y, x, &a, &b);
  return c.horizontal ? Sample{a, b} : Sample{b, a};
}


// The centres of n equal parts of a pixel: 1/(2n) - 1/2 + k/n.
Fixed sub_offset(SInt32 n, SInt32 k) { return Fixed((SInt64(2 * k + 1) * 0x10000) / (2 * n)) - 0x8000; }

// Source pixels covered by a step of d, rounded and held to 1 to 8: 2.5 pixels give 3, 0.3 gives
// 1. The cap limits a destination pixel to 64 samples.
SInt32 parts(Fixed d) { return std::clamp<SInt32>(SInt32((SInt64(d) + 0x8000) >> 16), 1, 8); }

// What pass 1 carries from line to line. The contents of previous mean nothing until have_previous
// is set, which marble_line does once its first line is finished.
struct Walk {
  const MarbleComb* comb;
  PictureRecord* record;
  SInt16 quality;
  Sample* previous;  // the previous line's sources, one per pixel
  Boolean have_previous;
  TileReadCache tiles;  // the tile the last sample came from
};

// The nearest pixel, as get_canvas_pixel reads it (clamped to the picture).
UInt32 nearest(Walk& w, const Sample& s) {
  PictureRecord* p = w.record;
  // Whole coordinates are pixel centres, so adding a half before the shift rounds to the closest
  // pixel: 4.49 gives 4 and 4.5 gives 5.
  const SInt32 x = std::clamp<SInt32>(SInt32((SInt64(s.x) + 0x8000) >> 16), 0, p->width - 1);
  const SInt32 y = std::clamp<SInt32>(SInt32((SInt64(s.y) + 0x8000) >> 16), 0, p->height - 1);
  const SInt32 tc = x / kTileSide, tr = y / kTileSide;
  const UInt32* cells = cached_tile_cells(&p->pixel_grid, tc, tr, &w.tiles);
  if (!cells) return get_canvas_pixel(p, x, y);
  return cells[(y - tr * kTileSide) * kTileSide + (x - tc * kTileSide)];
}

UInt32 bilinear(Walk& w, const Sample& s) { return sample_bilinear_cached(w.record, s.x, s.y, &w.tiles); }

// One destination pixel; `before` is the source of the previous pixel of the line (or none).
UInt32 sample_pixel(Walk& w, Fixed x, Fixed y, const Sample& s, const Sample* before, const Sample* above) {
  // Levels 1 and 2 take a single sample. The higher levels measure how far the source moved from
  // the neighbouring pixels and average several samples where it moved far, as single samples
  // would skip the picture's pixels in between.
  if (w.quality == 1) return nearest(w, s);
  if (w.quality == 2) return bilinear(w, s);
  Fixed dx = 0, dy = 0;
  for (const Sample* o : {before, above}) {
    if (!o) continue;
    dx = std::max<Fixed>(dx, Fixed(std::min<SInt64>(std::llabs(SInt64(s.x) - o->x), 0x7FFFFFFF)));
    dy = std::max<Fixed>(dy, Fixed(std::min<SInt64>(std::llabs(SInt64(s.y) - o->y), 0x7FFFFFFF)));
  }
  const SInt32 nx = parts(dx), ny = parts(dy);
  // The first pixel of the first line has no neighbour to measure against, so it ends here too,
  // bilinear even at level 3.
  if (nx == 1 && ny == 1) return bilinear(w, s);
  UInt32 r = 0, g = 0, b = 0;
  for (SInt32 k = 0; k < ny; ++k) {
    const Fixed sy = y + sub_offset(ny, k);
    for (SInt32 i = 0; i < nx; ++i) {
      // Each part goes through the comb again, so a bend inside the pixel is followed. With nx at
      // 2 the parts lie at x - 0.25 and x + 0.25.
      const Sample q = source_of(*w.comb, x + sub_offset(nx, i), sy);
      const UInt32 c = w.quality == 3 ? nearest(w, q) : bilinear(w, q);
      r += (c >> 16) & 0xFF;
      g += (c >> 8) & 0xFF;
      b += c & 0xFF;
    }
  }
  const UInt32 n = UInt32(nx * ny);
  // Adding n / 2 rounds each average. The top byte comes out 0; pass 2 puts the mask back there.
  return (((n / 2 + r) / n) << 16) | (((n / 2 + g) / n) << 8) | ((n / 2 + b) / n);
}

// One line of the walk into out: a row (horizontal lines) or a column.
void marble_line(Walk& w, SInt32 line, SInt32 first, SInt32 count, UInt32* out) {
  const MarbleComb& c = *w.comb;
  const Fixed across = Fixed(line) << 16;
  w.tiles = TileReadCache{};  // the last line was written since
  Sample before{0, 0};
  for (SInt32 i = 0; i < count; ++i) {
    const Fixed along = Fixed(first + i) << 16;
    const Fixed x = c.horizontal ? along : across, y = c.horizontal ? across : along;
    const Sample s = source_of(c, x, y);
    // previous[i] must still hold the line before while this pixel is sampled, so it is
    // overwritten only afterwards.
    out[i] = sample_pixel(w, x, y, s, i > 0 ? &before : nullptr, w.have_previous ? &w.previous[i] : nullptr);
    w.previous[i] = s;
    before = s;
  }
  w.have_previous = true;
}

// The grid calls take the row before the column. For vertical lines first is a row and line a
// column, so the two change places.
Boolean read_line(TileGrid* g, Boolean horizontal, SInt32 line, SInt32 first, SInt32 n, UInt32* buffer) {
  return horizontal ? tile_grid_read_row(g, line, first, n, buffer) : tile_grid_read_column(g, first, line, n, buffer);
}

Boolean write_line(TileGrid* g, Boolean horizontal, SInt32 line, SInt32 first, SInt32 n, const UInt32* buffer) {
  return horizontal ? tile_grid_write_row(g, line, first, n, buffer)
                    : tile_grid_write_column(g, first, line, n, buffer);
}

void take_masks(UInt32* to, const UInt32* from, SInt32 n) {
  for (SInt32 i = 0; i < n; ++i) to[i] = (to[i] & 0x00FFFFFFu) | (from[i] & 0xFF000000u);
}

template <class T>
T* new_block(SInt32 count) {
  // A count of 0 still asks for one element, so null means only that memory was short.
  return reinterpret_cast<T*>(NewPtr(Size(count > 0 ? count : 1) * Size(sizeof(T))));
}
void free_block(void* p) {
  if (p) DisposePtr(reinterpret_cast<Ptr>(p));
}

}  // namespace

// The half step keeps the angle off 0 and pi, where the sine is 0 and has no logarithm. Entry 0 is
// about 6.5 and the middle ones about 0, so with P at 50 pixels a point right beside a line shifts
// some 324 pixels before the squeeze.
void fill_pull_table(Fixed* table) {
  for (SInt32 j = 0; j < kPullTableSize; ++j) {
    const Fixed angle = Fixed((SInt64(kPi) * (2 * j + 1)) / (2 * kPullTableSize));
    const Fixed sine = Frac2Fix(FracSin(angle));
    table[j] = -fixed_log(sine);
  }
}

void fill_wave_table(Fixed* table, SInt32 count, Fixed amplitude, Fixed wavelength, Fixed phase) {
  // The angle in radians: (i - ph) over L / 2 pi.
  const Fixed per_radian = FixDiv(wavelength, kTwoPi);
  for (SInt32 i = 0; i < count; ++i) {
    // For a wavelength of 80 pixels and no phase, per_radian is 12.73, so i = 20 gives 1.571, a
    // quarter turn, and the entry is the full amplitude.
    const Fixed angle = FixDiv(saturate((SInt64(i) << 16) - phase), per_radian);
    // FracSin answers in 2.30; the shift by 14 makes it 16.16 for FixMul.
    table[i] = FixMul(amplitude, FracSin(angle) >> 14);
  }
}

SInt32 marble_wave_entries(const Rect& r, Boolean horizontal, Fixed spacing, Fixed waviness, Fixed wavelength) {
  if (waviness == 0 || wavelength == 0 || spacing == 0) return 0;
  // One more than the pixels, because wave_value also reads the value at the far edge.
  return (horizontal ? r.right - r.left : r.bottom - r.top) + 1;
}

// The caller sets c->wave beforehand, as it is filled here. S must be known before the offset, A
// and P, and L before ph, each being a fraction of it: a spacing of 1/6 over 600 pixels gives S
// 100, and a pull of one half then gives P 50.
void set_up_marble_comb(MarbleComb* c, const Rect& r, Fixed spacing, Fixed offset, Boolean horizontal, Fixed pull,
                        Fixed waviness, Fixed wavelength, Fixed phase) {
  if (spacing < kLeastSpacing) spacing = kLeastSpacing;  // a spacing of 0 would divide by zero
  c->horizontal = horizontal;
  const SInt32 along_first = horizontal ? r.left : r.top, along_end = horizontal ? r.right : r.bottom;
  const SInt32 across_first = horizontal ? r.top : r.left, across_end = horizontal ? r.bottom : r.right;
  c->S = fraction_of(spacing, across_end - across_first);
  // With the spacing already raised, S is 0 only for an extent of no pixels; 1 keeps the division
  // in source_point defined.
  if (c->S == 0) c->S = 1;
  const Fixed off = FixMul(offset, c->S);
  c->A = wavelength == 0 ? 0 : FixMul(waviness, c->S);  // a wavelength of 0 means no wave
  c->L = fraction_of(wavelength, along_end - along_first);
  c->ph = FixMul(phase, c->L);
  c->P = FixMul(pull, c->S);
  c->base = saturate(SInt64(c->S) - off + (SInt64(across_first) << 16));
  c->along_min = Fixed(along_first) << 16;
  c->along_max = Fixed(along_end) << 16;
  c->across_min = Fixed(across_first) << 16;
  c->across_max = Fixed(across_end) << 16;
  // The squeeze begins 1/32 of the extent from the end the sources move toward: for 0 to 320
  // pixels, M is 10 with a positive pull and 310 otherwise.
  c->M = c->P > 0 ? Fixed((31 * SInt64(c->along_min) + c->along_max) / 32)
                  : Fixed((31 * SInt64(c->along_max) + c->along_min) / 32);
  if (c->wave && c->A != 0) fill_wave_table(c->wave, along_end - along_first + 1, c->A, c->L, c->ph);
  // Without a table the lines are straight, whatever waviness was asked for: wave_value and
  // source_point both test A.
  if (!c->wave) c->A = 0;
}

Fixed wave_at(const MarbleComb& c, Fixed along) { return wave_value(c, along); }

void marbling_source_point(const MarbleComb& c, Fixed a, Fixed b, Fixed* src_a, Fixed* src_b) {
  source_point(c, a, b, src_a, src_b);
}

Boolean alloc_marble_buffers(MarbleBuffers* b, const Rect& r, Boolean horizontal, Fixed spacing, Fixed waviness,
                             Fixed wavelength) {
  *b = MarbleBuffers{};
  b->length = horizontal ? r.right - r.left : r.bottom - r.top;
  b->wave_entries = marble_wave_entries(r, horizontal, spacing, waviness, wavelength);
  b->out = new_block<UInt32>(b->length);
  // The engine views this block as an array of Sample, so its size has to follow that struct.
  b->previous = new_block<Fixed>(2 * b->length);
  b->old_line = new_block<UInt32>(b->length);
  b->new_line = new_block<UInt32>(b->length);
  b->pull = new_block<Fixed>(kPullTableSize);
  b->wave = b->wave_entries > 0 ? new_block<Fixed>(b->wave_entries) : nullptr;
  if (b->out && b->previous && b->old_line && b->new_line && b->pull && (b->wave_entries == 0 || b->wave))
    return true;
  free_marble_buffers(b);
  show_message(res::message::out_of_memory);
  return false;
}

void free_marble_buffers(MarbleBuffers* b) {
  free_block(b->out);
  free_block(b->previous);
  free_block(b->old_line);
  free_block(b->new_line);
  free_block(b->pull);
  free_block(b->wave);
  *b = MarbleBuffers{};
}

// Does nothing unless the rectangle has pixels and the undo level belongs to this record, because
// the undo grid serves as the scratch space. The buffers must have been taken for the same
// rectangle and direction, as their length sets the pixels in a line.
void apply_marble_displacement(const EffectTarget& t, MarbleBuffers* b, Fixed spacing, Fixed offset,
                               Boolean horizontal, Fixed pull, Fixed waviness, Fixed wavelength, Fixed phase,
                               SInt16 quality) {
  const Rect& r = t.rect;
  if (r.bottom <= r.top || r.right <= r.left) return;
  if (!undo_available || !undo_grid_owner || undo_target != t.record) return;
  TileGrid* saved = &undo_grid_owner->undo_grid;
  const SInt32 length = b->length;
  const SInt32 first = horizontal ? r.left : r.top;
  const SInt32 line_first = horizontal ? r.top : r.left, line_end = horizontal ? r.bottom : r.right;
  fill_pull_table(b->pull);
  MarbleComb c;
  c.pull = b->pull;
  c.wave = b->wave;
  set_up_marble_comb(&c, r, spacing, offset, horizontal, pull, waviness, wavelength, phase);
  if (watch_cursor) SetCursor(*watch_cursor);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, res::message::marbling);
  begin_progress(title);
  // Pass 1: the source stays as it is while it is sampled; the new lines go to the saved copy.
  Walk w{&c, t.record, SInt16(quality >= 1 && quality <= 3 ? quality : 4), reinterpret_cast<Sample*>(b->previous),
         false};
  const SInt32 lines = line_end - line_first;
  for (SInt32 line = line_first; line < line_end; ++line) {
    marble_line(w, line, first, length, b->out);
    write_line(saved, horizontal, line, first, length, b->out);
    // The share of lines before this one, in 16.16: with 50 of 200 behind it, 0x4000.
    update_progress(SInt32((SInt64(line - line_first) << 16) / lines));
  }
  end_progress();
  // Pass 2: the new lines into the target, the saved copy put back; the mask byte never changes.
  UInt32* old_line = b->old_line;
  UInt32* new_line = b->new_line;
  for (SInt32 line = line_first; line < line_end; ++line) {
    read_line(saved, horizontal, line, first, length, new_line);
    read_line(&t.record->pixel_grid, horizontal, line, first, length, old_line);
    // The original returns to the undo grid before compositing, which changes old_line.
    write_line(saved, horizontal, line, first, length, old_line);
    // From here new_line holds the original mask bytes, so the limited branch can restore them to
    // old_line after the merge.
    take_masks(new_line, old_line, length);
    if (t.limit_to_selection) {
      composite_row_by_mask(old_line, new_line, length, false);
      take_masks(old_line, new_line, length);
      write_line(&t.record->pixel_grid, horizontal, line, first, length, old_line);
    } else {
      write_line(&t.record->pixel_grid, horizontal, line, first, length, new_line);
    }
  }
  SetCursor(&qd.arrow);
}

// A nonzero replaying skips the dialog and uses the settings as they stand. Cancelling returns
// before anything is recorded or saved.
void run_marbling(SInt16 replaying) {
  EffectTarget t;
  if (!current_picture || !find_effect_target(&t)) return;
  if (!replaying && !marbling_dialog(t)) {
    menus_changed();
    return;
  }
  // Raised before recording, so the recorded spacing is the one the engine uses.
  if (marbling_spacing < kLeastSpacing) marbling_spacing = kLeastSpacing;
  const Boolean horizontal = marbling_direction != 0;
  MarbleBuffers buffers;
  // The room comes first: without it nothing is recorded, saved or changed.
  if (!alloc_marble_buffers(&buffers, t.rect, horizontal, marbling_spacing, marbling_waviness, marbling_wavelength))
    return;
  record_apply_marbling(marbling_spacing, marbling_offset, marbling_direction, marbling_pull, marbling_waviness,
                        marbling_wavelength, marbling_phase, marbling_quality);
  // Has to precede the engine, which returns at once without an undo level for this record.
  save_effect_undo(t);
  apply_marble_displacement(t, &buffers, marbling_spacing, marbling_offset, horizontal, marbling_pull,
                            marbling_waviness, marbling_wavelength, marbling_phase, marbling_quality);
  free_marble_buffers(&buffers);
  finish_effect(t);
}
