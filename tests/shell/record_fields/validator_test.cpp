// The validator of a field table refuses a member out of its range and
// names the field: the first one in table order when several are out.
// Repairing brings the record back into every range.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/framework/brush_variant_fields.h"
#include "shell/framework/record_fields.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kMaxRadius = Fixed(16380) << 16;

BrushDabSettings good_dab() {
  BrushDabSettings d;
  d.min_size = kOne;
  d.max_size = 4 * kOne;
  d.size_step = 0x1028F;
  d.thinness = 0x28F;
  d.dab_type = 1;
  return d;
}

BrushStrokeSettings good_stroke() {
  BrushStrokeSettings s;
  s.method = 1;
  s.multi_stroke_count = 2;
  return s;
}

std::string bad_name(const Field* f) { return f ? f->name : "(none)"; }

TEST(FieldValidator, NamesTheFirstFieldOutOfRange) {
  struct Case {
    const char* expect;  // "(none)": every field in range
    std::function<void(BrushDabSettings&)> change;
  };
  const Case dab_cases[] = {
      {"(none)", [](BrushDabSettings&) {}},
      {"(none)", [](BrushDabSettings& d) { d.dab_type = 6; d.min_size = d.max_size = kMaxRadius; }},  // limits belong to the range
      {"min_size", [](BrushDabSettings& d) { d.min_size = 0; }},
      {"min_size", [](BrushDabSettings& d) { d.min_size = kMaxRadius + 1; }},
      {"max_size", [](BrushDabSettings& d) { d.max_size = d.min_size - 1; }},  // below another member
      {"max_size", [](BrushDabSettings& d) { d.max_size = kMaxRadius + 1; }},
      {"size_step", [](BrushDabSettings& d) { d.size_step = kOne; }},
      {"thinness", [](BrushDabSettings& d) { d.thinness = 0x28E; }},
      {"dab_type", [](BrushDabSettings& d) { d.dab_type = 0; }},
      {"dab_type", [](BrushDabSettings& d) { d.dab_type = 7; }},
      {"angle_range", [](BrushDabSettings& d) { d.angle_range = -1; }},
      {"angle_step", [](BrushDabSettings& d) { d.angle_step = -1; }},
      {"min_size", [](BrushDabSettings& d) { d.dab_type = 9; d.min_size = -kOne; }},  // the first in table order
  };
  for (const Case& c : dab_cases) {
    BrushDabSettings d = good_dab();
    c.change(d);
    EXPECT_EQ(bad_name(first_bad_field(kDabBlockFields, d)), c.expect);
    const bool changed = repair_fields(kDabBlockFields, &d);
    EXPECT_EQ(changed, std::string(c.expect) != "(none)") << c.expect;
    EXPECT_EQ(first_bad_field(kDabBlockFields, d), nullptr) << c.expect;
  }

  struct StrokeCase {
    const char* expect;
    SInt16 method, count;
  };
  for (const StrokeCase& c : {StrokeCase{"(none)", 32, 30}, StrokeCase{"method", 0, 2}, StrokeCase{"method", 33, 2},
                              StrokeCase{"multi_stroke_count", 12, 1}, StrokeCase{"multi_stroke_count", 12, 31},
                              StrokeCase{"method", -4, -4}}) {
    BrushStrokeSettings s = good_stroke();
    s.method = c.method;
    s.multi_stroke_count = c.count;
    EXPECT_EQ(bad_name(first_bad_field(kStrokeBlockFields, s)), c.expect) << c.method << " " << c.count;
  }
}

// Repairing puts the field's own value in place of one below the range
// where it has one, the range's end otherwise.
TEST(FieldValidator, RepairUsesTheFieldsReplacement) {
  BrushDabSettings d = good_dab();
  d.min_size = -5;
  d.size_step = 3;
  d.thinness = 1;
  d.max_size = 0;
  d.dab_type = 100;
  repair_fields(kDabBlockFields, &d);
  EXPECT_EQ(d.min_size, kOne);        // its replacement, not the range's end
  EXPECT_EQ(d.max_size, kOne);        // raised to the repaired minimum
  EXPECT_EQ(d.size_step, 0x1028F);
  EXPECT_EQ(d.thinness, 0x28F);
  EXPECT_EQ(d.dab_type, 6);
}

}  // namespace
