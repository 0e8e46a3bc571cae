#include "shell/framework/brush_variant_fields.h"

namespace {

using D = BrushDabSettings;
using S = BrushStrokeSettings;
using C = ColorCell;

constexpr int64_t kFixedMax = 0x7FFFFFFF;
// Largest radius whose mask (2 x floor(S) + 4 rows) still counts in 16 bits.
constexpr int64_t kMaxDabRadius = int64_t(16380) << 16;

constexpr Field kTableWord = long_at("dab_table", 58);

constexpr Field kDab[] = {
    field<&D::dab_flags>("dab_flags", 0),
    field<&D::min_size>("min_size", 2).in(1, kMaxDabRadius).below_becomes(0x10000),
    field<&D::max_size>("max_size", 6).in(1, kMaxDabRadius).not_below<&D::min_size>(),
    // Below 1.01 the table would need thousands of sizes.
    field<&D::size_step>("size_step", 10).in(0x10001, kFixedMax).below_becomes(0x1028F),
    field<&D::base_angle>("base_angle", 14),
    // Below 0.01 the squeezed ellipse overflows the fixed-point arithmetic.
    field<&D::thinness>("thinness", 18).in(0x28F, kFixedMax),
    field<&D::angle_matrix>("angle_matrix", 22),
    field<&D::inverse_matrix>("inverse_matrix", 38),
    field<&D::dab_type>("dab_type", 54).in(1, 6),
    field<&D::dab_count>("dab_count", 56),
    kTableWord,
    field<&D::size_steps>("size_steps", 62),
    field<&D::angle_steps>("angle_steps", 64),
    field<&D::reserved_words>("reserved_words", 66),
    field<&D::angle_range>("angle_range", 74).in(0, kFixedMax),
    field<&D::angle_step>("angle_step", 78).in(0, kFixedMax),
    field<&D::reserved_longs>("reserved_longs", 82),
};

constexpr Field kStroke[] = {
    field<&S::stroke_version>("stroke_version", 0),
    field<&S::method>("method", 2).in(1, 32),
    field<&S::stroke_flags>("stroke_flags", 4),
    field<&S::penetration>("penetration", 6),
    field<&S::spacing>("spacing", 10),
    field<&S::min_spacing>("min_spacing", 14),
    field<&S::jitter>("jitter", 18),
    field<&S::color_variability_on>("color_variability_on", 22),
    field<&S::hue_variability>("hue_variability", 24),
    field<&S::saturation_variability>("saturation_variability", 28),
    field<&S::value_variability>("value_variability", 32),
    field<&S::expression_size>("expression_size", 36),
    field<&S::expression_jitter>("expression_jitter", 38),
    field<&S::clone_jitter_amount>("clone_jitter_amount", 40),
    field<&S::clone_jitter_time>("clone_jitter_time", 42),
    field<&S::use_clone_color>("use_clone_color", 44),
    field<&S::expression_penetration>("expression_penetration", 46),
    field<&S::angle_cos>("angle_cos", 48),
    field<&S::angle_sin>("angle_sin", 52),
    field<&S::multiple_bristles>("multiple_bristles", 56),
    field<&S::multi_stroke_count>("multi_stroke_count", 58).in(2, 30),
    field<&S::expression_color>("expression_color", 60),
    field<&S::resaturation>("resaturation", 62),
    field<&S::bleed>("bleed", 64),
    field<&S::expression_concentration>("expression_concentration", 66),
    field<&S::concentration>("concentration", 68),
    field<&S::wet_paint>("wet_paint", 72),
    field<&S::spread_bristles>("spread_bristles", 73),
    field<&S::expression_angle>("expression_angle", 74),
    field<&S::wet_fringe>("wet_fringe", 76),
    field<&S::post_diffuse_steps>("post_diffuse_steps", 80),
    field<&S::reserved_word>("reserved_word", 82),
    field<&S::reserved_long>("reserved_long", 84),
    field<&S::contact_angle>("contact_angle", 88),
    field<&S::expression_bleed>("expression_bleed", 92),
    field<&S::expression_resaturation>("expression_resaturation", 94),
    field<&S::bristle_scale>("bristle_scale", 96),
    field<&S::turn_angle>("turn_angle", 100),
    field<&S::reserved_tail>("reserved_tail", 104),
};

constexpr Field kCell[] = {
    field<&C::packed_color>("packed_color", 0),
    field<&C::hue_variability>("hue_variability", 4),
    field<&C::saturation_variability>("saturation_variability", 8),
    field<&C::value_variability>("value_variability", 12),
};

constexpr Field kRecord[] = {
    group_at("dab block", 0, 114, 1, kDab),
    group_at("stroke block", 114, 112, 1, kStroke),
    group_at("colour cells", 226, 16, kColorCellCount, kCell),
    word_at("flags", 450),
    string_at("name", kVariantNameOffset, kVariantNameMax + 1),
};

}  // namespace

constinit const RecordFields<BrushDabSettings> kDabBlockFields{kDab};
constinit const RecordFields<BrushStrokeSettings> kStrokeBlockFields{kStroke};
constinit const RecordFields<ColorCell> kColorCellFields{kCell};

constinit const Field kDabBlock = kRecord[0];
constinit const Field kStrokeBlock = kRecord[1];
constinit const Field kColorCells = kRecord[2];
constinit const Field kVariantFlags = kRecord[3];
constinit const Field kVariantName = kRecord[4];
constinit const Field kDabTableWord = kTableWord;

constinit const FieldList kVariantRecordFields{kRecord};
