#include "platform/win/msgbox.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/host/host.h"
#include "platform/win/draw.h"
#include "platform/win/gdi.h"
#include "platform/win/message.h"
#include "platform/win/win_state.h"

using namespace vxwin;

namespace {

struct Button {
  const char* name;
  int id;
};

std::vector<Button> buttons_for(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_RETRYCANCEL: return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

// What dismissing the box does: Cancel where there is one; a box without it
// answers its last button (No), an OK box OK.
int cancel_answer(const std::vector<Button>& b) {
  for (const Button& x : b)
    if (x.id == IDCANCEL) return IDCANCEL;
  return b.back().id;
}

const char* name_of(const std::vector<Button>& b, int id) {
  for (const Button& x : b)
    if (x.id == id) return x.name;
  return "?";
}

std::string strip_amp(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != '&') r += c;
  return r;
}

// Draws the box and waits for a click on a button (a person at the window).
int run_on_screen(const std::string& caption, const std::string& text, const std::vector<Button>& b) {
  HostScreen& s = host_screen();
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  int w = 260, lh = text_height() + 2;
  for (auto& l : lines) w = std::max(w, text_width(l) + 40);
  w = std::min(w, s.width - 20);
  int h = 20 + 16 + int(lines.size()) * lh + 16 + 26 + 12;
  RECT r{(s.width - w) / 2, (s.height - h) / 2, (s.width + w) / 2, (s.height + h) / 2};
  std::vector<uint32_t> saved;
  for (int y = r.top; y < r.bottom; y++)
    for (int x = r.left; x < r.right; x++) saved.push_back(s.pixels[size_t(y) * s.width + x]);
  std::vector<RECT> all{r};
  fill_rect(r, screen_color(GetSysColor(COLOR_WINDOW)), all);
  frame_rect(r, 0x000000, all);
  RECT cap{r.left + 1, r.top + 1, r.right - 1, r.top + 21};
  fill_rect(cap, screen_color(GetSysColor(COLOR_ACTIVECAPTION)), all);
  draw_text((r.left + r.right - text_width(caption)) / 2, cap.top + 3, caption, 0xFFFFFF, all);
  int y = cap.bottom + 16;
  for (auto& l : lines) {
    draw_text(r.left + 20, y, l, 0x000000, all);
    y += lh;
  }
  std::vector<RECT> br;
  int bw = 70, gap = 10, total = int(b.size()) * bw + int(b.size() - 1) * gap;
  int bx = (r.left + r.right - total) / 2, by = r.bottom - 38;
  for (const Button& x : b) {
    RECT rr{bx, by, bx + bw, by + 24};
    fill_rect(rr, screen_color(GetSysColor(COLOR_BTNFACE)), all);
    frame_rect(rr, 0x000000, all);
    draw_text((rr.left + rr.right - text_width(x.name)) / 2, rr.top + 4, x.name, 0x000000, all);
    br.push_back(rr);
    bx += bw + gap;
  }
  present(r);
  int answer = cancel_answer(b);
  VxTrackInput t;
  int pressed = -1;
  while (vx_track_next(&t, 600)) {
    if (t.escape) break;
    POINT p{t.x, t.y};
    if (t.down && !t.released) {
      pressed = -1;
      for (size_t i = 0; i < br.size(); i++)
        if (vx_pt_in_rect(br[i], p)) pressed = int(i);
    }
    if (t.released && pressed >= 0 && vx_pt_in_rect(br[size_t(pressed)], p)) {
      answer = b[size_t(pressed)].id;
      break;
    }
  }
  size_t i = 0;
  for (int yy = r.top; yy < r.bottom; yy++)
    for (int x = r.left; x < r.right; x++) s.pixels[size_t(yy) * s.width + x] = saved[i++];
  present(r);
  return answer;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "", c = caption ? caption : "Error";
  vx_log("messagebox", c + ": " + t);
  std::vector<Button> b = buttons_for(type);
  HostAnswer a;
  int result = cancel_answer(b);
  switch (host_take_answer("message box " + c + ": " + t, &a)) {
    case HostAnswerResult::Answered:
      if (a.kind == HostAnswerKind::Button) {
        bool found = false;
        for (const Button& x : b)
          if (iequals(strip_amp(a.text), x.name)) {
            result = x.id;
            found = true;
          }
        if (!found) {
          vx_log("messagebox", "no button \"" + a.text + "\" in the box; dismissed");
          host_answer_does_not_fit(a, "message box " + c + " has no button \"" + a.text + "\"");
        }
      } else if (a.kind == HostAnswerKind::Item) {
        if (a.item >= 1 && size_t(a.item) <= b.size()) result = b[size_t(a.item - 1)].id;
        else vx_log("messagebox", "no button " + std::to_string(a.item) + " in the box; dismissed");
      } else if (a.kind == HostAnswerKind::Manual) {
        result = run_on_screen(c, t, b);
      }
      break;
    case HostAnswerResult::Interactive:
      result = run_on_screen(c, t, b);
      break;
    case HostAnswerResult::Unanswered:
      break;
  }
  vx_log("messagebox", std::string("answer ") + name_of(b, result));
  return result;
}

void MessageBeep(UINT type) { vx_log("beep", "message beep " + std::to_string(type)); }
