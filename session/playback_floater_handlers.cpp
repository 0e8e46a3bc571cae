// Playback of floating, moving, dropping and arranging floaters, and of the
// floater paths that say which floaters are selected.
#include "picture/annotation_tree.h"
#include "picture/floater_arrangement.h"
#include "picture/floater_attributes.h"
#include "picture/floater_list_refresh.h"
#include "picture/floater_palette.h"
#include "picture/floater_record_groups.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "selection/frisket_palette.h"
#include "session/playback_floater_path.h"
#include "session/playback_handlers.h"
#include "session/playback_mapping.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/lists.h"
#include "shell/framework/program_hooks.h"

namespace {

// A list that was never set up has a null next, and an emptied one links back to its own head;
// both count as having no outlines.
bool no_outlines(const PictureRecord* p) { return !p->outlines.next || p->outlines.next == &p->outlines; }

// Slides the rectangle back over the bottom and right edges before it crops anything. In a picture
// 100 high, top 70 and bottom 120 become 50 and 100, so the height stays 50. One taller than the
// picture has its top stopped at 0 and is cut to the picture's height.
void fit_rect_to_picture(const PictureRecord* p, Rect* r) {
  if (r->bottom > p->height) {
    r->top = SInt16(r->top - (r->bottom - p->height));
    if (r->top < 0) r->top = 0;
    r->bottom = p->height;
  }
  if (r->right > p->width) {
    r->left = SInt16(r->left - (r->right - p->width));
    if (r->left < 0) r->left = 0;
    r->right = p->width;
  }
}

// The recorded rectangle is only a fallback for a picture with neither a selection nor outlines.
// Otherwise what is selected at playback time is floated, and the rectangle is read merely to get
// past it.
bool play_float_selection(PlaybackRun&, PlaybackRecord& record) {
  UInt8 rectangular, option;
  Rect r;
  if (!record.u8(&rectangular) || !record.u8(&option) || !record.rect(&r)) return false;
  if (playback_mapping.active) map_playback_rect(&r);
  PictureRecord* p = current_picture;
  Boolean isRect = false, floater = false;
  if (!get_selection_kind(p, &isRect, &floater)) {
    if (no_outlines(p)) {
      fit_rect_to_picture(p, &r);
      p->selection_rect = r;
      mark_selection_active();
    } else {
      set_frisket_display_mode(2);
    }
  }
  // Asked again because the branch above may just have made a selection. A selection that already
  // floats counts as success, so it is not floated twice.
  get_selection_kind(p, &isRect, &floater);
  if (floater) return true;
  // Without outlines there is no shape to follow, so the recorded byte is ignored and the float is
  // rectangular. With outlines the byte counts only while the picture is marked.
  const Boolean asRect = no_outlines(p) ? true : (p->marked ? rectangular != 0 : false);
  float_selection(p, asRect, option != 0);
  map_selection_to_window(p);
  p->floater_selected = true;
  if (!option) invalidate_image_rect(p, &p->selection_rect);
  return true;
}

// The record has two forms. A length of 8 is the 4-byte header and two shorts holding a distance;
// other lengths hold a rectangle whose top left corner is the destination.
bool play_float_move(PlaybackRun&, PlaybackRecord& record) {
  PictureRecord* p = current_picture;
  SInt16 dx, dy;
  if (record.header().length == 8) {
    if (!record.s16(&dx) || !record.s16(&dy)) return false;
    if (playback_mapping.active) {
      // A distance is only scaled. Adding the target's origin, as the rectangle form does for a
      // position, would shift the floater by that origin on top of the move.
      dx = scale_playback_width(dx);
      dy = scale_playback_height(dy);
    }
  } else {
    Rect r;
    if (!record.rect(&r)) return false;
    if (playback_mapping.active) map_playback_rect(&r);
    // The destination is turned into a distance so both forms share the code below: a selection at
    // left 40 and a recorded left of 55 give dx 15.
    dx = SInt16(r.left - p->selection_rect.left);
    dy = SInt16(r.top - p->selection_rect.top);
  }
  PictureRecord* f = p->current_floater;
  invalidate_floater_area();
  // The old place has to be invalidated before the rectangle is offset, or the floater's former
  // image would not be redrawn there.
  invalidate_image_rect(p, &p->selection_rect);
  OffsetRect(&p->selection_rect, dx, dy);
  offset_floater(f, dx, dy);
  compute_group_bounds(f);
  map_selection_to_window(p);
  invalidate_image_rect(p, &p->selection_rect);
  // The second redraw reaches one pixel further on each side and takes in the floater's
  // annotations, which can lie outside its rectangle.
  Rect around = p->selection_rect;
  InsetRect(&around, -1, -1);
  if (any_annotations(p, f)) {
    Rect labels;
    annotation_bounds(p, f, &labels);
    UnionRect(&around, &labels, &around);
  }
  invalidate_image_rect(p, &around);
  // A group's bounds depend on its members, so the enclosing group is measured again after the
  // move. A floater returned as its own parent was measured above.
  PictureRecord* parent = find_floater_parent(p, f);
  if (parent && parent != f) compute_group_bounds(parent);
  p->changed = true;
  refresh_floater_palette(false);
  menus_changed();
  return true;
}

bool play_delete_floater(PlaybackRun&, PlaybackRecord&) {
  delete_current_floater(current_picture);
  return true;
}

bool play_paste_floater(PlaybackRun&, PlaybackRecord& record) {
  SInt16 masked;
  if (!record.s16(&masked)) return false;
  PictureRecord* p = current_picture;
  // Copied before the paste, so the redraw covers the floater's place whatever the paste does to
  // selection_rect.
  const Rect r = p->selection_rect;
  paste_floater_into_image(p, masked != 0);
  invalidate_image_rect(p, &r);
  return true;
}

bool play_drop_command(PlaybackRun&, PlaybackRecord&) {
  drop_current_floater(current_picture);
  return true;
}

bool play_floating_select(PlaybackRun&, PlaybackRecord& record) {
  Str255 path;
  if (!record.pstring(path)) return false;
  // A path that does not fit the picture cancels the whole playback, since the records that follow
  // would act on the wrong floater.
  return select_floater_by_path(current_picture, path) || cancel_playback();
}

// Nothing is applied until all four values have been read, so a short record leaves the floater's
// name and options alone.
bool play_name_and_options(PlaybackRun&, PlaybackRecord& record) {
  SInt16 top, left, algorithm;
  Str255 name;
  if (!record.s16(&top) || !record.s16(&left) || !record.s16(&algorithm) || !record.pstring(name)) return false;
  set_floater_name_and_options(name, top, left, algorithm);
  return true;
}

void floater_list_changed() {
  invalidate_floater_list();
  refresh_floater_palette(false);
}

bool play_open_group(PlaybackRun&, PlaybackRecord& record) {
  // Sub-code 0 closes the group and other values open it. With no current floater only the list
  // display is refreshed.
  if (PictureRecord* f = current_picture->current_floater) f->group_open = record.header().subcode != 0;
  floater_list_changed();
  return true;
}

bool play_group_items(PlaybackRun&, PlaybackRecord& record) {
  if (record.header().subcode == 1) group_selected_floaters();
  else ungroup_floater();
  return true;
}

// Serves two opcodes: the opcode chooses between going all the way and going one step, and
// sub-code 1 means upwards in both.
bool play_front_back(PlaybackRun&, PlaybackRecord& record) {
  PictureRecord* f = current_picture->current_floater;
  const bool up = record.header().subcode == 1;
  if (record.header().opcode == op_floating_bring_to_front) {
    if (up) bring_floater_to_front(f);
    else send_floater_to_back(f);
  } else {
    if (up) bring_floater_forward(f);
    else send_floater_backward(f);
  }
  return true;
}

bool play_duplicate(PlaybackRun&, PlaybackRecord&) {
  PictureRecord* p = current_picture;
  PictureRecord* old = p->current_floater;
  // The mark and the current floater pass to the copy together. When no copy is made, both stay
  // with the old floater.
  if (PictureRecord* copy = duplicate_current_floater(p)) {
    if (old) old->marked = false;
    p->current_floater = copy;
    copy->marked = true;
  }
  floater_list_changed();
  return true;
}

// Feather and opacity records have the same payload, one Fixed, so the opcode alone decides which
// setting receives it.
bool play_feather_opacity(PlaybackRun&, PlaybackRecord& record) {
  Fixed v;
  if (!record.fixed(&v)) return false;
  PictureRecord* f = current_picture->current_floater;
  if (record.header().opcode == op_floating_feather) set_floater_feather(f, v);
  else set_floater_opacity(f, v);
  return true;
}

bool play_masking(PlaybackRun&, PlaybackRecord& record) {
  SInt16 choice;
  if (!record.s16(&choice)) return false;
  PictureRecord* f = current_picture->current_floater;
  // Sub-code 1 addresses the floater's own masking, other sub-codes the background's; the choice
  // is passed on unchanged.
  if (record.header().subcode == 1) set_floater_item_masking(f, choice);
  else set_floater_background_masking(f, choice);
  return true;
}

bool play_drop_all(PlaybackRun&, PlaybackRecord&) {
  drop_all_floaters();
  return true;
}

bool play_restore_frisket(PlaybackRun&, PlaybackRecord&) {
  restore_floater_frisket(current_picture->current_floater);
  return true;
}

}  // namespace

// Fills only the floater opcodes and leaves other entries as they were. A handler entered under
// two opcodes reads the record's header to tell them apart, so a further opcode given to it needs
// a branch there too.
void add_floater_handlers(PlaybackHandler t[]) {
  t[op_float_selection] = play_float_selection;
  t[op_float_move] = play_float_move;
  t[op_delete_floating_selection] = play_delete_floater;
  t[op_drop_floating_selection] = play_paste_floater;
  t[op_drop_command] = play_drop_command;
  t[op_floating_select] = play_floating_select;
  t[op_floating_name_and_options] = play_name_and_options;
  t[op_floating_open_group] = play_open_group;
  t[op_floating_group_items] = play_group_items;
  t[op_floating_bring_to_front] = play_front_back;
  t[op_floating_forward_one] = play_front_back;
  t[op_floating_duplicate_selection] = play_duplicate;
  t[op_floating_feather] = play_feather_opacity;
  t[op_floating_opacity] = play_feather_opacity;
  t[op_floating_item_masking] = play_masking;
  t[op_drop_all] = play_drop_all;
  t[op_floating_restore_frisket] = play_restore_frisket;
}
