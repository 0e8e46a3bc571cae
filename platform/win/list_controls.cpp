// LISTBOX and COMBOBOX controls and check boxes, drawn through their device contexts.
#include "platform/win/list_controls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/message.h"
#include "platform/win/win_state.h"
#include "platform/win/wincontrols.h"
#include "platform/win/window.h"

namespace {

struct ListState {
  std::vector<std::string> rows;
  int selected = -1;
  int top = 0;          // first row shown (list boxes)
  bool dropped = false;  // combo boxes: the list is open
  int closedHeight = 0;
  int shown = 0;         // combo boxes: rows the open list shows
  bool checked = false;  // check boxes
};
std::map<HWND, ListState>& states() {
  static std::map<HWND, ListState> m;
  return m;
}

void notify(HWND h, WORD code) { vx_notify_parent(h, code); }

POINT point_of(LPARAM l) { return POINT{int16_t(LOWORD(uintptr_t(l))), int16_t(HIWORD(uintptr_t(l)))}; }

// The messages both lists understand; `handled` false for the others.
LRESULT rows_message(HWND h, ListState& s, UINT m, WPARAM w, LPARAM l, bool combo, bool* handled) {
  *handled = true;
  const char* text = reinterpret_cast<const char*>(l);
  auto valid = [&](WPARAM i) { return int(w) >= 0 && size_t(i) < s.rows.size(); };
  const LRESULT err = combo ? CB_ERR : LB_ERR;
  UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING, insert = combo ? CB_INSERTSTRING : LB_INSERTSTRING,
       del = combo ? CB_DELETESTRING : LB_DELETESTRING, reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT,
       count = combo ? CB_GETCOUNT : LB_GETCOUNT, getSel = combo ? CB_GETCURSEL : LB_GETCURSEL,
       setSel = combo ? CB_SETCURSEL : LB_SETCURSEL, getText = combo ? CB_GETLBTEXT : LB_GETTEXT,
       getLen = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  LRESULT r = 0;
  if (m == add) {
    std::string t = text ? text : "";
    size_t at = s.rows.size();
    if (!combo && (vx_window_style(h) & LBS_SORT))
      at = size_t(std::upper_bound(s.rows.begin(), s.rows.end(), t) - s.rows.begin());
    s.rows.insert(s.rows.begin() + long(at), t);
    if (s.selected >= int(at)) s.selected++;
    r = LRESULT(at);
  } else if (m == insert) {
    size_t at = int(w) < 0 || size_t(w) > s.rows.size() ? s.rows.size() : size_t(w);
    s.rows.insert(s.rows.begin() + long(at), text ? text : "");
    if (s.selected >= int(at)) s.selected++;
    r = LRESULT(at);
  } else if (m == del) {
    if (!valid(w)) return err;
    s.rows.erase(s.rows.begin() + long(w));
    if (s.selected == int(w)) s.selected = -1;
    else if (s.selected > int(w)) s.selected--;
    r = LRESULT(s.rows.size());
  } else if (m == reset) {
    s.rows.clear();
    s.selected = -1;
    s.top = 0;
  } else if (m == count) {
    r = LRESULT(s.rows.size());
  } else if (m == getSel) {
    r = s.selected < 0 ? err : s.selected;
  } else if (m == setSel) {
    // -1 clears the selection (and answers the error, as Windows does).
    s.selected = valid(w) ? int(w) : -1;
    r = s.selected < 0 ? err : s.selected;
  } else if (m == getText) {
    if (!valid(w) || !l) return err;
    std::memcpy(reinterpret_cast<char*>(l), s.rows[w].c_str(), s.rows[w].size() + 1);
    r = LRESULT(s.rows[w].size());
  } else if (m == getLen) {
    r = valid(w) ? LRESULT(s.rows[w].size()) : err;
  } else {
    *handled = false;
    return 0;
  }
  InvalidateRect(h, nullptr, FALSE);
  return r;
}

void draw_rows(HDC dc, const ListState& s, RECT area, int first) {
  SetBkMode(dc, TRANSPARENT);
  for (int i = first; i < int(s.rows.size()) && area.top + (i - first) * kListRowHeight < area.bottom; ++i) {
    RECT row{area.left, area.top + (i - first) * kListRowHeight, area.right,
             std::min(area.bottom, area.top + (i - first + 1) * kListRowHeight)};
    bool sel = i == s.selected;
    if (sel) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT tr{row.left + 3, row.top, row.right - 2, row.bottom};
    DrawText(dc, s.rows[size_t(i)].c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

int visible_rows(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, int(r.bottom - r.top - 2) / kListRowHeight);
}

// Keeps the selected row in view.
void scroll_to_selection(HWND h, ListState& s) {
  int n = visible_rows(h);
  if (s.selected < 0) return;
  if (s.selected < s.top) s.top = s.selected;
  if (s.selected >= s.top + n) s.top = s.selected - n + 1;
}

void choose(HWND h, ListState& s, int row, WORD code) {
  if (row < 0 || row >= int(s.rows.size())) return;
  bool changed = row != s.selected;
  s.selected = row;
  InvalidateRect(h, nullptr, FALSE);
  UpdateWindow(h);
  if (changed) notify(h, code);
}

void paint_list(HWND h) {
  PAINTSTRUCT ps;
  RECT r;
  HDC dc = vx_begin_field_paint(h, &ps, &r);
  const ListState& s = states()[h];
  draw_rows(dc, s, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, s.top);
  EndPaint(h, &ps);
}

void paint_combo(HWND h) {
  PAINTSTRUCT ps;
  RECT r;
  HDC dc = vx_begin_control_paint(h, &ps, &r);
  ListState& s = states()[h];
  RECT box{r.left, r.top, r.right, r.top + s.closedHeight};
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT arrow{box.right - 16, box.top, box.right, box.bottom};
  FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &arrow, GetSysColorBrush(COLOR_WINDOWFRAME));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawText(dc, "v", -1, &arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (s.selected >= 0 && s.selected < int(s.rows.size())) {
    RECT tr{box.left + 3, box.top, arrow.left - 2, box.bottom};
    DrawText(dc, s.rows[size_t(s.selected)].c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (s.dropped) {
    RECT list{r.left, box.bottom, r.right, r.bottom};
    FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
    draw_rows(dc, s, RECT{list.left + 1, list.top + 1, list.right - 1, list.bottom - 1}, s.top);
  }
  EndPaint(h, &ps);
}

// The open list hangs below the box; the control grows to hold it.
void drop(HWND h, ListState& s, bool open) {
  if (open == s.dropped) return;
  RECT wr;
  GetWindowRect(h, &wr);
  POINT at{wr.left, wr.top};
  if (HWND parent = GetParent(h)) ScreenToClient(parent, &at);
  s.dropped = open;
  // As many rows as fit in the dialog below the box; the rest scroll.
  int room = int(s.rows.size());
  if (HWND parent = GetParent(h)) {
    RECT pc;
    GetClientRect(parent, &pc);
    room = std::min(room, std::max(1, (int(pc.bottom) - (at.y + s.closedHeight) - 2) / kListRowHeight));
  }
  s.shown = std::max(1, room);
  s.top = std::clamp(s.selected - s.shown + 1, 0, std::max(0, int(s.rows.size()) - s.shown));
  if (s.selected >= 0 && s.selected < s.top) s.top = s.selected;
  int height = open ? s.closedHeight + s.shown * kListRowHeight + 2 : s.closedHeight;
  if (open) {
    notify(h, CBN_DROPDOWN);
    BringWindowToTop(h);
    SetCapture(h);
  } else if (GetCapture() == h) {
    ReleaseCapture();
  }
  MoveWindow(h, at.x, at.y, wr.right - wr.left, height, TRUE);
  if (HWND parent = GetParent(h)) {
    // What the list covered is drawn again.
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
  }
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
}

}  // namespace

namespace vxwin {

LRESULT CALLBACK list_box_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  ListState& s = states()[h];
  bool handled = false;
  LRESULT r = rows_message(h, s, m, w, l, false, &handled);
  if (handled) {
    if (m == LB_SETCURSEL) scroll_to_selection(h, s);
    return r;
  }
  switch (m) {
    case WM_PAINT: paint_list(h); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      int row = s.top + (point_of(l).y - 1) / kListRowHeight;
      choose(h, s, row, LBN_SELCHANGE);
      if (m == WM_LBUTTONDBLCLK && row == s.selected) notify(h, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN:
      if (w == VK_UP || w == VK_DOWN) {
        int row = s.selected < 0 ? 0 : s.selected + (w == VK_UP ? -1 : 1);
        choose(h, s, std::clamp(row, 0, int(s.rows.size()) - 1), LBN_SELCHANGE);
        scroll_to_selection(h, s);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
      s.top = std::clamp(int(w), 0, std::max(0, int(s.rows.size()) - 1));
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_NCDESTROY: states().erase(h); break;
  }
  return DefWindowProc(h, m, w, l);
}

LRESULT CALLBACK combo_box_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  ListState& s = states()[h];
  if (s.closedHeight == 0) {
    RECT r;
    GetClientRect(h, &r);
    s.closedHeight = std::max(1, int(r.bottom - r.top));
  }
  bool handled = false;
  LRESULT r = rows_message(h, s, m, w, l, true, &handled);
  if (handled) {
    if (s.dropped && m != CB_SETCURSEL) drop(h, s, false);
    return r;
  }
  switch (m) {
    case WM_PAINT: paint_combo(h); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      POINT p = point_of(l);
      if (!s.dropped) {
        drop(h, s, true);
        return 0;
      }
      int shownRow = (p.y - s.closedHeight - 1) / kListRowHeight;
      int row = s.top + shownRow;
      RECT cr;
      GetClientRect(h, &cr);
      bool inList = p.y >= s.closedHeight && p.x >= 0 && p.x < cr.right && shownRow < s.shown &&
                    row < int(s.rows.size());
      drop(h, s, false);
      if (inList) choose(h, s, row, CBN_SELCHANGE);
      return 0;
    }
    case WM_KEYDOWN:
      if (w == VK_UP || w == VK_DOWN) {
        int row = s.selected < 0 ? 0 : s.selected + (w == VK_UP ? -1 : 1);
        choose(h, s, std::clamp(row, 0, int(s.rows.size()) - 1), CBN_SELCHANGE);
        if (s.dropped && s.selected < s.top) s.top = s.selected;
        if (s.dropped && s.selected >= s.top + s.shown) s.top = s.selected - s.shown + 1;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case CB_SHOWDROPDOWN: drop(h, s, w != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case WM_KILLFOCUS:
      drop(h, s, false);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_NCDESTROY: states().erase(h); break;
  }
  return DefWindowProc(h, m, w, l);
}

bool is_check_box(HWND h) {
  DWORD t = vx_window_style(h) & BS_TYPEMASK;
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON;
}

LRESULT check_box_message(HWND h, UINT m, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  ListState& s = states()[h];
  switch (m) {
    case BM_GETCHECK: return s.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      s.checked = w != 0;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      RECT r;
      HDC dc = vx_begin_control_paint(h, &ps, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
      int mid = (r.top + r.bottom) / 2;
      RECT box{r.left, mid - 6, r.left + 12, mid + 6};
      if ((vx_window_style(h) & BS_TYPEMASK) == BS_RADIOBUTTON) {
        // A round box: rows of a circle 12 pixels across, the dot 6 across.
        static const int half[6] = {2, 4, 5, 5, 6, 6};
        for (int i = 0; i < 12; ++i) {
          int w = half[i < 6 ? i : 11 - i];
          RECT edge1{box.left + 6 - w, box.top + i, box.left + 6 - w + 1, box.top + i + 1};
          RECT edge2{box.left + 6 + w - 1, box.top + i, box.left + 6 + w, box.top + i + 1};
          FillRect(dc, &edge1, GetSysColorBrush(COLOR_WINDOWFRAME));
          FillRect(dc, &edge2, GetSysColorBrush(COLOR_WINDOWFRAME));
          if (i == 0 || i == 11) {
            RECT cap{box.left + 6 - w, box.top + i, box.left + 6 + w, box.top + i + 1};
            FillRect(dc, &cap, GetSysColorBrush(COLOR_WINDOWFRAME));
          }
        }
        if (s.checked) {
          static const int dot[6] = {2, 3, 3, 3, 3, 2};
          for (int i = 0; i < 6; ++i) {
            RECT row{box.left + 6 - dot[i], box.top + 3 + i, box.left + 6 + dot[i], box.top + 4 + i};
            FillRect(dc, &row, GetSysColorBrush(COLOR_WINDOWTEXT));
          }
        }
      } else {
        FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
        if (s.checked) {
          RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
          FillRect(dc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
      }
      bool on = IsWindowEnabled(h);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(on ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      RECT tr{r.left + 16, r.top, r.right, r.bottom};
      std::string t = vx_window_text(h);
      DrawText(dc, t.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(h);
      SetCapture(h);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() == h) ReleaseCapture();
      RECT r;
      GetClientRect(h, &r);
      POINT p = point_of(l);
      if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return 0;
      [[fallthrough]];
    }
    case WM_CHAR:
      if (m == WM_CHAR && w != ' ') return 0;
      if ((vx_window_style(h) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        s.checked = !s.checked;
        InvalidateRect(h, nullptr, FALSE);
      }
      notify(h, BN_CLICKED);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_NCDESTROY: states().erase(h); break;
  }
  *handled = false;
  return 0;
}

}  // namespace vxwin

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, WPARAM(check), 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}
