// Every method's span routines, taken from the method table in each mask
// state, over random runs and random dab values: the outputs' hashes must
// match those the routines gave before they were typed and took their
// values in one context record.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "brush/row_kernels.h"
#include "tests/brush/dabs/dab_fixture.h"

namespace {

struct Rng {
  uint32_t s;
  uint32_t next() { return s = s * 1664525u + 1013904223u; }
  uint32_t below(uint32_t n) { return (next() >> 8) % n; }
};

// One random run with its dab values.
struct Trial {
  SInt32 n = 0;
  std::vector<UInt32> px, src, pic;
  std::vector<UInt8> cov, gr;
  Fixed penetration = 0, concentration = 0;
  UInt32 colour = 0, paper = 0;
  UInt8 mark = 0;
};

Fixed random_amount(Rng& r) {
  switch (r.below(4)) {
    case 0: return kOne;
    case 1: return Fixed(r.below(0x10001));
    case 2: return Fixed(r.below(0x2000));
    default: return Fixed(0x8000 + r.below(0x8001));
  }
}

Trial make_trial(Rng& r, bool wet) {
  Trial t;
  t.n = SInt32(1 + r.below(70));
  for (SInt32 i = 0; i < t.n; ++i) {
    UInt32 p = r.next();
    if (wet && r.below(4) == 0) p = 0;  // empty wet cells start white
    t.px.push_back(p);
    t.src.push_back(r.next());
    t.pic.push_back(r.below(5) == 0 ? (r.next() & 0x00FFFFFFu) : r.next());
    t.cov.push_back(UInt8(r.below(6) == 0 ? 255 : r.below(256)));
    t.gr.push_back(UInt8(r.next() >> 24));
  }
  t.penetration = random_amount(r);
  t.concentration = random_amount(r);
  t.colour = r.next();
  t.paper = r.next();
  t.mark = r.below(2) ? 0x02 : 0;
  return t;
}

uint64_t fnv(uint64_t h, UInt32 v) {
  for (int k = 0; k < 4; ++k) {
    h ^= (v >> (8 * k)) & 0xFF;
    h *= 1099511628211ull;
  }
  return h;
}

// Runs the trial through the method table's span routine for the mask
// state, in the context of a dab with the trial's values.
bool run_span_through_table(SInt16 method, MaskState state, Trial& t) {
  set_dab_span_params(t.penetration, t.concentration);
  primary_color = t.colour;
  wet_mark = t.mark;
  current_stroke_block.method = method;
  select_dab_method();  // method 16 makes its ramp here, from the colours
  if (selected_mask_state != state) return false;
  const SpanRoutines s = method_span_routines(method, state);
  const SpanContext ctx = dab_span_context();
  if (s.plain) {
    s.plain(t.px.data(), t.cov.data(), t.n, ctx);
  } else if (s.grain) {
    s.grain(t.px.data(), t.cov.data(), t.gr.data(), t.n, ctx);
  } else if (s.clone) {
    s.clone(t.px.data(), t.cov.data(), t.src.data(), t.n, ctx);
  } else if (s.clone_grain) {
    s.clone_grain(t.px.data(), t.cov.data(), t.src.data(), t.gr.data(), t.n, ctx);
  } else if (s.wet) {
    s.wet(t.px.data(), t.pic.data(), t.cov.data(), t.gr.data(), t.n, ctx);
  } else {
    return false;
  }
  return true;
}

// The table gives each method's routines in the form its row kernel calls.
TEST(SpanTable, EachMethodsRoutinesSitInTheFieldItsKernelCalls) {
  for (SInt16 m = kFirstBrushMethod; m <= kLastBrushMethod; ++m) {
    for (int st = kMaskPlain; st <= kMaskOutside; ++st) {
      current_stroke_block.method = m;
      const SpanRoutines s = method_span_routines(m, MaskState(st));
      const int set = !!s.plain + !!s.grain + !!s.clone + !!s.clone_grain + !!s.wet;
      EXPECT_EQ(set, method_is_smear(m) || m == 18 ? 0 : 1) << m;
      RowKernel want = nullptr;
      if (s.plain) want = row_kernel_plain;
      if (s.grain) want = row_kernel_grain;
      if (s.clone) want = row_kernel_clone;
      if (s.clone_grain) want = row_kernel_clone_grain;
      if (s.wet) want = row_kernel_wet;
      if (!want) continue;
      select_dab_method();
      EXPECT_EQ(current_row_kernel, want) << m;
    }
  }
  EXPECT_EQ(method_span_routines(0, kMaskPlain).plain, nullptr);
  EXPECT_EQ(method_span_routines(33, kMaskPlain).grain, nullptr);
  reset_dab_globals();
}

struct Golden {
  SInt16 method;
  int state;
  uint64_t hash;
};

// Hashes from before the change, for methods with span routines in each
// mask state (plain, by the mask, by the inverse mask). Those of the grain
// threshold and grain test methods (7, 8, 9, 14, 21, 30, 31) are from since
// their reach is compared with the whole grain byte.
const Golden kGolden[] = {
#include "tests/brush/dabs/span_table_golden.inc"
};

class SpanTableGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_dab_globals();
    saved_picture_ = current_picture;
    picture_ = PictureRecord{};
    current_picture = &picture_;
    Rng r{99};
    for (UInt32& c : ramp_) c = r.next() & 0x00FFFFFFu;
    saved_ramp_ = colour_ramp;
    colour_ramp = ramp_;
  }
  void TearDown() override {
    colour_ramp = saved_ramp_;
    current_picture = saved_picture_;
    reset_dab_globals();
  }
  DensityTables tables_;
  PictureRecord picture_{};
  PictureRecord* saved_picture_ = nullptr;
  UInt32 ramp_[256];
  UInt32* saved_ramp_ = nullptr;
};

TEST_F(SpanTableGolden, EveryMethodsSpansMatchTheirOutputsFromBefore) {
  size_t checked = 0;
  for (const Golden& g : kGolden) {
    current_stroke_block.method = g.method;
    picture_.mask_limit_on = g.state != kMaskPlain;
    picture_.mask_limit_outside = g.state == kMaskOutside;
    uint64_t h = 1469598103934665603ull;
    Rng r{uint32_t(g.method * 31 + g.state)};
    for (int trial = 0; trial < 6; ++trial) {
      const bool wet = method_is_wet(g.method);
      Trial t = make_trial(r, wet);
      picture_.picture_paper_color = t.paper;
      const bool ran = run_span_through_table(g.method, MaskState(g.state), t);
      ASSERT_TRUE(ran) << "method " << g.method << " has no span routine";
      h = fnv(h, UInt32(t.n));
      for (UInt32 p : t.px) h = fnv(h, p);
    }
    EXPECT_EQ(h, g.hash) << "method " << g.method << " state " << g.state << ": got 0x" << std::hex << h;
    ++checked;
  }
  EXPECT_EQ(checked, size_t(27 * 3));
}

}  // namespace
