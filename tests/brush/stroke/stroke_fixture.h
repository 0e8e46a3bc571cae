// Shared set-up of the stroke tests: a hand-made dab table of square masks
// (distinct per size, angle and phase), a dab routine that only records
// where it was called (or the real cover method), and the engine's globals
// put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "brush/brush_methods.h"
#include "brush/dab_placement.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/painting_colour_forms.h"
#include "platform/osutils/clock.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"

struct DabCall {
  SInt32 v, h;
  Handle mask;
  UInt32 colour;
  Fixed penetration, concentration;
  PictureRecord* target;
  Fixed size;
};
inline std::vector<DabCall> dab_calls;
inline void recording_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  dab_calls.push_back({v, h, mask, primary_color, dab_span_params.penetration.value,
                       dab_span_params.concentration.value, target, dab_size});
}

// size_steps x angle_steps records, record i of size (i % size_steps + 1)
// pixels, each with phases x phases masks of side 2 x size + 1.
struct HandTable {
  std::vector<DabRecord*> records;
  HandTable(SInt16 size_steps, SInt16 angle_steps, SInt16 phases, Fixed first_size = kOne,
            Fixed size_increment = kOne) {
    for (int a = 0; a < angle_steps; ++a)
      for (int s = 0; s < size_steps; ++s) {
        auto* r = new DabRecord;
        r->size = first_size + s * size_increment;
        r->phases = phases;
        r->rotation[0] = r->rotation[3] = kOne;
        const int side = 2 * int((r->size + 0xFFFF) >> 16) + 1;
        for (int k = 0; k < phases * phases; ++k) r->masks[k] = square_mask(side, 255);
        records.push_back(r);
      }
    BrushDabSettings& b = current_dab_block;
    b.size_steps = size_steps;
    b.angle_steps = angle_steps;
    b.dab_count = SInt16(records.size());
    b.dab_table = records.data();
    b.inverse_matrix[0] = b.inverse_matrix[3] = kOne;
    b.inverse_matrix[1] = b.inverse_matrix[2] = 0;
  }
  ~HandTable() {
    current_dab_block.dab_table = nullptr;
    current_dab_block.dab_count = 0;
    for (DabRecord* r : records) {
      for (Handle m : r->masks)
        if (m) DisposeHandle(m);
      delete r;
    }
  }
};

inline StrokePoint fpoint(double x, double y, SInt32 time = 0, double pressure = 1.0) {
  return StrokePoint{Fixed(x * 65536), Fixed(y * 65536), time, Fixed(pressure * 65536), 0, 0};
}

class StrokeTest : public PoolTest {
 protected:
  DensityTables density;
  void SetUp() override {
    make_pool(40);
    vx_clock_set_virtual(true);
    reset_dab_globals();
    current_stroke_block.spacing = kOne;
    current_stroke_block.expression_size = kExpressionNone;
    current_stroke_block.expression_angle = kExpressionNone;
    current_stroke_block.expression_jitter = kExpressionNone;
    current_stroke_block.expression_penetration = kExpressionNone;
    current_stroke_block.expression_concentration = kExpressionNone;
    current_stroke_block.expression_color = kExpressionNone;
    current_stroke_block.expression_resaturation = kExpressionNone;
    current_stroke_block.expression_bleed = kExpressionNone;
    current_stroke_block.penetration = kOne;
    current_stroke_block.concentration = kOne;
    current_stroke_block.resaturation = 0;  // full: dabs take the primary colour
    sync_painting_colour_forms();
    dab_calls.clear();
    current_dab_routine = recording_dab;
    velocity_expression_memory = 0;
  }
  void TearDown() override {
    current_dab_routine = nullptr;
    stroke_target = nullptr;
    straight_line_mode = line_anchor_set = false;
    PoolTest::TearDown();
  }
  // Dab x positions (whole pixels) of the calls so far.
  static std::vector<SInt32> dab_xs() {
    std::vector<SInt32> out;
    for (const DabCall& c : dab_calls) out.push_back(c.h);
    return out;
  }
};
