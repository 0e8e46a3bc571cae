// The reshape stroke (freehand outline tool with Shift): the stroke replaces
// the stretch of the selected outline between its two ends (splice), or
// smooths it; and the palette's smoothing of whole outlines.
#include <algorithm>
#include <vector>

#include "brush/sampling.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/view_mapping.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "selection/capture_outline.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/model/outline_reshape.h"
#include "selection/outline_areas.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

SInt16 reshape_mode = 1;

namespace {

// 16.0 in Fixed: how far from a selected outline a stroke may start.
constexpr Fixed kStartTolerance = 16 << 16;
OutlineSampler reshape_sampler;

void end_steps() {
  show_arrow_cursor();
  stop_sampling();
  ensure_frisket_modes_on();
  update_frisket_palette_buttons();
}

void beep_and_end(PictureRecord* pic) {
  if (OutlineRecord* cap = capture_outline) {
    // The capture is released and its area redrawn to remove the stroke. Without points it has no
    // area worth redrawing.
    cap->flags = UInt16(cap->flags & ~kOutlineBusy);
    if (pic && cap->point_count > 0) invalidate_outline_area(pic, cap);
  }
  SysBeep(1);
  end_steps();
}

// The top outline a contour belongs to.
OutlineRecord* top_of(PictureRecord* pic, OutlineRecord* contour) {
  for (OutlineRecord* o : OutlineRange{&pic->outlines}) {
    if (o == contour) return o;
    // Holes can hold further holes, so the tree is walked with a stack. Redrawing and bounds go by
    // the top outline even when the stroke changed a hole deep inside it. A contour not found is
    // answered as its own top.
    std::vector<OutlineRecord*> stack{o};
    while (!stack.empty()) {
      OutlineRecord* c = stack.back();
      stack.pop_back();
      if (c == contour) return o;
      for (OutlineRecord* h : OutlineRange{&c->holes}) stack.push_back(h);
    }
  }
  return contour;
}

}  // namespace

void toggle_reshape_mode() { reshape_mode = reshape_mode == 1 ? 2 : 1; }

void begin_reshape_stroke(const EventRecord*) {
  PictureRecord* pic = current_picture;
  if (!pic || !current_picture_window || !capture_outline) return;
  SetPort(current_picture_window);
  set_document_cursor(kFreehandCursor);
  start_sampling();
  const OutlineSample first = first_outline_sample();
  reshape_sampler.start(first, true);
  reshape_stroke_active = true;
  reset_capture_outline();
  clip_to_picture_content(current_picture_window);
}

void track_reshape_stroke(const EventRecord*) {
  if (!reshape_stroke_active || !current_picture_window) return;
  SetPort(current_picture_window);
  reshape_sampler.drain();
}

void finish_reshape_stroke(const EventRecord*) {
  if (!reshape_stroke_active) return;
  PictureRecord* pic = current_picture;
  if (current_picture_window) SetPort(current_picture_window);
  // Sampling pauses before the last drain, so the queue is emptied with nothing new arriving
  // behind it.
  pause_sampling();
  reshape_sampler.drain();
  reshape_stroke_active = false;
  const OutlineSample& last = reshape_sampler.newest();
  // The newest sample is added outright so that the stroke ends where the mouse was released.
  append_outline_point(FixedPoint{last.x, last.y}, last.pressure);
  clip_to_everything();
  OutlineRecord* cap = capture_outline;
  const SInt32 n = cap ? cap->point_count : 0;
  // Three points are the least that work: they give k below a value of at least 1, so there is an
  // interior point to tell which way round the contour the stroke runs.
  if (!pic || n <= 2) return beep_and_end(pic);

  // Points and values are copied because they may be reversed below, while the capture itself is
  // still needed to redraw its area.
  std::vector<OutlinePoint> S(outline_points(cap), outline_points(cap) + n);
  std::vector<Fixed> w(capture_values, capture_values + n);
  Fixed tol = kStartTolerance;
  OutlineRecord* C = nullptr;
  OutlinePosition s{};
  // tol, C and s carry over from one outline to the next, so all selected outlines compete for the
  // stroke's start. The end is then projected on the winner alone.
  for (OutlineRecord* o : OutlineRange{&pic->outlines})
    if (o->flags & kOutlineSelected) find_nearest_outline_point(S[0], &tol, o, &C, &s);
  if (!C) return beep_and_end(pic);

  OutlinePosition e = project_on_outline(S[size_t(n - 1)], C);
  // Up to five interior points are taken, spread along the stroke. With n = 11, k is 5 and the
  // indexes are 1, 2, 4, 6 and 7.
  const SInt32 k = std::min<SInt32>(5, n - 2);
  std::vector<OutlinePosition> interior;
  for (SInt32 i = 0; i < k; ++i)
    interior.push_back(project_on_outline(S[size_t(((n - 1) * (i + 1) - (k + 1) / 2) / (k + 1))], C));
  ReshapeStretch stretch{};
  if (!choose_reshape_stretch(C, s, e, interior, &stretch)) return beep_and_end(pic);
  // The points, their values and the two positions must be turned round together, so that the
  // stroke runs the same way as the contour from s to e.
  if (!stretch.forward) {
    std::reverse(S.begin(), S.end());
    std::reverse(w.begin(), w.end());
    std::swap(s, e);
  }
  OutlineRecord* top = top_of(pic, C);
  // Done before the points change, so that the old shape's area is redrawn too.
  invalidate_outline_area(pic, top);
  // A stretch across the contour's start is made continuous by renumbering. With 10 points, s in
  // segment 8 and e in 2, s becomes 0 and e becomes 2 + 10 - 8 = 4.
  if (stretch.wraps) {
    const SInt32 count = C->point_count;
    rotate_outline_start(C, s.segment);
    e.segment = e.segment + count - s.segment;
    s.segment = 0;
  }
  // Smoothing uses only the stretch's ends; the stroke's own shape goes into the contour only when
  // splicing.
  if (reshape_mode == 2) {
    smooth_outline_stretch(C, s.segment, e.segment);
  } else {
    const std::vector<OutlinePoint> added = blend_reshape_ends(C, S, w, s, e);
    if (added.empty() || !splice_outline_points(C, s.segment, e.segment, added)) return beep_and_end(pic);
  }
  cap->flags = UInt16(cap->flags & ~kOutlineBusy);
  invalidate_outline_area(pic, cap);
  // The changed contour comes first, then its top outline, and the mask is remade only once both
  // bounds are current.
  update_outline_bounds(C);
  update_outline_bounds(top);
  remake_outline_mask(pic);
  if (session_recording) record_frisket_selection();
  end_steps();
}

OutlineRecord* smooth_outline(OutlineRecord* o) {
  // A failure is reported for this outline and the walk goes on with the next. The null answer
  // keeps the selected mark where it is.
  if (!smooth_outline_points(o)) show_message(res::message::out_of_memory);
  return nullptr;
}

void smooth_selected_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic || !has_selected_outline(pic)) return;
  show_watch_cursor();
  const bool adjuster = current_tool == kToolOutlineAdjuster;
  // The handles are toggled, so this call and the one after smoothing must stay paired: the first
  // takes them off the old shape, the second puts them on the new one.
  if (adjuster) toggle_outline_handles(pic);
  invalidate_selected_outlines();
  for_each_selected_outline(smooth_outline);
  if (adjuster) toggle_outline_handles(pic);
  // Invalidated a second time because smoothing may have changed the areas the outlines cover.
  invalidate_selected_outlines();
  rebuild_mask_from_outlines();
  menus_changed();
}
