// The colour-range command: colours sampled on the picture and three range
// sliders make a mask shown at once on the canvas; OK traces it into
// outlines, Cancel leaves the picture's mask as it was.
#include <algorithm>

#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "selection/colour_range_sliders.h"
#include "selection/colour_range_tables.h"
#include "selection/colour_range_trace.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/outline_commands.h"
#include "selection/seed_fill.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

namespace {

enum : SInt16 { kOK = 1, kCancel = 2, kHueItem = 3, kSaturationItem = 4, kValueItem = 5 };
constexpr SInt16 kSamplingCursor = 204;
constexpr SInt16 kHuePicture = 90, kValuePicture = 91, kSaturationPicture = 92;

// True while the dialog is up; it stops colour_range_dialog from being entered again.
Boolean g_running = false;

// The state of one run. It lives on the stack of colour_range_dialog and the helpers reach it
// through g, which is valid only during that call.
struct RangeDialog {
  PictureRecord* picture = nullptr;
  DialogPtr dialog = nullptr;
  DualRangeSlider sliders[3];
  // Stays false until the first sample makes a mask; until then the sliders change only the
  // ranges, and OK has nothing to trace.
  Boolean mask_made = false;
  Rect mask_rect{0, 0, 0, 0};
  Point seed{0, 0};  // h, v in picture pixels
  Boolean rectangular = false;
  Rect selection{0, 0, 0, 0};
  Boolean failed = false;  // the mask could not be made: the dialog ends as if OK
};
RangeDialog* g = nullptr;

void set_cursor_id(SInt16 id) {
  // When the resource is absent or its data not loaded, the cursor stays as it is.
  if (CursHandle c = GetCursor(id); c && *c) SetCursor(*c);
}

// Clears the mask within the rectangle of the last make_mask and marks that area for redrawing;
// mask_made is left set.
void reset_mask_rect() {
  if (!g->mask_made) return;
  refill_mask_rect(g->picture, &g->mask_rect, false);
  invalidate_image_rect(g->picture, &g->mask_rect);
}

void redraw_sliders() {
  for (DualRangeSlider& s : g->sliders) {
    // Each slider is brought up to date with the ranges before it is drawn, since sampling changes
    // them behind its back.
    sync_dual_slider(&s);
    draw_dual_slider(&s);
  }
}

// The mask from the ranges: the colours passing them inside the selected
// rectangle, else the region around the seed point.
void make_mask() {
  PictureRecord* p = g->picture;
  prepare_region_search();
  // The tables must follow the current ranges before any pixel is searched.
  fill_colour_range_tables();
  // On failure the flag is raised in place of a return value, because this also runs inside slider
  // tracking; run_loop looks at it.
  if (!alloc_fill_mask(p)) {
    show_message(res::message::out_of_memory);
    g->failed = true;
    return;
  }
  if (g->rectangular) {
    seed_fill.search = g->selection;
    mark_colour_range_pixels();
  } else {
    seed_fill_from(g->seed.h, g->seed.v);
  }
  mask_region_to_frisket();
  // Copied out because free_fill_mask comes next; the mask itself has gone to the frisket by then.
  const Rect b = seed_fill.mask.bounds;
  free_fill_mask();
  set_frisket_display_mode(1);
  set_frisket_draw_mode(1);
  invalidate_image_rect(p, &b);
  g->mask_rect = b;
  g->mask_made = true;
}

// Called back by track_dual_slider as a handle moves: the old mask is cleared and a new one made
// from the changed ranges.
void slider_moved() {
  if (!g->mask_made) return;
  Rect shown = g->mask_rect;
  reset_mask_rect();
  make_mask();
  if (g->failed) return;
  // The canvas shows the new mask while the handle is still held.
  UnionRect(&shown, &g->mask_rect, &shown);
  if (g->picture->window) {
    GrafPtr saved;
    // The dialog is the current port during tracking, so it is put back after drawing on the
    // canvas.
    GetPort(&saved);
    SetPort(g->picture->window);
    draw_canvas_rect(g->picture, &shown, nullptr);
    SetPort(saved);
  }
}

Point picture_point(Point local) { return window_to_image_point(g->picture, local); }

// A press on the canvas: the ranges set from (or, with Shift over a made
// mask, widened by) the pixel and its neighbours, and by every pixel the
// mouse passes until it comes up; then the mask is made.
void sample(const EventRecord& e, Point local) {
  PictureRecord* p = g->picture;
  set_cursor_id(kSamplingCursor);
  // Shift without a mask starts afresh, as there is nothing to widen.
  const bool widen = (e.modifiers & shiftKey) && g->mask_made;
  reset_mask_rect();
  const Point at = picture_point(local);
  const SInt32 x = std::clamp<SInt32>(at.h, 0, p->width - 1), y = std::clamp<SInt32>(at.v, 0, p->height - 1);
  UInt32 c = 0;
  if (widen) {
    // The seed is not moved here, so the region still grows from the first press.
    widen_colour_ranges_around(p, x, y, true);
  } else {
    if (colour_range_pixel(p, x, y, &c)) set_colour_ranges_to(c);
    // Point takes v before h, hence y first.
    g->seed = Point{SInt16(y), SInt16(x)};
    widen_colour_ranges_around(p, x, y, false);
  }
  choose_hue_range();
  redraw_sliders();
  Point last = local;
  while (StillDown()) {
    SetPort(p->window);
    Point now;
    // GetMouse answers in the current port, which is why the picture's window is set on every
    // pass.
    GetMouse(&now);
    // A mouse that has not moved adds no new pixels.
    if (now.h == last.h && now.v == last.v) continue;
    last = now;
    const Point q = picture_point(now);
    widen_colour_ranges_around(p, q.h, q.v, true);
    choose_hue_range();
    redraw_sliders();
  }
  // A minimum of 255 above a maximum of 0 is the empty range, meaning no saturation was sampled.
  // Lowering the minimum makes it 0 to 0, which only greys pass.
  if (colour_range.saturation_min == 255 && colour_range.saturation_max == 0) colour_range.saturation_min = 0;
  redraw_sliders();
  make_mask();
}

// Over a slider the cursor is the one that slider asks for, over the picture's window the sampling
// cursor, and anywhere else the arrow.
void set_idle_cursor(const EventRecord& e) {
  WindowPtr w = nullptr;
  const SInt16 part = FindWindow(e.where, &w);
  if (part == inContent && w == g->dialog) {
    SetPort(g->dialog);
    Point local = e.where;
    GlobalToLocal(&local);
    for (const DualRangeSlider& s : g->sliders)
      if (SInt16 id = dual_slider_cursor_at(&s, local)) {
        set_cursor_id(id);
        return;
      }
  } else if (part == inContent && w == g->picture->window) {
    set_cursor_id(kSamplingCursor);
    return;
  }
  InitCursor();
}

// Step 1: the search area, a mask made otherwise cleared, and outlines
// deselected so that what was selected no longer shows in the mask.
void prepare_picture(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  // Only a plain rectangular selection limits the mask; a floater or another shape leaves the
  // search to the seed point.
  if (get_selection_kind(p, &rectangular, &floater) && rectangular && !floater) {
    g->rectangular = true;
    g->selection = p->selection_rect;
  }
  if (p->mask_made_otherwise) {
    Rect whole{0, 0, p->height, p->width};
    refill_mask_rect(p, &whole, false);
    invalidate_image_rect(p, &whole);
  }
  bool selected = false;
  if (p->outlines.next)
    for (OutlineRecord* o : OutlineRange{&p->outlines}) selected |= (o->flags & kOutlineSelected) != 0;
  if (selected) {
    // Done while the outlines are still flagged as selected, before the next call deselects them.
    if (current_tool == kToolOutlineAdjuster) toggle_outline_handles(p);
    deselect_all_outlines(p);
    // Must follow the deselection, as the mask is rebuilt from the outlines as they then stand.
    rebuild_mask_from_outlines();
  }
}

bool install_sliders(DialogPtr d) {
  SInt16 ids[3] = {res::slider_title::colour_range_hue, res::slider_title::colour_range_saturation,
                   res::slider_title::colour_range_value};
  Str255 labels[3];
  SetPort(d);
  TextFont(4);
  TextSize(9);
  SInt16 widest = 0;
  for (int i = 0; i < 3; ++i) {
    labels[i][0] = 0;
    GetIndString(labels[i], res::string_list::slider_title, ids[i]);
    // StringWidth measures in the port's current font, so the font and size are set before this
    // loop. All three sliders get the widest title's width, which lines up their tracks.
    widest = std::max(widest, StringWidth(labels[i]));
  }
  widest = SInt16(widest + 3);
  ColourRange& r = colour_range;
  // The sliders get pointers into colour_range, so a drag changes the ranges themselves. Only hue
  // has a wrap flag; the other two pass null.
  init_dual_slider(&g->sliders[0], d, kHueItem, labels[0], widest, kHuePicture, &r.hue_min, &r.hue_max, &r.hue_wraps);
  init_dual_slider(&g->sliders[1], d, kSaturationItem, labels[1], widest, kSaturationPicture, &r.saturation_min,
                   &r.saturation_max, nullptr);
  init_dual_slider(&g->sliders[2], d, kValueItem, labels[2], widest, kValuePicture, &r.value_min, &r.value_max,
                   nullptr);
  // Published for code outside this dialog. They point into a local of colour_range_dialog, which
  // clears them again before the dialog is disposed of.
  dual_sliders = g->sliders;
  dual_slider_count = 3;
  for (SInt16 item : {kHueItem, kSaturationItem, kValueItem}) make_user_item(d, item, DRAW_DSLIDER_PROC);
  return true;
}

// Runs the dialog's events; true for OK.
bool run_loop() {
  for (;;) {
    EventRecord e;
    WaitNextEvent(everyEvent, &e, 10, nullptr);
    // A failed make_mask, including one during slider tracking, ends the dialog here at the next
    // event.
    if (g->failed) return true;
    // With a wait of 10 ticks, null events come often enough to keep the cursor following the
    // mouse.
    if (e.what == nullEvent) {
      set_idle_cursor(e);
      continue;
    }
    if (e.what == keyDown || e.what == autoKey) {
      const char c = char(e.message & charCodeMask);
      // Return (13) and Enter (3) mean OK, Escape (27) means Cancel; other keys are swallowed.
      if (c == 13 || c == 3) return true;
      if (c == 27) return false;
      continue;
    }
    WindowPtr w = nullptr;
    const SInt16 part = e.what == mouseDown ? FindWindow(e.where, &w) : 0;
    if (e.what == mouseDown && part == inContent && w == g->dialog) {
      SetPort(g->dialog);
      Point local = e.where;
      GlobalToLocal(&local);
      bool on_slider = false;
      for (DualRangeSlider& s : g->sliders) {
        if (!PtInRect(local, &s.track)) continue;
        // Once the hue range is edited, the mask tests hues by it.
        if (&s == &g->sliders[0]) hue_range_edited = true;
        // A press in the track that the slider does not take goes on to DialogSelect below.
        on_slider = track_dual_slider(&s, local, slider_moved);
        break;
      }
      if (on_slider) continue;
      DialogPtr hit = nullptr;
      SInt16 item = 0;
      if (DialogSelect(&e, &hit, &item) && hit == g->dialog) {
        if (item == kOK) return true;
        if (item == kCancel) return false;
      }
      continue;
    }
    if (e.what == mouseDown && part == inContent && w == g->picture->window) {
      SetPort(w);
      Point local = e.where;
      GlobalToLocal(&local);
      // A press elsewhere in the window, outside the picture area, falls through to the general
      // routing at the end.
      if (PtInRect(local, &g->picture->content_rect)) {
        sample(e, local);
        if (g->failed) return true;
        continue;
      }
    }
    if (e.what == updateEvt && reinterpret_cast<WindowPtr>(e.message) == g->dialog) {
      DialogPtr hit = nullptr;
      SInt16 item = 0;
      // DialogSelect redraws the dialog for its own update event; the item is not used.
      DialogSelect(&e, &hit, &item);
      continue;
    }
    // When the router answers false the dialog ends as if cancelled.
    if (!route_effect_dialog_event(&e, g->dialog, false, nullptr)) return false;
  }
}

}  // namespace

Boolean colour_range_dialog_running() { return g_running; }

void colour_range_dialog() {
  PictureRecord* p = current_picture;
  if (!p || !p->window || !colour_range_tables || g_running) return;
  RangeDialog state;
  state.picture = p;
  g = &state;
  // Runs before the dialog exists and changes the mask and outline selection, which stay changed
  // on Cancel.
  prepare_picture(p);
  DialogPtr d = new_dialog_centred(res::dialog::colour_range, nullptr, vx_in_front());
  if (!d) {
    show_message(res::message::out_of_memory);
    g = nullptr;
    return;
  }
  state.dialog = d;
  install_sliders(d);
  ShowWindow(d);
  frame_default_button(d);
  g_running = true;
  menus_disabled();
  HiliteMenu(0);
  const bool ok = run_loop();
  // Cleared before the dialog goes, so no drawing can reach sliders that are about to vanish.
  dual_sliders = nullptr;
  dual_slider_count = 0;
  DisposeDialog(d);
  // The disposed dialog may have been the current port, so a live one is chosen.
  if (p->window) SetPort(p->window);
  if (ok) {
    // OK without a mask changes nothing. When tracing fails, the mask is cleared so that none is
    // left without outlines.
    if (state.mask_made && !trace_mask_to_outlines(state.mask_rect)) {
      show_message(res::message::out_of_memory);
      reset_mask_rect();
    }
  } else {
    reset_mask_rect();
    // Undoes the two modes make_mask sets to 1; after OK they are left as they are.
    set_frisket_display_mode(0);
    set_frisket_draw_mode(0);
  }
  // Both are reset before the menus are brought back, so code run from there sees the dialog as
  // finished.
  g_running = false;
  g = nullptr;
  InitCursor();
  menus_changed();
  DrawMenuBar();
}
