// The Windows windows behind Toolbox windows: documents are MDI children of
// the frame's client (plain children without MDI), other windows plain
// children of the client. A backing window has no Windows frame of its own:
// it covers the Toolbox window's structure, whose frame the Window Manager
// draws, and follows it in position, size, visibility and order.
#include <cstring>
#include <string>

#include "platform/kit/forward.h"
#include "platform/kit/session.h"
#include "platform/win/windows.h"
#include "platform/wm/wm_internal.h"

namespace wmi {
namespace {

HWND g_client = nullptr;
bool g_mdi = false;
bool g_syncing = false;  // our own moves must not come back as the kit's changes
constexpr const char* kOwnClass = "VxToolboxWindow";

LRESULT CALLBACK toolbox_window_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool mdi = vx_mdi_is_client(GetParent(h));
  switch (msg) {
    case WM_PAINT:
      if (ASI_EVENTUPDATE(h)) return 0;
      break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_ERASEBKGND:
      return ASI_WINDCHANGE(h, msg, wParam, lParam);
    case WM_ACTIVATE:
    case WM_MDIACTIVATE:
    case WM_MOUSEACTIVATE:
      return ASI_EVENTACTIVATE(h, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return ASI_EVENTKEY(h, msg, wParam, lParam);
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return ASI_EVENTMOUSE(h, msg, wParam, lParam);
  }
  return mdi ? DefMDIChildProc(h, msg, wParam, lParam) : DefWindowProc(h, msg, wParam, lParam);
}

// The program's document classes when it registered them, else our own.
const char* class_for(bool mdiChild) {
  HINSTANCE inst = GetModuleHandle(nullptr);
  WNDCLASS wc;
  const char* want = mdiChild ? "ASISubMDIWndClass" : "ASISubWndClass";
  if (GetClassInfo(inst, want, &wc)) return want;
  if (!GetClassInfo(inst, kOwnClass, &wc)) {
    WNDCLASS own;
    own.lpfnWndProc = toolbox_window_proc;
    own.hInstance = inst;
    own.lpszClassName = kOwnClass;
    RegisterClass(&own);
  }
  return kOwnClass;
}

std::string title_of(WindowPeek w) {
  if (!w->titleHandle) return std::string();
  return std::string(reinterpret_cast<const char*>(*w->titleHandle + 1), (*w->titleHandle)[0]);
}

// The structure's bounding box in the client's coordinates.
RECT rect_in_client(WindowPeek w) {
  Rect b = (**w->strucRgn).rgnBBox;
  RECT cr = vx_client_screen_rect(g_client);
  return RECT{b.left - cr.left, b.top - cr.top, b.right - cr.left, b.bottom - cr.top};
}

HWND hwnd_of(WindowPeek w) {
  HWND h = static_cast<HWND>(w->vxHwnd);
  return h && IsWindow(h) ? h : nullptr;
}

constexpr DWORD kBareStyle = WS_CHILD | WS_CLIPSIBLINGS;

}  // namespace

void attach_session() {
  if (!vx_kit_session_started()) return;
  const PortSessionRecord& s = vx_kit_session();
  if (s.client && IsWindow(s.client)) vx_wm_set_windows_parent(s.client, (s.sessionFlags & 1) != 0);
}

void backing_create(WindowPeek w) {
  if (!g_client || !IsWindow(g_client) || hwnd_of(w)) return;
  RECT r = rect_in_client(w);
  std::string title = title_of(w);
  bool mdiChild = g_mdi && layer_of(w) == Layer::Document && vx_mdi_is_client(g_client);
  const char* cls = class_for(mdiChild);
  HWND h = nullptr;
  bool was_syncing = g_syncing;
  g_syncing = true;
  // Bound before its first message, so its creation and activation reach us.
  vx_kit_bind_next_window(reinterpret_cast<WindowPtr>(w));
  if (mdiChild) {
    MDICREATESTRUCT mcs;
    mcs.szClass = cls;
    mcs.szTitle = title.c_str();
    mcs.hOwner = GetModuleHandle(nullptr);
    mcs.x = r.left;
    mcs.y = r.top;
    mcs.cx = r.right - r.left;
    mcs.cy = r.bottom - r.top;
    h = reinterpret_cast<HWND>(SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  } else {
    h = CreateWindow(cls, title.c_str(), kBareStyle, r.left, r.top, r.right - r.left, r.bottom - r.top, g_client,
                     nullptr, GetModuleHandle(nullptr), nullptr);
  }
  if (h) {
    // No Windows frame: the Toolbox frame is drawn in the whole window.
    SetWindowLong(h, GWL_STYLE, LONG(kBareStyle | (vx_window_style(h) & WS_VISIBLE)));
    w->vxHwnd = h;
    vx_kit_bind_window(reinterpret_cast<WindowPtr>(w), h);
  }
  g_syncing = was_syncing;
  backing_sync(w);
  backing_sync_order();
}

void backing_destroy(WindowPeek w) {
  HWND h = hwnd_of(w);
  vx_kit_unbind_window(reinterpret_cast<WindowPtr>(w));
  w->vxHwnd = nullptr;
  if (!h) return;
  bool was_syncing = g_syncing;
  g_syncing = true;
  if (vx_mdi_is_client(GetParent(h))) SendMessage(GetParent(h), WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
  else DestroyWindow(h);
  g_syncing = was_syncing;
}

void backing_sync(WindowPeek w) {
  HWND h = hwnd_of(w);
  if (!h || IsZoomed(h)) return;
  bool was_syncing = g_syncing;
  g_syncing = true;
  RECT r = rect_in_client(w);
  SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  bool shown = (vx_window_style(h) & WS_VISIBLE) != 0;
  if (shown != w->visible) ShowWindow(h, w->visible ? SW_SHOWNA : SW_HIDE);
  g_syncing = was_syncing;
}

void backing_sync_order() {
  if (g_syncing) return;
  bool was_syncing = g_syncing;
  g_syncing = true;
  HWND prev = HWND_TOP;
  for (WindowPeek w = st().list; w; w = w->nextWindow) {
    HWND h = hwnd_of(w);
    if (!h) continue;
    SetWindowPos(h, prev, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    prev = h;
  }
  g_syncing = was_syncing;
}

void foreign_cover(RgnHandle out) {
  SetEmptyRgn(out);
  if (!g_client || !IsWindow(g_client)) return;
  HWND frame = g_client;
  while ((vx_window_style(frame) & WS_CHILD) && GetParent(frame)) frame = GetParent(frame);
  RgnHandle r = NewRgn();
  for (HWND h = GetTopWindow(nullptr); h && h != frame; h = GetWindow(h, GW_HWNDNEXT)) {
    RECT wr;
    if (!IsWindowVisible(h) || !GetWindowRect(h, &wr)) continue;
    SetRectRgn(r, SInt16(wr.left), SInt16(wr.top), SInt16(wr.right), SInt16(wr.bottom));
    UnionRgn(out, r, out);
  }
  DisposeRgn(r);
}

void follow_foreign_cover() {
  RgnHandle now = NewRgn();
  foreign_cover(now);
  if (!st().foreign) st().foreign = NewRgn();
  if (!EqualRgn(now, st().foreign)) {
    CopyRgn(now, st().foreign);
    calc_all_vis();
  }
  DisposeRgn(now);
}

void backing_follow_client() {
  follow_foreign_cover();
  if (!g_client || !IsWindow(g_client) || IsIconic(GetParent(g_client))) return;
  RECT cr = vx_client_screen_rect(g_client);
  Rect want{SInt16(cr.top), SInt16(cr.left), SInt16(cr.bottom), SInt16(cr.right)};
  RgnHandle gray = GetGrayRgn();
  if ((**gray).rgnSize == 10 && EqualRect(&(**gray).rgnBBox, &want)) return;
  vx_wm_set_desktop(want);
}

uint32_t backing_client_color() {
  if (g_client && IsWindow(g_client) && !vx_mdi_is_client(g_client)) {
    char name[64];
    WNDCLASS wc;
    if (GetClassName(g_client, name, sizeof name) && GetClassInfo(vx_window_instance(g_client), name, &wc) &&
        wc.hbrBackground)
      return vx_brush_color(wc.hbrBackground);
  }
  return GetSysColor(COLOR_APPWORKSPACE);
}

void backing_title(WindowPeek w) {
  if (HWND h = hwnd_of(w)) SetWindowText(h, title_of(w).c_str());
}

}  // namespace wmi

using namespace wmi;

void vx_wm_set_windows_parent(void* clientHwnd, bool mdi) {
  ensure_init();
  g_client = static_cast<HWND>(clientHwnd);
  g_mdi = mdi;
  if (!g_client || !IsWindow(g_client)) {
    g_client = nullptr;
    return;
  }
  RECT cr = vx_client_screen_rect(g_client);
  vx_wm_set_desktop(Rect{SInt16(cr.top), SInt16(cr.left), SInt16(cr.bottom), SInt16(cr.right)});
  for (WindowPeek w = st().list; w; w = w->nextWindow) backing_create(w);
}

void* vx_wm_hwnd_of(WindowPtr window) {
  WindowPeek w = vx_peek(window);
  return w ? hwnd_of(w) : nullptr;
}

WindowPtr vx_wm_window_of_hwnd(void* hwnd) {
  for (WindowPeek w = st().list; w; w = w->nextWindow)
    if (w->vxHwnd == hwnd && hwnd) return reinterpret_cast<WindowPtr>(w);
  return nullptr;
}

void vx_wm_hwnd_changed(WindowPtr window) {
  WindowPeek w = vx_peek(window);
  if (g_syncing || !w || !in_list(w)) return;
  HWND h = hwnd_of(w);
  if (!h) return;
  RECT hr;
  GetWindowRect(h, &hr);
  Rect c = content_global(w);
  Rect b = (**w->strucRgn).rgnBBox;
  Rect nc;
  if (IsZoomed(h)) {
    // Maximised: the content fills the whole Windows window.
    RECT cr = vx_client_screen_rect(h);
    nc = Rect{SInt16(cr.top), SInt16(cr.left), SInt16(cr.bottom), SInt16(cr.right)};
  } else {
    nc = Rect{SInt16(hr.top + (c.top - b.top)), SInt16(hr.left + (c.left - b.left)),
              SInt16(hr.bottom - (b.bottom - c.bottom)), SInt16(hr.right - (b.right - c.right))};
  }
  if (nc.right <= nc.left || nc.bottom <= nc.top || EqualRect(&nc, &c)) return;
  bool was_syncing = g_syncing;
  g_syncing = true;
  MoveWindow(window, nc.left, nc.top, false);
  SizeWindow(window, SInt16(nc.right - nc.left), SInt16(nc.bottom - nc.top), true);
  g_syncing = was_syncing;
}
