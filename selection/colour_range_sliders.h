// The colour-range dialog's three dual-handle range sliders (hue,
// saturation, value): each shows its channel's scale on the part of the
// track in range and moves the two ends of a bound range.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/wm/windows.h"

struct DualRangeSlider {
  DialogPtr dialog = nullptr;
  SInt16 item = 0;
  Rect track{0, 0, 0, 0};
  Str255 label{};
  SInt16 picture_id = 0;
  SInt16 lower = 0, upper = 0;  // handle positions, 0 .. track width - 1
  SInt16 drawn_lower_pct = -1, drawn_upper_pct = -1;
  Boolean may_wrap = false, wraps = false;
  SInt16* low_value = nullptr;  // the bound range ends, 0..255
  SInt16* high_value = nullptr;
  UInt8* wrap_flag = nullptr;   // the range's wraps flag (the hue's only)
};

enum class SliderPart { lower, both, upper };

// Track width arithmetic: integer division both ways.
SInt16 slider_value_of(SInt16 position, SInt16 track_width);
SInt16 slider_position_of(SInt16 value, SInt16 track_width);
// The rounded percentage of a handle and its four-character text ("  5%", " 42%", "100%").
SInt16 slider_percent(SInt16 position, SInt16 track_width);
void slider_percent_text(SInt16 percent, char out[5]);
// Which part a click at track position d drags.
SliderPart slider_part_at(SInt16 d, SInt16 lower, SInt16 upper);
// Both handles moved by `delta`, their distance kept: clamped to the track,
// or, on a slider that may wrap, carried round its ends; when their order
// flips the wrap state toggles (the handles swap so lower stays the smaller).
void move_both_handles(DualRangeSlider* s, SInt32 delta);

// Lays the slider out in its dialog item (font 4, size 9) from the three
// labels' widest, and takes its handle positions from the bound values.
void init_dual_slider(DualRangeSlider* s, DialogPtr dialog, SInt16 item, ConstStringPtr label, SInt16 widest_label,
                      SInt16 picture_id, SInt16* low, SInt16* high, UInt8* wrap_flag);
// Positions from the bound values again (after sampling).
void sync_dual_slider(DualRangeSlider* s);
void draw_dual_slider(DualRangeSlider* s);
// Tracks a press on the slider until the button comes up; `moved` is told
// after each change. False when the press was not on the track.
Boolean track_dual_slider(DualRangeSlider* s, Point where, void (*moved)());
// The cursor id for what a click at the point would drag, 0 off the track.
SInt16 dual_slider_cursor_at(const DualRangeSlider* s, Point where);

// The user-item procedure of items 3, 4 and 5 of the dialog.
void DRAW_DSLIDER_PROC(WindowPtr dialog, SInt16 item);
// The sliders DRAW_DSLIDER_PROC draws, while the dialog runs (none otherwise).
extern DualRangeSlider* dual_sliders;
extern SInt16 dual_slider_count;
