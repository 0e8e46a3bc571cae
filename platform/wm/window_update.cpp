// Update regions, BeginUpdate/EndUpdate, and the update and activate events
// the Event Manager asks for.
#include "platform/events/events.h"
#include "platform/kit/forward.h"
#include "platform/wm/wm_events.h"
#include "platform/wm/wm_internal.h"

namespace wmi {
namespace {

WindowPeek current_window() {
  GrafPtr p;
  GetPort(&p);
  for (WindowPeek w = st().list; w; w = w->nextWindow)
    if (&w->port == p) return w;
  return nullptr;
}

// A local region of the window's port in global coordinates.
void to_global(WindowPeek w, RgnHandle r) {
  Point off = local_offset(w);
  OffsetRgn(r, SInt16(-off.h), SInt16(-off.v));
}

bool update_source(GrafPort** window) {
  // The client may have been resized (or the desktop region written over).
  backing_follow_client();
  for (WindowPeek w = st().list; w; w = w->nextWindow)
    if (w->visible && !w->vxInUpdate && !EmptyRgn(w->updateRgn)) {
      *window = reinterpret_cast<WindowPtr>(w);
      return true;
    }
  return false;
}

bool activate_source(GrafPort** window, bool* activate, bool take) {
  backing_follow_client();
  // The program was switched away from or back to on the Windows side.
  bool kit = vx_kit_app_active();
  if (kit != st().kit_active) {
    st().kit_active = kit;
    vx_wm_app_suspended(!kit);
  }
  auto& q = st().activations;
  while (!q.empty() && !in_list(q.front().window)) q.pop_front();
  if (q.empty()) return false;
  *window = reinterpret_cast<WindowPtr>(q.front().window);
  *activate = q.front().activate;
  if (take) q.pop_front();
  return true;
}

bool region_test(void* rgn, Point global) { return PtInRgn(global, static_cast<RgnHandle>(rgn)); }

}  // namespace

void install_event_sources() {
  vx_events_set_update_source(update_source);
  vx_events_set_activate_source(activate_source);
  vx_events_set_region_test(region_test);
}

void uninstall_event_sources() {
  vx_events_set_update_source(nullptr);
  vx_events_set_activate_source(nullptr);
}

}  // namespace wmi

using namespace wmi;

void InvalRgn(RgnHandle badRgn) {
  WindowPeek w = current_window();
  if (!w || !badRgn) return;
  RgnHandle g = NewRgn();
  CopyRgn(badRgn, g);
  to_global(w, g);
  UnionRgn(w->updateRgn, g, w->updateRgn);
  DisposeRgn(g);
}

void InvalRect(const Rect* badRect) {
  if (!badRect) return;
  RgnHandle r = NewRgn();
  RectRgn(r, badRect);
  InvalRgn(r);
  DisposeRgn(r);
}

void ValidRgn(RgnHandle goodRgn) {
  WindowPeek w = current_window();
  if (!w || !goodRgn) return;
  RgnHandle g = NewRgn();
  CopyRgn(goodRgn, g);
  to_global(w, g);
  DiffRgn(w->updateRgn, g, w->updateRgn);
  DisposeRgn(g);
}

void ValidRect(const Rect* goodRect) {
  if (!goodRect) return;
  RgnHandle r = NewRgn();
  RectRgn(r, goodRect);
  ValidRgn(r);
  DisposeRgn(r);
}

void vx_wm_invalidate_global(WindowPtr window, const Rect& globalArea) {
  WindowPeek w = vx_peek(window);
  if (!w || !in_list(w)) return;
  RgnHandle r = NewRgn();
  RectRgn(r, &globalArea);
  // Something drew over the frame too (a message box, say): it is redrawn now.
  RgnHandle frame = NewRgn();
  visible_structure(w, frame);
  SectRgn(frame, r, frame);
  DiffRgn(frame, w->contRgn, frame);
  if (!EmptyRgn(frame)) with_wmgr(frame, [&] { call_def(w, wDraw, 0); });
  DisposeRgn(frame);
  SectRgn(r, w->contRgn, r);
  UnionRgn(w->updateRgn, r, w->updateRgn);
  DisposeRgn(r);
}

void BeginUpdate(WindowPtr window) {
  WindowPeek w = vx_peek(window);
  if (!w || !in_list(w) || w->vxInUpdate) return;
  follow_foreign_cover();  // a paint request may come while a Windows dialog is up
  // visRgn is limited to what needs drawing; the update region is emptied.
  CopyRgn(w->port.visRgn, w->vxSavedVis);
  RgnHandle u = NewRgn();
  CopyRgn(w->updateRgn, u);
  Point off = local_offset(w);
  OffsetRgn(u, off.h, off.v);
  SectRgn(w->port.visRgn, u, w->port.visRgn);
  DisposeRgn(u);
  SetEmptyRgn(w->updateRgn);
  w->vxInUpdate = true;
}

void EndUpdate(WindowPtr window) {
  WindowPeek w = vx_peek(window);
  if (!w || !w->vxInUpdate) return;
  w->vxInUpdate = false;
  CopyRgn(w->vxSavedVis, w->port.visRgn);
}
