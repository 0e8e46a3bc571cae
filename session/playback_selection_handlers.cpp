// Playback of rectangle and frisket selections, the frisket modes, fills
// of rectangles and the transforms of the selection.
#include <algorithm>

#include "picture/canvas_redraw.h"
#include "picture/distort.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_lending.h"
#include "picture/transform_commands.h"
#include "picture/view_mapping.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/model/outline_set.h"
#include "selection/outline_commands.h"
#include "session/playback_handlers.h"
#include "session/playback_mapping.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/lists.h"

namespace {

bool no_outlines(const PictureRecord* p) { return !p->outlines.next || p->outlines.next == &p->outlines; }

// For rectangles that are positions in the picture. On failure the mapping is not applied, as the
// fields may be only partly read.
bool read_mapped_rect(PlaybackRecord& record, Rect* r) {
  if (!record.rect(r)) return false;
  if (playback_mapping.active) map_playback_rect(r);
  return true;
}

// A recorded rectangle kept inside the picture by moving it, as far as it goes.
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

// The rectangle is taken by value, so fitting it leaves the caller's copy alone. It has to be
// stored before the selection is made active and mapped to the window.
void make_selection_rect(PictureRecord* p, Rect r) {
  fit_rect_to_picture(p, &r);
  p->selection_rect = r;
  mark_selection_active();
  map_selection_to_window(p);
}

bool play_rectangle_selection(PlaybackRun&, PlaybackRecord& record) {
  Rect r;
  if (!read_mapped_rect(record, &r)) return false;
  make_selection_rect(current_picture, r);
  return true;
}

bool play_reference_rectangle(PlaybackRun&, PlaybackRecord& record) {
  Rect r;
  // Read without mapping, because this rectangle defines the mapping; sending it through an
  // earlier one would distort the ratio.
  if (!record.rect(&r)) return false;
  PictureRecord* p = current_picture;
  Boolean rectangular = false, floater = false;
  const Boolean any = get_selection_kind(p, &rectangular, &floater);
  // Only a plain rectangle that does not float can be a target. In other cases the mapping is
  // switched off, so one left by an earlier reference rectangle does not carry on.
  if (any && rectangular && !floater) turn_playback_mapping_on(r, p->selection_rect);
  else playback_mapping.active = false;
  return true;
}

bool play_fill_rectangle(PlaybackRun&, PlaybackRecord& record) {
  UInt32 colour;
  Rect r;
  if (!record.colour(&colour) || !read_mapped_rect(record, &r)) return false;
  PictureRecord* p = current_picture;
  // Sub-code 1 fills through the mask and other values fill the whole rectangle; the canvas is
  // then redrawn over the same area.
  if (record.header().subcode == 1) fill_rect_through_mask(p, &r, colour, true, false);
  else fill_image_rect(p, &r, colour, true, false);
  draw_canvas_rect(p, &r, nullptr);
  return true;
}

bool play_deselect(PlaybackRun&, PlaybackRecord&) {
  deselect_picture(current_picture);
  return true;
}

bool play_clear_friskets(PlaybackRun&, PlaybackRecord&) {
  clear_all_friskets();
  return true;
}

// One handler for two opcodes with the same payload; the opcode tells whether the mode is for
// drawing or for display.
bool play_frisket_mode(PlaybackRun&, PlaybackRecord& record) {
  SInt16 mode;
  if (!record.s16(&mode)) return false;
  if (record.header().opcode == op_frisket_draw_mode) set_frisket_draw_mode(mode);
  else set_frisket_display_mode(mode);
  return true;
}

// ---- Frisket selection: of a run only the last outline set is applied ----

struct FrisketRecord {
  Rect rect;
  Fixed feather;
  // Owned by whoever holds the record and freed with DisposeHandle. It is null after a failed
  // read, so a caller then has nothing to free.
  Handle set = nullptr;
};

// Reads one frisket record's payload; its set into a new handle.
bool read_frisket(PlaybackRecord& record, FrisketRecord* f) {
  // Worked out before the reads below, which lower left(): 12 is the rectangle's 8 bytes and the
  // feather's 4, and what remains is the outline set.
  const SInt32 size = record.left() - 12;
  if (!record.rect(&f->rect) || !record.fixed(&f->feather)) return false;
  if (size < 0) return false;
  // The shortfall if 128000 bytes are to stay free beside the set: a set of 50000 with 100000 free
  // needs 78000. Half the reserve may be missing, so this goes ahead once the tiles can lend
  // 14000.
  const SInt32 needed = size - FreeMem() + 128000;
  if (needed > 0) {
    if (lendable_tile_memory() < needed - 64000) {
      show_session_message(res::message::out_of_memory);
      return cancel_playback();
    }
    release_tile_memory(needed);
  }
  f->set = NewHandle(size);
  if (!f->set) {
    show_session_message(res::message::out_of_memory);
    return cancel_playback();
  }
  constexpr SInt32 kStep = 32000;
  // The handle is dereferenced anew for each step, since its block may move between reads. The
  // data is read as 32-bit values, and 32000 is a multiple of 4, so no value is split between
  // steps.
  for (SInt32 at = 0; at < size; at += kStep) {
    const SInt32 n = size - at < kStep ? size - at : kStep;
    if (!record.bytes(*f->set + at, n, true)) {
      DisposeHandle(f->set);
      f->set = nullptr;
      return false;
    }
  }
  return true;
}

// Consecutive frisket records replace one another, so the outlines are parsed and rasterised once,
// for the last of them. Each set is freed before the next is read, which keeps one in memory at a
// time.
bool play_frisket_selection(PlaybackRun&, PlaybackRecord& record) {
  FrisketRecord f;
  if (!read_frisket(record, &f)) return false;
  for (;;) {
    SessionRecordHeader next;
    const NextRecordAnswer a = next_record_is(op_frisket_selection, -1, &next);
    if (a == kNextFailed) {
      DisposeHandle(f.set);
      return false;
    }
    if (a == kNextIsOther) break;
    DisposeHandle(f.set);
    f.set = nullptr;
    // The look-ahead has consumed the next header, so the same record object is started again on
    // it, and what the caller skips afterwards belongs to the last record. No handle needs freeing
    // here, as read_frisket frees its own on failure.
    if (!record.begin(next) || record.left() < 12 || !read_frisket(record, &f)) return false;
    if (user_cancelled()) {
      DisposeHandle(f.set);
      return false;
    }
  }
  PictureRecord* p = current_picture;
  p->feather_radius_fixed = f.feather;
  p->is_feathered = f.feather > 0;
  sync_frisket_palette();
  if (!no_outlines(p)) {
    // The old mask is dealt with while mask_bounds still describes it. The redraw reaches 3 pixels
    // further out, and the outlines are freed last.
    Rect wide = p->mask_bounds;
    InsetRect(&wide, -3, -3);
    invalidate_image_rect(p, &wide);
    refill_mask_rect(p, &p->mask_bounds, false);
    free_outline_list(&p->outlines);
  }
  // A list head with a null next has to be linked to itself before outlines can be added.
  if (!p->outlines.next) list_init(&p->outlines);
  const bool parsed = parse_outline_set(&p->outlines, f.set, true);
  // Freed before the result is looked at, so both outcomes release it.
  DisposeHandle(f.set);
  if (!parsed) return false;
  if (playback_mapping.active) {
    // Outlines are mapped first and their bounds worked out from the moved points; the other order
    // would leave the bounds at the recorded place.
    map_selected_outlines(&p->outlines);
    update_outline_list_bounds(&p->outlines);
    map_playback_rect(&f.rect);
    // The feather is a length, so it is scaled without an offset and by the width ratio alone: a
    // radius of 4 at scale 0.5 becomes 2.
    p->feather_radius_fixed = FixMul(p->feather_radius_fixed, playback_mapping.scale_x);
  }
  // Rasterising takes only selected outlines, so all are marked for the call and unmarked
  // afterwards; the selection flags in the set do not survive this.
  mark_all_outlines(&p->outlines);
  rasterize_selected_outlines(&p->outlines);
  unmark_all_outlines(&p->outlines);
  p->mask_from_outlines = true;
  p->mask_made_otherwise = false;
  p->outlines_changed = false;
  // The rasterised rectangle is the mask's extent, which fills and effects go by.
  p->mask_bounds = mask_changed_rect;
  invalidate_image_rect(p, &p->mask_bounds);
  return true;
}

// ---- Transforms ----

bool play_distort(PlaybackRun&, PlaybackRecord& record) {
  SessionDistortBlock block;
  Rect r;
  SInt16 oversampled;
  if (!record.distort(&block) || !record.rect(&r) || !record.s16(&oversampled)) return false;
  // The four corners; the command works the rest of the mapping out again.
  std::copy(block.values, block.values + 8, projective_mapping.corners);
  // Corners lie as x, y pairs, so corner 2 is at places 4 and 5. They have to be mapped before
  // begin_distort works from them.
  if (playback_mapping.active)
    for (int i = 0; i < 4; ++i) map_playback_double_point(&projective_mapping.corners[2 * i], &projective_mapping.corners[2 * i + 1]);
  projective_mapping.oversampled = oversampled != 0;
  begin_distort(1);
  return true;
}

bool play_rotate(PlaybackRun&, PlaybackRecord& record) {
  float angle;
  if (!record.f32(&angle)) return false;
  // The command takes its angle from this global, so it must be set before begin_rotate.
  rotate_angle = angle;  // checked and normalised by the replayed command
  begin_rotate(1);
  return true;
}

bool play_scale_selection(PlaybackRun&, PlaybackRecord& record) {
  float x, y;
  // Both values are read before either is stored, so a short record leaves the earlier scale as it
  // was.
  if (!record.f32(&x) || !record.f32(&y)) return false;
  scale_x_percent = x;  // refused by the replayed command when out of range
  scale_y_percent = y;
  begin_scale(1);
  return true;
}

}  // namespace

// The two frisket mode opcodes share a handler that tells them apart by the header; the others
// have one each.
void add_selection_handlers(PlaybackHandler t[]) {
  t[op_rectangle_selection] = play_rectangle_selection;
  t[op_playback_reference_rectangle] = play_reference_rectangle;
  t[op_fill_rectangle] = play_fill_rectangle;
  t[op_deselect] = play_deselect;
  t[op_clear_friskets] = play_clear_friskets;
  t[op_frisket_draw_mode] = play_frisket_mode;
  t[op_frisket_display_mode] = play_frisket_mode;
  t[op_frisket_selection] = play_frisket_selection;
  t[op_distort] = play_distort;
  t[op_rotate] = play_rotate;
  t[op_scale_selection] = play_scale_selection;
}
