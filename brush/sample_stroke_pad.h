// The sample stroke pad: a palette with a 192 x 195 picture of its own on
// which the user paints one stroke with the current brush; the stroke is
// kept (at most 180 points) and painted again whenever a brush setting
// changes, over one of six backgrounds.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "brush/stroke_point.h"

struct WindowObject;
struct PictureRecord;

constexpr SInt16 sample_pad_height = 192;
constexpr SInt16 sample_pad_width = 195;
constexpr SInt16 sample_stroke_capacity = 180;
constexpr SInt16 kSamplePadBand = 12;  // the width of a band of kinds 4 and 5

extern WindowPtr sample_stroke_window;
extern WindowObject* sample_pad_object;
extern StrokePoint* sample_stroke_points;  // sample_stroke_capacity points, or none
extern SInt16 sample_stroke_count;
extern SInt16 sample_pad_background;        // kind 0 .. 5
extern UInt32 sample_pad_colour_1, sample_pad_colour_2;
extern SInt16 sample_pad_marked_kind;       // the framed button, -1 for none
extern Rect sample_pad_area_rect, sample_pad_buttons_rect;

// The background of kind `kind` as rectangles of the pad, each with its colour.
struct PadBand {
  Rect rect;
  UInt32 colour;
};
// Fills up to `max` bands; answers how many.
int sample_pad_bands(SInt16 kind, UInt32 colour_1, UInt32 colour_2, PadBand* out, int max);
// The kind a click at horizontal window coordinate h on the buttons gives (1 .. 5).
SInt16 sample_pad_kind_at(SInt16 h, const Rect& buttons);

void create_sample_stroke_pad();
void paint_sample_pad_background();
void mark_sample_pad_background(SInt16 kind);
void invalidate_sample_pad_buttons();
void BSD_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);

// The pad's wet layer while a wet method paints on it; false when its grid
// cannot be made.
Boolean start_pad_wet_layer();
void end_pad_wet_layer();

// The switch of the current document to the pad while it is painted: the
// window, picture, port and playback mode come back when the scope ends.
class PadSwitch {
 public:
  PadSwitch();
  ~PadSwitch();
  PadSwitch(const PadSwitch&) = delete;
  PadSwitch& operator=(const PadSwitch&) = delete;
  // Keeps the switch past the scope (a stroke that goes on to the mouse-up).
  void keep() { kept_ = true; }

 private:
  bool kept_ = false;
};
// Ends a switch kept past its scope; nothing when none is.
void end_pad_switch();
// True while the pad stands for the current document.
Boolean pad_switched();
