#include "tools/make_libraries/brush_catalogue.h"

#include <algorithm>
#include <cmath>

#include "brush/brush_variant.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
inline Fixed fx(double v) { return Fixed(std::lround(v * 65536.0)); }
inline UInt16 frac16(double v) { return UInt16(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); }
constexpr ExpressionSource kNone = 1, kPressure = 4;

}  // namespace

const std::vector<BrushSpec>& default_brushes() {
  static const std::vector<BrushSpec> brushes = {
      {"Pencils", IconStyle::Pencil, 0x303030},      {"Chalks", IconStyle::Chalk, 0xB04A2E},
      {"Charcoal", IconStyle::Charcoal, 0x101010},   {"Pens", IconStyle::Pen, 0x101840},
      {"Felt Markers", IconStyle::Marker, 0xC0207A}, {"Airbrushes", IconStyle::Airbrush, 0x2060C0},
      {"Water Colour", IconStyle::Water, 0x2A6FB8},  {"Oils", IconStyle::Oil, 0xD25A10},
      {"Cloners", IconStyle::Cloner, 0x000000},      {"Smears", IconStyle::Smear, 0x000000},
      {"Liquids", IconStyle::Liquid, 0x3C8C50},      {"Erasers", IconStyle::Eraser, 0xFFFFFF},
      {"Bleaches", IconStyle::Bleach, 0xE8D060},     {"Masking", IconStyle::Mask, 0xD02020},
  };
  return brushes;
}

const std::vector<VariantSpec>& default_variants() {
  auto v = [](const char* brush, const char* name, int method) {
    VariantSpec s;
    s.brush = brush;
    s.name = name;
    s.method = method;
    return s;
  };
  static const std::vector<VariantSpec> variants = [&] {
    std::vector<VariantSpec> out;
    VariantSpec s;
    // Pencils: build-up methods darken as strokes cross.
    s = v("Pencils", "Sharp Pencil", 3), s.min_size = 0.8, s.max_size = 1.6, s.pressure_size = true,
    s.concentration = 0.6, s.spacing = 0.25, out.push_back(s);
    s = v("Pencils", "Soft Pencil", 6), s.dab_type = 4, s.min_size = 1.5, s.max_size = 3.0,
    s.pressure_size = true, s.concentration = 0.7, out.push_back(s);
    s = v("Pencils", "Coloured Pencil", 9), s.min_size = 1.2, s.max_size = 2.4, s.penetration = 0.7,
    s.concentration = 0.8, s.pressure_paint = true, out.push_back(s);
    s = v("Pencils", "Graphite Stick", 21), s.min_size = 3.0, s.max_size = 5.0, s.thinness = 0.4,
    s.angle_degrees = 30, s.penetration = 0.6, s.concentration = 0.35, out.push_back(s);
    // Chalks: cover through the grain. The threshold methods reach only the
    // grain at or below the penetration, so a chalk keeps it near the middle
    // of the paper's range to leave the paper's high points showing.
    s = v("Chalks", "Artist Chalk", 8), s.min_size = 4.0, s.max_size = 8.0, s.pressure_size = true,
    s.penetration = 0.6, out.push_back(s);
    s = v("Chalks", "Square Chalk", 5), s.min_size = 5.0, s.max_size = 5.0, s.thinness = 0.45,
    s.angle_degrees = 45, s.dab_type = 6, out.push_back(s);
    s = v("Chalks", "Soft Pastel", 4), s.dab_type = 2, s.min_size = 6.0, s.max_size = 12.0,
    s.pressure_size = true, s.concentration = 0.8, out.push_back(s);
    // Charcoal: grain-set methods leave the paper's tooth showing.
    s = v("Charcoal", "Soft Charcoal", 7), s.min_size = 4.0, s.max_size = 9.0, s.pressure_size = true,
    s.penetration = 0.55, out.push_back(s);
    s = v("Charcoal", "Charcoal Pencil", 9), s.min_size = 1.5, s.max_size = 3.0, s.penetration = 0.6,
    s.pressure_paint = true, out.push_back(s);
    // Pens: hard and smooth cover.
    s = v("Pens", "Fine Pen", 1), s.min_size = 1.0, s.max_size = 1.0, s.spacing = 0.15, out.push_back(s);
    s = v("Pens", "Smooth Ink", 2), s.min_size = 1.5, s.max_size = 4.0, s.pressure_size = true,
    s.spacing = 0.12, out.push_back(s);
    s = v("Pens", "Calligraphy", 2), s.min_size = 6.0, s.max_size = 6.0, s.thinness = 0.2,
    s.angle_degrees = 45, s.spacing = 0.08, out.push_back(s);
    s = v("Pens", "Pixel Pen", 1), s.one_pixel = true, s.min_size = 1.0, s.max_size = 1.0, s.spacing = 0.5,
    out.push_back(s);
    // Felt markers: build-up above a threshold, so the edge stays crisp.
    s = v("Felt Markers", "Felt Tip", 10), s.min_size = 3.0, s.max_size = 3.0, s.penetration = 0.5,
    s.concentration = 0.5, out.push_back(s);
    s = v("Felt Markers", "Broad Marker", 3), s.dab_type = 3, s.min_size = 8.0, s.max_size = 8.0,
    s.thinness = 0.35, s.angle_degrees = 90, s.concentration = 0.4, out.push_back(s);
    s = v("Felt Markers", "Two-Tone Tint", 16), s.min_size = 6.0, s.max_size = 10.0, s.concentration = 0.5,
    out.push_back(s);
    // Airbrushes: wide soft dabs at low concentration.
    s = v("Airbrushes", "Fine Airbrush", 2), s.dab_type = 1, s.min_size = 8.0, s.max_size = 16.0,
    s.concentration = 0.08, s.pressure_paint = true, s.spacing = 0.1, out.push_back(s);
    s = v("Airbrushes", "Spatter Airbrush", 3), s.dab_type = 2, s.min_size = 1.5, s.max_size = 2.5,
    s.concentration = 0.6, s.jitter = 4.0, s.spacing = 0.3, out.push_back(s);
    // Water colour: the wet layer.
    s = v("Water Colour", "Simple Wash", 22), s.dab_type = 5, s.min_size = 8.0, s.max_size = 14.0,
    s.penetration = 0.6, s.concentration = 0.3, s.post_diffuse = 4, s.wet_fringe = 0.3, out.push_back(s);
    s = v("Water Colour", "Wet Build-up", 24), s.dab_type = 5, s.min_size = 5.0, s.max_size = 10.0,
    s.penetration = 0.5, s.concentration = 0.2, s.post_diffuse = 2, s.wet_fringe = 0.5, out.push_back(s);
    s = v("Water Colour", "Wet Eraser", 23), s.dab_type = 5, s.min_size = 6.0, s.max_size = 10.0,
    s.concentration = 0.4, out.push_back(s);
    // Oils: thick cover that picks up and carries paint.
    s = v("Oils", "Loaded Oils", 2), s.dab_type = 4, s.min_size = 6.0, s.max_size = 12.0, s.pressure_size = true,
    s.resaturation = 0.6, s.bleed = 0.3, s.spacing = 0.1, out.push_back(s);
    s = v("Oils", "Grainy Oils", 5), s.dab_type = 4, s.min_size = 7.0, s.max_size = 12.0,
    s.resaturation = 0.7, s.bleed = 0.2, s.concentration = 0.9, out.push_back(s);
    s = v("Oils", "Palette Knife", 1), s.min_size = 8.0, s.max_size = 8.0, s.thinness = 0.15,
    s.angle_degrees = 10, s.resaturation = 0.2, s.bleed = 0.6, s.spacing = 0.05, out.push_back(s);
    // Cloners: the clone source through every clone method.
    s = v("Cloners", "Soft Cloner", 11), s.dab_type = 2, s.min_size = 8.0, s.max_size = 16.0,
    s.concentration = 0.5, out.push_back(s);
    s = v("Cloners", "Grainy Cloner", 12), s.min_size = 6.0, s.max_size = 10.0, out.push_back(s);
    s = v("Cloners", "Straight Cloner", 13), s.min_size = 10.0, s.max_size = 10.0, s.spacing = 0.1,
    out.push_back(s);
    s = v("Cloners", "Chalk Cloner", 14), s.min_size = 5.0, s.max_size = 9.0, s.penetration = 0.8,
    s.clone_jitter = 6, s.clone_jitter_time = 4, out.push_back(s);
    s = v("Cloners", "Streaky Cloner", 18), s.min_size = 6.0, s.max_size = 6.0, s.thinness = 0.3,
    s.angle_degrees = 20, s.penetration = 0.4, out.push_back(s);
    s = v("Cloners", "Impressionist", 2), s.dab_type = 4, s.min_size = 3.0, s.max_size = 6.0,
    s.thinness = 0.35, s.clone_colour = true, s.jitter = 2.0, s.spacing = 0.6, out.push_back(s);
    // Smears: move the paint that is there.
    s = v("Smears", "Smudge", 17), s.dab_type = 2, s.min_size = 6.0, s.max_size = 10.0, s.penetration = 0.7,
    s.concentration = 0, out.push_back(s);
    s = v("Smears", "Grainy Smudge", 25), s.dab_type = 2, s.min_size = 6.0, s.max_size = 10.0,
    s.penetration = 0.8, s.concentration = 0, out.push_back(s);
    s = v("Smears", "Blender", 26), s.dab_type = 1, s.min_size = 8.0, s.max_size = 8.0, s.penetration = 0.4,
    s.concentration = 0, out.push_back(s);
    // Liquids: paint pushed like a liquid, with a little colour.
    s = v("Liquids", "Thick Liquid", 17), s.dab_type = 4, s.min_size = 10.0, s.max_size = 16.0,
    s.penetration = 1.0, s.concentration = 0.1, out.push_back(s);
    s = v("Liquids", "Grainy Water", 27), s.dab_type = 4, s.min_size = 8.0, s.max_size = 12.0,
    s.penetration = 0.9, s.concentration = 0, out.push_back(s);
    s = v("Liquids", "Tinted Water", 26), s.dab_type = 2, s.min_size = 8.0, s.max_size = 12.0,
    s.penetration = 0.6, s.concentration = 0.15, out.push_back(s);
    // Erasers: back to the paper colour.
    s = v("Erasers", "Paper Eraser", 15), s.min_size = 6.0, s.max_size = 6.0, out.push_back(s);
    s = v("Erasers", "Soft Eraser", 15), s.dab_type = 1, s.min_size = 10.0, s.max_size = 18.0,
    s.concentration = 0.5, out.push_back(s);
    // Bleaches: lighten and darken what is there.
    s = v("Bleaches", "Bleach", 19), s.dab_type = 2, s.min_size = 8.0, s.max_size = 14.0, s.concentration = 0.2,
    out.push_back(s);
    s = v("Bleaches", "Darkener", 20), s.dab_type = 2, s.min_size = 8.0, s.max_size = 14.0,
    s.concentration = 0.2, out.push_back(s);
    // Masking: paint the mask channel itself.
    s = v("Masking", "Mask Pen", 29), s.min_size = 2.0, s.max_size = 2.0, out.push_back(s);
    s = v("Masking", "Soft Mask", 28), s.dab_type = 2, s.min_size = 10.0, s.max_size = 16.0,
    s.concentration = 0.5, out.push_back(s);
    s = v("Masking", "Grainy Mask", 32), s.min_size = 8.0, s.max_size = 12.0, out.push_back(s);
    s = v("Masking", "Mask Chalk", 30), s.min_size = 5.0, s.max_size = 8.0, s.penetration = 0.7,
    out.push_back(s);
    s = v("Masking", "Mask Grain Cutter", 31), s.min_size = 6.0, s.max_size = 6.0, s.penetration = 0.5,
    out.push_back(s);
    return out;
  }();
  return variants;
}

void variant_blocks(const VariantSpec& v, BrushDabSettings* dab, BrushStrokeSettings* stroke) {
  *dab = BrushDabSettings{};
  dab->dab_flags = v.one_pixel ? kDabOnePixel : 0;
  dab->min_size = fx(v.min_size);
  dab->max_size = fx(v.max_size);
  dab->size_step = fx(1.1);
  const double a = v.angle_degrees * kPi / 180.0;
  dab->base_angle = fx(a);
  dab->thinness = fx(v.thinness);
  const double c = std::cos(a), s = std::sin(a);
  const Fixed m[4] = {fx(c), fx(-s), fx(s / v.thinness), fx(c / v.thinness)};
  const Fixed inv[4] = {fx(c), fx(s * v.thinness), fx(-s), fx(c * v.thinness)};
  for (int i = 0; i < 4; ++i) {
    dab->angle_matrix[i] = m[i];
    dab->inverse_matrix[i] = inv[i];
  }
  dab->dab_type = SInt16(v.dab_type);
  dab->size_steps = 1;
  dab->angle_steps = 1;

  *stroke = BrushStrokeSettings{};
  BrushStrokeSettings& t = *stroke;
  t.stroke_version = kStrokeVersion;
  t.method = SInt16(v.method);
  t.stroke_flags = UInt16(v.flags);
  t.penetration = fx(v.penetration);
  t.concentration = fx(v.concentration);
  t.spacing = fx(v.spacing);
  t.min_spacing = fx(v.min_spacing);
  t.jitter = fx(v.jitter);
  t.expression_size = v.pressure_size ? kPressure : kNone;
  t.expression_jitter = kNone;
  t.expression_penetration = v.pressure_paint ? kPressure : kNone;
  t.expression_concentration = v.pressure_paint ? kPressure : kNone;
  t.expression_color = kNone;
  t.expression_angle = kNone;
  t.expression_bleed = kNone;
  t.expression_resaturation = kNone;
  t.clone_jitter_amount = SInt16(v.clone_jitter);
  t.clone_jitter_time = SInt16(v.clone_jitter_time);
  t.use_clone_color = v.clone_colour ? 1 : 0;
  t.angle_cos = fx(c);
  t.angle_sin = fx(s);
  t.multi_stroke_count = 2;
  t.resaturation = UInt16(65535 - frac16(v.resaturation));
  t.bleed = frac16(v.bleed);
  t.wet_paint = v.method >= 22 && v.method <= 24 ? 1 : 0;
  t.wet_fringe = fx(v.wet_fringe);
  t.post_diffuse_steps = SInt16(v.post_diffuse);
}
