// A click on an icon window makes its item current again, as a choice in
// its palette would.
#include <cstring>

#include "brush/brush_library.h"
#include "brush/brush_library_state.h"
#include "brush/brush_recording.h"
#include "brush/icon_window_record.h"
#include "brush/icon_windows.h"
#include "brush/look_hooks.h"
#include "brush/looks_commands.h"
#include "brush/looks_palette.h"
#include "brush/paper_grain.h"
#include "brush/paper_library.h"
#include "brush/paper_palette.h"
#include "brush/sample_stroke_pad.h"
#include "brush/sample_stroke_redraw.h"
#include "brush/sample_stroke_store.h"
#include "platform/events/events.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"

namespace {

// This is 1.0 in 16.16 fixed point, so a scale of 1.5 would be 0x18000. A node at exactly this
// value skips the slider and reload step in click_paper.
constexpr Fixed kScaleOne = 0x10000;

// Copies at most 255 bytes, the most a length byte can count; an empty name gives length 0.
void pname(const char* c, StringPtr out) {
  const size_t n = strnlen(c, 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, c, n);
}

// The selection runs before the recording because record_variant is given brush_library_name as it
// stands after the brush has been chosen, not the library passed in.
void click_brush(const IconWindowNode& node, ConstStringPtr library, ConstStringPtr item, ConstStringPtr variant) {
  select_brush_by_names(library, item, variant);
  if (session_recording) record_variant(brush_library_name, item, variant);
  tool_chosen(kToolBrush);
  redraw_sample_stroke();
  (void)node;
}

void click_paper(const IconWindowNode& node, ConstStringPtr library, ConstStringPtr item) {
  // The palette is rebuilt only when another library has really been opened; a click within the
  // current library leaves it alone.
  if (!equal_pstrings(library, paper_library_name) && open_paper_library(library, program_folder_volume))
    rebuild_paper_palette(false);
  // The same paper is selected again when only the scale differs. For a node at 1.0 this is the
  // only step that deals with the scale.
  if (!equal_pstrings(item, current_paper_name) || node.paper_scale != paper_scale) select_paper_by_name(item);
  if (node.paper_scale != kScaleOne) {
    // The slider and paper_scale both take the stored scale before load_paper runs, so the paper
    // is loaded with the new value in place.
    set_slider_value(&paper_scale_slider, node.paper_scale);
    paper_scale = node.paper_scale;
    load_paper(item);
  }
  // Reduced to 0 or 1 to compare with paper_inverted; the raw bit 0x8000 would not fit in a UInt8
  // and would become 0.
  const UInt8 inverted = (node.flags & kIconWindowInverted) ? 1 : 0;
  if (paper_inverted != inverted) toggle_paper_invert();
  else redraw_sample_stroke();
  if (session_recording) {
    record_texture(library, item);
    if (node.paper_scale != kScaleOne) record_long_parameter(BrushParameterId::scale_slider, paper_scale);
    if (node.flags & kIconWindowInverted) record_short_parameter(BrushParameterId::grain_inverted, paper_inverted);
  }
}

void click_look(ConstStringPtr stored_library, ConstStringPtr item) {
  Str255 library;
  copy_pstring(library, stored_library);
  // An empty name was the settings file standing in as the library.
  if (library[0] == 0) GetIndString(library, res::string_list::file_name, res::file_name::settings);
  Str255 file;
  library_file_name(kIconWindowLook, library, file);
  // Starts true so that a look from the library already in use goes straight to the lookup.
  bool open = true;
  if (!equal_pstrings(file, looks_library_name)) {
    open = open_looks_library(file, program_folder_volume);
    if (open) refresh_looks_palette();
  }
  if (open) {
    SInt16 id = 0;
    if (!find_look_stream(item, &id)) {
      show_message(res::message::resource_missing);
    } else if (play_look(id)) {
      // The name becomes current only after play_look succeeds; a look that is missing or does not
      // play leaves current_look_name as it was.
      copy_pstring(current_look_name, item);
      looks_palette_show_name();
      select_look_by_name(item);
      find_look_sample_stroke(item);
      redraw_sample_stroke();
      invalidate_sample_pad_buttons();
    } else {
      clear_look_selection();
    }
  }
  if (session_recording) brush_state_recorders();
}

}  // namespace

void icon_window_click(WindowObject* self, EventRecord* event, Point) {
  if (!self) return;
  auto* node = reinterpret_cast<IconWindowNode*>(self->saved_ref_con);
  if (!node) return;
  // A command-click only raises the window; the current item and the mark stay as they are.
  if (event->modifiers & cmdKey) {
    BringToFront(node->window);
    return;
  }
  Str255 stored_library, item, variant;
  pname(node->library_name, stored_library);
  pname(node->item_name, item);
  pname(node->variant_name, variant);
  // The record came from a file: its library must be a file of the program's
  // folder, never a path elsewhere. The settings file's empty name is allowed.
  const bool bare = is_bare_file_name(stored_library) || (node->kind == kIconWindowLook && stored_library[0] == 0);
  if (!bare) {
    show_message(res::message::file_not_found);
  } else if (node->kind == kIconWindowBrush) {
    Str255 library;
    library_file_name(kIconWindowBrush, stored_library, library);
    click_brush(*node, library, item, variant);
  } else if (node->kind == kIconWindowPaper) {
    Str255 library;
    library_file_name(kIconWindowPaper, stored_library, library);
    click_paper(*node, library, item);
  } else {
    click_look(stored_library, item);
  }
  // Not forced: if the selection has already marked this window, a second inversion would wipe the
  // mark out.
  mark_icon_window(node->kind, false, node);
}
