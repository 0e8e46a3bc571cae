/*
 * Recolours the pixels of a target in three ways: blending in one colour, scaling the strength of
 * the existing colour, or reducing the image to three colours. Each apply function converts its
 * real-valued settings to integers once, packs them in a work record on its stack and hands that
 * to run with the matching row routine. The row routines take an optional coverage row that varies
 * the effect per pixel, and they keep each pixel's top byte. Overlay and dye call
 * ensure_density_tables first because their rows use the table blends.
 */
#include "color/overlay_dye_screen.h"

#include <algorithm>
#include <cmath>

#include "color/model/colour_maths.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colours.h"
#include "resources/resource_ids.h"

// Opacity runs from 0 to 1, the coverage choice from 1 to 5; model 0 selects the table blend and 1
// the plain one.
double overlay_opacity = 1.0;
SInt16 overlay_using = 2;
SInt16 overlay_model = 0;

double dye_maximum = 1.0;
double dye_minimum = 0.5;
SInt16 dye_using = 1;

// In order: the colour above the first threshold, the one between the two, and the one for the
// rest.
UInt32 screen_colors[3] = {0x00FFFFFFu, 0x00008000u, 0x00000000u};
double screen_threshold1 = 1.1, screen_threshold2 = 0.8;
SInt16 screen_using = 1;

namespace {

bool empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// The finite test comes first because std::clamp would hand a NaN back unchanged. Finite values go
// to the nearer bound instead of the fallback.
double clamp_real(double v, double lo, double hi, double fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

void run(const EffectTarget& t, EffectRows* given, Coverage c, EffectRowOp op, void* work, SInt16 title,
         Boolean preview) {
  if (empty(t.rect)) return;
  EffectRows own;
  // Rows passed in are reused and stay the caller's; only rows allocated here are freed below. If
  // the allocation fails, the effect is skipped without a message.
  if (!given && !alloc_effect_rows(&own, t.rect.right - t.rect.left)) return;
  run_effect_rows(t, given ? given : &own, available_coverage(t.document, c), op, work, title, preview);
  if (!given) free_effect_rows(&own);
}

}  // namespace

Coverage overlay_coverage(SInt16 u) { return u >= 1 && u <= 5 ? Coverage(u - 1) : Coverage::paper_grain; }

// Unlike overlay_coverage this does not subtract 1, so the same number means different coverages:
// choice 1 here is choice 2 there.
Coverage screen_coverage(SInt16 u) { return u >= 1 && u <= 4 ? Coverage(u) : Coverage::paper_grain; }

// 0.5 gives 32,768; full opacity would give 65,536 and is cut to 65,535 to fit 16 bits.
UInt16 overlay_weight(double opacity) {
  const double w = std::floor(opacity * 65536.0 + 0.5);
  return UInt16(std::clamp(w, 0.0, 65535.0));
}

SInt32 dye_factor(double factor) { return SInt32(std::clamp(factor, 0.0, 8.0) * 8191.875 + 0.5); }

// 1.0 stands for 255. Thresholds reach 510 because screen_row adds up to 255 of coverage to the
// brightness.
SInt32 screen_threshold(double threshold) { return SInt32(std::clamp(threshold, 0.0, 2.0) * 255.0 + 0.5); }

void overlay_row(UInt32* px, const UInt8* cov, SInt32 n, void* data) {
  const OverlayWork& w = *static_cast<const OverlayWork*>(data);
  const SInt32 W = w.weight;
  for (SInt32 i = 0; i < n; ++i) {
    // Coverage scales the weight with rounding: 128 of 255 at weight 65,535 gives 32,896. Without
    // a coverage row the full weight applies.
    const UInt16 weight = cov ? UInt16((SInt32(cov[i]) * W + 127) / 255) : UInt16(W);
    const UInt32 p = px[i];
    const UInt32 c = w.model == 0 ? table_blend_pixel(p, w.color, weight) : blend_pixels(p, w.color, weight);
    px[i] = (p & 0xFF000000u) | c;
  }
}

void dye_row(UInt32* px, const UInt8* cov, SInt32 n, void* data) {
  const DyeWork& w = *static_cast<const DyeWork*>(data);
  for (SInt32 i = 0; i < n; ++i) {
    // Coverage 0 gives the minimum factor, 255 the maximum.
    const SInt32 f = cov ? (SInt32(cov[i]) * (w.fmax - w.fmin) + 127) / 255 + w.fmin : w.fmax;
    const UInt32 p = px[i];
    // With factors 4,096 to 8,192, coverage 128 gives 2,056 + 4,096 = 6,152 as the weight of the
    // pixel against white.
    px[i] = (p & 0xFF000000u) | table_blend_pixel_fine(0x00FFFFFFu, p, UInt16(std::clamp(f, 0, 65535)));
  }
}

void screen_row(UInt32* px, const UInt8* cov, SInt32 n, void* data) {
  const ScreenWork& w = *static_cast<const ScreenWork*>(data);
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 p = px[i];
    const SInt32 l = (pixel_luminance_sum(p) + 50) / 100 + (cov ? cov[i] : 0);
    // With thresholds 281 and 204, brightness 150 plus coverage 60 is 210 and takes the middle
    // colour. A sum equal to a threshold falls to the next colour, and if the second threshold is
    // not below the first, the middle colour never appears.
    const UInt32 c = l > w.t1 ? w.colors[0] : l > w.t2 ? w.colors[1] : w.colors[2];
    px[i] = (p & 0xFF000000u) | (c & 0x00FFFFFFu);
  }
}

void apply_color_overlay(const EffectTarget& t, EffectRows* rows, Boolean preview) {
  ensure_density_tables();
  OverlayWork w{primary_color & 0x00FFFFFFu, overlay_weight(overlay_opacity), overlay_model};
  run(t, rows, overlay_coverage(overlay_using), overlay_row, &w, res::message::overlaying_color, preview);
}

void apply_dye_concentration(const EffectTarget& t, EffectRows* rows, Boolean preview) {
  ensure_density_tables();
  DyeWork w{dye_factor(dye_maximum), dye_factor(dye_minimum)};
  run(t, rows, overlay_coverage(dye_using), dye_row, &w, res::message::adjusting_dye_concentration, preview);
}

// Thresholds, colours and coverage choice come as arguments, not from the settings above, so a
// caller can screen with other values.
void apply_color_screen(const EffectTarget& t, EffectRows* rows, double threshold1, double threshold2,
                        const UInt32* colors, SInt16 using_, Boolean preview) {
  ScreenWork w{{colors[0] & 0x00FFFFFFu, colors[1] & 0x00FFFFFFu, colors[2] & 0x00FFFFFFu},
               screen_threshold(threshold1), screen_threshold(threshold2)};
  run(t, rows, screen_coverage(using_), screen_row, &w, res::message::screening, preview);
}

// An opacity of 1.7 becomes 1.0, but an unknown choice goes back to its default, since no
// neighbouring choice is nearer in meaning.
void clamp_overlay_settings() {
  overlay_opacity = clamp_real(overlay_opacity, 0.0, 1.0, 1.0);
  if (overlay_using < 1 || overlay_using > 5) overlay_using = 2;
  if (overlay_model != 0 && overlay_model != 1) overlay_model = 0;
}

// The two factors are limited separately; the maximum may lie below the minimum, and then more
// coverage means less dye.
void clamp_dye_settings() {
  dye_maximum = clamp_real(dye_maximum, 0.0, 8.0, 1.0);
  dye_minimum = clamp_real(dye_minimum, 0.0, 8.0, 0.5);
  if (dye_using < 1 || dye_using > 5) dye_using = 1;
}

void clamp_screen_settings() {
  screen_threshold1 = clamp_real(screen_threshold1, 0.0, 2.0, 1.1);
  screen_threshold2 = clamp_real(screen_threshold2, 0.0, 2.0, 0.8);
  if (screen_using < 1 || screen_using > 4) screen_using = 1;
  for (UInt32& c : screen_colors) c &= 0x00FFFFFFu;
}
