// BUTTON, EDIT and STATIC controls, drawn through their device contexts.
#include "platform/win/wincontrols.h"

#include <map>
#include <string>

#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/msgbox.h"
#include "platform/win/win_state.h"
#include "platform/win/window.h"
#include "platform/win/winres.h"

using namespace vxwin;

namespace {

struct ControlState {
  bool pressed = false;
  bool allSelected = false;  // an edit field's text, selected whole: typing replaces it
  size_t limit = 30000;
};
std::map<HWND, ControlState>& states() {
  static std::map<HWND, ControlState> m;
  return m;
}

void notify(HWND h, WORD code) { vx_notify_parent(h, code); }

HBRUSH sys_brush(int index) { return GetSysColorBrush(index); }

void paint_button(HWND h) {
  PAINTSTRUCT ps;
  RECT r;
  HDC dc = vx_begin_control_paint(h, &ps, &r);
  ControlState& st = states()[h];
  DWORD type = vx_window_style(h) & BS_TYPEMASK;
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_BUTTON;
    di.CtlID = vx_window_id(h);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = (st.pressed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0);
    di.hwndItem = h;
    di.hDC = dc;
    di.rcItem = r;
    if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, WPARAM(di.CtlID), reinterpret_cast<LPARAM>(&di));
  } else {
    FillRect(dc, &r, sys_brush(st.pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    FrameRect(dc, &r, sys_brush(COLOR_WINDOWFRAME));
    if (type == BS_DEFPUSHBUTTON) {
      RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      FrameRect(dc, &in, sys_brush(COLOR_WINDOWFRAME));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    std::string t = vx_window_text(h);
    DrawText(dc, t.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(h, &ps);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (is_check_box(h)) {
    bool handled = false;
    LRESULT r = check_box_message(h, m, w, l, &handled);
    if (handled) return r;
  }
  switch (m) {
    case WM_PAINT: paint_button(h); return 0;
    case WM_LBUTTONDOWN:
      states()[h].pressed = true;
      SetCapture(h);
      if ((vx_window_style(h) & BS_TYPEMASK) != BS_OWNERDRAW) SetFocus(h);
      InvalidateRect(h, nullptr, FALSE);
      UpdateWindow(h);
      return 0;
    case WM_LBUTTONUP: {
      bool was = states()[h].pressed;
      states()[h].pressed = false;
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, FALSE);
      UpdateWindow(h);
      RECT r;
      GetClientRect(h, &r);
      POINT p{int16_t(LOWORD(uintptr_t(l))), int16_t(HIWORD(uintptr_t(l)))};
      if (was && vx_pt_in_rect(r, p)) notify(h, BN_CLICKED);
      return 0;
    }
    case WM_CHAR:
      if (w == ' ') notify(h, BN_CLICKED);
      return 0;
    case BM_SETSTYLE:
      SetWindowLong(h, GWL_STYLE, LONG((vx_window_style(h) & ~BS_TYPEMASK) | (w & BS_TYPEMASK)));
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, m, w, l);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY: states().erase(h); break;
  }
  return DefWindowProc(h, m, w, l);
}

void paint_edit(HWND h) {
  PAINTSTRUCT ps;
  RECT r;
  HDC dc = vx_begin_field_paint(h, &ps, &r);
  std::string t = vx_window_text(h);
  ControlState& st = states()[h];
  bool focused = GetFocus() == h;
  RECT tr{r.left + 3, r.top, r.right - 3, r.bottom};
  DWORD ext = GetTextExtent(dc, t.c_str(), -1);
  int textW = LOWORD(ext), textH = HIWORD(ext);
  // Keep the end of a long text (where typing goes) in view.
  int x = std::min(tr.left, tr.right - 2 - textW);
  RECT at{x, tr.top, tr.right, tr.bottom};
  if (focused && st.allSelected && !t.empty()) {
    RECT sel{x, (r.bottom - textH) / 2, x + textW, (r.bottom + textH) / 2};
    FillRect(dc, &sel, sys_brush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, t.c_str(), -1, &at, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (focused) {
    RECT caret{x + textW, (r.bottom - textH) / 2, x + textW + 1, (r.bottom + textH) / 2};
    FillRect(dc, &caret, sys_brush(COLOR_WINDOWTEXT));
  }
  EndPaint(h, &ps);
}

LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: paint_edit(h); return 0;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      states()[h].allSelected = false;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_CHAR: {
      ControlState& st = states()[h];
      std::string t = vx_window_text(h);
      if (w == '\b') {
        if (st.allSelected) t.clear();
        else if (!t.empty()) t.pop_back();
      } else if (w >= 32 && w != 127 && w < 256) {
        if (st.allSelected) t.clear();
        if (t.size() >= st.limit) {
          MessageBeep(0);
          return 0;
        }
        t += char(w);
      } else {
        return 0;
      }
      st.allSelected = false;
      SetWindowText(h, t.c_str());
      InvalidateRect(h, nullptr, FALSE);
      notify(h, EN_CHANGE);
      return 0;
    }
    case EM_LIMITTEXT: states()[h].limit = w ? size_t(w) : 30000; return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, m, w, l);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY: states().erase(h); break;
  }
  return DefWindowProc(h, m, w, l);
}

void paint_static(HWND h) {
  PAINTSTRUCT ps;
  RECT r;
  HDC dc = vx_begin_control_paint(h, &ps, &r);
  DWORD type = vx_window_style(h) & SS_TYPEMASK;
  FillRect(dc, &r, sys_brush(COLOR_WINDOW));
  if (type == SS_ICON) {
    // Icons are known by name only: a framed tile stands for the picture.
    RECT box{r.left, r.top, r.left + 32, r.top + 32};
    FillRect(dc, &box, sys_brush(COLOR_ACTIVECAPTION));
    FrameRect(dc, &box, sys_brush(COLOR_WINDOWFRAME));
  } else {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    std::string t = vx_window_text(h);
    UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    DrawText(dc, t.c_str(), -1, &r, align | DT_WORDBREAK);
  }
  EndPaint(h, &ps);
}

LRESULT CALLBACK StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: paint_static(h); return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, m, w, l);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_NCHITTEST: return HTTRANSPARENT;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

void vx_notify_parent(HWND control, WORD code) {
  if (HWND parent = GetParent(control))
    SendMessage(parent, WM_COMMAND, WPARAM(vx_window_id(control)),
                MAKELPARAM(LOWORD(reinterpret_cast<uintptr_t>(control)), code));
}

HDC vx_begin_control_paint(HWND control, PAINTSTRUCT* ps, RECT* client) {
  HDC dc = BeginPaint(control, ps);
  GetClientRect(control, client);
  return dc;
}

HDC vx_begin_field_paint(HWND control, PAINTSTRUCT* ps, RECT* client) {
  HDC dc = vx_begin_control_paint(control, ps, client);
  FillRect(dc, client, sys_brush(COLOR_WINDOW));
  FrameRect(dc, client, sys_brush(COLOR_WINDOWFRAME));
  return dc;
}

namespace vxwin {

void edit_select_all(HWND h) {
  states()[h].allSelected = true;
  InvalidateRect(h, nullptr, FALSE);
}

void register_control_classes() {
  const std::pair<const char*, WNDPROC> list[] = {
      {"BUTTON", ButtonProc}, {"EDIT", EditProc},           {"STATIC", StaticProc},
      {"LISTBOX", list_box_proc}, {"COMBOBOX", combo_box_proc}, {"#32770", vx_dialog_class_proc}};
  for (auto [name, proc] : list) {
    auto c = std::make_unique<ClassRec>();
    c->name = name;
    c->wc.lpfnWndProc = proc;
    c->wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
    c->wc.style = CS_GLOBALCLASS | (upper(name) == "LISTBOX" ? CS_DBLCLKS : 0);
    classes()[upper(name)] = std::move(c);
  }
}

}  // namespace vxwin
