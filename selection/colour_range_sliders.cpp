/*
 * Runs sliders with two handles on one track, bound to a low and a high value that the caller
 * owns. Pixel positions are the working state: setup lays out the track and derives them from the
 * values, a drag changes them, and store_values turns them back into values. A value changed
 * elsewhere therefore needs sync_dual_slider before it shows. Drawing, hit testing and moving all
 * rely on lower not exceeding upper and on both lying within the track.
 */
#include "selection/colour_range_sliders.h"

#include <algorithm>
#include <cstdio>

#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/port_scope.h"

// Redrawing indexes this array up to dual_slider_count without testing the pointer, so the two
// must be changed together.
DualRangeSlider* dual_sliders = nullptr;
SInt16 dual_slider_count = 0;

namespace {

constexpr SInt16 kFont = 4, kSize = 9;
constexpr SInt16 kLowerCursor = 208, kUpperCursor = 209, kBothCursor = 228;

SInt16 width_of(const DualRangeSlider* s) { return SInt16(s->track.right - s->track.left); }

// Measured in the current port's font, so callers select the slider font and size first.
SInt16 percent_width() {
  const unsigned char hundred[] = "\x04" "100%";
  return StringWidth(hundred);
}

// Only the ends that moved take new values: a position stands for a span of
// values, and the other end keeps the one it has.
void store_values(DualRangeSlider* s, bool low, bool high) {
  const SInt16 w = width_of(s);
  if (low) *s->low_value = slider_value_of(s->lower, w);
  if (high) *s->high_value = slider_value_of(s->upper, w);
  // Written whichever end moved, because dragging both handles can flip the wrap state. A slider
  // that cannot wrap has no flag to write.
  if (s->wrap_flag) *s->wrap_flag = s->wraps ? 1 : 0;
}

void draw_percent(SInt16 pct, SInt16 h, SInt16 v) {
  char text[5];
  slider_percent_text(pct, text);
  // The text has a fixed width of four characters, so one box as wide as "100%" erases any earlier
  // percentage.
  Rect clear{SInt16(v - 9), h, SInt16(v + 2), SInt16(h + percent_width() + 1)};
  EraseRect(&clear);
  MoveTo(h, v);
  DrawText(text, 0, 4);
}

}  // namespace

SInt16 slider_value_of(SInt16 position, SInt16 track_width) {
  if (track_width <= 1) return 0;
  return SInt16(SInt32(position) * 255 / (track_width - 1));
}

// Both conversions truncate, so a round trip can lose a step: on a track 101 wide, value 100 gives
// position 39, which reads back as 99.
SInt16 slider_position_of(SInt16 value, SInt16 track_width) {
  if (track_width <= 1) return 0;
  return SInt16(SInt32(value) * (track_width - 1) / 255);
}

SInt16 slider_percent(SInt16 position, SInt16 track_width) {
  if (track_width <= 1) return 0;
  // Adding half the divisor rounds to nearest: at width 201, position 1 is half a percent and
  // gives 1.
  return SInt16((SInt32(position) * 100 + (track_width - 1) / 2) / (track_width - 1));
}

void slider_percent_text(SInt16 pct, char out[5]) {
  // The clamp keeps the text to four characters, which with the terminator fill the buffer
  // exactly.
  pct = std::clamp<SInt16>(pct, 0, 100);
  std::snprintf(out, 5, "%3d%%", pct);
}

// Splits the span between the handles into thirds. With handles at 30 and 60, below 40 takes the
// lower, 40 to 49 both, and 50 upwards the upper. When the handles coincide there is no middle
// third, so the side of the press decides.
SliderPart slider_part_at(SInt16 d, SInt16 lower, SInt16 upper) {
  if (d < (2 * lower + upper) / 3) return SliderPart::lower;
  if (d < (lower + 2 * upper) / 3) return SliderPart::both;
  return SliderPart::upper;
}

void move_both_handles(DualRangeSlider* s, SInt32 delta) {
  const SInt32 w = width_of(s);
  if (w <= 1) return;
  if (!s->may_wrap) {
    // Limiting the delta rather than each handle keeps the distance when one handle reaches an
    // end.
    delta = std::clamp<SInt32>(delta, -s->lower, (w - 1) - s->upper);
    s->lower = SInt16(s->lower + delta);
    s->upper = SInt16(s->upper + delta);
    return;
  }
  // The second modulo brings negative results back onto the track, as % keeps the sign: at width
  // 101, -5 becomes 96.
  auto wrap = [w](SInt32 p) { return SInt16(((p % w) + w) % w); };
  SInt16 lo = wrap(s->lower + delta), hi = wrap(s->upper + delta);
  // One handle has passed an end and the other has not. At width 101, moving 10 and 40 by 70 gives
  // 80 and 9, stored as 9 and 80 with the selected part now outside them.
  if (lo > hi) {
    std::swap(lo, hi);
    s->wraps = !s->wraps;
  }
  s->lower = lo;
  s->upper = hi;
}

void init_dual_slider(DualRangeSlider* s, DialogPtr dialog, SInt16 item, ConstStringPtr label, SInt16 widest_label,
                      SInt16 picture_id, SInt16* low, SInt16* high, UInt8* wrap_flag) {
  s->dialog = dialog;
  s->item = item;
  std::copy(label, label + label[0] + 1, s->label);
  s->picture_id = picture_id;
  s->low_value = low;
  s->high_value = high;
  s->wrap_flag = wrap_flag;
  s->may_wrap = wrap_flag != nullptr;
  PortScope port(dialog);
  TextFont(kFont);
  TextSize(kSize);
  const Rect r = dialog_item_rect(dialog, item);
  // Taken after the font is set, since the track's margins leave room for a percentage on either
  // side. Passing the same widest_label to several sliders lines up their tracks.
  const SInt16 pw = percent_width();
  s->track = Rect{SInt16(r.top + 1), SInt16(r.left + widest_label + pw + 6), SInt16(r.bottom - 1),
                  SInt16(r.right - (pw + 2))};
  // Needs the finished track, because positions depend on its width.
  sync_dual_slider(s);
}

void sync_dual_slider(DualRangeSlider* s) {
  const SInt16 w = width_of(s);
  s->lower = slider_position_of(std::clamp<SInt16>(*s->low_value, 0, 255), w);
  s->upper = slider_position_of(std::clamp<SInt16>(*s->high_value, 0, 255), w);
  // Bound values in reverse order collapse to one position here; the values themselves are left
  // alone.
  if (s->upper < s->lower) s->upper = s->lower;
  s->wraps = s->wrap_flag && *s->wrap_flag;
}

void draw_dual_slider(DualRangeSlider* s) {
  if (!s->dialog) return;
  PortScope port(s->dialog);
  TextFont(kFont);
  TextSize(kSize);
  PenNormal();
  const Rect item = dialog_item_rect(s->dialog, s->item);
  const Rect& t = s->track;
  Rect label_box{item.top, item.left, item.bottom, SInt16(t.left - percent_width() - 4)};
  EraseRect(&label_box);
  MoveTo(item.left, SInt16((item.top + item.bottom) / 2 + 3));
  DrawString(s->label);
  // The scale shows on the part in range; the rest of the track is erased.
  Rect inner = t;
  InsetRect(&inner, 1, 1);
  // The handles' bars reach a pixel past the track's ends.
  Rect whole{t.top, SInt16(t.left - 2), t.bottom, SInt16(t.right + 2)};
  EraseRect(&whole);
  // hi is one past the upper handle's column, so that column counts as part of the span between
  // the handles.
  const SInt16 lo = SInt16(t.left + s->lower), hi = SInt16(t.left + s->upper + 1);
  // If either region cannot be made, the scale is skipped but the frame, handles and percentages
  // are still drawn.
  RgnHandle shown = NewRgn(), saved = NewRgn();
  if (shown && saved) {
    GetClip(saved);
    if (s->wraps) {
      Rect left{inner.top, inner.left, inner.bottom, lo}, right{inner.top, hi, inner.bottom, inner.right};
      RgnHandle r2 = NewRgn();
      RectRgn(shown, &left);
      if (r2) {
        RectRgn(r2, &right);
        UnionRgn(shown, r2, shown);
        DisposeRgn(r2);
      }
    } else {
      Rect mid{inner.top, lo, inner.bottom, hi};
      RectRgn(shown, &mid);
    }
    // Intersecting with the previous clip keeps the picture from painting where the port was
    // already clipped.
    SectRgn(shown, saved, shown);
    SetClip(shown);
    if (PicHandle pic = GetPicture(s->picture_id)) DrawPicture(pic, &inner);
    SetClip(saved);
  }
  if (shown) DisposeRgn(shown);
  if (saved) DisposeRgn(saved);
  FrameRect(&t);
  // The handles: a dark bar across the track at each end.
  for (SInt16 p : {s->lower, s->upper}) {
    // Three pixels wide around the position, cut at the track's ends, so a handle at 0 shows two.
    Rect bar{t.top, std::max<SInt16>(SInt16(t.left + p - 1), t.left), t.bottom,
             std::min<SInt16>(SInt16(t.left + p + 2), t.right)};
    PaintRect(&bar);
  }
  const SInt16 w = width_of(s);
  s->drawn_lower_pct = slider_percent(s->lower, w);
  s->drawn_upper_pct = slider_percent(s->upper, w);
  const SInt16 text_left = SInt16(t.left - percent_width() - 3);
  draw_percent(s->drawn_upper_pct, SInt16(t.right + 2), SInt16(t.top + 8));
  draw_percent(s->drawn_lower_pct, text_left, SInt16(t.bottom - 1));
}

// Uses the same split as track_dual_slider, so the cursor matches what a press would drag.
SInt16 dual_slider_cursor_at(const DualRangeSlider* s, Point where) {
  if (!PtInRect(where, &s->track)) return 0;
  switch (slider_part_at(SInt16(where.h - s->track.left), s->lower, s->upper)) {
    case SliderPart::lower: return kLowerCursor;
    case SliderPart::both: return kBothCursor;
    case SliderPart::upper: return kUpperCursor;
  }
  return 0;
}

Boolean track_dual_slider(DualRangeSlider* s, Point where, void (*moved)()) {
  if (!PtInRect(where, &s->track)) return false;
  PortScope port(s->dialog);
  const SInt16 w = width_of(s);
  // Chosen once per press, so the drag keeps its part even when the handles meet.
  const SliderPart part = slider_part_at(SInt16(where.h - s->track.left), s->lower, s->upper);
  SInt16 last = where.h;
  auto apply = [&](SInt16 h) {
    // Only single handles use this clamped position. Dragging both passes the raw mouse movement,
    // which lets a wrapping slider go round repeatedly.
    const SInt16 d = std::clamp<SInt16>(SInt16(h - s->track.left), 0, SInt16(w - 1));
    switch (part) {
      case SliderPart::lower: s->lower = std::clamp<SInt16>(d, 0, s->upper); break;
      case SliderPart::upper: s->upper = std::clamp<SInt16>(d, s->lower, SInt16(w - 1)); break;
      case SliderPart::both: move_both_handles(s, h - last); break;
    }
    last = h;
    // Values are stored before the redraw and the callback, so moved already sees the new range.
    store_values(s, part != SliderPart::upper, part != SliderPart::lower);
    draw_dual_slider(s);
    if (moved) moved();
  };
  // Applied at once, so a single handle jumps to the press without waiting for movement.
  apply(where.h);
  while (StillDown()) {
    Point p;
    GetMouse(&p);
    if (p.h != last) apply(p.h);
  }
  return true;
}

void DRAW_DSLIDER_PROC(WindowPtr dialog, SInt16 item) {
  if (!dialog || !vx_peek(dialog)->visible) return;
  for (SInt16 i = 0; i < dual_slider_count; ++i)
    if (dual_sliders[i].dialog == dialog && dual_sliders[i].item == item) draw_dual_slider(&dual_sliders[i]);
}
