// The brush tool: a click paints a stroke once the brush can paint, Shift
// alone picks the clone source; Command alone is the dropper's.
#include "brush/brush_tool_entry.h"

#include "resources/resource_ids.h"

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/dab_apply.h"
#include "brush/dab_table.h"
#include "brush/painting_cursor.h"
#include "brush/stroke_input.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {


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

bool brush_mouse_down(const EventRecord* event, const EventRecord* at, PictureRecord* p) {
  if (shift_alone(event)) {
    pick_clone_source(event);
    return true;
  }
  if (!brush_may_paint(p)) return false;
  return begin_brush_stroke(at);
}

void brush_cursor(const EventRecord* event, Point, PictureRecord*) {
  if (shift_alone(event)) return set_document_cursor(2);
  set_painting_cursor();
}

const InteractionMode kBrushModes[] = {
    {kModeBrushStroke, [] { return bool(brush_stroke_active); }, track_brush_stroke, end_brush_stroke},
};

const ToolEntry kBrushEntry = {kToolBrush, brush_mouse_down, brush_cursor, kBrushModes, 1, true,
                               OtherDocumentClick::kDropperOnCommand};

}  // namespace

void register_brush_tool_entry() { register_tool_entry(&kBrushEntry); }
