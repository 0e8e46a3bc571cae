// The Canvas menu: wet paint, tracing paper and grid, annotations, papers,
// the clone source and the colour sets.
#include "brush/clone_state.h"
#include "brush/paper_capture.h"
#include "brush/paper_generator.h"
#include "brush/paper_library.h"
#include "brush/stylus_tracking_dialog.h"
#include "brush/wet_paint.h"
#include "color/color_set_commands.h"
#include "color/color_sets.h"
#include "color/model/painting_colours.h"
#include "picture/canvas_scroll.h"
#include "picture/grid.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "picture/picture_recording.h"
#include "resources/resource_ids.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/wet_layer_toggle.h"

namespace {

// The gaps, such as 5, 8, 13 and 19, are items without a command here and fall to the default
// case. The numbers must match the menu's layout and the constants used to enable the same items.
enum : SInt16 {
  kStylusTrackingItem = 4,
  kDryItem = 6,
  kWetPaintItem = 7,
  kTracingPaperItem = 9,
  kGridItem = 10,
  kGridOptionsItem = 11,
  kAnnotationsItem = 12,
  kCapturePaperItem = 14,
  kMakePaperItem = 15,
  kSetCloneSourceItem = 16,
  kCloneWrapsItem = 17,
  kPaperColourItem = 18,
  kPickColourSetItem = 20,
  kOpenColourSetItem = 21,
  kAnnotateItem = 22,
};

// GetMHandle gives null when the menu is not in the menu list, and the mark is then left alone.
void check(SInt16 item, Boolean on) {
  if (MenuHandle m = GetMHandle(kCanvasMenuId)) CheckItem(m, item, on);
}

// InvalRect adds to the update region of the current port, so the window has to be made the port
// first. A picture without a window needs no redraw.
void invalidate_whole_window(PictureRecord* p) {
  if (!p->window) return;
  SetPort(p->window);
  InvalRect(&p->window->portRect);
}

void invalidate_canvas(PictureRecord* p) { invalidate_window_rect(p, &p->content_rect); }

// Tracing paper shows the clone source under the picture: only a source of
// the same size whose offset is still to be fixed lines up with it.
void tracing_paper(PictureRecord* p) {
  PictureRecord* source = clone_source_picture;
  if (!source || source == p || source->width != p->width || source->height != p->height) return;
  if (!clone_offset_pending) return;
  tracing_on = !tracing_on;
  check(kTracingPaperItem, tracing_on);
  // Tracing paper and grid exclude each other: turning one on clears the other's flag and check
  // mark. Turning one off leaves the other as it was.
  if (tracing_on) {
    grid_shown = false;
    check(kGridItem, false);
  }
  invalidate_whole_window(p);
}

// Unlike tracing paper, the grid has no conditions, so this always toggles. Flag and check mark
// change together, or the menu would show the wrong state.
void grid(PictureRecord* p) {
  grid_shown = !grid_shown;
  check(kGridItem, grid_shown);
  if (grid_shown) {
    tracing_on = false;
    check(kTracingPaperItem, false);
  }
  invalidate_canvas(p);
}

void default_paper_name(Str255 name) {
  name[0] = 0;
  GetIndString(name, res::string_list::message, res::message::untitled);
}

// Only a plain rectangular selection can become a paper; a group, another floater or an outline
// selection ends the command before the dialog opens.
void capture_paper_command(PictureRecord* p) {
  if (p->current_floater && p->current_floater->is_group) return;
  Boolean rectangular = false, floater = false;
  get_selection_bounds(p, &rectangular, &floater);
  if (!rectangular || floater) return;
  Str255 name;
  default_paper_name(name);
  // The dialog works on a copy, so cancelling leaves the remembered blend width unchanged.
  SInt16 blend = capture_blend_width;
  if (!ask_paper_name(name, &blend)) return;
  capture_blend_width = blend;  // proposed again next time
  // A null handle means no paper was made, and nothing is saved.
  if (Handle paper = capture_paper(p, p->selection_rect, blend)) save_paper(paper, name);
}

void make_paper_command() {
  Str255 name;
  default_paper_name(name);
  // The dialog starts from the last confirmed settings and keeps the new ones.
  double spacing = generator_spacing, angle = generator_angle;
  SInt16 type = generator_cell_type;
  if (!run_paper_generator_dialog(name, &spacing, &angle, &type)) return;
  // The settings are remembered as floats, while this paper is made from the doubles the dialog
  // returned. On cancel none of the three is touched.
  generator_spacing = float(spacing);
  generator_angle = float(angle);
  generator_cell_type = type;
  if (Handle paper = generate_paper_texture(spacing, angle, type)) save_paper(paper, name);
}

// Both offsets go back to zero and the offset is marked as pending, which tracing_paper requires
// before it will turn on. It also refuses the source itself, so another document of the same size
// must be current by then.
void set_clone_source(PictureRecord* p) {
  clone_source_picture = p;
  clone_offset_pending = true;
  clone_source_set = true;
  clone_offset = Point{0, 0};
  clone_base_offset = Point{0, 0};
  record_set_clone_source(p->file_name);
}

// A group has no paper of its own; a floater keeps the colour its pixels lift off.
void paper_colour_from_current(PictureRecord* p) {
  PictureRecord* f = p->current_floater;
  if (f && f->is_group) return;
  (f ? f : p)->picture_paper_color = primary_color;
}

}  // namespace

// The current picture is read once here, and commands that work on it do nothing when it is null.
// Stylus tracking, grid options, making a paper, clone wrapping and opening a colour set also run
// with no document.
void canvas_menu_command(SInt16 item) {
  PictureRecord* p = current_picture;
  switch (item) {
    case kStylusTrackingItem: run_stylus_tracking_dialog(); break;
    case kDryItem:
      if (!p) break;
      // The layer is dried before the menus are updated, since the state of the Dry item depends
      // on whether the wet layer is painted.
      dry_wet_layer(p);
      p->changed = true;
      record_dry();
      update_menu_items();
      break;
    case kWetPaintItem: {
      if (!p) break;
      // The state is taken before the toggle so that the result can be compared with it: if the
      // layer was off and is still off afterwards, nothing is recorded.
      const Boolean was_on = p->wet_layer_on;
      toggle_wet_layer(p, !was_on);
      // A layer that could not be made is no change to play back.
      if (p->wet_layer_on != was_on) record_wet_paint();
      break;
    }
    case kTracingPaperItem:
      if (p) tracing_paper(p);
      break;
    case kGridItem:
      if (p) grid(p);
      break;
    case kGridOptionsItem:
      // The dialog changes grid_settings itself. The current picture is read afresh after it
      // closes, and a redraw is needed only if the grid is showing.
      if (run_grid_options_dialog(&grid_settings, true) && grid_shown && current_picture)
        invalidate_canvas(current_picture);
      break;
    case kAnnotationsItem:
      if (!p) break;
      show_annotations = !show_annotations;
      check(kAnnotationsItem, show_annotations);
      invalidate_canvas(p);
      break;
    case kCapturePaperItem:
      if (p) capture_paper_command(p);
      break;
    case kMakePaperItem: make_paper_command(); break;
    case kSetCloneSourceItem:
      if (p) set_clone_source(p);
      break;
    case kCloneWrapsItem:
      // The flag changes only how the source is read, so no window is redrawn.
      clone_source_wraps = !clone_source_wraps;
      check(kCloneWrapsItem, clone_source_wraps);
      break;
    case kPaperColourItem:
      if (p) paper_colour_from_current(p);
      break;
    case kPickColourSetItem:
      if (p) pick_color_set_colors();
      break;
    case kOpenColourSetItem: read_color_set_text(false); break;
    case kAnnotateItem:
      if (p) annotate_colors();
      break;
    default: break;
  }
}
