// The capture outline: one working outline, made once at start-up, that the
// freehand and polygon tools and the reshape stroke collect picture points
// into (with a pen pressure for each), and the sample filter they share.
#pragma once
#include "picture/picture_globals.h"
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "selection/model/outline.h"

constexpr SInt32 kCapturePoints = 1250;

extern OutlineRecord* capture_outline;  // room for 1,250 points and the closing one
extern Fixed* capture_values;          // the pressure of each point

void alloc_capture_outline();
void reset_capture_outline();
// Point 0 at a 16.16 window point of the current picture (drawn as a dot).
void begin_outline_capture(FixedPoint window, Fixed value);
void begin_outline_capture(FixedPoint window);
// The next point (a line is drawn to it); ignored before the first and past 1,250.
void append_outline_point(FixedPoint window, Fixed value);
void append_outline_point(FixedPoint window);
// The same with a picture point as it stands (the polygon's snapped vertices).
void begin_capture_at_picture_point(FixedPoint picture);
void append_capture_picture_point(FixedPoint picture);
// Closes the capture: the point after the last repeats point 0.
void close_capture_outline();
// Widens the n captured points into a band 8 pixels x pressure to each side;
// false (nothing changed) above 625 points.
bool widen_capture_into_band();

// The drawing clip of an outline tool: the picture window's port less its
// scroll bars, or everything.
void clip_to_picture_content(GrafPtr window);
void clip_to_everything();
Rect picture_content_rect(GrafPtr window);

// A sample of the stylus or mouse in 16.16 window coordinates.
struct OutlineSample {
  Fixed x, y;
  SInt32 time;
  Fixed pressure, tilt, bearing;
};

// The four newest accepted samples: a sample counts when it moved at least
// sqrt(2) pixels and waited 3 ticks or moved sqrt(10) pixels; the middle of
// the three newest is pulled toward their chord when near it, and appended.
struct OutlineSampler {
  OutlineSample ring[4];
  SInt32 count = 0;
  SInt32 last_time = 0;
  Point last = {0, 0};
  bool with_values = false;

  void start(const OutlineSample& first, bool values);
  // True when the sample was accepted.
  bool offer(const OutlineSample& s);
  const OutlineSample& newest() const { return ring[(count - 1) & 3]; }
  // Reads every waiting sample of the stylus sampling (window coordinates).
  void drain();
};

// The first sample after start_sampling, in window coordinates of the current port.
OutlineSample first_outline_sample();
