// Pen input as a person gives it: touching down presses the button, lifting
// releases it, so the program sees the mouse gesture and the tablet data together.
#pragma once
#include <cstdint>

namespace vxhost {

// `eraser`: the sample comes from the pen's eraser end.
void post_pen_sample(int x, int y, double pressure, double tilt_x, double tilt_y, double bearing, uint16_t modifiers,
                     bool eraser = false);
// Lifted but still near the tablet.
void post_pen_lift(uint16_t modifiers);
// Out of the tablet's range.
void post_pen_away(uint16_t modifiers);

}  // namespace vxhost
