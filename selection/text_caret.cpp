// The text tool's caret: an inverted 1-pixel bar at the pen, blinking in
// background time at the system's caret rate.
#include "selection/text_caret.h"

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "selection/outline_commands.h"
#include "selection/text_font.h"
#include "selection/text_run.h"
#include "selection/text_tool.h"
#include "shell/framework/tool_state.h"

void toggle_text_caret(PictureRecord* pic) {
  text_caret_shown = !text_caret_shown;
  if (text_run) text_run->last_blink = TickCount();
  if (!pic || pic != current_picture || !current_picture_window || !text_run) return;
  GrafPtr was = nullptr;
  GetPort(&was);
  SetPort(current_picture_window);
  const Point top = image_fixed_to_window_point(pic, FixedPoint{text_run->pen_x, text_run->pen_y - text_glyph_size});
  const Point bottom =
      image_fixed_to_window_point(pic, FixedPoint{text_run->pen_x, text_run->pen_y + text_glyph_size / 4});
  Rect bar = {top.v, top.h, SInt16(bottom.v + 1), SInt16(top.h + 1)};
  InvertRect(&bar);
  SetPort(was);
}

void blink_text_caret(PictureRecord* pic) {
  if (current_tool != kToolText) {
    if (text_mode) end_text_mode(pic);
    return;
  }
  if (!text_mode || !text_run || text_run->picture != pic) return;
  if (TickCount() - text_run->last_blink > text_run->interval) toggle_text_caret(pic);
}
