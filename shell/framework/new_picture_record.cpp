#include "shell/framework/new_picture_record.h"

namespace {

using R = NewPictureRecord;

constexpr double kMinField = 0.2, kMaxField = 10000.0;

// The 16.16 values whose real value is at least, or at most, x (x > 0).
constexpr int64_t fixed_at_least(double x) {
  const int64_t v = int64_t(x * 65536.0);
  return double(v) / 65536.0 < x ? v + 1 : v;
}
constexpr int64_t fixed_at_most(double x) {
  const int64_t v = int64_t(x * 65536.0);
  return double(v) / 65536.0 > x ? v - 1 : v;
}

constexpr int64_t kMaxSize = fixed_at_most(kMaxField);
// The stored resolution is in pixels per inch; typed per centimetre it can
// reach 2.54 times the field's limit.
constexpr int64_t kMinResolution = fixed_at_least(kMinField - 0.0001);
constexpr int64_t kMaxResolution = fixed_at_most(kMaxField * 2.54 + 0.0001);

constexpr Field kFields[] = {
    field<&R::width>("width", 0).in(0, kMaxSize),
    field<&R::height>("height", 4).in(0, kMaxSize),
    field<&R::width_unit>("width_unit", 8).in(1, 7),
    field<&R::height_unit>("height_unit", 10).in(1, 7),
    field<&R::resolution>("resolution", 12).in(kMinResolution, kMaxResolution),
    field<&R::resolution_unit>("resolution_unit", 16).in(1, 2),
    field<&R::paper_color>("paper_color", 18),
};

}  // namespace

constinit const RecordFields<NewPictureRecord> kNewPictureRecordFields{kFields};
