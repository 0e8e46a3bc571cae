// The document window's input: a click in the canvas starts one interaction
// mode of the current tool, idle calls continue it and the mouse-up ends it;
// the keys of the front document; the cursor over the canvas.
#include <algorithm>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/dab_apply.h"
#include "brush/dab_table.h"
#include "brush/stroke_input.h"
#include "brush/wet_paint.h"
#include "color/color_set_mapping.h"
#include "color/dropper.h"
#include "picture/canvas_scroll.h"
#include "picture/floater_list_refresh.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/tile_lending.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "selection/mask_render.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/paint_bucket.h"
#include "selection/text_tool.h"
#include "brush/brush_recording.h"
#include "picture/picture_recording.h"
#include "selection/selection_recording.h"
#include "shell/app_startup.h"
#include "shell/framework/cursor_globals.h"
#include "shell/document_frame.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"
#include "shell/framework/preferences.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr UInt8 kSpaceKeyCode = 49;

bool key_is_down(UInt8 code) {
  KeyMap keys;
  GetKeys(keys);
  return (reinterpret_cast<const UInt8*>(keys)[code >> 3] >> (code & 7)) & 1;
}
bool command_alone(const EventRecord* e) { return (e->modifiers & (cmdKey | shiftKey)) == cmdKey; }
bool shift_alone(const EventRecord* e) { return (e->modifiers & (cmdKey | shiftKey)) == shiftKey; }

void set_cursor_id(SInt16 id) {
  document_cursor_id = id;
  if (id == 0) {
    show_arrow_cursor();
    return;
  }
  if (Cursor* c = get_cursor_resource(id)) SetCursor(c);
}

// The magnifier: Command one level out, else one level in, within -8..8.
void zoom_by_click(const EventRecord* event, bool out) {
  const SInt16 z = current_picture ? current_picture->zoom_level : 0;
  if (out) {
    if (z > -8) set_view_scale(SInt16(z - 1), event);
  } else if (z < 8) {
    set_view_scale(SInt16(z + 1), event);
  }
}

bool has_selection(PictureRecord* p, Boolean* floater = nullptr) {
  Boolean rectangular = false, is_floater = false;
  const bool any = p && get_selection_kind(p, &rectangular, &is_floater);
  if (floater) *floater = is_floater;
  return any;
}

// A rectangle or floater selection gives way to a new frisket.
void end_rect_or_floater_selection(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  if (p && get_selection_kind(p, &rectangular, &floater) && (rectangular || floater)) deselect_picture(p);
}

// The checks a brush click must pass; each refusal is a stop alert.
bool brush_may_paint(PictureRecord* p) {
  if (dab_needs_build()) {
    stop_alert(res::alert::dab_not_built);
    return false;
  }
  const bool cloning = current_dab_routine == apply_clone_dab || current_stroke_block.use_clone_color != 0;
  if (cloning && !clone_source_picture) {
    stop_alert(res::alert::no_clone_source);
    return false;
  }
  if (current_dab_routine == apply_wet_dab) {
    if (!p->wet_layer_on || !p->wet_grid.entries) {
      stop_alert(res::alert::no_wet_layer);
      return false;
    }
    if (p->current_floater) {
      stop_alert(res::alert::wet_on_floater);
      return false;
    }
  }
  return true;
}

// The current tool's mouse-down; answers the wants-idle flag afterwards.
// `at` is the click with its point in window coordinates, `event` the
// click as the loop got it.
bool tool_mouse_down(const EventRecord* event, const EventRecord* at, PictureRecord* p) {
  switch (current_tool) {
    case kToolMagnifier: zoom_by_click(event, (event->modifiers & cmdKey) != 0); return false;
    case kToolGrabber: begin_scroll_drag(event); return true;
    case kToolBrush:
      if (command_alone(event)) {
        dropper_press(at, p);
        return true;
      }
      if (shift_alone(event)) {
        pick_clone_source(event);
        return true;
      }
      if (!brush_may_paint(p)) return false;
      return begin_brush_stroke(at);
    case kToolDropper: dropper_press(at, p); return true;
    case kToolRectangleSelection:
      if (command_alone(event)) {
        dropper_press(at, p);
        return true;
      }
      return selection_tool_mouse_down(at);
    case kToolFloater:
      if (command_alone(event)) {
        dropper_press(at, p);
        return true;
      }
      return floater_tool_mouse_down(at);
    case kToolPaintBucket:
      if (command_alone(event)) {
        dropper_press(at, p);
        return true;
      }
      return bucket_mouse_down(at);
    case kToolFreehandOutline:
      end_rect_or_floater_selection(p);
      if (!(event->modifiers & (cmdKey | shiftKey))) deselect_all_outlines(p);
      ensure_frisket_modes_on();
      if (event->modifiers & shiftKey)
        begin_reshape_stroke(at);
      else
        begin_freehand_outline(at);
      return true;
    case kToolPolygonOutline:
      end_rect_or_floater_selection(p);
      deselect_all_outlines(p);
      ensure_frisket_modes_on();
      add_polygon_lasso_point(at);
      return true;
    case kToolOutlineAdjuster: click_outline_tool(at); return true;
    case kToolText: place_text_origin(at); return true;
    default: return false;
  }
}

// The interaction modes in the order the idle and mouse-up methods try them.
void end_skew(const EventRecord*) {
  end_outline_transform();
  outline_skew_active = false;
}
void end_rotation(const EventRecord*) {
  end_outline_transform();
  outline_rotate_active = false;
}
void end_scale(const EventRecord*) {
  end_outline_transform();
  outline_scale_active = false;
}

struct InteractionMode {
  bool (*active)();
  void (*idle)(const EventRecord*);
  void (*up)(const EventRecord*);
};

const InteractionMode kModes[] = {
    {[] { return bool(scroll_drag_active); }, track_scroll_drag, [](const EventRecord*) { end_scroll_drag(); }},
    {[] { return bool(dropper_active); }, dropper_track, dropper_release},
    {[] { return bool(brush_stroke_active); }, track_brush_stroke, end_brush_stroke},
    {[] { return bool(selection_drag_active); }, track_selection_drag,
     [](const EventRecord*) { end_selection_drag(); }},
    {[] { return bool(floater_drag_active); }, floater_drag_to_window,
     [](const EventRecord*) { drop_floater_on_portfolio(); }},
    {[] { return bool(freehand_outline_active); }, add_freehand_outline_sample, finish_freehand_outline},
    {[] { return (polygon_lasso_active & 0xFF) != 0; }, track_polygon_lasso, end_polygon_lasso_click},
    {[] { return bool(reshape_stroke_active); }, track_reshape_stroke, finish_reshape_stroke},
    {[] { return outline_marquee_state != 0; }, track_outline_marquee,
     [](const EventRecord*) { finish_outline_marquee(); }},
    {[] { return bool(outline_skew_active); }, track_outline_skew, end_skew},
    {[] { return bool(outline_move_active); }, track_outline_move, [](const EventRecord*) { end_outline_move(); }},
    {[] { return bool(outline_rotate_active); }, track_outline_rotation, end_rotation},
    {[] { return bool(outline_scale_active); }, track_outline_scale, end_scale},
    {[] { return bucket_range_drag_active || bucket_rect_drag_active; }, bucket_mouse_drag, bucket_mouse_up},
};

const InteractionMode* first_active_mode() {
  for (const InteractionMode& m : kModes)
    if (m.active()) return &m;
  return nullptr;
}

// Paint-cursor numbers to cursor ids.
const SInt16 kPaintingCursors[33] = {228, 236, 244, 128, 213, 232, 240, 248, 132, 230, 238,
                                     246, 130, 235, 243, 251, 135, 229, 237, 245, 129, 234,
                                     242, 250, 134, 231, 239, 247, 131, 233, 241, 249, 133};

SInt16 adjuster_handle_cursor(SInt16 handle, bool command) {
  if (command) {
    if (handle == 1 || handle == 5) return 123;
    if (handle == 3 || handle == 7) return 122;
    return 217;
  }
  switch (handle) {
    case 0: return 117;
    case 1:
    case 5: return 118;
    case 2: return 120;
    case 3:
    case 7: return 119;
    case 4: return 121;
    default: return 116;
  }
}

}  // namespace

SInt16 painting_cursor_id(SInt16 n) { return n >= 1 && n <= 33 ? kPaintingCursors[n - 1] : 0; }

void set_painting_cursor() {
  const SInt16 id = painting_cursor_id(preferences.cursor_choice);
  if (id) set_cursor_id(id);
}

Boolean interaction_in_progress(WindowPtr) {
  // Every mode but hand scrolling (the first) holds updates back.
  for (size_t i = 1; i < sizeof kModes / sizeof kModes[0]; ++i)
    if (kModes[i].active()) return true;
  return false;
}

void document_click(WindowObject* object, EventRecord* event, Point local) {
  if (object->wants_idle) return;
  WindowPtr window = object->window;
  const Rect canvas = document_canvas_rect(window);
  const bool in_canvas = PtInRect(local, &canvas);
  EventRecord at = *event;
  at.where = local;
  if (window != current_picture_window) {
    SetPort(window);
    const bool dropper = current_tool == kToolDropper ||
                         (command_alone(event) && (current_tool == kToolBrush ||
                                                   current_tool == kToolRectangleSelection ||
                                                   current_tool == kToolPaintBucket));
    if (in_canvas && dropper) {
      dropper_press(&at, object->picture);
      object->wants_idle = true;
      return;
    }
    if (current_picture_window || window != front_document_window()) make_document_current(object->picture);
    return;
  }
  SetPort(window);
  if (!in_canvas) {
    document_scroll_click(event);
    return;
  }
  if (key_is_down(kSpaceKeyCode)) {
    if (event->modifiers & cmdKey) {
      zoom_by_click(event, (event->modifiers & optionKey) != 0);
    } else {
      begin_scroll_drag(event);
      object->wants_idle = true;
    }
    return;
  }
  const bool idle = tool_mouse_down(event, &at, object->picture);
  if (current_tool != kToolMagnifier) object->wants_idle = idle;
}

SInt16 document_idle(WindowObject*, EventRecord* event) {
  if (const InteractionMode* m = first_active_mode()) m->idle(event);
  return 0;
}

void document_mouse_up(WindowObject* object, EventRecord* event) {
  if (const InteractionMode* m = first_active_mode()) m->up(event);
  object->wants_idle = false;
}

void document_adjust_cursor(WindowObject* object, EventRecord* event, Point local) {
  WindowPtr window = object->window;
  const Rect canvas = document_canvas_rect(window);
  const bool in_canvas = PtInRect(local, &canvas);
  const bool cmd = (event->modifiers & cmdKey) != 0, opt = (event->modifiers & optionKey) != 0;
  if (window != current_picture_window) {
    if (!in_canvas) return set_cursor_id(0);
    if (current_tool == kToolDropper) return set_cursor_id(204);
    if (command_alone(event) && (current_tool == kToolBrush || current_tool == kToolRectangleSelection ||
                                 current_tool == kToolPaintBucket))
      return set_cursor_id(204);
    return set_cursor_id(0);
  }
  if (!in_canvas) return set_cursor_id(0);
  if (key_is_down(kSpaceKeyCode)) return set_cursor_id(cmd && opt ? 209 : cmd ? 208 : 205);
  PictureRecord* p = object->picture;
  Boolean rectangular = false, floater = false;
  switch (current_tool) {
    case kToolMagnifier: return set_cursor_id(cmd ? 209 : 208);
    case kToolGrabber: return set_cursor_id(205);
    case kToolBrush:
      if (command_alone(event)) return set_cursor_id(204);
      if (shift_alone(event)) return set_cursor_id(2);
      return set_painting_cursor();
    case kToolDropper: return set_cursor_id(204);
    case kToolRectangleSelection:
      if (command_alone(event)) return set_cursor_id(204);
      if (p && point_in_selection(p, local, &rectangular, &floater))
        return set_cursor_id(rectangular && (event->modifiers & shiftKey) ? 2 : 0);
      return set_cursor_id(2);
    case kToolFloater: return set_cursor_id(command_alone(event) ? 204 : 224);
    case kToolPaintBucket:
      if (command_alone(event)) return set_cursor_id(204);
      document_cursor_id = 200;
      if (color_cursor) SetCCursor(color_cursor);
      return;
    case kToolFreehandOutline: return set_cursor_id(cmd && opt ? 221 : cmd ? 220 : 212);
    case kToolPolygonOutline:
      if (polygon_lasso_open) {
        set_outline_tool_cursor();
        return;
      }
      if (cmd) return set_cursor_id(opt ? 221 : 220);
      return set_cursor_id(p && point_in_selection(p, local, &rectangular, &floater) ? 0 : 226);
    case kToolOutlineAdjuster: {
      SInt16 handle = -1;
      if (!p || list_is_empty(&p->outlines) || !hit_test_outline_handles(local, &handle) || handle < 0 || handle > 7)
        return set_cursor_id(0);
      return set_cursor_id(adjuster_handle_cursor(handle, cmd));
    }
    case kToolText: return set_cursor_id(98);
    default: return set_cursor_id(0);
  }
}

namespace {

void nudge_floater(PictureRecord* p) {
  const SInt16 dh = SInt16((nudge_vector.x + 0x8000) >> 16), dv = SInt16((nudge_vector.y + 0x8000) >> 16);
  PictureRecord* f = p->current_floater;
  if (!f) return;
  invalidate_image_rect(p, &p->selection_rect);
  OffsetRect(&p->selection_rect, dh, dv);
  offset_floater(f, dh, dv);  // a group moves with all its members
  const Point a = image_to_window_point(p, Point{p->selection_rect.top, p->selection_rect.left});
  const Point b = image_to_window_point(p, Point{p->selection_rect.bottom, p->selection_rect.right});
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  invalidate_image_rect(p, &p->selection_rect);
  if (!p->changed) {
    p->changed = true;
    update_menu_items();
  }
  if (session_recording) record_float_move(dh, dv);
}

void nudge_selected_outlines(PictureRecord* p) {
  if (current_picture_window) SetPort(current_picture_window);
  Rect old = p->mask_bounds;
  refill_mask_rect(p, &old, false);
  if (current_tool == kToolOutlineAdjuster) toggle_outline_handles(p);
  invalidate_selected_outlines();
  for_each_selected_outline(nudge_outline);
  OutlineListMarks marks;
  mark_outline_list(&p->outlines, &marks);
  rasterize_selected_outlines(&p->outlines);
  restore_outline_list_marks(&p->outlines, &marks);
  p->mask_bounds = mask_changed_rect;
  p->outlines_changed = false;
  if (session_recording) record_frisket_selection();
  invalidate_selected_outlines();
}

void nudge(PictureRecord* p, SInt16 key) {
  Boolean floater = false;
  const bool any = has_selection(p, &floater);
  const Fixed s = any && floater ? zoom_out_factor_fixed(p) : zoom_factor_fixed(p);
  switch (key) {
    case 28: nudge_vector = {-s, 0}; break;
    case 29: nudge_vector = {s, 0}; break;
    case 30: nudge_vector = {0, -s}; break;
    default: nudge_vector = {0, s}; break;
  }
  if (any && floater) {
    nudge_floater(p);
  } else if (has_selected_outline(p)) {
    nudge_selected_outlines(p);
  }
}

}  // namespace

void clear_selection_to_paper(PictureRecord* picture) {
  // The fill is one operation of the session, not a series of recorded steps.
  const Boolean recording = session_recording;
  session_recording = false;
  Boolean rectangular = false, floater = false;
  if (!get_selection_kind(picture, &rectangular, &floater)) {
    update_menu_items();
  } else {
    if (floater) {
      invalidate_current_floater(picture);
      delete_current_floater(picture);
    } else {
      if (!rectangular) {
        picture->selection_rect = picture->mask_bounds;
        const Point a = image_to_window_point(picture, Point{picture->selection_rect.top, picture->selection_rect.left});
        const Point b =
            image_to_window_point(picture, Point{picture->selection_rect.bottom, picture->selection_rect.right});
        picture->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
      }
      Rect r = picture->selection_rect;
      const Rect whole = {0, 0, picture->height, picture->width};
      SectRect(&r, &whole, &r);
      if (!EmptyRect(&r)) {
        save_rect_for_undo(picture, &r);
        const UInt32 paper =
            picture->picture_paper_color == kNoPaperColor ? 0x00FFFFFF : picture->picture_paper_color;
        if (rectangular)
          fill_image_rect(picture, &r, paper, false, true);
        else
          fill_rect_through_mask(picture, &r, paper, false, true);
        invalidate_image_rect(picture, &r);
      }
    }
    picture->changed = true;
    deselect_picture(current_picture);
    invalidate_floater_list();
    refresh_floater_palette(true);
    update_menu_items();
  }
  session_recording = recording;
}

void handle_document_key(EventRecord* event) {
  const UInt8 ch = UInt8(event->message & 0xFF);
  const UInt8 code = UInt8((event->message >> 8) & 0xFF);
  PictureRecord* p = current_picture;
  const bool have_window = current_picture_window != nullptr;
  const bool erase = ch == 8 || ch == 127;
  if (ch == 0x10) {
    if (code == 122 || code == 120 || code == 99 || code == 118)
      dispatch_menu_command(MenuKey(ch), SInt16(event->modifiers));
    return;
  }
  if (have_window && current_tool == kToolText) {
    if (erase)
      delete_last_text_char(p);
    else
      type_text_char(p, ch);
    return;
  }
  if (ch == 3 && have_window && current_tool == kToolBrush && straight_line_mode && line_anchor_set) {
    finish_straight_line(event);
    return;
  }
  if (ch == 3 && have_window && current_tool == kToolPolygonOutline && polygon_lasso_open) {
    finish_polygon_lasso();
    return;
  }
  if (erase && have_window && current_tool == kToolOutlineAdjuster) {
    delete_selected_outlines();
    return;
  }
  if (erase && have_window && has_selection(p)) {
    clear_selection_to_paper(p);
    if (session_recording) record_delete();
    return;
  }
  switch (ch) {
    case '_':
      if (session_recording) record_delay(5);
      return;
    case 'D':
      if (p) {
        Rect r = p->selection_rect;
        const bool wet = p->wet_layer_on && p->wet_grid.entries;
        unmark_wet_pixels(p, &r);
        diffuse_wet_layer(p, &r, 1);
        mark_wet_pixels(p, &r);
        // The diffusion changed the picture's wet paint: it must be saved.
        if (wet && !p->changed) {
          p->changed = true;
          update_menu_items();
        }
        Rect w = p->selection_window_rect;
        InsetRect(&w, -2, -2);
        if (p->window) {
          SetPort(p->window);
          InvalRect(&w);
        }
      }
      return;
    case 'I': show_memory_statistics(); return;
    case 'T': toggle_reshape_mode(); return;
    case 'S':
      if (p) {
        const Rect whole = {0, 0, p->height, p->width};
        save_rect_for_undo(p, &whole);
        apply_color_set_mapping(p, &whole);
        invalidate_image_rect(p, &whole);
        p->changed = true;
        update_menu_items();
      }
      return;
    case 28:
    case 29:
    case 30:
    case 31:
      if (p) nudge(p, ch);
      return;
    default: return;
  }
}
