#include "platform/kit/forward.h"

#include <map>

#include "platform/events/events.h"
#include "platform/host/host.h"
#include "platform/kit/kit_state.h"
#include "platform/kit/scrap.h"
#include "platform/kit/session.h"
#include "platform/kit/vbl.h"
#include "platform/osutils/clock.h"
#include "platform/win/windows.h"

namespace {

std::map<GrafPort*, HWND> g_hwnd_of;
std::map<HWND, GrafPort*> g_window_of;
VxInvalidateHook g_invalidate = nullptr;
VxWindowActivateHook g_activate = nullptr;
VxWindowChangeHook g_change = nullptr;
bool g_choice_pending = false;
SInt16 g_choice_bar = 0, g_choice_item = 0;
bool g_app_active = true;
bool g_ending_session = false;
HWND g_captured = nullptr;
GrafPort* g_bind_next = nullptr;

void bind_created(HWND h) {
  if (!g_bind_next) return;
  GrafPort* w = g_bind_next;
  g_bind_next = nullptr;
  vx_kit_bind_window(w, h);
}

Point global_of(HWND hwnd, UINT msg, LPARAM lParam) {
  POINT p{int16_t(LOWORD(uintptr_t(lParam))), int16_t(HIWORD(uintptr_t(lParam)))};
  bool client = msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
  if (client) ClientToScreen(hwnd, &p);
  return Point{int16_t(p.y), int16_t(p.x)};
}

UInt16 modifiers_now(bool buttonDown) {
  VxInputInfo info = vx_input_info(GetMessageExtraInfo());
  UInt16 m = 0;
  if (info.from_host) m = info.modifiers;
  else {
    if (GetKeyState(VK_CONTROL) < 0) m |= cmdKey;
    if (GetKeyState(VK_SHIFT) < 0) m |= shiftKey;
    if (GetKeyState(VK_MENU) < 0) m |= optionKey;
  }
  return UInt16((m & 0xFF00) | (buttonDown ? 0 : btnState));
}

void post(SInt16 what, intptr_t message, Point where, UInt16 mods) {
  EventRecord ev;
  ev.what = what;
  ev.message = message;
  ev.when = TickCount();
  ev.where = where;
  ev.modifiers = mods;
  vx_post_event_record(ev);
}

LRESULT default_for(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const PortSessionRecord& s = vx_kit_session();
  if (hwnd == s.frame && (s.sessionFlags & 1) && s.client) return DefFrameProc(hwnd, s.client, msg, wParam, lParam);
  if (vx_window_style(hwnd) & WS_CHILD) {
    HWND parent = GetParent(hwnd);
    if (vx_mdi_is_client(parent)) return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Macintosh character of a Windows key without a host record (keys sent by code).
uint8_t char_for_vk(int vk) {
  switch (vk) {
    case VK_LEFT: return 0x1C;
    case VK_RIGHT: return 0x1D;
    case VK_UP: return 0x1E;
    case VK_DOWN: return 0x1F;
    case VK_DELETE: return 0x7F;
    case VK_HOME: return 0x01;
    case VK_END: return 0x04;
    case VK_PRIOR: return 0x0B;
    case VK_NEXT: return 0x0C;
    case VK_INSERT: return 0x05;
  }
  if (vk >= VK_F1 && vk <= VK_F15) return 0x10;
  return 0;
}

}  // namespace

LRESULT ASI_EVENTMOUSE(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  GrafPort* w = ASI_GETWPTR(hwnd);
  switch (msg) {
    case WM_SETCURSOR:
      // Toolbox windows set their own cursor (SetCursor); others get the default.
      if (w && LOWORD(uintptr_t(lParam)) == HTCLIENT) return TRUE;
      return default_for(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      return default_for(hwnd, msg, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      Point g = global_of(hwnd, msg, lParam);
      vx_events_note_mouse(g, GetKeyState(VK_LBUTTON) < 0);
      vx_events_note_modifiers(modifiers_now(true));
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      Point g = global_of(hwnd, msg, lParam);
      vx_events_note_mouse(g, true);
      UInt16 mods = modifiers_now(true);
      if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) mods |= controlKey;
      vx_events_note_modifiers(mods);
      post(mouseDown, 0, g, mods);
      // The Toolbox sees the mouse-up wherever the button comes up.
      if (w && !GetCapture()) {
        SetCapture(hwnd);
        g_captured = hwnd;
      }
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      Point g = global_of(hwnd, msg, lParam);
      vx_events_note_mouse(g, false);
      UInt16 mods = modifiers_now(false);
      vx_events_note_modifiers(mods);
      post(mouseUp, 0, g, mods);
      if (g_captured && GetCapture() == g_captured) ReleaseCapture();
      g_captured = nullptr;
      return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (w) {
        // Frames of Toolbox windows are the Window Manager's: FindWindow tells the part.
        Point g = global_of(hwnd, msg, lParam);
        vx_events_note_mouse(g, true);
        post(mouseDown, 0, g, modifiers_now(true));
        return 0;
      }
      return default_for(hwnd, msg, wParam, lParam);
    case WM_NCLBUTTONUP:
      if (w) {
        Point g = global_of(hwnd, msg, lParam);
        vx_events_note_mouse(g, false);
        post(mouseUp, 0, g, modifiers_now(false));
        return 0;
      }
      return default_for(hwnd, msg, wParam, lParam);
  }
  return default_for(hwnd, msg, wParam, lParam);
}

LRESULT ASI_EVENTKEY(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  VxInputInfo info = vx_input_info(GetMessageExtraInfo());
  Point where;
  {
    POINT p{};
    DWORD pos = GetMessagePos();
    p.x = int16_t(LOWORD(pos));
    p.y = int16_t(HIWORD(pos));
    where = Point{int16_t(p.y), int16_t(p.x)};
  }
  uint8_t keyCode = uint8_t((uintptr_t(lParam) >> 16) & 0xFF);
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      vx_events_note_key(keyCode, true);
      if (info.from_host) {
        vx_events_note_modifiers(UInt16(info.modifiers | (GetKeyState(VK_LBUTTON) < 0 ? 0 : btnState)));
        if (!info.char_code) return 0;  // modifier keys make no key event of their own
        post(info.auto_repeat ? autoKey : keyDown, intptr_t(info.char_code | (uint32_t(info.key_code) << 8)), where,
             modifiers_now(GetKeyState(VK_LBUTTON) < 0));
        return 0;
      }
      // Keys made by code: those without a character now, the others at WM_CHAR.
      if (uint8_t c = char_for_vk(int(wParam)))
        post((uintptr_t(lParam) & (1u << 30)) ? autoKey : keyDown, intptr_t(c | (uint32_t(keyCode) << 8)), where,
             modifiers_now(GetKeyState(VK_LBUTTON) < 0));
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      vx_events_note_key(keyCode, false);
      post(keyUp, intptr_t((info.from_host ? info.char_code : 0) | (uint32_t(keyCode) << 8)), where,
           modifiers_now(GetKeyState(VK_LBUTTON) < 0));
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (info.from_host) return 0;  // posted with its key-down
      post(keyDown, intptr_t(uint8_t(wParam) | (uint32_t(keyCode) << 8)), where, modifiers_now(GetKeyState(VK_LBUTTON) < 0));
      return 0;
  }
  return 0;
}

LRESULT ASI_EVENTUPDATE(HWND hwnd) {
  GrafPort* w = ASI_GETWPTR(hwnd);
  if (!w) return 0;
  RECT u;
  if (GetUpdateRect(hwnd, &u, FALSE)) {
    RECT cr = vx_client_screen_rect(hwnd);
    Rect g{int16_t(u.top + cr.top), int16_t(u.left + cr.left), int16_t(u.bottom + cr.top), int16_t(u.right + cr.left)};
    // Without a Window Manager there is no Toolbox window to make dirty.
    if (g_invalidate) g_invalidate(w, g);
  }
  ValidateRect(hwnd, nullptr);
  return 1;
}

LRESULT ASI_EVENTACTIVATE(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  GrafPort* w = ASI_GETWPTR(hwnd);
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (w && g_activate) g_activate(w, LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_MDIACTIVATE:
      if (w && g_activate) g_activate(w, reinterpret_cast<HWND>(lParam) == hwnd);
      return 0;
    case WM_CHILDACTIVATE:
      return 0;
  }
  return 0;
}

LRESULT ASI_EVENTMENUSEL(SInt32 id) {
  if (id == -1) {
    g_choice_bar = 1;
    g_choice_item = -1;
  } else if (id == 0) {
    g_choice_bar = 1;
    g_choice_item = 1;
  } else {
    g_choice_bar = SInt16((id >> 8) & 0x3F);
    g_choice_item = SInt16((id & 0xFF) + 1);
  }
  g_choice_pending = true;
  post(mouseDown, 0, kKitMenuChoicePoint, modifiers_now(false));
  return 1;
}

bool vx_kit_menu_choice_pending() { return g_choice_pending; }
bool vx_kit_take_menu_choice(SInt16* bar, SInt16* item) {
  if (!g_choice_pending) return false;
  g_choice_pending = false;
  if (bar) *bar = g_choice_bar;
  if (item) *item = g_choice_item;
  return true;
}

LRESULT ASI_EVENTCOMMAND(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WORD id = LOWORD(wParam);
  if (id < 0xF000 && (id & 0x3F00)) return ASI_EVENTMENUSEL(id);
  return 0;
}

LRESULT ASI_NCMESSAGE(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return default_for(hwnd, msg, wParam, lParam); }

LRESULT ASI_SYSCOMMAND(SInt16 isFrame, HWND hwnd, WPARAM command) {
  // A Toolbox window is closed by the program (its close box), never behind its back.
  if (!isFrame && ASI_GETWPTR(hwnd) && (command & 0xFFF0) == SC_CLOSE) return 1;
  return 0;
}

LRESULT ASI_WINDCHANGE(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  GrafPort* w = ASI_GETWPTR(hwnd);
  if (!w) return default_for(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the Toolbox side paints the whole content
    case WM_MOVE:
    case WM_SIZE:
      if (g_change) g_change(w, msg);
      return 0;
  }
  return 0;
}

LRESULT ASI_MENUUSERITEM(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return default_for(hwnd, msg, wParam, lParam); }
LRESULT ASI_USERITEM(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return default_for(hwnd, msg, wParam, lParam); }
LRESULT ASI_INITMENUMSG(HMENU) { return 0; }
LRESULT ASI_MENUSELECT(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT ASI_ENTERIDLE(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT ASI_DRAWCLIPBOARD() {
  if (vx_scrap_exporting()) return 0;
  UInt16 format = IsClipboardFormatAvailable(CF_DIB) ? CF_DIB : IsClipboardFormatAvailable(CF_BITMAP) ? CF_BITMAP : 0;
  if (!format) return 0;
  SInt32 length = 0;
  vx_kit_call_scrap(2, SInt16(format), nullptr, nullptr, FOURCC("PICT"), nullptr, &length);
  return 0;
}

LRESULT ASI_QUERYNEWPALETTE(HWND) { return 0; }
LRESULT ASI_PALETTECHANGED(HWND, HWND) { return 0; }
LRESULT ASI_GETMINMAXINFO(HWND, MINMAXINFO*) { return 0; }
void ASI_ENDSESSION(SInt16 ending) { g_ending_session = ending != 0; }

void ASI_INITCOLORS() {
  vx_for_each_window([](HWND h, void*) { vx_invalidate_frame(h); }, nullptr);
}

void ASI_WININICHANGE(LPCSTR) {}

void ASI_ACTIVATEAPP(SInt16 active) {
  bool on = active != 0;
  if (on == g_app_active) return;
  g_app_active = on;
  SInt32 length = 0;
  // Activation imports the clipboard (flag 1); deactivation lets the program export its own.
  vx_kit_call_scrap(on ? 4 : 3, on ? 1 : 0, nullptr, nullptr, 0, nullptr, &length);
  vx_kit_tablet_app_activated(on);
}

bool vx_kit_app_active() { return g_app_active; }

void ASI_TOPMAINWND() {
  HWND frame = vx_kit_session().frame;
  if (IsWindow(frame)) {
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    BringWindowToTop(frame);
  }
}

GrafPort* ASI_GETWPTR(HWND hwnd) {
  auto it = g_window_of.find(hwnd);
  if (it == g_window_of.end()) return nullptr;
  if (!IsWindow(hwnd)) {
    g_hwnd_of.erase(it->second);
    g_window_of.erase(it);
    return nullptr;
  }
  return it->second;
}

HWND ASI_GETHWND(GrafPort* window) {
  auto it = g_hwnd_of.find(window);
  return it == g_hwnd_of.end() || !IsWindow(it->second) ? nullptr : it->second;
}

void vx_kit_bind_window(GrafPort* window, HWND hwnd) {
  vx_kit_unbind_window(window);
  if (!window || !IsWindow(hwnd)) return;
  g_hwnd_of[window] = hwnd;
  g_window_of[hwnd] = window;
}

void vx_kit_unbind_window(GrafPort* window) {
  auto it = g_hwnd_of.find(window);
  if (it == g_hwnd_of.end()) return;
  g_window_of.erase(it->second);
  g_hwnd_of.erase(it);
}

void vx_kit_bind_next_window(GrafPort* window) {
  g_bind_next = window;
  vx_set_window_created_hook(window ? bind_created : nullptr);
}

void ASI_SETCAPTURE(SInt16 on) {
  if (!on) {
    ReleaseCapture();
    g_captured = nullptr;
    return;
  }
  HWND h = nullptr;
  if (void* slot = vx_kit_global_slot(kGlobThePort)) h = ASI_GETHWND(*static_cast<GrafPort**>(slot));
  if (!h) {
    const PortSessionRecord& s = vx_kit_session();
    h = vx_mdi_active_child(s.client);
  }
  if (!h) h = GetFocus();
  if (h) SetCapture(h);
}

void ExitToShell() {
  HWND frame = vx_kit_session().frame;
  if (IsWindow(frame)) SendMessage(frame, WM_USER + 1, 0, 0);
  // The frame's handler unwinds to the entry point; without one the program ends here.
  PostQuitMessage(0);
  std::exit(0);
}

void vx_kit_set_invalidate_hook(VxInvalidateHook fn) { g_invalidate = fn; }
void vx_kit_set_window_activate_hook(VxWindowActivateHook fn) { g_activate = fn; }
void vx_kit_set_window_change_hook(VxWindowChangeHook fn) { g_change = fn; }

namespace vxkit {
void clear_windows() {
  g_hwnd_of.clear();
  g_window_of.clear();
  g_choice_pending = false;
  g_app_active = true;
  g_captured = nullptr;
  g_bind_next = nullptr;
  vx_set_window_created_hook(nullptr);
  g_invalidate = nullptr;
  g_activate = nullptr;
  g_change = nullptr;
}
}  // namespace vxkit
