/*
 * Builds effect dialog sliders and tracks the mouse in them. Titles are measured together first,
 * and the one width is then given to each slider, so that bars in equally placed items line up.
 */
#include "color/effect_sliders.h"

#include <cstring>

#include "platform/resources/resources.h"
#include "platform/events/events.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "shell/framework/list_palette.h"

SInt16 effect_slider_title_width(const SInt16* titles, SInt16 count) {
  // The maximum is kept in a shared global; without the reset an earlier, wider measurement would
  // remain.
  widest_label_width = 0;
  for (SInt16 i = 0; i < count; ++i) track_widest_string(res::string_list::slider_title, titles[i], 3, 9);
  return widest_label_width;
}

void make_effect_slider(SliderControl* s, DialogPtr d, SInt16 item, SInt16 title, SInt16 title_width, Fixed min,
                        Fixed max, Fixed* value, void (*text)(Fixed, StringPtr), Fixed step) {
  Rect r = dialog_item_rect(d, item);
  r.left = SInt16(r.left + title_width);
  // Leaves room at the right for a value as wide as 99.00. The literal is split because \x05 would
  // otherwise take in the digits after it.
  r.right = SInt16(r.right - string_width_in_font(reinterpret_cast<ConstStringPtr>("\x05" "99.00"), 4, 9));
  InsetRect(&r, 0, 1);
  Str255 t;
  GetIndString(t, res::string_list::slider_title, title);
  char name[64];
  std::memcpy(name, t + 1, t[0]);
  name[t[0]] = 0;
  create_slider(s, &r, min, max, value, d, nullptr, name, text, step);
}

Boolean track_effect_slider(SliderControl* s, DialogPtr d) {
  GrafPtr saved;
  GetPort(&saved);
  // GetMouse answers in the current port's coordinates, so the dialog must be the port before it
  // is asked.
  SetPort(d);
  Point where;
  GetMouse(&where);
  const Boolean on = point_in_slider(where, s);
  if (on) track_slider(s, where);
  SetPort(saved);
  return on;
}
