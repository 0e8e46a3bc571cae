// The Window Manager's state, start-up, the WMgrPort and the desktop.
#include "platform/events/events.h"
#include "platform/kit/forward.h"
#include "platform/kit/session.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/win/gdi.h"
#include "platform/wm/definitions.h"
#include "platform/wm/frame_defs.h"
#include "platform/wm/wm_events.h"
#include "platform/wm/wm_internal.h"

namespace wmi {

State& st() {
  static State s;
  return s;
}

void publish_globals() {
  vx_kit_write_global(kGlobWMgrPort, static_cast<GrafPtr>(&st().wmgr_port));
  vx_kit_write_global(kGlobGrayRgn, st().gray);
  vx_kit_write_global(kGlobWindowList, st().list);
}

Layer layer_of(WindowPeek w) {
  SInt16 p = w->vxProcID;
  if (p == dBoxProc || p == plainDBox || p == altDBoxProc || p == movableDBoxProc) return Layer::Modal;
  if ((p >> 4) == kFloatDefID) return Layer::Floating;
  return Layer::Document;
}

static Rect port_bits_bounds(GrafPtr p) {
  if ((p->portVersion & 0xC000) && p->portPixMap) return (**p->portPixMap).bounds;
  return p->portBits.bounds;
}

Point local_offset(WindowPeek w) {
  Rect b = port_bits_bounds(&w->port);
  return Point{b.top, b.left};
}

Rect content_global(WindowPeek w) {
  Point o = local_offset(w);
  Rect r = w->port.portRect;
  OffsetRect(&r, SInt16(-o.h), SInt16(-o.v));
  return r;
}

SInt32 call_def(WindowPeek w, SInt16 message, intptr_t param) {
  if (!w->vxDef) return 0;
  return w->vxDef(SInt16(w->vxProcID & 15), reinterpret_cast<WindowPtr>(w), message, param);
}

void calc_regions(WindowPeek w) { call_def(w, wCalcRgns, 0); }

RGBColor rgb(uint32_t c) {
  return RGBColor{UInt16(((c >> 16) & 0xFF) * 0x101), UInt16(((c >> 8) & 0xFF) * 0x101), UInt16((c & 0xFF) * 0x101)};
}

uint32_t desktop_color() {
  // The colour the client window paints its own background with.
  DWORD c = backing_client_color();
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

void ensure_init() {
  State& s = st();
  if (s.inited) return;
  s.inited = true;
  if (!vx_screen_port()) InitGraf(&qd);
  GrafPtr saved;
  GetPort(&saved);
  SetGDevice(GetMainDevice());
  OpenCPort(&s.wmgr_port);
  s.wmgr_open = true;
  s.gray = NewRgn();
  RectRgn(s.gray, &qd.screenBits.bounds);
  RectRgn(s.wmgr_port.visRgn, &qd.screenBits.bounds);
  SetPort(saved ? saved : &s.wmgr_port);
  register_standard_defs();
  install_event_sources();
  // GetMouse answers in the current port's coordinates.
  vx_events_set_global_to_local([](Point* p) { GlobalToLocal(p); });
  publish_globals();
  vx_kit_set_invalidate_hook([](GrafPort* w, const Rect& r) { vx_wm_invalidate_global(w, r); });
  vx_kit_set_window_activate_hook([](GrafPort* w, bool) { backing_sync_order(); });
  vx_kit_set_window_change_hook([](GrafPort* w, UINT) { vx_wm_hwnd_changed(w); });
}

}  // namespace wmi

using namespace wmi;

void InitWindows() {
  ensure_init();
  // The desktop is the frame's client when a kit session gave one.
  attach_session();
  PaintOne(nullptr, GetGrayRgn());
}

void GetWMgrPort(GrafPtr* wPort) {
  ensure_init();
  if (wPort) *wPort = &st().wmgr_port;
}

RgnHandle GetGrayRgn() {
  ensure_init();
  return st().gray;
}

void vx_wm_set_desktop(const Rect& global) {
  ensure_init();
  RgnHandle old = NewRgn();
  CopyRgn(st().gray, old);
  RectRgn(st().gray, &global);
  RgnHandle clobbered = NewRgn();
  UnionRgn(old, st().gray, clobbered);
  refresh(clobbered);
  DisposeRgn(clobbered);
  DisposeRgn(old);
}

void vx_wm_reset() {
  State& s = st();
  while (s.list) {
    WindowPeek w = s.list;
    DisposeWindow(reinterpret_cast<WindowPtr>(w));
    if (s.list == w) s.list = w->nextWindow;  // never loops on a window that would not go
  }
  if (s.wmgr_open) ClosePort(&s.wmgr_port);
  if (s.gray) DisposeRgn(s.gray);
  if (s.foreign) DisposeRgn(s.foreign);
  s.foreign = nullptr;
  uninstall_event_sources();
  s.wmgr_open = false;
  s.gray = nullptr;
  s.last_active = nullptr;
  s.activations.clear();
  s.suspended = false;
  s.kit_active = true;
  s.inited = false;
  vx_definitions_reset();
  vx_kit_set_invalidate_hook(nullptr);
  vx_kit_set_window_activate_hook(nullptr);
  vx_kit_set_window_change_hook(nullptr);
}
