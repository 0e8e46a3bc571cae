#include "platform/win/message.h"

#include <algorithm>
#include <deque>

#include "platform/events/events.h"
#include "platform/host/host.h"
#include "platform/host/keys.h"
#include "platform/osutils/clock.h"
#include "platform/win/gdi.h"
#include "platform/win/mdi.h"
#include "platform/win/shellapi.h"
#include "platform/win/win_state.h"
#include "platform/win/window.h"

using namespace vxwin;

namespace {

// Raw input waits here until it is taken; its target is found then, as Windows does.
enum class RawKind { Move, Down, Up, KeyDown, KeyUp, Ready };
struct Raw {
  RawKind kind = RawKind::Move;
  POINT pt;
  int button = 1;
  int vk = 0;
  LPARAM keyParam = 0;
  LPARAM extra = 0;
  WPARAM keys = 0;  // button and key state when the input came
  DWORD time = 0;
  MSG ready;  // kind Ready: a message made already (WM_CHAR from TranslateMessage)
};

struct Posted {
  MSG msg;
  LPARAM extra = 0;
};

std::deque<Posted> g_posted;
std::deque<Raw> g_input;
size_t g_queue_limit = 120;
bool g_quit = false;
int g_quit_code = 0;
MSG g_last;
LPARAM g_last_extra = 0;
int g_send_depth = 0;

uint16_t g_mods = 0;
int g_buttons = 0;  // bit 0 left, 1 right, 2 middle
POINT g_mouse;
bool g_vk_down[256] = {};

// Double clicks for classes that ask for them.
DWORD g_last_down_time = 0;
POINT g_last_down_pt;
HWND g_last_down_hwnd = nullptr;
int g_last_down_button = 0;

constexpr LPARAM kHostMark = LPARAM(0x80000000u);

LPARAM make_extra(const HostInput& in) {
  uint32_t v = 0x80000000u | in.char_code | (uint32_t(in.key_code) << 8) | (uint32_t((in.modifiers >> 8) & 0x1F) << 16) |
               (in.auto_repeat ? (1u << 24) : 0) | (uint32_t(std::clamp(in.button, 1, 3)) << 25);
  return LPARAM(v);
}

bool in_filter(HWND target, UINT message, HWND hwnd, UINT first, UINT last) {
  if (hwnd && target != hwnd && !IsChild(hwnd, target)) return false;
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

UINT button_msg(int button, bool down, bool client, bool dbl) {
  if (!client) return down ? (dbl ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN) : WM_NCLBUTTONUP;
  switch (button) {
    case 2: return down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    case 3: return down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    default: return down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
  }
}

WPARAM mouse_keys() {
  WPARAM k = 0;
  if (g_buttons & 1) k |= MK_LBUTTON;
  if (g_buttons & 2) k |= MK_RBUTTON;
  if (g_buttons & 4) k |= MK_MBUTTON;
  if (g_mods & kHostShift) k |= MK_SHIFT;
  if (g_mods & kHostCmd) k |= MK_CONTROL;
  return k;
}

// Finds the target and message of a raw input. `commit` runs the side
// effects of taking it (activation on a click, the cursor message).
bool resolve(const Raw& r, MSG* out, bool commit) {
  if (r.kind == RawKind::Ready) {
    *out = r.ready;
    return win(out->hwnd) != nullptr;
  }
  out->time = r.time;
  out->pt = r.pt;
  if (r.kind == RawKind::KeyDown || r.kind == RawKind::KeyUp) {
    HWND t = g_focus ? g_focus : g_active;
    if (!win(t)) return false;
    out->hwnd = t;
    out->message = r.kind == RawKind::KeyDown ? WM_KEYDOWN : WM_KEYUP;
    out->wParam = WPARAM(r.vk);
    out->lParam = r.keyParam;
    return true;
  }
  HWND t = g_capture;
  int hit = HTCLIENT;
  if (!win(t)) {
    t = WindowFromPoint(r.pt);
    if (!t) return false;
    hit = int(SendMessage(t, WM_NCHITTEST, 0, MAKELPARAM(WORD(int16_t(r.pt.x)), WORD(int16_t(r.pt.y)))));
    if (!win(t)) return false;
  }
  bool client = hit == HTCLIENT;
  bool down = r.kind == RawKind::Down;
  UINT msg;
  if (r.kind == RawKind::Move) msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  else {
    bool dbl = false;
    if (down) {
      WindowRec* w = win(t);
      bool wants = w->cls && (w->cls->wc.style & CS_DBLCLKS);
      int slop = GetSystemMetrics(SM_CXDOUBLECLK);
      dbl = wants && t == g_last_down_hwnd && r.button == g_last_down_button &&
            r.time - g_last_down_time <= 500 && std::abs(r.pt.x - g_last_down_pt.x) <= slop &&
            std::abs(r.pt.y - g_last_down_pt.y) <= slop;
      if (commit) {
        g_last_down_time = dbl ? 0 : r.time;
        g_last_down_pt = r.pt;
        g_last_down_hwnd = t;
        g_last_down_button = r.button;
      }
    }
    msg = button_msg(r.button, down, client, dbl);
  }
  out->hwnd = t;
  out->message = msg;
  if (client) {
    POINT p = r.pt;
    ScreenToClient(t, &p);
    out->wParam = r.keys;
    out->lParam = MAKELPARAM(WORD(int16_t(p.x)), WORD(int16_t(p.y)));
  } else {
    out->wParam = WPARAM(hit);
    out->lParam = MAKELPARAM(WORD(int16_t(r.pt.x)), WORD(int16_t(r.pt.y)));
  }
  if (!commit) return true;
  if (!g_capture) {
    SendMessage(t, WM_SETCURSOR, reinterpret_cast<WPARAM>(t), MAKELPARAM(WORD(hit), WORD(msg)));
    if (!win(t)) return false;
  }
  if (down) {
    if (!IsWindowEnabled(t)) return false;
    HWND top = top_of(t);
    HWND child = mdi_child_of(t);
    bool needTop = top != g_active;
    bool needChild = child && vx_mdi_active_child(win(child)->parent) != child;
    if (needTop || needChild) {
      LRESULT ma = SendMessage(t, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(WORD(hit), WORD(msg)));
      if (!win(t)) return false;
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
        if (needTop) activate_top(top, true);
        if (needChild && win(child)) SendMessage(win(child)->parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      }
      if (ma == MA_ACTIVATEANDEAT || !win(t)) return false;
    }
  }
  return true;
}

void note_host(const HostInput& in) {
  g_mods = in.modifiers;
  g_vk_down[VK_SHIFT] = in.modifiers & kHostShift;
  g_vk_down[VK_CONTROL] = in.modifiers & kHostCmd;
  g_vk_down[VK_MENU] = in.modifiers & kHostOption;
}

void queue_host(const HostInput& in) {
  Raw r;
  r.time = now_ms();
  r.extra = make_extra(in);
  r.pt = POINT{in.x, in.y};
  note_host(in);
  switch (in.kind) {
    case HostInputKind::MouseMove:
    case HostInputKind::PenSample:
      g_mouse = r.pt;
      // Moves in a row collapse into the latest, as Windows does.
      if (!g_input.empty() && g_input.back().kind == RawKind::Move) {
        r.kind = RawKind::Move;
        r.keys = mouse_keys();
        g_input.back() = r;
        return;
      }
      r.kind = RawKind::Move;
      break;
    case HostInputKind::MouseDown:
    case HostInputKind::MouseUp: {
      g_mouse = r.pt;
      r.kind = in.kind == HostInputKind::MouseDown ? RawKind::Down : RawKind::Up;
      r.button = std::clamp(in.button, 1, 3);
      int bit = 1 << (r.button - 1);
      if (r.kind == RawKind::Down) g_buttons |= bit;
      else g_buttons &= ~bit;
      g_vk_down[r.button == 1 ? VK_LBUTTON : r.button == 2 ? VK_RBUTTON : VK_MBUTTON] = r.kind == RawKind::Down;
      break;
    }
    case HostInputKind::KeyDown:
    case HostInputKind::KeyUp: {
      bool down = in.kind == HostInputKind::KeyDown;
      r.kind = down ? RawKind::KeyDown : RawKind::KeyUp;
      r.vk = vx_mac_key_to_vk(in.key_code, in.char_code);
      uint32_t lp = 1 | (uint32_t(in.key_code) << 16);
      if (in.modifiers & kHostOption) lp |= 1u << 29;
      if (!down || in.auto_repeat) lp |= 1u << 30;
      if (!down) lp |= 1u << 31;
      r.keyParam = LPARAM(lp);
      if (r.vk > 0 && r.vk < 256) g_vk_down[r.vk] = down;
      break;
    }
    case HostInputKind::FilesDropped: {
      HWND t = WindowFromPoint(r.pt);
      while (t && !vx_drag_accepts(t)) t = win(t)->parent;
      if (!t) return;
      POINT cp = r.pt;
      ScreenToClient(t, &cp);
      HDROP drop = make_drop(in.paths, cp);
      PostMessage(t, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
      return;
    }
    case HostInputKind::CloseRequest: {
      for (HWND t : top_level()) {
        WindowRec* w = win(t);
        if (!w->remote && !w->owner && (w->style & WS_VISIBLE)) {
          PostMessage(t, WM_CLOSE, 0, 0);
          break;
        }
      }
      return;
    }
    case HostInputKind::PenUp:
    case HostInputKind::PenAway:
      return;
  }
  r.keys = mouse_keys();
  if (g_input.size() < 4096) g_input.push_back(r);
}

bool take_paint(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (!in_filter(hwnd ? hwnd : nullptr, WM_PAINT, nullptr, first, last)) return false;
  std::vector<HWND> order(top_level().begin(), top_level().end());
  for (size_t i = 0; i < order.size(); i++)
    if (WindowRec* w = win(order[i]))
      for (HWND c : w->children) order.push_back(c);
  for (HWND h : order) {
    WindowRec* w = win(h);
    if (!w || w->remote || !w->update_pending || !is_visible_chain(h)) continue;
    if (hwnd && h != hwnd && !IsChild(hwnd, h)) continue;
    *msg = MSG{};
    msg->hwnd = h;
    msg->message = WM_PAINT;
    msg->time = now_ms();
    msg->pt = g_mouse;
    return true;
  }
  return false;
}

}  // namespace

VxInputInfo vx_input_info(LPARAM extra) {
  VxInputInfo i;
  uint32_t v = uint32_t(extra);
  if (!(v & 0x80000000u)) return i;
  i.from_host = true;
  i.char_code = uint8_t(v);
  i.key_code = uint8_t(v >> 8);
  i.modifiers = uint16_t(((v >> 16) & 0x1F) << 8);
  i.auto_repeat = (v >> 24) & 1;
  i.button = int((v >> 25) & 3);
  return i;
}

int vx_mac_key_to_vk(uint8_t key, uint8_t ch) {
  switch (key) {
    case kHostKeyReturn: case kHostKeyPadEnter: return VK_RETURN;
    case kHostKeyTab: return VK_TAB;
    case kHostKeySpace: return VK_SPACE;
    case kHostKeyDelete: return VK_BACK;
    case kHostKeyEscape: return VK_ESCAPE;
    case kHostKeyForwardDelete: return VK_DELETE;
    case kHostKeyHelp: return VK_INSERT;  // the Help key sits where Insert is
    case kHostKeyHome: return VK_HOME;
    case kHostKeyEnd: return VK_END;
    case kHostKeyPageUp: return VK_PRIOR;
    case kHostKeyPageDown: return VK_NEXT;
    case kHostKeyLeft: return VK_LEFT;
    case kHostKeyRight: return VK_RIGHT;
    case kHostKeyUp: return VK_UP;
    case kHostKeyDown: return VK_DOWN;
    case kHostKeyShift: return VK_SHIFT;
    case kHostKeyCommand: case kHostKeyControl: return VK_CONTROL;
    case kHostKeyOption: return VK_MENU;
    case kHostKeyCapsLock: return VK_CAPITAL;
    case kHostKeyPadClear: return VK_CLEAR;
    case kHostKeyPadMultiply: return VK_MULTIPLY;
    case kHostKeyPadPlus: return VK_ADD;
    case kHostKeyPadMinus: return VK_SUBTRACT;
    case kHostKeyPadDivide: return VK_DIVIDE;
    case kHostKeyPadPeriod: return VK_DECIMAL;
    case kHostKeyF1: return VK_F1;
    case kHostKeyF2: return VK_F1 + 1;
    case kHostKeyF3: return VK_F1 + 2;
    case kHostKeyF4: return VK_F1 + 3;
    case kHostKeyF5: return VK_F1 + 4;
    case kHostKeyF6: return VK_F1 + 5;
    case kHostKeyF7: return VK_F1 + 6;
    case kHostKeyF8: return VK_F1 + 7;
    case kHostKeyF9: return VK_F1 + 8;
    case kHostKeyF10: return VK_F1 + 9;
    case kHostKeyF11: return VK_F1 + 10;
    case kHostKeyF12: return VK_F1 + 11;
  }
  if (key >= kHostKeyPad0 && key <= kHostKeyPad7) return VK_NUMPAD0 + (key - kHostKeyPad0);
  if (key == kHostKeyPad8) return VK_NUMPAD0 + 8;
  if (key == kHostKeyPad9) return VK_NUMPAD0 + 9;
  uint8_t c = host_char_for_key(key, 0);
  if (!c) c = ch;
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
  switch (c) {
    case ';': return 0xBA;
    case '=': return 0xBB;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '.': return 0xBE;
    case '/': return 0xBF;
    case '`': return 0xC0;
    case '[': return 0xDB;
    case '\\': return 0xDC;
    case ']': return 0xDD;
    case '\'': return 0xDE;
  }
  return 0;
}

namespace {
// Raw input a drive script waits for the program to take: keys pressed while
// the button is held are left out, as a loop tracking the mouse may not take
// them until the button comes up.
bool input_backlog() {
  for (const Raw& r : g_input) {
    bool key = r.kind == RawKind::KeyDown || r.kind == RawKind::KeyUp ||
               (r.kind == RawKind::Ready && r.ready.message >= WM_KEYFIRST && r.ready.message <= WM_KEYLAST);
    if (!key || !(g_buttons & 1)) return true;
  }
  return false;
}

// Input waiting here or in the Event Manager's queue holds a drive script's next step.
bool backlog() { return input_backlog() || !g_posted.empty() || vx_events_backlog(); }
bool windows_backlog() { return input_backlog() || !g_posted.empty(); }

bool pump(uint32_t waitTicks, bool (*probe)());
}  // namespace

bool vx_pump_host_input(uint32_t waitTicks) { return pump(waitTicks, backlog); }
bool vx_pump_host_input_modal(uint32_t waitTicks) { return pump(waitTicks, windows_backlog); }

namespace {
bool pump(uint32_t waitTicks, bool (*probe)()) {
  host_set_backlog_probe(probe);
  HostInput in;
  bool any = false;
  // Take what is there without waiting; wait only when nothing came.
  while (host_next_input(&in, 0)) {
    queue_host(in);
    any = true;
  }
  if (!any && waitTicks > 0 && host_next_input(&in, waitTicks)) {
    queue_host(in);
    any = true;
    while (host_next_input(&in, 0)) queue_host(in);
  }
  return any;
}
}  // namespace

bool vx_track_next(VxTrackInput* out, uint32_t waitTicks) {
  // Mouse input already taken from the host comes first, in its order.
  for (auto it = g_input.begin(); it != g_input.end(); ++it) {
    if (it->kind == RawKind::KeyDown && it->vk == VK_ESCAPE) {
      g_input.erase(it);
      out->escape = true;
      return true;
    }
    if (it->kind != RawKind::Move && it->kind != RawKind::Down && it->kind != RawKind::Up) continue;
    Raw r = *it;
    g_input.erase(it);
    out->x = r.pt.x;
    out->y = r.pt.y;
    out->released = r.kind == RawKind::Up;
    if (r.kind != RawKind::Move) out->down = r.kind == RawKind::Down;
    return true;
  }
  HostInput in;
  for (;;) {
    if (!host_next_input(&in, waitTicks)) return false;
    note_host(in);
    switch (in.kind) {
      case HostInputKind::MouseMove:
      case HostInputKind::PenSample:
        g_mouse = POINT{in.x, in.y};
        out->x = in.x;
        out->y = in.y;
        out->released = false;
        return true;
      case HostInputKind::MouseUp:
        g_mouse = POINT{in.x, in.y};
        g_buttons &= ~(1 << (std::clamp(in.button, 1, 3) - 1));
        g_vk_down[VK_LBUTTON] = g_buttons & 1;
        out->x = in.x;
        out->y = in.y;
        out->down = false;
        out->released = true;
        return true;
      case HostInputKind::MouseDown:
        g_mouse = POINT{in.x, in.y};
        g_buttons |= 1 << (std::clamp(in.button, 1, 3) - 1);
        g_vk_down[VK_LBUTTON] = g_buttons & 1;
        out->x = in.x;
        out->y = in.y;
        out->down = true;
        out->released = false;
        return true;
      case HostInputKind::KeyDown:
        if (in.key_code == kHostKeyEscape) {
          out->escape = true;
          return true;
        }
        [[fallthrough]];
      default:
        queue_host(in);
        break;
    }
  }
}

BOOL SetMessageQueue(int size) {
  if (size <= 0 || size > 120) return FALSE;
  g_queue_limit = size_t(size);
  g_posted.clear();
  return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops(top_level().begin(), top_level().end());
    for (HWND t : tops)
      if (WindowRec* w = win(t); w && !w->remote) PostMessage(t, msg, wParam, lParam);
    return TRUE;
  }
  if (hwnd && !win(hwnd)) return FALSE;
  if (WindowRec* w = win(hwnd); w && w->remote) return FALSE;
  if (g_posted.size() >= g_queue_limit) return FALSE;
  Posted p;
  p.msg.hwnd = hwnd;
  p.msg.message = msg;
  p.msg.wParam = wParam;
  p.msg.lParam = lParam;
  p.msg.time = now_ms();
  p.msg.pt = g_mouse;
  g_posted.push_back(p);
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops(top_level().begin(), top_level().end());
    for (HWND t : tops)
      if (WindowRec* w = win(t); w && !w->remote && !w->destroying) SendMessage(t, msg, wParam, lParam);
    return 0;
  }
  WindowRec* w = win(hwnd);
  if (!w || w->remote || !w->proc) return 0;
  g_send_depth++;
  LRESULT r = w->proc(hwnd, msg, wParam, lParam);
  g_send_depth--;
  return r;
}

BOOL InSendMessage() { return FALSE; }  // one task: every send is from the same task

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  vx_pump_host_input(0);
  return vx_peek_waiting_message(msg, hwnd, first, last, remove);
}

BOOL vx_peek_waiting_message(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  draw_dirty_frames();
  for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
    if (it->msg.hwnd && !win(it->msg.hwnd)) continue;
    if (!in_filter(it->msg.hwnd, it->msg.message, hwnd, first, last)) continue;
    *msg = it->msg;
    if (remove & PM_REMOVE) {
      g_last = *msg;
      g_last_extra = it->extra;
      g_posted.erase(it);
    }
    return TRUE;
  }
  for (size_t i = 0; i < g_input.size();) {
    MSG m;
    if (!resolve(g_input[i], &m, false)) {
      g_input.erase(g_input.begin() + long(i));
      continue;
    }
    if (!in_filter(m.hwnd, m.message, hwnd, first, last)) {
      i++;
      continue;
    }
    if (!(remove & PM_REMOVE)) {
      *msg = m;
      return TRUE;
    }
    Raw r = g_input[i];
    g_input.erase(g_input.begin() + long(i));
    if (!resolve(r, &m, true)) continue;
    *msg = m;
    g_last = m;
    g_last_extra = r.kind == RawKind::Ready ? r.extra : r.extra;
    return TRUE;
  }
  if (g_quit) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = WPARAM(g_quit_code);
    msg->time = now_ms();
    if (remove & PM_REMOVE) g_quit = false;
    g_last = *msg;
    return TRUE;
  }
  if (take_paint(msg, hwnd, first, last)) {
    g_last = *msg;
    g_last_extra = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  for (;;) {
    if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
    vx_pump_host_input(60);
  }
}

void WaitMessage() {
  for (;;) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (vx_pump_host_input(60)) return;
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  WindowRec* w = win(msg->hwnd);
  if (!w) return 0;
  if (msg->message == WM_PAINT) {
    LRESULT r = SendMessage(msg->hwnd, WM_PAINT, 0, 0);
    // A window procedure that paints nothing must not be asked again and again.
    if (WindowRec* again = win(msg->hwnd); again && again->update_pending) {
      ValidateRect(msg->hwnd, nullptr);
    }
    return r;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  VxInputInfo info = vx_input_info(g_last_extra);
  int ch = 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  int vk = int(msg->wParam);
  if (info.from_host && msg == &g_last) ch = info.char_code;
  else if (info.from_host && g_last.message == msg->message && g_last.wParam == msg->wParam) ch = info.char_code;
  else if (vk >= 'A' && vk <= 'Z') ch = shift ? vk : vk + 32;
  else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) ch = vk;
  else if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE) ch = vk;
  if (vk == VK_DELETE || (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || (vk >= VK_F1 && vk <= VK_F15)) ch = 0;
  if (!ch) return FALSE;
  if (ctrl && ch >= 'a' && ch <= 'z') ch -= 0x60;
  else if (ctrl && ch >= 'A' && ch <= 'Z') ch -= 0x40;
  Raw r;
  r.kind = RawKind::Ready;
  r.ready = *msg;
  r.ready.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  r.ready.wParam = WPARAM(ch);
  r.extra = g_last_extra;
  g_input.push_front(r);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  g_quit = true;
  g_quit_code = exitCode;
}

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = g_mouse;
  return TRUE;
}

DWORD GetMessageTime() { return g_last.time; }
DWORD GetMessagePos() { return DWORD(MAKELONG(WORD(int16_t(g_last.pt.x)), WORD(int16_t(g_last.pt.y)))); }
LPARAM GetMessageExtraInfo() { return g_last_extra; }

int GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  if (g_vk_down[vk]) return int(int16_t(0x8000));
  // Modifiers held through a host key or click count as down while its message is handled.
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
    VxInputInfo i = vx_input_info(GetMessageExtraInfo());
    uint16_t bit = vk == VK_SHIFT ? kHostShift : vk == VK_CONTROL ? kHostCmd : kHostOption;
    if (i.from_host && (i.modifiers & bit)) return int(int16_t(0x8000));
  }
  return 0;
}
int GetAsyncKeyState(int vk) {
  if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
    int x, y;
    bool down;
    host_mouse(&x, &y, &down);
    if (vk == VK_LBUTTON) return down ? int(int16_t(0x8000)) : 0;
  }
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
    uint16_t m = host_modifiers();
    bool d = vk == VK_SHIFT ? (m & kHostShift) : vk == VK_CONTROL ? (m & kHostCmd) : (m & kHostOption);
    return d ? int(int16_t(0x8000)) : 0;
  }
  return GetKeyState(vk);
}

bool vx_quit_pending(int* exitCode) {
  if (g_quit && exitCode) *exitCode = g_quit_code;
  return g_quit;
}
int vx_posted_count() { return int(g_posted.size()); }
bool vx_input_backlog() { return !g_input.empty() || !g_posted.empty(); }

void vx_messages_reset() {
  g_posted.clear();
  g_input.clear();
  g_queue_limit = 120;
  g_quit = false;
  g_quit_code = 0;
  g_last = MSG{};
  g_last_extra = 0;
  g_mods = 0;
  g_buttons = 0;
  std::fill(std::begin(g_vk_down), std::end(g_vk_down), false);
  g_last_down_hwnd = nullptr;
}
