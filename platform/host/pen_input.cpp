#include "platform/host/pen_input.h"

#include "platform/host/host.h"

namespace vxhost {
namespace {

void post_button(HostInputKind kind, int x, int y, uint16_t modifiers) {
  HostInput in;
  in.kind = kind;
  in.x = x, in.y = y;
  in.button = 1;
  in.modifiers = modifiers;
  host_post_input(in);
}

}  // namespace

void post_pen_sample(int x, int y, double pressure, double tilt_x, double tilt_y, double bearing, uint16_t modifiers,
                     bool eraser) {
  HostPen before = host_pen();
  if (before.touching && pressure <= 0) {
    post_pen_lift(modifiers);
    before = host_pen();
  }
  HostInput in;
  in.kind = HostInputKind::PenSample;
  in.x = x, in.y = y;
  in.modifiers = modifiers;
  in.pressure = pressure;
  in.tilt_x = tilt_x, in.tilt_y = tilt_y;
  in.bearing = bearing;
  in.eraser = eraser;
  host_post_input(in);
  if (!before.touching && pressure > 0) post_button(HostInputKind::MouseDown, x, y, modifiers);
}

void post_pen_lift(uint16_t modifiers) {
  HostPen pen = host_pen();
  if (!pen.in_proximity) return;
  HostInput in;
  in.kind = HostInputKind::PenUp;
  in.x = pen.x, in.y = pen.y;
  in.modifiers = modifiers;
  host_post_input(in);
  if (pen.touching) post_button(HostInputKind::MouseUp, pen.x, pen.y, modifiers);
}

void post_pen_away(uint16_t modifiers) {
  HostPen pen = host_pen();
  if (pen.touching) post_pen_lift(modifiers);
  if (!pen.in_proximity) return;
  HostInput in;
  in.kind = HostInputKind::PenAway;
  in.x = pen.x, in.y = pen.y;
  in.modifiers = modifiers;
  host_post_input(in);
}

}  // namespace vxhost
