// Visible regions and painting: which part of each window shows, and
// repainting frames, contents (into update regions) and the desktop.
#include "platform/wm/wm_internal.h"

namespace wmi {

void covering_front_of(WindowPeek w, RgnHandle out) {
  foreign_cover(out);
  for (WindowPeek p = st().list; p && p != w; p = p->nextWindow)
    if (p->visible) UnionRgn(out, p->strucRgn, out);
}

void visible_structure(WindowPeek w, RgnHandle out) {
  SetEmptyRgn(out);
  if (!w || !w->visible || !w->strucRgn) return;
  RgnHandle front = NewRgn();
  covering_front_of(w, front);
  SectRgn(w->strucRgn, st().gray, out);
  DiffRgn(out, front, out);
  DisposeRgn(front);
}

static void calc_vis(WindowPeek w, RgnHandle front) {
  RgnHandle vis = w->vxInUpdate && w->vxSavedVis ? w->vxSavedVis : w->port.visRgn;
  if (!vis) return;
  if (!w->visible) {
    SetEmptyRgn(vis);
    return;
  }
  SectRgn(w->contRgn, st().gray, vis);
  DiffRgn(vis, front, vis);
  Point off = local_offset(w);
  OffsetRgn(vis, off.h, off.v);
}

void calc_all_vis() {
  RgnHandle front = NewRgn();
  foreign_cover(front);
  for (WindowPeek w = st().list; w; w = w->nextWindow) {
    calc_vis(w, front);
    if (w->visible) UnionRgn(front, w->strucRgn, front);
  }
  DisposeRgn(front);
}

void refresh(RgnHandle clobbered) {
  calc_all_vis();
  PaintBehind(reinterpret_cast<WindowPtr>(st().list), clobbered);
}

}  // namespace wmi

using namespace wmi;

void CalcVis(WindowPtr window) {
  WindowPeek w = vx_peek(window);
  if (!w) return;
  RgnHandle front = NewRgn();
  covering_front_of(w, front);
  calc_vis(w, front);
  DisposeRgn(front);
}

void CalcVisBehind(WindowPtr startWindow, RgnHandle clobberedRgn) {
  WindowPeek start = vx_peek(startWindow);
  RgnHandle front = NewRgn();
  foreign_cover(front);
  bool on = false;
  for (WindowPeek w = st().list; w; w = w->nextWindow) {
    if (w == start) on = true;
    if (on) calc_vis(w, front);
    if (w->visible) UnionRgn(front, w->strucRgn, front);
  }
  DisposeRgn(front);
}

void PaintOne(WindowPtr window, RgnHandle clobberedRgn) {
  ensure_init();
  if (!clobberedRgn) return;
  WindowPeek w = vx_peek(window);
  RgnHandle area = NewRgn();
  if (!w) {
    // The desktop: what no visible window covers.
    RgnHandle covered = NewRgn();
    covering_front_of(nullptr, covered);
    SectRgn(clobberedRgn, st().gray, area);
    DiffRgn(area, covered, area);
    DisposeRgn(covered);
    if (!EmptyRgn(area))
      with_wmgr(area, [&] {
        RGBColor c = rgb(desktop_color());
        RGBForeColor(&c);
        PaintRgn(area);
        ForeColor(blackColor);
      });
    DisposeRgn(area);
    return;
  }
  visible_structure(w, area);
  SectRgn(area, clobberedRgn, area);
  if (EmptyRgn(area)) {
    DisposeRgn(area);
    return;
  }
  RgnHandle frame = NewRgn();
  DiffRgn(area, w->contRgn, frame);
  if (!EmptyRgn(frame)) with_wmgr(frame, [&] { call_def(w, wDraw, 0); });
  RgnHandle content = NewRgn();
  SectRgn(area, w->contRgn, content);
  if (!EmptyRgn(content)) {
    with_wmgr(content, [&] {
      RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
      RGBBackColor(&white);
      EraseRgn(content);
    });
    UnionRgn(w->updateRgn, content, w->updateRgn);
  }
  DisposeRgn(content);
  DisposeRgn(frame);
  DisposeRgn(area);
}

void PaintBehind(WindowPtr startWindow, RgnHandle clobberedRgn) {
  ensure_init();
  if (!clobberedRgn || EmptyRgn(clobberedRgn)) return;
  WindowPeek start = vx_peek(startWindow);
  bool on = start == nullptr;
  for (WindowPeek w = st().list; w; w = w->nextWindow) {
    if (w == start) on = true;
    if (on && w->visible) PaintOne(reinterpret_cast<WindowPtr>(w), clobberedRgn);
  }
  PaintOne(nullptr, clobberedRgn);
}

void ClipAbove(WindowPtr window) {
  ensure_init();
  GrafPtr p = &st().wmgr_port;
  RgnHandle front = NewRgn();
  covering_front_of(vx_peek(window), front);
  SectRgn(p->clipRgn, st().gray, p->clipRgn);
  DiffRgn(p->clipRgn, front, p->clipRgn);
  DisposeRgn(front);
}
