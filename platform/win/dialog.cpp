#include "platform/win/dialog.h"

#include <map>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/host/host.h"
#include "platform/win/dialog_template.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/win_state.h"
#include "platform/win/window.h"

using namespace vxwin;

namespace {

struct DialogRec {
  DLGPROC proc = nullptr;
  bool ended = false;
  int result = 0;
  std::string name;
};
std::map<HWND, DialogRec>& dialogs() {
  static std::map<HWND, DialogRec> m;
  return m;
}
DialogRec* dialog_of(HWND h) {
  auto it = dialogs().find(h);
  return it == dialogs().end() ? nullptr : &it->second;
}

// The controls in the order the template made them (the tab order); each
// new child went in front of the ones before it.
std::vector<HWND> children_of(HWND dlg) {
  std::vector<HWND> v;
  HWND c = GetWindow(dlg, GW_CHILD);
  if (c) c = GetWindow(c, GW_HWNDLAST);
  for (; c; c = GetWindow(c, GW_HWNDPREV)) v.push_back(c);
  return v;
}

std::string class_of(HWND h) {
  char buf[64] = {};
  GetClassName(h, buf, sizeof buf);
  return upper(buf);
}

bool is_push_button(HWND h) {
  if (class_of(h) != "BUTTON") return false;
  DWORD t = vx_window_style(h) & BS_TYPEMASK;
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW;
}

std::string strip_amp(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '&' && i + 1 < s.size()) i++;
    r += s[i];
  }
  return r;
}

// A button pressed: its WM_COMMAND goes to the dialog, as a click sends it.
void press(HWND dlg, int id) {
  HWND ctl = GetDlgItem(dlg, id);
  SendMessage(dlg, WM_COMMAND, WPARAM(id), MAKELPARAM(LOWORD(reinterpret_cast<uintptr_t>(ctl)), BN_CLICKED));
}

bool ended(HWND dlg) {
  DialogRec* r = dialog_of(dlg);
  return !r || r->ended || !IsWindow(dlg);
}

// Posted and paint messages waiting now, without waiting for more. Input
// stays queued: it belongs to whoever answers the dialog by hand.
constexpr UINT WM_NCMBUTTONDBLCLK_END = 0x00A9;  // the last non-client mouse message

void dispatch_waiting(HWND dlg) {
  const UINT ranges[][2] = {{0, WM_NCMOUSEMOVE - 1}, {WM_NCMBUTTONDBLCLK_END + 1, WM_KEYFIRST - 1}, {WM_KEYLAST + 1, WM_MOUSEFIRST - 1}, {WM_MOUSELAST + 1, 0xFFFFFFFFu}};
  MSG m;
  for (int n = 0; n < 10000 && !ended(dlg); n++) {
    bool got = false;
    for (auto& r : ranges)
      if (PeekMessage(&m, nullptr, r[0], r[1], PM_REMOVE)) {
        got = true;
        break;
      }
    if (!got) return;
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));  // for the program's own loop
      return;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// Clicks and typing until the dialog ends. A headless screen whose input
// has run dry ends it as Cancel would, rather than waiting for ever.
void run_modal_loop(HWND dlg) {
  int idle = 0;
  while (!ended(dlg)) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      idle = 0;
      if (m.message == WM_QUIT) {
        PostQuitMessage(int(m.wParam));
        return;
      }
      if (!IsDialogMessage(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      continue;
    }
    if (vx_pump_host_input_modal(60)) {
      idle = 0;
      continue;
    }
    if (host_is_headless() && ++idle >= 10) {
      vx_log("dialog", dialog_of(dlg)->name + ": no more input; cancelled");
      return;
    }
  }
}

void log_texts(HWND dlg, const std::string& name) {
  vx_log("dialog", name + ": " + vx_window_text(dlg));
  for (HWND c : children_of(dlg)) {
    std::string t = vx_window_text(c);
    if ((vx_window_style(c) & SS_TYPEMASK) == SS_ICON && class_of(c) == "STATIC") continue;
    if (!t.empty()) vx_log("dialog", name + " item " + std::to_string(vx_window_id(c)) + ": " + t);
  }
}

void focus_control(HWND c) {
  SetFocus(c);
  if (class_of(c) == "EDIT") edit_select_all(c);
}

HWND next_tab_stop(HWND dlg, HWND from, bool backwards) {
  std::vector<HWND> stops;
  for (HWND c : children_of(dlg))
    if ((vx_window_style(c) & WS_TABSTOP) && IsWindowVisible(c) && IsWindowEnabled(c)) stops.push_back(c);
  if (stops.empty()) return nullptr;
  size_t i = 0;
  for (; i < stops.size(); i++)
    if (stops[i] == from) break;
  if (i == stops.size()) return stops.front();
  return backwards ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

}  // namespace

LRESULT CALLBACK vx_dialog_class_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  DialogRec* r = dialog_of(h);
  if (r && r->proc) {
    BOOL handled = r->proc(h, m, w, l);
    if (handled) return m == WM_INITDIALOG ? handled : TRUE;
  }
  return DefDlgProc(h, m, w, l);
}

LRESULT DefDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG: return TRUE;  // focus the first control
    case WM_CLOSE: press(h, IDCANCEL); return 0;
    case WM_COMMAND: return 0;  // what a dialog does with its buttons is the dialog procedure's
  }
  return DefWindowProc(h, m, w, l);
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
  if (!msg || !IsWindow(dlg) || (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    switch (int(msg->wParam)) {
      case VK_TAB: {
        bool back = GetKeyState(VK_SHIFT) < 0;
        if (HWND n = next_tab_stop(dlg, GetFocus(), back)) focus_control(n);
        return TRUE;
      }
      case VK_RETURN: {
        int id = IDOK;
        HWND f = GetFocus();
        if (f && IsChild(dlg, f) && is_push_button(f)) id = int(vx_window_id(f));
        else
          for (HWND c : children_of(dlg))
            if (class_of(c) == "BUTTON" && (vx_window_style(c) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) id = int(vx_window_id(c));
        press(dlg, id);
        return TRUE;
      }
      case VK_ESCAPE: press(dlg, IDCANCEL); return TRUE;
    }
  }
  if ((msg->message == WM_CHAR) && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) return TRUE;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return vx_dialog_box_answered(instance, name, owner, proc, param, nullptr);
}

int vx_dialog_box_answered(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param,
                           const VxTakenAnswer* taken) {
  VxDialogTemplate t;
  std::string label = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name ? name : "");
  if (!name || !vx_find_dialog_template(instance, name, &t)) {
    vx_log("dialog", "no dialog template " + label);
    return -1;
  }
  if (owner && !IsWindow(owner)) return -1;
  POINT at{t.x, t.y};
  if (owner) ClientToScreen(owner, &at);
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
  HWND dlg = CreateWindow("#32770", t.caption.c_str(), style, at.x, at.y, t.width, t.height, owner, nullptr, instance,
                          nullptr);
  if (!dlg) return -1;
  // The template gives the client area: grow the window by its frame.
  RECT wr, cr;
  GetWindowRect(dlg, &wr);
  GetClientRect(dlg, &cr);
  MoveWindow(dlg, at.x, at.y, t.width + (wr.right - wr.left - cr.right), t.height + (wr.bottom - wr.top - cr.bottom),
             FALSE);
  dialogs()[dlg] = DialogRec{proc, false, 0, t.name};
  HWND first = nullptr;
  for (const VxDialogItem& it : t.items) {
    HWND c = CreateWindow(it.className.c_str(), it.text.c_str(), WS_CHILD | WS_VISIBLE | it.style, it.x, it.y, it.width,
                          it.height, dlg, reinterpret_cast<HMENU>(uintptr_t(it.id)), instance, nullptr);
    if (!c) {
      vx_log("dialog", t.name + ": cannot make item " + std::to_string(it.id));
      dialogs().erase(dlg);
      DestroyWindow(dlg);
      return -1;
    }
    if (!first && (it.style & WS_TABSTOP)) first = c;
  }
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first && !ended(dlg))
    focus_control(first);
  if (!ended(dlg)) {
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    for (HWND c : children_of(dlg)) UpdateWindow(c);
    dispatch_waiting(dlg);
  }
  if (!ended(dlg)) log_texts(dlg, t.name);
  // Answers until the dialog procedure ends the dialog (a check that fails
  // keeps it open for the next answer); none left cancels it.
  for (int round = 0; !ended(dlg); round++) {
    HostAnswer a;
    HostAnswerResult r;
    if (round == 0 && taken) {
      r = taken->result;
      a = taken->answer;
    } else {
      r = round < 1000 ? host_take_answer("dialog " + t.name + ": " + t.caption, &a) : HostAnswerResult::Unanswered;
    }
    bool otherKind = a.kind != HostAnswerKind::Item && a.kind != HostAnswerKind::Button &&
                     a.kind != HostAnswerKind::Cancel && a.kind != HostAnswerKind::Manual;
    if (r == HostAnswerResult::Answered && otherKind && taken && taken->other && taken->other(dlg, a)) {
      dispatch_waiting(dlg);
    } else if (r == HostAnswerResult::Answered && a.kind != HostAnswerKind::Manual) {
      int id = IDCANCEL;
      if (a.kind == HostAnswerKind::Item) {
        id = a.item;
      } else if (a.kind == HostAnswerKind::Button) {
        id = -1;
        for (HWND c : children_of(dlg))
          if (is_push_button(c) && iequals(strip_amp(vx_window_text(c)), strip_amp(a.text))) id = int(vx_window_id(c));
        // Check boxes and radio buttons are clicked by their text too.
        for (HWND c : children_of(dlg))
          if (id < 0 && vxwin::is_check_box(c) && iequals(strip_amp(vx_window_text(c)), strip_amp(a.text))) {
            id = int(vx_window_id(c));
            if ((vx_window_style(c) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
              SendMessage(c, BM_SETCHECK, SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
          }
        if (id < 0) {
          vx_log("dialog", t.name + ": no button \"" + a.text + "\"; cancelled");
          host_answer_does_not_fit(a, "dialog " + t.name + " has no button \"" + a.text + "\"");
          id = IDCANCEL;
        }
      } else if (a.kind != HostAnswerKind::Cancel) {
        vx_log("dialog", t.name + ": that answer does not fit a dialog; cancelled");
      }
      vx_log("dialog", t.name + ": answer item " + std::to_string(id));
      press(dlg, id);
      dispatch_waiting(dlg);
    } else if (r == HostAnswerResult::Interactive || r == HostAnswerResult::Answered) {
      run_modal_loop(dlg);
      if (!ended(dlg)) press(dlg, IDCANCEL);
    } else {
      press(dlg, IDCANCEL);
    }
    if (!ended(dlg) && r == HostAnswerResult::Unanswered) {
      // A procedure that will not end on Cancel is ended for it: nothing else can answer.
      EndDialog(dlg, IDCANCEL);
    }
  }
  int result = -1;
  if (DialogRec* rec = dialog_of(dlg)) result = rec->result;
  dialogs().erase(dlg);
  if (owner && ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  vx_log("dialog", t.name + ": result " + std::to_string(result));
  return result;
}

BOOL EndDialog(HWND dlg, int result) {
  DialogRec* r = dialog_of(dlg);
  if (!r) return FALSE;
  r->ended = true;
  r->result = result;
  ShowWindow(dlg, SW_HIDE);
  return TRUE;
}

HWND GetDlgItem(HWND dlg, int id) {
  for (HWND c : children_of(dlg))
    if (int(vx_window_id(c)) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND c) { return IsWindow(c) ? int(vx_window_id(c)) : 0; }

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return FALSE;
  SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return TRUE;
}

int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int max) {
  HWND c = GetDlgItem(dlg, id);
  if (!c || !buffer || max <= 0) {
    if (buffer && max > 0) buffer[0] = 0;
    return 0;
  }
  return int(SendMessage(c, WM_GETTEXT, WPARAM(max), reinterpret_cast<LPARAM>(buffer)));
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT m, WPARAM w, LPARAM l) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, m, w, l) : 0;
}

int vx_dialogs_open() { return int(dialogs().size()); }
