#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/host/host.h"
#include "platform/menus/menu_internal.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"

namespace menus {

namespace {

std::vector<MenuHandle> g_bar;
std::vector<MenuHandle> g_subs;
Rect g_bar_rect = {0, 0, 0, 0};
SInt16 g_hilited = 0;

// What the bar looked like when last drawn, so an unchanged bar is not drawn again.
struct Drawn {
  std::vector<std::string> titles;
  std::vector<bool> enabled;
  SInt16 hilited = -1;
  Rect rect = {0, 0, 0, 0};
};
Drawn g_drawn;

Str255* to_pstr(const std::string& s, Str255* out) {
  (*out)[0] = UInt8(std::min<size_t>(s.size(), 255));
  std::memcpy(*out + 1, s.data(), (*out)[0]);
  return out;
}

}  // namespace

const std::vector<MenuHandle>& bar_menus() { return g_bar; }
const std::vector<MenuHandle>& sub_menus() { return g_subs; }

Rect bar_rect() {
  if (g_bar_rect.bottom <= g_bar_rect.top) {
    HostScreen& s = host_screen();
    g_bar_rect = {0, 0, kBarHeight, SInt16(s.width)};
  }
  return g_bar_rect;
}

Rect title_rect(size_t index) {
  Rect bar = bar_rect();
  TextFont(systemFont);
  TextSize(12);
  SInt16 x = SInt16(bar.left + 10);
  for (size_t i = 0; i < g_bar.size(); ++i) {
    Str255 t;
    SInt16 w = SInt16(StringWidth(*to_pstr(menu_title(g_bar[i]), &t)) + kTitleGap);
    if (i == index) return {bar.top, x, bar.bottom, SInt16(x + w)};
    x = SInt16(x + w);
  }
  return {0, 0, 0, 0};
}

Rect pulldown_rect(MenuHandle m, SInt16 left, SInt16 top) {
  if ((**m).menuWidth <= 0 || (**m).menuHeight <= 0) CalcMenuSize(m);
  return {top, left, SInt16(top + (**m).menuHeight), SInt16(left + (**m).menuWidth)};
}

ScreenDrawing::ScreenDrawing() {
  GetPort(&saved);
  SetPort(vx_screen_port());
  clip = NewRgn();
  GetClip(clip);
  Rect all = {-32767, -32767, 32767, 32767};
  ClipRect(&all);
  PenNormal();
  TextFont(systemFont);
  TextSize(12);
  TextFace(normal);
}

ScreenDrawing::~ScreenDrawing() {
  SetClip(clip);
  DisposeRgn(clip);
  RGBColor black = {0, 0, 0}, white = {65535, 65535, 65535};
  RGBForeColor(&black);
  RGBBackColor(&white);
  TextFace(normal);
  SetPort(saved);
}

void draw_title(size_t index, bool hilited) {
  ScreenDrawing d;
  Rect r = title_rect(index);
  MenuHandle m = g_bar[index];
  RGBColor ink = {0, 0, 0}, paper = {65535, 65535, 65535}, grey = {0x8000, 0x8000, 0x8000};
  RGBColor sel = {0x2000, 0x4000, 0x9000};
  RGBForeColor(hilited ? &sel : &paper);
  PaintRect(&r);
  bool enabled = ((**m).enableFlags & 1) != 0;
  RGBForeColor(hilited ? &paper : (enabled ? &ink : &grey));
  Str255 t;
  MoveTo(SInt16(r.left + kTitleGap / 2), SInt16(r.bottom - 5));
  DrawString(*to_pstr(menu_title(m), &t));
  host_present(r.left, r.top, r.right, r.bottom);
}

}  // namespace menus

using namespace menus;

void vx_menu_bar_set_rect(const Rect& r) {
  g_bar_rect = r;
  InvalMenuBar();
}

Rect vx_menu_bar_rect() { return bar_rect(); }

void InsertMenu(MenuHandle menu, SInt16 beforeID) {
  if (!menu) return;
  auto in = [&](const std::vector<MenuHandle>& v) { return std::find(v.begin(), v.end(), menu) != v.end(); };
  if (beforeID == -1) {
    if (!in(g_subs)) g_subs.push_back(menu);
    return;
  }
  if (in(g_bar)) return;
  auto at = std::find_if(g_bar.begin(), g_bar.end(), [&](MenuHandle m) { return (**m).menuID == beforeID; });
  g_bar.insert(beforeID == 0 ? g_bar.end() : at, menu);
  register_locator();
}

void DeleteMenu(SInt16 menuID) {
  auto gone = [&](MenuHandle m) { return (**m).menuID == menuID; };
  g_bar.erase(std::remove_if(g_bar.begin(), g_bar.end(), gone), g_bar.end());
  g_subs.erase(std::remove_if(g_subs.begin(), g_subs.end(), gone), g_subs.end());
  if (g_hilited == menuID) g_hilited = 0;
}

void ClearMenuBar() {
  g_bar.clear();
  g_subs.clear();
  g_hilited = 0;
  InvalMenuBar();
}

MenuHandle GetMHandle(SInt16 menuID) {
  for (auto* v : {&g_bar, &g_subs})
    for (MenuHandle m : *v)
      if ((**m).menuID == menuID) return m;
  return nullptr;
}

void InvalMenuBar() { g_drawn = Drawn{}; }

void DrawMenuBar() {
  Drawn now;
  now.rect = bar_rect();
  now.hilited = g_hilited;
  for (MenuHandle m : g_bar) {
    now.titles.push_back(menu_title(m));
    now.enabled.push_back(((**m).enableFlags & 1) != 0);
  }
  if (now.titles == g_drawn.titles && now.enabled == g_drawn.enabled && now.hilited == g_drawn.hilited &&
      now.rect == g_drawn.rect)
    return;  // nothing changed since the last drawing
  {
    ScreenDrawing d;
    RGBColor paper = {65535, 65535, 65535}, line = {0x6000, 0x6000, 0x6000};
    Rect r = now.rect;
    RGBForeColor(&paper);
    PaintRect(&r);
    RGBForeColor(&line);
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    host_present(r.left, r.top, r.right, r.bottom);
  }
  for (size_t i = 0; i < g_bar.size(); ++i) draw_title(i, (**g_bar[i]).menuID == g_hilited);
  g_drawn = now;
}

void HiliteMenu(SInt16 menuID) {
  if (menuID == g_hilited) return;
  for (size_t i = 0; i < g_bar.size(); ++i) {
    SInt16 id = (**g_bar[i]).menuID;
    if (id == g_hilited) draw_title(i, false);
    if (id == menuID) draw_title(i, true);
  }
  g_hilited = menuID;
  g_drawn.hilited = menuID;
}

SInt16 vx_menu_hilited() { return g_hilited; }

Rect vx_menu_title_rect(SInt16 menuID) {
  for (size_t i = 0; i < g_bar.size(); ++i)
    if ((**g_bar[i]).menuID == menuID) return title_rect(i);
  return {0, 0, 0, 0};
}

SInt16 GetMBarHeight() {
  Rect r = bar_rect();
  return SInt16(r.bottom - r.top);
}

SInt32 MenuKey(SInt16 ch) {
  int want = std::toupper(ch & 0xFF);
  auto search = [&](MenuHandle m) -> SInt32 {
    SInt16 n = CountMItems(m);
    for (SInt16 i = 1; i <= n; ++i) {
      UInt8* a = item_attrs(m, i);
      if (!a[1] || a[1] == kSubmenuCmd || std::toupper(a[1]) != want) continue;
      if (!item_enabled(m, i)) return 0;
      return (SInt32((**m).menuID) << 16) | i;
    }
    return -1;
  };
  for (MenuHandle m : g_bar) {
    SInt32 r = search(m);
    if (r > 0) HiliteMenu((**m).menuID);
    if (r >= 0) return r;
  }
  for (MenuHandle m : g_subs) {
    SInt32 r = search(m);
    if (r >= 0) {
      // A submenu's command highlights the bar menu it hangs from.
      for (MenuHandle owner : g_bar) {
        SInt16 n = CountMItems(owner);
        for (SInt16 i = 1; i <= n; ++i) {
          UInt8* a = item_attrs(owner, i);
          if (r > 0 && a[1] == kSubmenuCmd && a[2] == (**m).menuID) HiliteMenu((**owner).menuID);
        }
      }
      return r;
    }
  }
  return 0;
}
