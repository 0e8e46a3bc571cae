#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "selection/model/outline.h"
#include "shell/event_loop.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

namespace {
constexpr SInt32 kNoAnimationSleep = 100;
constexpr SInt32 kFastAnts = 3;
constexpr SInt32 kSlowAnts = 10;
}  // namespace

Boolean document_has_selection(PictureRecord* picture) {
  if (!picture->frisket_display_on || picture->mask_tint_on) return false;
  if (current_tool == kToolOutlineAdjuster) return !list_is_empty(&picture->outlines);
  return has_selected_outline(picture);
}

SInt32 idle_adjust_cursor(EventRecord* event) {
  SInt32 sleep = kNoAnimationSleep;
  if (PictureRecord* pic = current_picture) {
    SInt32 ants = 0;
    if (pic->marked) {
      PictureRecord* f = pic->current_floater;
      ants = (pic->floater_selected && f && !list_is_empty(&f->outlines)) ? kSlowAnts : kFastAnts;
    } else if (document_has_selection(pic)) {
      ants = kSlowAnts;
    }
    if (ants) {
      animate_selection_outline(1);
      sleep = ants;
    }
  }
  WindowPtr window = nullptr;
  SInt16 part = FindWindow(event->where, &window);
  if (!window) {
    InitCursor();
    return sleep;
  }
  cursor_point = event->where;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(window);
  Point local = event->where;
  GlobalToLocal(&local);
  if (part == inContent || part == inGrow) {
    if (WindowObject* o = window_object_of(window)) o->adjust_cursor(o, event, local);
  } else {
    InitCursor();
  }
  SetPort(saved);
  cursor_window = window;
  return sleep;
}

void compute_mouse_region(Point global) {
  if (!wait_mouse_region || !mouse_region_work || !window_object_list) return;
  SetEmptyRgn(mouse_region_work);
  WindowPtr under = nullptr;
  FindWindow(global, &under);
  GrafPtr saved;
  GetPort(&saved);
  Point local = global;
  if (under) {
    SetPort(under);
    GlobalToLocal(&local);
  }
  for (ListHead* n = window_object_list->next; n != window_object_list; n = n->next) {
    auto* o = reinterpret_cast<WindowObject*>(n);
    if (!o->window || EmptyRgn(o->window->visRgn)) continue;
    SetPort(o->window);
    SInt16 answer = o->mouse_region(o, local, o->window == under, wait_mouse_region);
    if (answer <= 0) continue;
    Point origin = {0, 0};
    LocalToGlobal(&origin);
    OffsetRgn(wait_mouse_region, origin.h, origin.v);
    if (answer == 2) {
      SetPort(saved);
      return;
    }
    UnionRgn(mouse_region_work, wait_mouse_region, mouse_region_work);
  }
  SetPort(saved);
  DiffRgn(GetGrayRgn(), mouse_region_work, wait_mouse_region);
}
