// The bristle model: the ring's angles, which bristles touch the paper, how
// they fade, how the ring turns, the jump dropout and the redraw cadence.
#include "brush/bristles.h"

#include "brush/rake_stroke.h"
#include "brush/stroke_engine.h"
#include "platform/osutils/fixmath.h"
#include "tests/brush/stroke/stroke_fixture.h"

namespace {

// Drives strokes and single helper calls against the bristle model and reads the outcome from
// globals such as bristle_table, bristle_rotation and the log of dabs. The fixture allocates the
// bristles, opens a picture and sets eight bristles with a contact arc of a quarter turn either
// side of the middle. A stroke runs through begin_stroke, continue_stroke and end_stroke, and the
// tests look at contact while it is still open. Angles are 16.16 radians, so 0x19220 is 1.5708.
constexpr Fixed kHalfPi = 0x19220;
constexpr Fixed kPi = 0x32440;

class Bristles : public StrokeTest {
 protected:
  PictureRecord* pic = nullptr;
  void SetUp() override {
    StrokeTest::SetUp();
    ASSERT_TRUE(alloc_bristles());
    pic = open_picture(200, 300);
    ASSERT_NE(pic, nullptr);
    BrushStrokeSettings& s = current_stroke_block;
    s.stroke_flags = kStrokeNewBrushModel;
    s.multi_stroke_count = 8;
    s.contact_angle = kHalfPi;
    // The ring's radius is this scale times the largest dab size: 0.5 x 2 = 1 pixel. So small a
    // ring keeps the jump dropout from touching the contact counts.
    s.bristle_scale = kOne / 2;
    s.turn_angle = 0;
    current_dab_block.max_size = 2 * kOne;
  }
  void TearDown() override {
    // The settings block is global, so the bristle model is switched off again along with any edge
    // softening a test added.
    current_stroke_block.stroke_flags = 0;
    StrokeTest::TearDown();
  }
  // Begins a stroke at (100, 100) and moves it once along x.
  void two_points(double pressure) {
    // The stroke stays open on return: the caller inspects the bristles first, then must call
    // end_stroke.
    StrokePoint a = fpoint(100, 100, 1, pressure), b = fpoint(120, 100, 5, pressure);
    begin_stroke(&a);
    continue_stroke(&b);
  }
  int in_contact() {
    int n = 0;
    // Reads each bristle's state as the last step left it.
    for (int i = 0; i < bristle_count(); ++i) n += bristle_table[i].current.in_contact ? 1 : 0;
    return n;
  }
};

TEST_F(Bristles, AnglesSpreadRoundTheRing) {
  current_stroke_block.multi_stroke_count = 2;
  spread_bristle_angles();
  EXPECT_EQ(Fixed(bristle_table[0].angle), 0);
  // A full turn divided by the count: two bristles are pi (205888) apart, four are 102944 apart,
  // which puts bristle 3 at 3 x 102944 = 308832.
  EXPECT_EQ(Fixed(bristle_table[1].angle), 205888);
  current_stroke_block.multi_stroke_count = 4;
  spread_bristle_angles();
  EXPECT_EQ(Fixed(bristle_table[1].angle), 102944);
  EXPECT_EQ(Fixed(bristle_table[3].angle), 308832);
}

TEST_F(Bristles, TheContactScaleSaturatesBelowTwo) {
  // The scale is 2.30 fixed point and equals half pi over contact angle times pressure, so
  // 0x40000000 is 1.0 and 2.0 no longer fits. With spread set and a contact angle of pi it is 0.5
  // whatever the pressure.
  const struct {
    bool spread;
    Fixed contact, pressure, k;
  } cases[] = {
      {false, kHalfPi, kOne, 0x40000000},          // full pressure: 1.0
      {false, kHalfPi, kOne / 2, 0x7FFFFFFF},      // half pressure: 2.0 saturates
      {false, kHalfPi, 0, 0x7FFFFFFF},             // no pressure: a division by zero saturates
      {true, 0, kOne, 0x7FFFFFFF},                 // no contact angle
      {true, kPi, kOne / 4, 0x20000000},           // spread: pressure does not count
  };
  for (const auto& c : cases) {
    current_stroke_block.spread_bristles = c.spread;
    current_stroke_block.contact_angle = c.contact;
    EXPECT_EQ(rake_contact_scale(c.pressure), c.k) << c.contact << " " << c.pressure;
  }
  current_stroke_block.spread_bristles = 0;
}

TEST_F(Bristles, TheEdgeOfTheArcIsInContactAndJustBeyondIsNot) {
  EXPECT_TRUE(bristle_in_contact(kHalfPi));
  EXPECT_TRUE(bristle_in_contact(-kHalfPi));
  // One unit of 1/65536 radian past the edge is enough to lose contact, so the limit itself is
  // inclusive.
  EXPECT_FALSE(bristle_in_contact(kHalfPi + 1));
  EXPECT_FALSE(bristle_in_contact(-kHalfPi - 1));
}

TEST_F(Bristles, HalfTheRingTouchesAtFullPressureAndAQuarterAtHalf) {
  HandTable table(1, 1, 1, kOne);
  two_points(1.0);
  // Of 8 bristles 45 degrees apart: 0, +-45 and +-90 degrees.
  EXPECT_EQ(in_contact(), 5);
  EXPECT_FALSE(dab_calls.empty());
  end_stroke();
  two_points(0.5);
  // Half pressure halves the arc to 45 degrees either side. The bristles at +-45 lie right on its
  // edge, and the edge counts.
  EXPECT_EQ(in_contact(), 3);  // 0 and +-45 degrees
  end_stroke();
}

TEST_F(Bristles, EdgeSofteningFadesTheBristlesTowardTheEdgeOfTheArc) {
  HandTable table(1, 1, 1, kOne);
  current_stroke_block.stroke_flags |= kStrokeEdgeSoften;
  current_stroke_block.penetration = kOne;
  two_points(1.0);
  EXPECT_EQ(bristle_table[0].current.penetration, kOne);      // the middle
  // Softening takes the penetration almost to nothing at the edge but does not lift the bristle:
  // it still counts as touching.
  EXPECT_LT(bristle_table[2].current.penetration, kOne / 100);  // at +90 degrees
  EXPECT_TRUE(bristle_table[2].current.in_contact);
  end_stroke();
  current_stroke_block.stroke_flags &= UInt16(~kStrokeEdgeSoften);
  two_points(1.0);
  EXPECT_EQ(bristle_table[2].current.penetration, kOne);
  end_stroke();
}

TEST_F(Bristles, TheRingTurnsWithTheStrokeOnlyWithATurnAngle) {
  HandTable table(1, 1, 1, kOne);
  // Both passes draw the same path, 20 pixels along x and then 30 along y. Only the turn setting
  // differs.
  for (Fixed turn : {Fixed(0), kOne}) {
    current_stroke_block.turn_angle = turn;
    StrokePoint a = fpoint(100, 100, 1), b = fpoint(120, 100, 5), c = fpoint(120, 130, 9);
    begin_stroke(&a);
    continue_stroke(&b);
    continue_stroke(&c);  // a quarter turn
    if (turn == 0) EXPECT_EQ(bristle_rotation, 0);
    else EXPECT_NEAR(bristle_rotation, kHalfPi, 4);
    end_stroke();
  }
}

TEST_F(Bristles, ABristleFlungFurtherThanTwiceTheMoveSkipsTheStep) {
  HandTable table(1, 1, 1, kOne);
  // 20 times the dab size of 2. The chord to a bristle 45 degrees away is 2 x 40 x sin(22.5) =
  // 30.6 pixels, far over twice the 1 pixel move.
  current_stroke_block.bristle_scale = 20 * kOne;  // a ring of radius 40
  StrokePoint a = fpoint(100, 100, 1), b = fpoint(101, 100, 2);
  begin_stroke(&a);
  continue_stroke(&b);
  // Bristle 0 sits on the path; those at +-45 degrees jump about 31 pixels.
  EXPECT_TRUE(bristle_table[0].current.in_contact);
  EXPECT_FALSE(bristle_table[1].current.in_contact);
  EXPECT_FALSE(bristle_table[7].current.in_contact);
  end_stroke();
}

TEST_F(Bristles, WithoutATableTheModelIsOff) {
  HandTable table(1, 1, 1, kOne);
  BristleRecord* saved = bristle_table;
  bristle_table = nullptr;
  StrokePoint a = fpoint(10, 10, 1), b = fpoint(14, 10, 2);
  begin_stroke(&a);
  continue_stroke(&b);
  end_stroke();
  // SetUp allocated this table, so the pointer must go back before the fixture ends.
  bristle_table = saved;
  EXPECT_EQ(dab_xs(), (std::vector<SInt32>{10, 11, 12, 13, 14}));  // one chain of dabs
}

TEST_F(Bristles, TheCanvasIsRedrawnAfterMoreThanTheGivenDabs) {
  stroke_target = pic;
  stroke_live_redraw = true;
  stroke_redraw_rect.empty = true;
  stroke_dabs_since_redraw = 0;
  // A redraw can also come from elapsed ticks, so the last one is stamped as now and only the dab
  // count can trigger it.
  stroke_last_redraw_tick = TickCount();
  const Rect r{10, 10, 12, 12};
  // The limit itself does not redraw: 56 dabs leave the rectangle pending, and the 57th draws and
  // empties it.
  for (int i = 0; i < 56; ++i) note_dab_rect(r, 56);
  EXPECT_FALSE(stroke_redraw_rect.empty);
  note_dab_rect(r, 56);
  EXPECT_TRUE(stroke_redraw_rect.empty);
  stroke_target = nullptr;
}

}  // namespace
