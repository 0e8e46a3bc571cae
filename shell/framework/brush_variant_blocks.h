// The in-memory form of a brush variant's two stored blocks ('QVVG'): the
// dab block (how the dab looks) and the stroke block (how a stroke lays
// dabs). They sit at the bottom of the stack because the stored layout that
// maps onto them (brush_variant_fields.h) is also the byte-order conversion
// of the program's own resources. The brush engine's live copies and the
// flag values are in brush/brush_settings.h.
#pragma once
#include "platform/base/mactypes.h"

struct DabRecord;
using DabTable = DabRecord**;  // dab_count pointers, angle index x size_steps + size index

// ExpressionSource values (Part of the expression palette): 1 = none.
using ExpressionSource = SInt16;
constexpr ExpressionSource kExpressionNone = 1;

struct BrushDabSettings {
  UInt16 dab_flags = 0;
  Fixed min_size = 0;
  Fixed max_size = 0;
  Fixed size_step = 0;
  Fixed base_angle = 0;
  Fixed thinness = 0;
  Fixed angle_matrix[4] = {};
  Fixed inverse_matrix[4] = {};
  SInt16 dab_type = 0;
  SInt16 dab_count = 0;            // run-time: entries of the dab table built
  DabTable dab_table = nullptr;    // run-time: never stored
  SInt16 size_steps = 0;
  SInt16 angle_steps = 0;
  SInt16 reserved_words[4] = {};
  Fixed angle_range = 0;
  Fixed angle_step = 0;
  SInt32 reserved_longs[8] = {};
};

struct BrushStrokeSettings {
  SInt16 stroke_version = 0;
  SInt16 method = 0;
  UInt16 stroke_flags = 0;
  Fixed penetration = 0;
  Fixed spacing = 0;
  Fixed min_spacing = 0;
  Fixed jitter = 0;
  SInt16 color_variability_on = 0;
  Fixed hue_variability = 0;
  Fixed saturation_variability = 0;
  Fixed value_variability = 0;
  ExpressionSource expression_size = 0;
  ExpressionSource expression_jitter = 0;
  SInt16 clone_jitter_amount = 0;
  SInt16 clone_jitter_time = 0;
  SInt16 use_clone_color = 0;
  ExpressionSource expression_penetration = 0;
  Fixed angle_cos = 0;
  Fixed angle_sin = 0;
  SInt16 multiple_bristles = 0;
  SInt16 multi_stroke_count = 0;
  ExpressionSource expression_color = 0;
  UInt16 resaturation = 0;  // stored as its complement: 65535 none, 0 full
  UInt16 bleed = 0;
  ExpressionSource expression_concentration = 0;
  Fixed concentration = 0;
  UInt8 wet_paint = 0;
  UInt8 spread_bristles = 0;
  ExpressionSource expression_angle = 0;
  Fixed wet_fringe = 0;
  SInt16 post_diffuse_steps = 0;
  SInt16 reserved_word = 0;
  SInt32 reserved_long = 0;
  Fixed contact_angle = 0;
  ExpressionSource expression_bleed = 0;
  ExpressionSource expression_resaturation = 0;
  Fixed bristle_scale = 0;
  Fixed turn_angle = 0;
  SInt32 reserved_tail[2] = {};
};
