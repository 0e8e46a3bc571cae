// The program's horizontal slider: a track with a step button at each end,
// a thumb under the track, a title at its left and a live value text at its
// right, bound to a 16.16 variable.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/lists.h"

struct SliderControl {
  ListHead links;  // in slider_list
  GrafPtr port;
  Rect track;
  Boolean mono;
  Rect outer;
  Rect thumb;
  Boolean has_title;
  Boolean has_picture;
  SInt16 picture_id;
  unsigned char title[16];
  SInt16 position;
  SInt16 width;
  Fixed min, max;
  Fixed range;
  Fixed* value;
  Fixed step;
  void (*changed)();
  void (*text)(Fixed value, StringPtr text);
  Fixed shown_value;
  SInt16 text_length;
};

extern ListHead slider_list;
extern SInt16 slider_char_width;
extern SInt16 widest_label_width;

void create_slider(SliderControl* s, const Rect* itemRect, Fixed min, Fixed max, Fixed* value, GrafPtr port,
                   void (*changed)(), const char* title, void (*text)(Fixed, StringPtr), Fixed step);
void remove_slider(SliderControl* s);
void redraw_slider(SliderControl* s);
void set_slider_value(SliderControl* s, Fixed value);
void track_slider(SliderControl* s, Point where);
Boolean point_in_slider(Point where, const SliderControl* s);
void invalidate_slider(SliderControl* s);
void slider_value_text(SliderControl* s);
void mark_windows_on_mono_screens();

// The value mapping (used by tracking and tests).
SInt16 slider_position_for(const SliderControl* s, Fixed value);
Fixed slider_value_for(const SliderControl* s, SInt16 position);

// Label layout helpers.
void track_widest_string(SInt16 listID, SInt16 index, SInt16 font, SInt16 size);
SInt16 string_width_in_font(ConstStringPtr s, SInt16 font, SInt16 size);
void inset_item_rect(Rect* r, GrafPtr window, SInt16 titleWidth, SInt16 valueWidth);
// The value's digits right-aligned in at least three places, then "%".
void format_percent(SInt32 value, StringPtr text);
