#include "platform/host/pen_valuators.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vxhost {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

PenAxis axis_for(const std::vector<ValuatorInfo>& valuators, const char* label) {
  PenAxis a;
  for (size_t i = 0; i < valuators.size(); ++i)
    if (valuators[i].label == label && valuators[i].max > valuators[i].min) {
      a.index = int(i), a.min = valuators[i].min, a.max = valuators[i].max;
      break;
    }
  return a;
}

// Pressure runs from the axis's minimum (no pressure) to its maximum.
double unit(const PenAxis& a, double v) { return std::clamp((v - a.min) / (a.max - a.min), 0.0, 1.0); }

// Tilt ranges straddle upright (-64..63, say): each side scales to its own
// end, so upright stays 0 and both extremes reach 1.
double signed_unit(const PenAxis& a, double v) {
  if (a.min < 0 && a.max > 0) return std::clamp(v < 0 ? -v / a.min : v / a.max, -1.0, 1.0);
  return std::clamp(2 * unit(a, v) - 1, -1.0, 1.0);
}

}  // namespace

bool describe_pen(int id, const std::string& name, const std::vector<ValuatorInfo>& valuators, PenDevice* out) {
  PenDevice d;
  d.id = id;
  d.name = name;
  d.pressure = axis_for(valuators, "Abs Pressure");
  d.tilt_x = axis_for(valuators, "Abs Tilt X");
  d.tilt_y = axis_for(valuators, "Abs Tilt Y");
  d.rotation = axis_for(valuators, "Abs Rotation");
  if (d.rotation.index < 0) d.rotation = axis_for(valuators, "Abs Wheel");
  const std::string n = lower(name);
  const bool named_pen = n.find("stylus") != std::string::npos || n.find("pen") != std::string::npos ||
                         n.find("eraser") != std::string::npos;
  if (d.pressure.index < 0) return false;
  if ((d.tilt_x.index < 0 || d.tilt_y.index < 0) && !named_pen) return false;
  d.eraser = n.find("eraser") != std::string::npos;
  *out = d;
  return true;
}

double PenTracker::raw(const PenAxis& a) const {
  if (a.index < 0 || size_t(a.index) >= raw_.size() || std::isnan(raw_[size_t(a.index)]))
    return std::clamp(0.0, a.min, a.max);  // not reported yet
  return raw_[size_t(a.index)];
}

PenAction PenTracker::sample() const {
  PenAction s;
  s.kind = PenActionKind::Sample;
  s.x = x_, s.y = y_;
  s.eraser = device_.eraser;
  if (touching_) {
    // A tip that is down presses the button even at the lightest touch the
    // device reports as none.
    const double levels = std::max(1.0, device_.pressure.max - device_.pressure.min);
    s.pressure = std::max(unit(device_.pressure, raw(device_.pressure)), 1.0 / levels);
  }
  if (device_.tilt_x.index >= 0) s.tilt_x = signed_unit(device_.tilt_x, raw(device_.tilt_x));
  if (device_.tilt_y.index >= 0) s.tilt_y = signed_unit(device_.tilt_y, raw(device_.tilt_y));
  if (s.tilt_x != 0 || s.tilt_y != 0) {
    // The way the pen leans, clockwise from up (tilt y grows towards the person).
    const double turn = std::atan2(s.tilt_x, -s.tilt_y) / (2 * M_PI);
    s.bearing = turn < 0 ? turn + 1 : turn;
  } else if (device_.rotation.index >= 0) {
    // A range around 0 (-900..899) counts from 0, others from their minimum.
    const PenAxis& r = device_.rotation;
    const double turn = (raw(r) - (r.min < 0 ? 0 : r.min)) / (r.max - r.min);
    s.bearing = turn - std::floor(turn);
  }
  if (s.bearing >= 1) s.bearing = 0;
  return s;
}

PenAction PenTracker::take(const PenEvent& e) {
  for (const auto& [index, value] : e.values) {
    if (index < 0) continue;
    if (raw_.size() <= size_t(index)) raw_.resize(size_t(index) + 1, std::nan(""));
    raw_[size_t(index)] = value;
  }
  switch (e.kind) {
    case PenEventKind::ProximityIn:
      in_proximity_ = true;
      x_ = e.x, y_ = e.y;
      return sample();
    case PenEventKind::ProximityOut:
      if (!in_proximity_) return {};
      in_proximity_ = false;
      touching_ = false;
      return PenAction{PenActionKind::Away, x_, y_};
    case PenEventKind::Motion:
      in_proximity_ = true;
      x_ = e.x, y_ = e.y;
      return sample();
    case PenEventKind::Press:
      in_proximity_ = true;
      x_ = e.x, y_ = e.y;
      if (e.button == 1) touching_ = true;
      return sample();
    case PenEventKind::Release:
      x_ = e.x, y_ = e.y;
      if (e.button != 1 || !touching_) return {};
      touching_ = false;
      return PenAction{PenActionKind::Lift, x_, y_};
  }
  return {};
}

}  // namespace vxhost
