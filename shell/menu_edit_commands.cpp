// The Edit menu.
#include "color/effect_commands.h"
#include "picture/clipboard_commands.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/wm/desk_accessories.h"
#include "picture/picture_recording.h"
#include "selection/selection_recording.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/outline_commands.h"
#include "shell/framework/lists.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/preferences_dialog.h"
#include "shell/framework/tool_state.h"

namespace {

// These numbers must match the menu's layout and the Edit constants used for enabling. Items 3, 9
// and 16 have no command and fall to the default case.
enum : SInt16 {
  kUndoItem = 1,
  kFadeItem = 2,
  kCutItem = 4,
  kCopyItem = 5,
  kPasteItem = 6,
  kPasteNewItem = 7,
  kClearItem = 8,
  kSelectAllItem = 10,
  kSelectNoneItem = 11,
  kFrisketSelectionItem = 12,
  kDropFloaterItem = 13,
  kColourRangeItem = 14,
  kGenerateMaskItem = 15,
  kPreferencesItem = 17,
};

// The desk accessory's edit command for an item, -1 for items it never sees.
SInt16 desk_edit_command(SInt16 item) {
  // These are the codes SystemEdit expects. They follow the standard Edit menu, where code 1 is
  // the dividing line, so they are not simply the item number less one: Cut is item 4 here but
  // code 2.
  switch (item) {
    case kUndoItem: return 0;
    case kCutItem: return 2;
    case kCopyItem: return 3;
    case kPasteItem: return 4;
    case kClearItem: return 5;
    default: return -1;
  }
}

// No picture counts as no selection, so callers need no null test of their own. The two details
// are asked for only because the call requires them.
bool has_selection(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  return p && get_selection_kind(p, &rectangular, &floater);
}

void select_all(PictureRecord* p) {
  // With the outline adjuster the command acts on the outlines, and the rectangular selection is
  // left alone.
  if (current_tool == kToolOutlineAdjuster) {
    select_all_outlines(p);
    return;
  }
  {
    // One command, one record: the rectangle, not the deselect before it.
    const Boolean recording = session_recording;
    session_recording = false;
    deselect_picture(p);
    // The saved value is put back rather than true, so a session that was not being recorded does
    // not start to be. It must be back before the rectangle is recorded below.
    session_recording = recording;
  }
  // A Rect is ordered top, left, bottom, right, so height comes before width: a picture 640 wide
  // and 480 high gives {0, 0, 480, 640}.
  p->selection_rect = Rect{0, 0, p->height, p->width};
  // The selection is held in picture and in window coordinates. Both corners are mapped through
  // the current view so that the two rectangles agree.
  const Point a = image_to_window_point(p, Point{0, 0});
  const Point b = image_to_window_point(p, Point{p->height, p->width});
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  mark_selection_active();
  record_rectangle_selection();
}

void select_none(PictureRecord* p) {
  if (current_tool == kToolOutlineAdjuster) {
    toggle_outline_handles(p);
    deselect_all_outlines(p);
    // The mask is rebuilt after the outlines are deselected, so that it reflects their new state.
    rebuild_mask_from_outlines();
    update_menu_items();
  } else if (has_selection(p)) {
    deselect_picture(p);
  }
}

// The outlines become the selection unless their frisket already shows as it.
void frisket_as_selection(PictureRecord* p) {
  if (list_is_empty(&p->outlines)) return;
  // Display on with the tint off means that the frisket already shows as the selection.
  // frisket_can_be_selection makes the same test to enable the item, and the two must stay in
  // step.
  if (p->frisket_display_on && !p->mask_tint_on) return;
  // An existing selection is removed before the frisket takes its place.
  if (p->marked) deselect_picture(p);
  set_frisket_display_mode(2);
  set_frisket_draw_mode(2);
  update_menu_items();
}

void drop_floater_command(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  // The item is acted on only when the selection is a floater, so a drop is not recorded when
  // there is nothing to drop.
  if (!get_selection_kind(p, &rectangular, &floater) || !floater) return;
  drop_current_floater(p);
  record_drop_command();
}

}  // namespace

void edit_menu_command(SInt16 item) {
  const SInt16 desk = desk_edit_command(item);
  // A desk accessory in front gets the standard edit commands first. When SystemEdit returns true
  // it has handled the command, and the picture must not be edited as well.
  if (desk >= 0 && SystemEdit(desk)) return;
  PictureRecord* p = current_picture;
  switch (item) {
    case kUndoItem: undo_swap(); break;
    case kFadeItem: run_fade(0); break;
    case kCutItem:
      // The tests run in order, so a cut is tried only with a selection and recorded only if it
      // succeeded. Playback then repeats just what really happened. Copy follows the same rule.
      if (has_selection(p) && cut_selection(p)) record_cut();
      break;
    case kCopyItem:
      if (has_selection(p) && copy_selection(p)) record_copy();
      break;
    case kPasteItem:
      if (paste_clipboard()) record_paste();
      break;
    case kPasteNewItem:
      if (paste_into_new_picture()) record_paste_into_new_picture();
      break;
    case kClearItem:
      if (p) {
        clear_selection(p);
        record_clear();
      }
      break;
    case kSelectAllItem:
      if (p) select_all(p);
      break;
    case kSelectNoneItem:
      if (p) select_none(p);
      break;
    case kFrisketSelectionItem:
      if (p) frisket_as_selection(p);
      break;
    case kDropFloaterItem:
      if (p) drop_floater_command(p);
      break;
    case kColourRangeItem:
      colour_range_dialog();
      // The picture is read again, not taken from p, because p was fetched before the dialog ran.
      if (current_picture) update_menu_items();
      break;
    case kGenerateMaskItem: run_generate_mask(0); break;
    case kPreferencesItem: run_preferences_dialog(); break;
    default: break;
  }
}
