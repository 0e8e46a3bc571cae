/*
 * Displaces the pixels of a target area by the slope of a height field, or by the height itself
 * along the stroke direction when samples is 20. run_glass_distortion settles the settings, shows
 * the dialog unless replaying, takes the rows, records, saves undo and calls
 * apply_glass_distortion, which the dialog's preview also uses. The engine measures a mean for
 * normalising, then makes heights, displaced pixels and the selection blend row by row. In a full
 * run finished rows wait in the undo grid, because later rows still sample the old picture, and
 * are exchanged at the end.
 */
#include "color/glass_distortion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "brush/dab_state.h"
#include "color/effect_commands.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_recording.h"
#include "color/effect_sliders.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/pixel_sampling.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/memory_blocks.h"
#include "shell/framework/messages.h"
#include "shell/framework/popups.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"
#include "shell/framework/slider_texts.h"

float glass_scale = 1.0f;
SInt16 glass_using = 1;
// Set by the preview from the part it shows and passed to the full run, so both use one strength;
// 0 makes the engine measure for itself.
float glass_normalize = 0;
SInt16 glass_samples = 1;

namespace {

constexpr SInt16 kUsingMenu = 111;
constexpr SInt16 kDirectional = 20;
enum : SInt16 { kItemStrength = 3, kItemSamples = 4, kItemPreview = 5, kItemUsingTitle = 6, kItemUsing = 7 };

// A 16.16 offset from K x a height difference, kept far inside the range
// the samplers clamp.
inline SInt32 offset(SInt64 k, double v) {
  // The limit is 2^30, or 16384 pixels, so the cast to 32 bits cannot overflow. A k of 65536 (1.0)
  // and a difference of 3 give 196608, three pixels.
  const double d = double(k) * v;
  return SInt32(std::clamp(d, -1073741824.0, 1073741824.0));
}

// Averages the nearest pixels at 1, 2 .. n times the offset, leaving out the starting point. With
// x at 10, dx at 1.5 pixels and n = 2 the columns read are 12 (from 11.5) and 13. The steps are
// not divided by n, so more samples also reach farther.
UInt32 average_of_steps(PictureRecord* r, Fixed x, Fixed y, SInt32 dx, SInt32 dy, SInt16 n) {
  UInt32 sum[3] = {0, 0, 0};
  for (SInt16 k = 1; k <= n; ++k) {
    const SInt64 sx = SInt64(x) + SInt64(k) * dx, sy = SInt64(y) + SInt64(k) * dy;
    const UInt32 c = get_canvas_pixel(r, SInt32((sx + 0x8000) >> 16), SInt32((sy + 0x8000) >> 16));
    sum[0] += (c >> 16) & 0xFF, sum[1] += (c >> 8) & 0xFF, sum[2] += c & 0xFF;
  }
  const UInt32 h = UInt32(n) / 2;
  return (((sum[0] + h) / UInt32(n)) << 16) | (((sum[1] + h) / UInt32(n)) << 8) | ((sum[2] + h) / UInt32(n));
}

// Whole source rows about the row being displaced, each read once: a
// sample falling among them mixes its pixels here instead of through the
// tiles. Without memory for it every sample goes through the tiles.
struct SourceBand {
  PictureRecord* record = nullptr;
  UInt32* storage = nullptr;
  SInt32 capacity = 0;  // rows held at most
  SInt32 first = 0, count = 0;
  // A ring: row r lives in slot r % capacity, so a new row takes the place of the one 32 rows
  // above it and nothing is moved.
  const UInt32* row(SInt32 r) const { return storage + size_t(r % capacity) * size_t(record->width); }
  // Rows y - reach .. y + reach + 1 of the record, reading those not held.
  void hold_about(SInt32 y) {
    // For y = 100 this is rows 85 to 116, 32 in all, which is just the capacity.
    const SInt32 lo = std::max<SInt32>(0, y - kReach), hi = std::min<SInt32>(record->height, y + kReach + 2);
    if (lo < first || lo >= first + count) first = lo, count = 0;
    const SInt32 have = first + count;
    // Moving from y = 100 to 101 reads just row 117, into slot 21 where row 85 was; the lines
    // after it then drop row 85 from the count.
    for (SInt32 r = std::max(have, lo); r < hi; ++r)
      tile_grid_read_row(&record->pixel_grid, r, 0, record->width, storage + size_t(r % capacity) * record->width);
    count = std::max(have, hi) - first;
    if (lo > first) count -= lo - first, first = lo;
  }
  static constexpr SInt32 kReach = 15;
};

bool alloc_band(SourceBand* b, PictureRecord* record) {
  b->record = record;
  b->capacity = SourceBand::kReach * 2 + 2;
  b->storage = reinterpret_cast<UInt32*>(NewPtr(Size(b->capacity) * Size(record->width) * 4));
  return b->storage != nullptr;
}

void free_band(SourceBand* b) {
  if (b->storage) DisposePtr(reinterpret_cast<Ptr>(b->storage));
  *b = SourceBand{};
}

UInt32 sample_from(const SourceBand& b, Fixed x, Fixed y) {
  if (!b.storage) return sample_bilinear(b.record, x, y);
  const SamplePlace s = bilinear_place(b.record, x, y);
  // Both rows of the blend must be held; columns need no test because the band keeps whole rows. A
  // sample beyond the band takes the tile path.
  if (s.y0 < b.first || s.y1 >= b.first + b.count) return sample_bilinear(b.record, x, y);
  const UInt32* top = b.row(s.y0);
  const UInt32* bottom = b.row(s.y1);
  return bilinear_mix(top[s.x0], top[s.x1], bottom[s.x0], bottom[s.x1], s.fx, s.fy);
}

// What stays the same for all rows of one run. k is the 16.16 strength; cos_a and sin_a are filled
// in for directional runs only, record serves the averaged samples and band the single ones.
struct GlassRun {
  PictureRecord* record;
  SInt64 k;
  SInt16 samples;
  double cos_a = 0, sin_a = 0;
  SourceBand* band = nullptr;
};

// Row y's new pixels into `out` from the unchanged record; h its heights,
// p the row above's.
void displace_row(const GlassRun& g, SInt32 y, SInt32 left, SInt32 n, const float* h, const float* p,
                  const UInt32* row, UInt32* out) {
  const Fixed fy = Fixed(y << 16);
  for (SInt32 i = 0; i < n; ++i) {
    const Fixed fx = Fixed((left + i) << 16);
    SInt32 dx, dy;
    if (g.samples == kDirectional) {
      dx = offset(g.k, double(h[i]) * g.cos_a);
      dy = offset(g.k, double(h[i]) * g.sin_a);
    } else {
      // The last column moves only vertically.
      dx = i < n - 1 ? offset(g.k, double(h[i] - h[i + 1])) : 0;
      // Above minus here, so the sample is taken downhill: 10 above and 14 here give -4 times k,
      // towards the row above.
      dy = offset(g.k, double(p[i] - h[i]));
    }
    UInt32 c;
    // The sum is made in 64 bits and clamped, since an offset added near the end of the Fixed
    // range would overflow.
    if (g.samples <= 1 || g.samples == kDirectional)
      c = sample_from(*g.band, Fixed(std::clamp<SInt64>(SInt64(fx) + dx, INT32_MIN, INT32_MAX)),
                      Fixed(std::clamp<SInt64>(SInt64(fy) + dy, INT32_MIN, INT32_MAX)));
    else
      c = average_of_steps(g.record, fx, fy, dx, dy, g.samples);
    out[i] = (row[i] & 0xFF000000u) | (c & 0x00FFFFFFu);
  }
}

void begin_titled_progress(SInt16 item) {
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, item);
  begin_progress(title);
}

// The undo grid holds the new rows; exchanging them with the target's puts
// the new rows in place and the old ones back into the undo grid.
void exchange_with_undo_grid(PictureRecord* record, TileGrid* undo, const Rect& r, UInt32* a, UInt32* b) {
  const SInt32 n = r.right - r.left;
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    // Both rows are read before either is written, so neither copy is lost. The two buffers must
    // hold n pixels each.
    tile_grid_read_row(undo, y, r.left, n, a);
    tile_grid_read_row(&record->pixel_grid, y, r.left, n, b);
    tile_grid_write_row(&record->pixel_grid, y, r.left, n, a);
    tile_grid_write_row(undo, y, r.left, n, b);
  }
}

}  // namespace

// The scale is squared, so doubling it gives four times the offset. A scale of 2 with a mean of 8
// gives 4 / 8 = 0.5, returned as 32768.
Fixed glass_strength(float scale, float norm) {
  const double s2 = double(scale) * double(scale);
  const double k = norm != 0 ? s2 / double(norm) : s2;
  const double v = k * 65536.0 + 0.5;
  // Written as a negated test so that NaN ends here too and is not cast.
  if (!(v > 0)) return 0;
  return v >= 2147483647.0 ? Fixed(0x7FFFFFFF) : Fixed(v);
}

Boolean alloc_glass_rows(GlassRows* g, SInt32 width) {
  *g = GlassRows{};
  if (!alloc_relief_rows(&g->relief, width)) return false;
  g->out = reinterpret_cast<UInt32*>(NewPtr(Size(g->relief.rows.width) * 4));
  if (g->out) return true;
  free_glass_rows(g);
  show_message(res::message::out_of_memory);
  return false;
}

void free_glass_rows(GlassRows* g) {
  free_relief_rows(&g->relief);
  if (g->out) DisposePtr(reinterpret_cast<Ptr>(g->out));
  *g = GlassRows{};
}

float apply_glass_distortion(const EffectTarget& t, float scale, SInt16 u, SInt16 samples, Boolean preview,
                             const float* stored, GlassRows* given) {
  Rect r = t.rect;
  if (preview) {
    PictureRecord* shown;
    preview_source_rect(&shown, &r);
    SectRect(&r, &t.rect, &r);
  }
  SInt32 n = r.right - r.left;
  if (preview) n = std::min<SInt32>(n, preview_pane.right - preview_pane.left);
  if (n <= 0 || r.bottom <= r.top) return 0;
  r.right = SInt16(r.left + n);
  // Without the undo grid's copy the new rows have nowhere to wait.
  TileGrid* undo = nullptr;
  if (!preview) {
    // The undo must already be saved for this document: its grid takes the new rows during the run
    // and holds the old ones after the exchange.
    if (!undo_available || undo_grid_owner != t.document) {
      show_message(res::message::out_of_memory);
      return 0;
    }
    undo = &t.document->undo_grid;
  }
  GlassRows own;
  if (!given && !alloc_glass_rows(&own, n)) return 0;
  GlassRows& buffers = given ? *given : own;
  if (buffers.relief.rows.width < n) {
    if (!given) free_glass_rows(&own);
    return 0;
  }
  ReliefRows& rows = buffers.relief;
  UInt32* out = buffers.out;
  EffectTarget field = t;
  // Measuring covers just the rows and columns worked on, so a preview normalises by its visible
  // part.
  field.rect = r;
  const float norm = stored && *stored != 0
                         ? *stored
                         : measure_height_slope(field, u, &rows, samples == kDirectional,
                                                preview ? 0 : res::message::measuring_glass);
  SourceBand band;
  if (t.record->width <= 0 || !alloc_band(&band, t.record)) band = SourceBand{t.record};
  GlassRun g{t.record, glass_strength(scale, norm), samples, 0, 0, &band};
  if (samples == kDirectional) {
    // FracCos and FracSin answer 2.30 fixed-point numbers, hence the division by 2^30.
    g.cos_a = double(FracCos(stroke_direction)) / 1073741824.0;
    g.sin_a = double(FracSin(stroke_direction)) / 1073741824.0;
  }
  UInt32* pane = nullptr;
  SInt32 done = 0;
  if (preview) {
    pane = preview_begin_rows();
    if (!pane) {
      free_band(&band);
      if (!given) free_glass_rows(&own);
      return norm;
    }
  } else {
    if (watch_cursor) SetCursor(*watch_cursor);
    begin_titled_progress(res::message::distorting_glass);
  }
  UInt32* row = rows.rows.row;
  float* h = rows.heights;
  float* p = rows.above;
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&t.record->pixel_grid, y, r.left, n, row);
    fill_height_row(u, row, y, r.left, n, rows.scratch, h);
    if (band.storage) band.hold_about(y);
    // The first row has none above it, so it stands in for its own; in slope mode its pixels move
    // only sideways.
    displace_row(g, y, r.left, n, h, y == r.top ? h : p, row, out);
    // Inside the selection (mask 0) the new pixel wins, outside (255) the old stays.
    if (t.limit_to_selection) composite_row_by_mask(row, out, n, false);
    else std::memcpy(row, out, size_t(n) * 4);
    if (preview) {
      std::memcpy(pane, row, size_t(n) * 4);
      pane += preview_get_row(pane, n);
    } else {
      tile_grid_write_row(undo, y, r.left, n, row);
      update_progress(SInt32((SInt64(y - r.top) << 16) / (r.bottom - r.top)));
    }
    // This row's heights become the row above's, and the older buffer is refilled next time. Only
    // these local pointers change places.
    std::swap(h, p);
    ++done;
  }
  if (preview) {
    preview_put_row(pane, done);
  } else {
    exchange_with_undo_grid(t.record, undo, r, row, out);
    end_progress();
    SetCursor(&qd.arrow);
  }
  free_band(&band);
  if (!given) free_glass_rows(&own);
  return norm;
}

namespace {

// The sliders work on strength_value and samples_value, 16.16 numbers; strength is held as the
// base-2 logarithm of glass_scale. The target is kept so that the preview item can run the engine
// when it is redrawn.
struct GlassDialog {
  DialogPtr dialog = nullptr;
  SliderControl strength{}, samples{};
  Fixed strength_value = 0, samples_value = 0;
  PopupControl using_popup{};
  EffectTarget target;
};
GlassDialog g;

Fixed log_strength(float scale) {
  // Zero has no logarithm and goes to -1, the low end of the slider; a scale of 4 gives 2.0.
  const float a = std::fabs(scale);
  return effect_slider_fixed(a > 0 ? std::log2(a) : -1.0);
}

void take_samples() { glass_samples = SInt16(std::clamp<SInt32>((g.samples_value + 0x8000) >> 16, 1, 20)); }

void track(DialogPtr d, SliderControl* s) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  Point where;
  GetMouse(&where);
  if (point_in_slider(where, s)) {
    track_slider(s, where);
    // The inverse of log_strength: a slider value of 1.5 gives a scale of about 2.83.
    if (s == &g.strength) glass_scale = float(std::exp2(double(g.strength_value) / 65536.0));
    else take_samples();
    preview_invalidate();
  }
  SetPort(saved);
}

EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord*, void*) {
  if (item == kItemStrength) track(d, &g.strength);
  else if (item == kItemSamples) track(d, &g.samples);
  else if (item == kItemUsing && popup_track_click(&g.using_popup)) {
    glass_using = available_height_source(g.target.document, glass_using);
    popup_set_value(&g.using_popup);
    preview_invalidate();
  }
  return EffectChoice::keep_going;
}

void close_dialog() {
  // The preview, sliders and popups are taken down while the dialog still exists. The port then
  // moves to the picture's window, since it may still be the disposed dialog.
  end_preview();
  remove_slider(&g.strength);
  remove_slider(&g.samples);
  popup_list_dispose(g.dialog);
  DisposeDialog(g.dialog);
  g.dialog = nullptr;
  if (current_picture && current_picture->window) SetPort(current_picture->window);
}

// Dialog 90 until OK (true) or Cancel (scale, using and samples put back).
bool ask_glass(const EffectTarget& t) {
  SetCursor(&qd.arrow);
  g.dialog = new_dialog_centred(res::dialog::glass_distortion, nullptr, vx_in_front());
  if (!g.dialog) return false;
  g.target = t;
  SetPort(g.dialog);
  popup_list_init(g.dialog);
  for (SInt16 i : {kItemStrength, kItemSamples, kItemPreview}) make_user_item(g.dialog, i, GL_USERITEMPROC);
  const Rect pane = dialog_item_rect(g.dialog, kItemPreview);
  if (!begin_preview(g.dialog, t.record, &t.rect, &pane)) {
    // The sliders do not exist yet, so this path undoes just the earlier steps instead of calling
    // close_dialog.
    end_preview();
    popup_list_dispose(g.dialog);
    DisposeDialog(g.dialog);
    g.dialog = nullptr;
    return false;
  }
  const SInt16 titles[] = {res::slider_title::glass_strength, res::slider_title::glass_samples};
  const SInt16 width = effect_slider_title_width(titles, 2);
  g.strength_value = log_strength(glass_scale);
  g.samples_value = effect_slider_fixed(glass_samples);
  // The range -1.0 to 4.0 is logarithmic: scales of 0.5 to 16, which glass_strength squares to
  // 0.25 to 256.
  make_effect_slider(&g.strength, g.dialog, kItemStrength, titles[0], width, -0x10000, 0x40000, &g.strength_value,
                     slider_text_two_decimals, FixRatio(1, 50));
  make_effect_slider(&g.samples, g.dialog, kItemSamples, titles[1], width, 0x10000, 20 << 16, &g.samples_value,
                     slider_text_two_decimals, 0x10000);
  popup_attach(&g.using_popup, g.dialog, res::dialog::glass_distortion, kItemUsing, kItemUsingTitle, kUsingMenu,
               nullptr, &glass_using, nullptr, true);
  popup_fit_to_menu(&g.using_popup);
  if (MenuHandle m = g.using_popup.menu) {
    const bool clone = clone_source_picture != nullptr;
    for (SInt16 i : {kHeightCloneDifference, kHeightCloneLuminance}) clone ? EnableItem(m, i) : DisableItem(m, i);
    // The helper returns kHeightMask unchanged only when the document has a mask to use, so it
    // doubles as the test.
    available_height_source(t.document, kHeightMask) == kHeightMask ? EnableItem(m, kHeightMask)
                                                                    : DisableItem(m, kHeightMask);
  }
  popup_set_value(&g.using_popup);
  const float scale = glass_scale;
  const SInt16 using_ = glass_using, samples = glass_samples;
  show_effect_dialog(g.dialog);
  EffectDialogHandlers handlers;
  handlers.item_hit = item_hit;
  const bool ok = run_modeless_effect_dialog(g.dialog, handlers);
  if (!ok) {
    glass_scale = scale;
    glass_using = using_;
    glass_samples = samples;
  }
  close_dialog();
  return ok;
}

}  // namespace

void GL_USERITEMPROC(WindowPtr, SInt16 item) {
  if (item == kItemStrength) {
    redraw_slider(&g.strength);
    return;
  }
  if (item == kItemSamples) {
    redraw_slider(&g.samples);
    return;
  }
  if (item != kItemPreview || !g.dialog) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  preview_fill();
  // Passing no stored mean makes each redraw measure again; the result is kept for the full run
  // after OK.
  glass_normalize = apply_glass_distortion(g.target, glass_scale, glass_using, glass_samples, true, nullptr);
  SetCursor(&qd.arrow);
  preview_draw();
}

void run_glass_distortion(SInt16 replaying) {
  if (!current_picture) return;
  glass_using = available_height_source(current_picture, glass_using);
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  if (replaying) {
    // Settings from a session that the dialog never gives become the defaults.
    if (glass_samples < 1 || glass_samples > 20) glass_samples = 1;
    if (!std::isfinite(glass_scale)) glass_scale = 1.0f;
    if (!std::isfinite(glass_normalize) || glass_normalize < 0) glass_normalize = 0;
  } else if (!ask_glass(t)) {
    menus_changed();
    return;
  }
  if (t.rect.bottom <= t.rect.top || t.rect.right <= t.rect.left) return;
  // The rows come first: without them nothing is recorded, saved or changed.
  GlassRows rows;
  if (!alloc_glass_rows(&rows, t.rect.right - t.rect.left)) return;
  record_glass_distortion(glass_scale, glass_using, glass_normalize, glass_samples);
  // Has to come before the engine, which refuses to run without this document's undo grid and then
  // borrows it.
  save_effect_undo(t);
  apply_glass_distortion(t, glass_scale, glass_using, glass_samples, false, &glass_normalize, &rows);
  free_glass_rows(&rows);
  finish_effect(t);
}
