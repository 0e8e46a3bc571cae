// A tablet pen's raw events, as a tablet's driver reports them through the
// window system, turned into the host's pen samples.
#include "platform/host/pen_valuators.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vxhost::PenActionKind;
using vxhost::PenDevice;
using vxhost::PenEvent;
using vxhost::PenEventKind;
using vxhost::PenTracker;
using vxhost::ValuatorInfo;

// A stylus as its driver lists it: position, pressure, tilts and a wheel.
std::vector<ValuatorInfo> stylus_valuators() {
  return {{"Abs X", 0, 44800}, {"Abs Y", 0, 29600}, {"Abs Pressure", 0, 65535},
          {"Abs Tilt X", -64, 63}, {"Abs Tilt Y", -64, 63}, {"Abs Wheel", -900, 899}};
}

PenDevice described(const std::string& name, const std::vector<ValuatorInfo>& valuators) {
  PenDevice d;
  EXPECT_TRUE(vxhost::describe_pen(12, name, valuators, &d)) << name;
  return d;
}

TEST(PenDevices, PensAreFoundByTheirValuatorsAndTheEraserByItsName) {
  PenDevice d = described("Wacom Intuos Pro M Pen stylus", stylus_valuators());
  EXPECT_EQ(d.id, 12);
  EXPECT_FALSE(d.eraser);
  EXPECT_EQ(d.pressure.index, 2);
  EXPECT_EQ(d.pressure.max, 65535);
  EXPECT_EQ(d.tilt_x.index, 3);
  EXPECT_EQ(d.tilt_y.index, 4);
  EXPECT_EQ(d.rotation.index, 5);
  EXPECT_TRUE(described("Wacom Intuos Pro M Pen eraser", stylus_valuators()).eraser);
  // A pen without tilt still counts when it is named a pen.
  PenDevice plain = described("xwayland-tablet stylus:17", {{"Abs X", 0, 1}, {"Abs Y", 0, 1}, {"Abs Pressure", 0, 1023}});
  EXPECT_EQ(plain.tilt_x.index, -1);
  EXPECT_TRUE(described("xwayland-tablet eraser:18", {{"Abs Pressure", 0, 1023}}).eraser);

  PenDevice none;
  // A mouse, a touch screen (its pressure is a multi-touch one), a pressure pad with no tilt nor pen name.
  EXPECT_FALSE(vxhost::describe_pen(3, "Logitech USB Mouse", {{"Rel X", -1, -1}, {"Rel Y", -1, -1}}, &none));
  EXPECT_FALSE(vxhost::describe_pen(4, "ELAN Touchscreen", {{"Abs MT Position X", 0, 3000}, {"Abs MT Pressure", 0, 255}}, &none));
  EXPECT_FALSE(vxhost::describe_pen(5, "Force Pad", {{"Abs Pressure", 0, 255}}, &none));
  // A pressure axis with no range says nothing.
  EXPECT_FALSE(vxhost::describe_pen(6, "Pen", {{"Abs Pressure", 0, 0}}, &none));
}

struct Step {
  const char* what;
  PenEvent event;
  PenActionKind kind;
  double pressure, tilt_x, tilt_y, bearing;
};

PenEvent ev(PenEventKind kind, int x, int y, std::vector<std::pair<int, double>> values, int button = 0) {
  PenEvent e;
  e.kind = kind;
  e.x = x, e.y = y;
  e.button = button;
  e.values = std::move(values);
  return e;
}

TEST(PenTranslation, RecordedStrokeBecomesPenSamples) {
  using K = PenEventKind;
  using A = PenActionKind;
  const Step steps[] = {
      {"coming into range", ev(K::ProximityIn, 10, 20, {{2, 0}, {3, 0}, {4, 0}}), A::Sample, 0, 0, 0, 0},
      {"hovering: no pressure though the sensor reads some", ev(K::Motion, 11, 20, {{2, 300}}), A::Sample, 0, 0, 0, 0},
      {"tip down at the lightest touch", ev(K::Press, 11, 20, {{2, 0}}, 1), A::Sample, 1.0 / 65535, 0, 0, 0},
      {"pressure a quarter", ev(K::Motion, 12, 21, {{2, 16384}}), A::Sample, 16384.0 / 65535, 0, 0, 0},
      {"pressure a half", ev(K::Motion, 13, 22, {{2, 32768}}), A::Sample, 32768.0 / 65535, 0, 0, 0},
      {"full pressure", ev(K::Motion, 14, 23, {{2, 65535}}), A::Sample, 1, 0, 0, 0},
      {"past the top", ev(K::Motion, 14, 23, {{2, 70000}}), A::Sample, 1, 0, 0, 0},
      {"position alone keeps the last pressure", ev(K::Motion, 15, 24, {{0, 900}, {1, 800}}), A::Sample, 1, 0, 0, 0},
      {"leaning right to the end", ev(K::Motion, 15, 24, {{3, 63}}), A::Sample, 1, 1, 0, 0.25},
      {"leaning left to the end", ev(K::Motion, 15, 24, {{3, -64}}), A::Sample, 1, -1, 0, 0.75},
      {"leaning towards the person", ev(K::Motion, 15, 24, {{3, 0}, {4, 63}}), A::Sample, 1, 0, 1, 0.5},
      {"leaning away", ev(K::Motion, 15, 24, {{4, -64}}), A::Sample, 1, 0, -1, 0},
      {"half way right and away", ev(K::Motion, 15, 24, {{3, 63}, {4, -64}}), A::Sample, 1, 1, -1, 0.125},
      {"another button's release", ev(K::Release, 15, 24, {}, 2), A::Nothing, 0, 0, 0, 0},
      {"tip up", ev(K::Release, 16, 24, {{2, 0}}, 1), A::Lift, 0, 0, 0, 0},
      {"lifted: hovering again", ev(K::Motion, 17, 25, {{3, 0}, {4, 0}}), A::Sample, 0, 0, 0, 0},
      {"out of range", ev(K::ProximityOut, 17, 25, {}), A::Away, 0, 0, 0, 0},
      {"out of range once only", ev(K::ProximityOut, 17, 25, {}), A::Nothing, 0, 0, 0, 0},
  };
  PenTracker t(described("Wacom Intuos Pro M Pen stylus", stylus_valuators()));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    vxhost::PenAction a = t.take(s.event);
    ASSERT_EQ(a.kind, s.kind);
    if (a.kind != PenActionKind::Sample) continue;
    EXPECT_EQ(a.x, s.event.x);
    EXPECT_EQ(a.y, s.event.y);
    EXPECT_NEAR(a.pressure, s.pressure, 1e-9);
    EXPECT_NEAR(a.tilt_x, s.tilt_x, 1e-9);
    EXPECT_NEAR(a.tilt_y, s.tilt_y, 1e-9);
    EXPECT_NEAR(a.bearing, s.bearing, 1e-9);
    EXPECT_FALSE(a.eraser);
  }
  EXPECT_FALSE(t.in_proximity());
  EXPECT_FALSE(t.touching());
}

TEST(PenTranslation, TheEraserEndReportsItselfAndAnUprightPenTakesItsRotation) {
  PenTracker eraser(described("Wacom Intuos Pro M Pen eraser", stylus_valuators()));
  vxhost::PenAction a = eraser.take(ev(PenEventKind::Press, 5, 6, {{2, 65535}}, 1));
  ASSERT_EQ(a.kind, PenActionKind::Sample);
  EXPECT_TRUE(a.eraser);
  EXPECT_EQ(a.pressure, 1);

  // Valuators: 0 pressure, 1 and 2 tilt, 3 rotation.
  PenTracker art(described("Art Pen", {{"Abs Pressure", 0, 1023}, {"Abs Tilt X", -64, 63}, {"Abs Tilt Y", -64, 63},
                                       {"Abs Rotation", 0, 360}}));
  a = art.take(ev(PenEventKind::Motion, 1, 1, {{1, 0}, {2, 0}, {3, 90}}));
  EXPECT_NEAR(a.bearing, 0.25, 1e-9);
  EXPECT_FALSE(a.eraser);
  a = art.take(ev(PenEventKind::Motion, 1, 1, {{3, 270}}));
  EXPECT_NEAR(a.bearing, 0.75, 1e-9);
  // Leaning, the pen's bearing is the way it leans.
  a = art.take(ev(PenEventKind::Motion, 1, 1, {{2, 63}}));
  EXPECT_NEAR(a.bearing, 0.5, 1e-9);

  // A wheel around 0 turns from 0: a quarter turn back is three quarters on.
  PenTracker wheel(described("Wacom Art Pen stylus", stylus_valuators()));
  a = wheel.take(ev(PenEventKind::Motion, 1, 1, {{5, 0}}));
  EXPECT_NEAR(a.bearing, 0, 1e-9);
  a = wheel.take(ev(PenEventKind::Motion, 1, 1, {{5, -450}}));
  EXPECT_NEAR(a.bearing, 1 - 450.0 / 1799, 1e-9);
}

}  // namespace
