/*
 * Draws sliders and keeps two views of each in step: the caller's 16.16 variable and a pixel
 * position from 0 to the track's width. Dragging goes from pixel to value through
 * set_slider_position; the step buttons go from value to pixel through set_slider_value, so a step
 * smaller than a pixel is not lost. Both repaint only the span between the old and new thumb, then
 * refresh the value text. create_slider has to run first: it derives the geometry and links the
 * control into slider_list, which mark_windows_on_mono_screens walks to choose the black-and-white
 * look.
 */
#include "shell/framework/sliders.h"

#include <algorithm>
#include <cstring>

#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"

// Circular: the empty list points at itself, and a walk ends when it reaches this head again.
ListHead slider_list = {&slider_list, &slider_list};
// Measured again by each create_slider; it sizes the areas erased and invalidated for value and
// title texts.
SInt16 slider_char_width = 6;
// A running maximum that track_widest_string raises but does not lower.
SInt16 widest_label_width = 0;

namespace {

constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kLightGrey = {0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kDarkGrey = {0x7777, 0x7777, 0x7777};
constexpr RGBColor kLightBlue = {0xCCCC, 0xCCCC, 0xFFFF};
constexpr RGBColor kBlue = {0xA3D7, 0xA3D7, 0xD70A};
constexpr RGBColor kDarkBlue = {0x3333, 0x3333, 0x6666};
// Ticks of about 1/60 second: a held step button waits half a second, then repeats about twelve
// times a second.
constexpr UInt32 kFirstRepeat = 30;
constexpr UInt32 kRepeat = 5;

void ink(const RGBColor& c) { RGBForeColor(&c); }

void line(SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2) {
  MoveTo(h1, v1);
  LineTo(h2, v2);
}

Rect grow(const Rect& r, SInt16 by) {
  Rect g = r;
  InsetRect(&g, SInt16(-by), SInt16(-by));
  return g;
}

// The thumb points at the last filled column, left + p - 1. With nothing filled there is no such
// column, so positions 0 and 1 share the same x.
SInt16 thumb_x(const SliderControl* s, SInt16 p) { return SInt16(p == 0 ? s->track.left : s->track.left + p - 1); }

// A 7 by 7 hit area centred on the thumb's x; it covers the lowest four rows of the track as well
// as the rows below it.
Rect thumb_rect(const SliderControl* s, SInt16 p) {
  SInt16 x = thumb_x(s, p);
  return {SInt16(s->track.bottom - 4), SInt16(x - 3), SInt16(s->track.bottom + 3), SInt16(x + 4)};
}

// Both buttons come out square, as wide as outer is high, with one pixel left free for the track's
// frame.
Rect left_button(const SliderControl* s) { return {s->outer.top, s->outer.left, s->outer.bottom, SInt16(s->track.left - 1)}; }
Rect right_button(const SliderControl* s) { return {s->outer.top, SInt16(s->track.right + 1), s->outer.bottom, s->outer.right}; }

void draw_button(const SliderControl* s, const Rect& b, bool left, bool inverted) {
  Rect face = b;
  ink(s->mono ? kWhite : kLightGrey);
  PaintRect(&face);
  if (!s->mono) {
    ink(kDarkGrey);
    line(b.left, SInt16(b.bottom - 1), SInt16(b.right - 1), SInt16(b.bottom - 1));
    if (left) line(SInt16(b.right - 1), b.top, SInt16(b.right - 1), SInt16(b.bottom - 1));
    else line(b.left, b.top, b.left, SInt16(b.bottom - 1));
    ink(kWhite);
    line(b.left, b.top, SInt16(b.right - 2), b.top);
    if (left) line(b.left, b.top, b.left, SInt16(b.bottom - 2));
    else line(SInt16(b.right - 1), b.top, SInt16(b.right - 1), SInt16(b.bottom - 2));
  }
  // A solid triangle pointing outward, one-pixel columns shrinking by one
  // pixel at top and bottom per column.
  ink(s->mono ? kBlack : kDarkBlue);
  SInt16 mid = SInt16((b.top + b.bottom) / 2);
  // A button 12 pixels high gives half = 3, so the columns are 1, 3, 5 and 7 pixels tall. The
  // lower bound keeps a triangle visible in very low buttons.
  SInt16 half = SInt16(std::max((b.bottom - b.top) / 2 - 3, 1));
  SInt16 cx = SInt16((b.left + b.right) / 2);
  for (SInt16 k = 0; k <= half; ++k) {
    SInt16 x = left ? SInt16(cx - half / 2 + k) : SInt16(cx + half / 2 - k);
    line(x, SInt16(mid - k), x, SInt16(mid + k));
  }
  if (inverted) InvertRect(&b);
}

void draw_thumb(const SliderControl* s, SInt16 p) {
  SInt16 x = thumb_x(s, p);
  SInt16 tip = s->track.bottom;
  const RGBColor* rows[] = {&kWhite, &kBlack, &kLightBlue, &kBlue, &kDarkBlue};
  for (SInt16 k = 0; k < 4; ++k) {
    ink(s->mono ? (k == 0 ? kBlack : kWhite) : *rows[k + 1]);
    line(SInt16(x - k), SInt16(tip + k), SInt16(x + k), SInt16(tip + k));
  }
  ink(kBlack);
  // The black base is drawn over the loop's fourth row, so it has to come last.
  line(SInt16(x - 3), SInt16(tip + 3), SInt16(x + 3), SInt16(tip + 3));
}

// Draws the slider; a clip limits the repaint to its horizontal span.
void draw_slider(SliderControl* s, const Rect* clip, SInt16 p) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(s->port);
  RgnHandle oldClip = NewRgn();
  GetClip(oldClip);
  if (clip) {
    RgnHandle c = NewRgn();
    RectRgn(c, clip);
    // Intersecting with the port's own clip keeps a partial repaint inside whatever area was
    // already allowed.
    SectRgn(c, oldClip, c);
    SetClip(c);
    DisposeRgn(c);
  }
  PenNormal();
  Rect frame = grow(s->outer, 1);
  ink(kBlack);
  FrameRect(&frame);
  ink(s->mono ? kWhite : kLightGrey);
  PaintRect(&s->outer);
  Rect strip = {SInt16(s->outer.bottom + 1), frame.left, SInt16(s->outer.bottom + 3), frame.right};
  EraseRect(&strip);
  Rect trackFrame = grow(s->track, 1);
  ink(kBlack);
  FrameRect(&trackFrame);
  bool drewPicture = false;
  if (s->has_picture) {
    // A picture that cannot be loaded falls through to the plain filled track.
    if (PicHandle pic = GetPicture(s->picture_id)) {
      DrawPicture(pic, &s->track);
      drewPicture = true;
    }
  }
  if (!drewPicture) {
    ink(s->mono ? kWhite : kLightGrey);
    PaintRect(&s->track);
    Rect filled = s->track;
    filled.right = SInt16(s->track.left + p);
    if (s->mono) {
      ink(kBlack);
      FillRect(&filled, &qd.gray);
    } else {
      ink(kDarkGrey);
      PaintRect(&filled);
    }
  }
  draw_button(s, left_button(s), true, false);
  draw_button(s, right_button(s), false, false);
  draw_thumb(s, p);
  ink(kBlack);
  if (s->has_title && !clip) {
    TextFont(3);
    TextSize(9);
    MoveTo(SInt16(s->outer.left - 3 - StringWidth(s->title)), SInt16(s->outer.bottom + 1));
    DrawString(s->title);
    // One unit below the minimum is no value in range, so slider_value_text will not skip its next
    // drawing as unchanged.
    s->shown_value = s->min - FIXED_ONE;
    TextFont(4);
  }
  SetClip(oldClip);
  DisposeRgn(oldClip);
  // Partial repaints leave this to their callers, because set_slider_value stores the new value
  // only after drawing.
  if (!clip) slider_value_text(s);
  TextFont(systemFont);
  TextSize(12);
  SetPort(saved);
}

// Nothing happens while the position stays the same, so pressing the thumb without moving it does
// not round the variable to the pixel grid.
void set_slider_position(SliderControl* s, SInt16 p) {
  if (p == s->position) return;
  SInt16 xa = thumb_x(s, s->position), xb = thumb_x(s, p);
  // Covers both thumbs in full, three pixels to each side. With the track at 0, going from
  // position 10 to 20 repaints columns 6 to 22.
  Rect span = {s->track.top, SInt16(std::min(xa, xb) - 3), SInt16(s->track.bottom + 3), SInt16(std::max(xa, xb) + 4)};
  s->position = p;
  s->thumb = thumb_rect(s, p);
  *s->value = slider_value_for(s, p);
  draw_slider(s, &span, p);
  slider_value_text(s);
  // Called last, when the variable, thumb and text already agree.
  if (s->changed) s->changed();
}

Point local_mouse() {
  Point p;
  GetMouse(&p);
  return p;
}

SInt16 clamp_position(const SliderControl* s, SInt32 p) { return SInt16(std::clamp<SInt32>(p, 0, s->width)); }

}  // namespace

// Rounds to the nearest pixel and clamps to the track: for a range of 1.0 and width 50, the value
// 0.25 gives 12.5 and so 13. The early return avoids dividing by an empty range.
SInt16 slider_position_for(const SliderControl* s, Fixed value) {
  if (s->range <= 0 || s->width <= 0) return 0;
  Fixed f = FixMul(FixDiv(value - s->min, s->range), Fixed(s->width) << 16);
  return clamp_position(s, (SInt32(f) + 0x8000) >> 16);
}

// Not an exact inverse of slider_position_for: with range 1.0 and width 50, 0.25 maps to position
// 13, which maps back to about 0.26.
Fixed slider_value_for(const SliderControl* s, SInt16 position) {
  if (s->width <= 0) return s->min;
  Fixed v = s->min + FixMul(s->range, FixRatio(position, s->width));
  return std::clamp(v, s->min, s->max);
}

// The control keeps the value pointer and later redraws read through it, so the variable must
// outlive the slider. It must already hold a value, since the first position comes from it.
void create_slider(SliderControl* s, const Rect* r, Fixed min, Fixed max, Fixed* value, GrafPtr port,
                   void (*changed)(), const char* title, void (*text)(Fixed, StringPtr), Fixed step) {
  list_insert_after(slider_list.prev, &s->links);
  s->port = port;
  s->outer = *r;
  // An item 200 wide and 15 high gives an outer of 198 by 11 and a track 174 wide between two
  // 11-pixel buttons. The rows taken off the bottom leave room for the hanging thumb.
  InsetRect(&s->outer, 1, 1);
  s->outer.bottom = SInt16(s->outer.bottom - 2);
  SInt16 h = SInt16(s->outer.bottom - s->outer.top);
  s->track = s->outer;
  s->track.left = SInt16(s->track.left + h + 1);
  s->track.right = SInt16(s->track.right - (h + 1));
  s->width = SInt16(std::max(s->track.right - s->track.left, 0));
  s->min = min;
  s->max = max;
  s->range = max - min;
  s->value = value;
  s->step = step;
  s->changed = changed;
  s->text = text;
  s->has_title = title != nullptr;
  s->title[0] = 0;
  if (title) {
    // The title field holds a length byte and 15 characters; longer titles are cut.
    size_t n = std::min<size_t>(std::strlen(title), 15);
    s->title[0] = UInt8(n);
    std::memcpy(s->title + 1, title, n);
  }
  s->has_picture = false;
  s->picture_id = 0;
  s->position = slider_position_for(s, *value);
  s->thumb = thumb_rect(s, s->position);
  // A starting guess for the width to erase, until slider_value_text records a real length.
  s->text_length = 4;
  s->shown_value = min - FIXED_ONE;
  GrafPtr saved;
  GetPort(&saved);
  // StringWidth measures with the current port's font, so the slider's port and text font have to
  // be set first.
  SetPort(port);
  TextFont(4);
  TextSize(9);
  static const unsigned char kM[] = {1, 'M'};
  slider_char_width = StringWidth(kM);
  TextFont(systemFont);
  TextSize(12);
  SetPort(saved);
  // Has to precede the first drawing, which picks its colours by the mono flag.
  mark_windows_on_mono_screens();
  redraw_slider(s);
}

// Only unlinks: the pixels stay on screen and the storage remains the caller's.
void remove_slider(SliderControl* s) { list_unlink(&s->links); }

// For use after the bound variable was changed directly; a value outside the range is shown at the
// track's end but not corrected.
void redraw_slider(SliderControl* s) {
  s->position = slider_position_for(s, *s->value);
  s->thumb = thumb_rect(s, s->position);
  draw_slider(s, nullptr, s->position);
}

// Stores the clamped value even when the thumb stays on its pixel. It does not call changed;
// callers that need the notification make it themselves, as track_slider does.
void set_slider_value(SliderControl* s, Fixed value) {
  value = std::clamp(value, s->min, s->max);
  SInt16 p = slider_position_for(s, value);
  if (p != s->position) {
    SInt16 xa = thumb_x(s, s->position), xb = thumb_x(s, p);
    Rect span = {s->track.top, SInt16(std::min(xa, xb) - 3), SInt16(s->track.bottom + 3), SInt16(std::max(xa, xb) + 4)};
    s->position = p;
    s->thumb = thumb_rect(s, p);
    draw_slider(s, &span, p);
  }
  *s->value = value;
  slider_value_text(s);
}

// The thumb hangs below outer, so its rectangle is tested too.
Boolean point_in_slider(Point where, const SliderControl* s) {
  return PtInRect(where, &s->outer) || PtInRect(where, &s->thumb);
}

void invalidate_slider(SliderControl* s) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(s->port);
  Rect all = grow(s->outer, 1);
  all.bottom = SInt16(all.bottom + 3);
  InvalRect(&all);
  // The same area slider_value_text erases, based on the length of the text last drawn.
  Rect value = {SInt16(s->outer.top - 3), SInt16(s->outer.right + 3), SInt16(s->outer.bottom + 1),
                SInt16(s->outer.right + s->text_length * slider_char_width + 8)};
  InvalRect(&value);
  if (s->has_title) {
    // Reserves the full 15 characters a title can have, whatever its real length.
    Rect title = {SInt16(s->outer.top - 3), SInt16(s->outer.left - 3 - 15 * slider_char_width), SInt16(s->outer.bottom + 1),
                  SInt16(s->outer.left - 2)};
    InvalRect(&title);
  }
  SetPort(saved);
}

void slider_value_text(SliderControl* s) {
  if (!s->text || *s->value == s->shown_value) return;
  s->shown_value = *s->value;
  Str255 text;
  text[0] = 0;
  s->text(*s->value, text);
  GrafPtr saved;
  GetPort(&saved);
  SetPort(s->port);
  TextFont(4);
  TextSize(9);
  Rect area = {SInt16(s->outer.top - 3), SInt16(s->outer.right + 3), SInt16(s->outer.bottom + 1),
               SInt16(s->outer.right + s->text_length * slider_char_width + 8)};
  // Uses the previous text's length, so the old text is wiped before text_length takes the new
  // one. With length 4 and 6-pixel characters it reaches 32 pixels past outer.
  EraseRect(&area);
  ink(kBlack);
  MoveTo(SInt16(s->outer.right + 5), SInt16(s->outer.bottom + 1));
  DrawString(text);
  s->text_length = text[0];
  TextFont(systemFont);
  TextSize(12);
  SetPort(saved);
}

// Keeps control until the mouse button is released. The point is in the port's local coordinates.
void track_slider(SliderControl* s, Point where) {
  InitCursor();
  GrafPtr saved;
  GetPort(&saved);
  SetPort(s->port);
  // Tested before the track because the two overlap; a press in the shared rows grabs the thumb
  // instead of jumping.
  if (PtInRect(where, &s->thumb)) {
    // Keeps the grabbed spot under the mouse: with track.left 100, position 30 and a press at 132
    // the offset is -2, so moving to 142 gives position 40.
    SInt16 offset = SInt16(s->track.left + s->position - where.h);
    while (StillDown()) set_slider_position(s, clamp_position(s, local_mouse().h + offset - s->track.left));
  } else if (PtInRect(where, &s->track)) {
    set_slider_position(s, clamp_position(s, where.h - s->track.left));
    while (StillDown()) set_slider_position(s, clamp_position(s, local_mouse().h - s->track.left));
  } else if (where.h < s->track.left - 1 || where.h > s->track.right) {
    bool left = where.h < s->track.left - 1;
    Rect b = left ? left_button(s) : right_button(s);
    auto step_once = [&]() {
      // set_slider_value clamps the step at either end; changed still runs after a step that was
      // stopped there.
      set_slider_value(s, *s->value + (left ? -s->step : s->step));
      if (s->changed) s->changed();
    };
    InvertRect(&b);
    step_once();
    UInt32 next = TickCount() + kFirstRepeat;
    bool lit = true;
    while (StillDown()) {
      bool inside = PtInRect(local_mouse(), &b);
      // The button is redrawn only when the mouse crosses its edge, not on every pass.
      if (inside != lit) {
        draw_button(s, b, left, inside);
        lit = inside;
      }
      // The timer runs on while the mouse is outside, but steps are taken only inside.
      if (TickCount() >= next) {
        if (inside) step_once();
        next = TickCount() + kRepeat;
      }
      vx_clock_sleep(1);
    }
    draw_button(s, b, left, false);
  }
  SetPort(saved);
}

// Sets flags without redrawing. They reflect the screens at the time of the call, so a window that
// moves to another screen needs a new call.
void mark_windows_on_mono_screens() {
  for (ListHead* n = slider_list.next; n != &slider_list; n = n->next) {
    // Valid because links is the first member of SliderControl.
    auto* s = reinterpret_cast<SliderControl*>(n);
    if (!s->port) continue;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(s->port);
    Point tl = {s->track.top, s->track.left}, br = {s->track.bottom, s->track.right};
    // Screen rectangles are global, so the track's corners are converted while the slider's port
    // is current.
    LocalToGlobal(&tl);
    LocalToGlobal(&br);
    SetPort(saved);
    Rect global = {tl.v, tl.h, br.v, br.h};
    bool mono = false;
    for (GDHandle gd = GetDeviceList(); gd; gd = GetNextDevice(gd)) {
      if (!TestDeviceAttribute(gd, screenDevice) || !TestDeviceAttribute(gd, screenActive)) continue;
      Rect meet;
      // Touching a single 1-bit screen is enough, even if the track also lies on a colour one.
      if ((**(**gd).gdPMap).pixelSize == 1 && SectRect(&global, &(**gd).gdRect, &meet)) mono = true;
    }
    s->mono = mono;
  }
}

void track_widest_string(SInt16 listID, SInt16 index, SInt16 font, SInt16 size) {
  Str255 s;
  GetIndString(s, listID, index);
  SInt16 w = string_width_in_font(s, font, size);
  if (w > widest_label_width) widest_label_width = w;
}

// Leaves the current port at the system font, size 12, not at the font it had before.
SInt16 string_width_in_font(ConstStringPtr s, SInt16 font, SInt16 size) {
  TextFont(font);
  TextSize(size);
  SInt16 w = StringWidth(s);
  TextFont(systemFont);
  TextSize(12);
  return w;
}

// Narrows an item to the slider's own part: from 10 to 300 with a title of 50 and a value of 30,
// it becomes 63 to 266.
void inset_item_rect(Rect* r, GrafPtr, SInt16 titleWidth, SInt16 valueWidth) {
  r->left = SInt16(r->left + titleWidth + 3);
  r->right = SInt16(r->right - (valueWidth + 4));
  r->top = SInt16(r->top + 1);
  r->bottom = SInt16(r->bottom - 1);
}

// Values are clamped to 0 to 9999, so the text needs at most six bytes with its length: 7 gives
// two spaces and "7%", length 4.
void format_percent(SInt32 value, StringPtr text) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%d", int(std::clamp<SInt32>(value, 0, 9999)));
  int pad = n < 3 ? 3 - n : 0;
  text[0] = UInt8(pad + n + 1);
  std::memset(text + 1, ' ', size_t(pad));
  std::memcpy(text + 1 + pad, digits, size_t(n));
  text[1 + pad + n] = '%';
}
