/*
 * Makes the colour under the pointer the edited colour. A press keeps the picture in a file-level
 * pointer and raises dropper_active; tracking samples again whenever the pointer has moved;
 * release records the colour, redraws the sample stroke and lets the picture go. Tracking and
 * release do nothing unless a press came first.
 */
#include "color/dropper.h"

#include "brush/brush_settings.h"
#include "brush/sample_stroke_redraw.h"
#include "color/model/color_block.h"
#include "session/recording/session_recorder.h"
#include "color/color_palette.h"
#include "color/palette_colors.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/quickdraw/ports.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/port_scope.h"

Boolean dropper_active = false;

namespace {

constexpr SInt16 kDropperCursor = 204;
PictureRecord* g_picture = nullptr;
Point g_last{-32768, -32768};

// The colour under a window point of the picture, floaters composited.
void take_colour_at(Point window_point) {
  if (!g_picture) return;
  const Point at = window_to_image_point(g_picture, window_point);
  // A point off the picture leaves the edited colour alone: with width 100, h 99 still picks and h
  // 100 does not.
  if (at.h < 0 || at.v < 0 || at.h >= g_picture->width || at.v >= g_picture->height) return;
  // The top byte is not colour and is dropped, so 0x40FF8000 becomes 0x00FF8000.
  const UInt32 pixel = pixel_with_floaters_at(g_picture, at.h, at.v) & 0x00FFFFFFu;
  edited_rgb() = pixel;
  sync_current_color_from_rgb();
  if (palette_colors_redraw) palette_colors_redraw(true);
}

}  // namespace

void dropper_press(const EventRecord* event, PictureRecord* picture) {
  if (!picture) return;
  g_picture = picture;
  set_document_cursor(kDropperCursor);
  g_last = event->where;
  take_colour_at(event->where);
  // The stroke block and the sliders are zeroed together so that they keep agreeing.
  current_stroke_block.hue_variability = current_stroke_block.saturation_variability =
      current_stroke_block.value_variability = 0;
  set_variability_sliders(0, 0, 0);
  dropper_active = true;
}

void dropper_track(const EventRecord*) {
  if (!dropper_active || !g_picture || !g_picture->window) return;
  PortScope port(g_picture->window);
  Point p;
  GetMouse(&p);
  if (p.h == g_last.h && p.v == g_last.v) return;
  g_last = p;
  take_colour_at(p);
}

void dropper_release(const EventRecord*) {
  if (!dropper_active) return;
  dropper_active = false;
  // Recording waits for the release, so a drag makes one call here however many colours it passed
  // over.
  if (session_recording) record_edited_color();
  redraw_sample_stroke();
  g_picture = nullptr;
}
