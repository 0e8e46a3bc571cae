// The Stroke menu: freehand or straight lines, the recorded stroke, auto
// playback, and session recording and playback.
#include "brush/auto_painting.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_input.h"
#include "picture/picture_record.h"
#include "platform/menus/menus.h"
#include "brush/brush_recording.h"
#include "session/session_library.h"
#include "session/session_manager.h"
#include "session/session_recording.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"

namespace {

void line_mode(Boolean straight) {
  if (MenuHandle m = GetMHandle(kStrokeMenuId)) {
    CheckItem(m, 1, !straight);
    CheckItem(m, 2, straight);
  }
  straight_line_mode = straight;
  if (straight) clear_straight_line_marker();
}

void auto_playback() {
  PictureRecord* p = current_picture;
  if (!p || !auto_paint_area(p, true, true)) return;
  Rect dirty = {0, 0, 0, 0};
  const SInt32 dabs = paint_random_dabs(p->selection_rect, &dirty, 0, 0);
  record_auto_playback(dabs);
  show_painted_rect(p, dirty);
}

void session_manager() {
  const SInt16 session = run_session_manager();
  if (session != -1) play_session_with_menus_off(session);
}

}  // namespace

void stroke_menu_command(SInt16 item) {
  switch (item) {
    case 1: line_mode(false); break;
    case 2: line_mode(true); break;
    case 4:
      stroke_mode_pending = true;
      stroke_source_mode = false;
      update_menu_items();
      record_stroke_record();
      break;
    case 5:
      stroke_source_mode = true;
      update_menu_items();
      record_stroke_start_playback();
      break;
    case 6:
      stroke_source_mode = false;
      update_menu_items();
      record_stroke_stop_playback();
      break;
    case 7: auto_playback(); break;
    case 9:
      start_session_recording();
      update_menu_items();
      break;
    case 10: run_recording_options(); break;
    case 11:
      finish_session_recording();
      update_menu_items();
      break;
    case 12: session_manager(); break;
    default: break;
  }
}
