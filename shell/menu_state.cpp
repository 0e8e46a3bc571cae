#include "shell/menu_state.h"

#include "brush/brush_library_state.h"
#include "brush/clone_state.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_input.h"
#include "fileio/plugin_menus.h"
#include "fileio/twain.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/selection_state.h"
#include "selection/outline_commands.h"
#include "session/recording/playback_running.h"
#include "session/recording/session_recorder.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/menu_enabling.h"
#include "shell/framework/tool_state.h"

namespace {

constexpr SInt16 kFirstFilterCategoryMenu = 60;
constexpr SInt16 kLastFilterCategoryMenu = 79;

void read_document(PictureRecord* p, MenuState* s) {
  s->document = true;
  s->changed = p->changed;
  s->has_file = p->has_file;
  s->zoom_level = p->zoom_level;
  s->wet_layer_on = p->wet_layer_on;
  s->wet_layer_painted = p->wet_layer_painted;
  Boolean rectangular = false, floater = false;
  s->selection = get_selection_kind(p, &rectangular, &floater);
  s->rectangular = rectangular;
  s->floater = floater;
  s->group = s->selection && floater && p->current_floater && p->current_floater->is_group;
  s->can_deselect = current_tool == kToolOutlineAdjuster ? has_selected_outline(p) : s->selection;
  const PictureRecord* source = clone_source_picture;
  s->tracing_possible = source && source != p && source->width == p->width && source->height == p->height &&
                        clone_offset_pending;
  s->tracing_on = tracing_on;
}

}  // namespace

MenuState current_menu_state() {
  MenuState s;
  s.colour_range_running = colour_range_dialog_running();
  s.stroke_recorded = stroke_buffer_point_count() > 0;
  s.playback_running = playback_running;
  s.acquire_plugins = acquire_plugin_count > 0;
  s.export_plugins = export_plugin_count > 0;
  s.filter_plugins = filter_plugin_count > 0;
  // Category submenus 60 onward sit at Effects items 11 onward.
  if (last_filter_menu_id >= kFirstFilterCategoryMenu && last_filter_menu_id <= kLastFilterCategoryMenu)
    s.filter_category_items = SInt16(last_filter_menu_id - kFirstFilterCategoryMenu + 1);
  s.twain_found = twain_present;
  s.stroke_mode_pending = stroke_mode_pending;
  s.frisket_can_be_selection = frisket_can_be_selection();
  s.variants = variant_count > 0;
  s.has_fpu = has_fpu;
  s.session_recording = session_recording;
  s.show_annotations = show_annotations;
  s.stroke_source_mode = stroke_source_mode;
  if (current_picture_window && current_picture) read_document(current_picture, &s);
  return s;
}
