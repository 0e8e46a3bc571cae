// A tablet pen as the window system describes it (its valuators by label and
// range) and the translation of its raw events into the host's pen samples.
// No window-system types here, so recorded events can be replayed in tests.
#pragma once
#include <string>
#include <vector>

namespace vxhost {

struct ValuatorInfo {
  std::string label;  // "Abs Pressure", "Abs Tilt X", ...
  double min = 0, max = 0;
};

struct PenAxis {
  int index = -1;  // -1: the device has none
  double min = 0, max = 0;
};

struct PenDevice {
  int id = 0;
  std::string name;
  bool eraser = false;  // the pen's other end, or an eraser tool of its own
  PenAxis pressure, tilt_x, tilt_y, rotation;
};

// A pen has pressure and either both tilts or a name that says it is a pen
// (touch screens report pressure too, under other labels).
bool describe_pen(int id, const std::string& name, const std::vector<ValuatorInfo>& valuators, PenDevice* out);

enum class PenEventKind { Motion, Press, Release, ProximityIn, ProximityOut };

struct PenEvent {
  PenEventKind kind = PenEventKind::Motion;
  int x = 0, y = 0;  // screen pixels
  int button = 0;    // Press and Release: 1 the tip
  // Valuators this event reports, by index; the others keep their last value.
  std::vector<std::pair<int, double>> values;
};

enum class PenActionKind { Nothing, Sample, Lift, Away };

struct PenAction {
  PenActionKind kind = PenActionKind::Nothing;
  int x = 0, y = 0;
  double pressure = 0;  // 0..1; 0 while hovering
  double tilt_x = 0, tilt_y = 0;  // -1..1
  double bearing = 0;   // fraction of a turn, clockwise from up
  bool eraser = false;
};

// One device's raw events in, pen samples out.
class PenTracker {
 public:
  explicit PenTracker(PenDevice device) : device_(std::move(device)) {}
  PenAction take(const PenEvent& e);
  const PenDevice& device() const { return device_; }
  bool in_proximity() const { return in_proximity_; }
  bool touching() const { return touching_; }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  double raw(const PenAxis& a) const;
  PenAction sample() const;

  PenDevice device_;
  std::vector<double> raw_;
  bool in_proximity_ = false;
  bool touching_ = false;
  int x_ = 0, y_ = 0;
};

}  // namespace vxhost
