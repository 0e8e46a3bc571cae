/*
 * Animates the outline of the active selection in the current picture's window and tells whether a
 * picture has a selected outline. animate_selection_outline is meant to be called repeatedly: it
 * returns early until enough ticks have passed, then steps the shared phase and draws either a
 * plain rectangle or the outlines through outlines_drawn.
 */
#include "picture/selection_animation.h"

#include "picture/floater_palette.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_tools.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "selection/model/outline.h"
#include "picture/picture_clients.h"
#include "shell/framework/program_env.h"

SInt16 marching_ants_phase = 0;

namespace {

constexpr UInt32 kAntTicks = 4;
constexpr Rect kWideOpenClip{-32767, -32767, 32767, 32767};

// A null next means the list head was not set up, so it is tested before the list is examined.
bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

}  // namespace

void animate_selection_outline(SInt16 pass_on) {
  PictureRecord* p = current_picture;
  if (!p || !p->window) return;
  const UInt32 now = TickCount();
  if (marquee_last_tick && marquee_last_tick + kAntTicks > now) return;
  marquee_last_tick = now;
  PictureRecord* f = p->marked ? p->current_floater : nullptr;
  if (f && !floater_palette_show_marquee) return;
  if (!p->marked && !has_outlines(p)) return;

  // The phase runs 0 to 7 and wraps, which keeps it a valid index for the pattern table below.
  marquee_phase = SInt16((marquee_phase + 1) & 7);
  marching_ants_phase = marquee_phase;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(p->window);
  Rect clip = p->window->portRect;
  clip.bottom = SInt16(clip.bottom - 15);
  clip.right = SInt16(clip.right - 15);
  ClipRect(&clip);
  PenNormal();
  PenPat(&marching_ants_patterns[marquee_phase]);
  // The rectangle stands in for a marked selection without a floater, a floater without outlines,
  // or a group.
  if (p->marked && (!f || !has_outlines(f) || f->is_group)) {
    FrameRect(&p->selection_window_rect);
  } else if (f) {
    outlines_drawn.ask(true, f, f->selection_rect.left, f->selection_rect.top, pass_on != 0);
  } else {
    outlines_drawn.ask(true, p, 0, 0, pass_on != 0);
  }
  PenNormal();
  ClipRect(&kWideOpenClip);
  SetPort(saved);
}

Boolean has_selected_outline(PictureRecord* picture) {
  if (!picture || !picture->outlines.next) return false;
  for (OutlineRecord* o : OutlineRange{&picture->outlines})
    if (o->flags & kOutlineSelected) return true;
  return false;
}
