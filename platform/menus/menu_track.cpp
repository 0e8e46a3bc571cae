#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/events/events.h"
#include "platform/host/drive.h"
#include "platform/host/host.h"
#include "platform/kit/forward.h"
#include "platform/osutils/osutils.h"
#include "platform/menus/menu_internal.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"

namespace {

using namespace menus;

constexpr SInt16 kShadow = 2;

// A pulled-down menu: where it is, what was under it, which item is lit.
struct OpenMenu {
  MenuHandle menu = nullptr;
  Rect rect = {0, 0, 0, 0};
  std::vector<uint32_t> saved;  // screen pixels under the menu and its shadow
  Rect savedRect = {0, 0, 0, 0};
  SInt16 lit = 0;
};

Rect clip_to_screen(Rect r) {
  HostScreen& s = host_screen();
  r.left = std::max<SInt16>(r.left, 0);
  r.top = std::max<SInt16>(r.top, 0);
  r.right = std::min<SInt16>(r.right, SInt16(s.width));
  r.bottom = std::min<SInt16>(r.bottom, SInt16(s.height));
  return r;
}

void save_under(OpenMenu& o) {
  // The frame lies one pixel outside the menu, the shadow below and right.
  Rect r = o.rect;
  r.left = SInt16(r.left - 1);
  r.top = SInt16(r.top - 1);
  r.right = SInt16(r.right + kShadow);
  r.bottom = SInt16(r.bottom + kShadow);
  o.savedRect = clip_to_screen(r);
  HostScreen& s = host_screen();
  o.saved.clear();
  for (SInt16 y = o.savedRect.top; y < o.savedRect.bottom; ++y)
    o.saved.insert(o.saved.end(), s.pixels.begin() + y * s.width + o.savedRect.left,
                   s.pixels.begin() + y * s.width + o.savedRect.right);
}

void restore_under(OpenMenu& o) {
  HostScreen& s = host_screen();
  Rect r = o.savedRect;
  SInt32 w = r.right - r.left;
  size_t k = 0;
  for (SInt16 y = r.top; y < r.bottom && w > 0; ++y, k += size_t(w))
    std::copy(o.saved.begin() + SInt64(k), o.saved.begin() + SInt64(k) + w, s.pixels.begin() + y * s.width + r.left);
  host_present(r.left, r.top, r.right, r.bottom);
}

Rect item_rect(const OpenMenu& o, SInt16 item) {
  SInt16 top = SInt16(o.rect.top + (item - 1) * item_height());
  return {top, o.rect.left, SInt16(top + item_height()), o.rect.right};
}

void pstr(const std::string& s, Str255 out) {
  out[0] = UInt8(std::min<size_t>(s.size(), 255));
  std::memcpy(out + 1, s.data(), out[0]);
}

void draw_item(const OpenMenu& o, SInt16 item, bool lit) {
  ScreenDrawing d;
  MenuHandle m = o.menu;
  Rect r = item_rect(o, item);
  RGBColor paper = {65535, 65535, 65535}, ink = {0, 0, 0}, grey = {0x8000, 0x8000, 0x8000};
  RGBColor sel = {0x2000, 0x4000, 0x9000};
  RGBForeColor(lit ? &sel : &paper);
  PaintRect(&r);
  if (is_separator(m, item)) {
    RGBForeColor(&grey);
    SInt16 y = SInt16((r.top + r.bottom) / 2);
    MoveTo(SInt16(r.left + 2), y);
    LineTo(SInt16(r.right - 3), y);
  } else {
    bool enabled = item_enabled(m, item);
    RGBForeColor(lit ? &paper : (enabled ? &ink : &grey));
    UInt8* a = item_attrs(m, item);
    SInt16 base = SInt16(r.bottom - 4);
    if (a[2] && a[1] != kSubmenuCmd) {
      MoveTo(SInt16(r.left + 3), base);
      DrawChar(a[2] == checkMark ? 0xC3 : a[2]);  // the check shown as the root sign glyph
    }
    TextFace(a[3]);
    Str255 t;
    pstr(item_text(m, item), t);
    MoveTo(SInt16(r.left + 15), base);
    DrawString(t);
    TextFace(normal);
    if (a[1] == kSubmenuCmd) {
      MoveTo(SInt16(r.right - 12), base);
      DrawChar('>');
    } else if (a[1]) {
      std::string keys = std::string("Ctrl+") + char(a[1]);
      pstr(keys, t);
      MoveTo(SInt16(r.right - 8 - StringWidth(t)), base);
      DrawString(t);
    }
  }
  host_present(r.left, r.top, r.right, r.bottom);
}

void open_menu(OpenMenu& o, MenuHandle m, SInt16 left, SInt16 top) {
  o.menu = m;
  o.rect = pulldown_rect(m, left, top);
  HostScreen& s = host_screen();
  // Keep the whole menu on the screen.
  if (o.rect.right + kShadow > s.width) OffsetRect(&o.rect, SInt16(s.width - kShadow - o.rect.right), 0);
  if (o.rect.bottom + kShadow > s.height) OffsetRect(&o.rect, 0, SInt16(s.height - kShadow - o.rect.bottom));
  if (o.rect.left < 0) OffsetRect(&o.rect, SInt16(-o.rect.left), 0);
  if (o.rect.top < 0) OffsetRect(&o.rect, 0, SInt16(-o.rect.top));
  o.lit = 0;
  save_under(o);
  {
    ScreenDrawing d;
    RGBColor frame = {0x4000, 0x4000, 0x4000}, shade = {0xA000, 0xA000, 0xA000};
    RGBForeColor(&shade);
    Rect sh = o.rect;
    OffsetRect(&sh, kShadow, kShadow);
    PaintRect(&sh);
    Rect outer = o.rect;
    InsetRect(&outer, -1, -1);
    RGBForeColor(&frame);
    FrameRect(&outer);
  }
  SInt16 n = CountMItems(m);
  for (SInt16 i = 1; i <= n; ++i) draw_item(o, i, false);
}

void close_menu(OpenMenu& o) {
  if (!o.menu) return;
  restore_under(o);
  o.menu = nullptr;
  o.lit = 0;
}

SInt16 item_at(const OpenMenu& o, Point p) {
  if (!o.menu || !PtInRect(p, &o.rect)) return 0;
  return SInt16((p.v - o.rect.top) / item_height() + 1);
}

MenuHandle submenu_of(MenuHandle m, SInt16 item) {
  UInt8* a = item_attrs(m, item);
  if (!a || a[1] != kSubmenuCmd) return nullptr;
  for (MenuHandle s : sub_menus())
    if ((**s).menuID == a[2]) return s;
  return nullptr;
}

Point mouse_now() {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(vx_screen_port());
  Point p;
  GetMouse(&p);
  SetPort(saved);
  return p;
}

// Tracks the button through a stack of open menus (a pull-down or pop-up and
// its submenus) and answers the chosen (menu, item).
// The menus open while a choice is being made, for the scripts' locator.
const std::vector<OpenMenu>* g_tracking = nullptr;

SInt32 track(std::vector<OpenMenu>& stack, bool fromBar, SInt16* barIndex, const Point* start) {
  struct Tracking {
    const std::vector<OpenMenu>* saved = g_tracking;
    explicit Tracking(const std::vector<OpenMenu>* s) { g_tracking = s; }
    ~Tracking() { g_tracking = saved; }
  } tracking(&stack);
  SInt32 chosen = 0;
  for (bool first = true;; first = false) {
    // The first pass looks where the button went down, so the menu under
    // the press opens even when the pointer has already moved on.
    bool down = first || StillDown();
    Point p = first && start ? *start : mouse_now();
    // Over the bar: another title opens its menu.
    if (fromBar && barIndex) {
      Rect bar = bar_rect();
      if (PtInRect(p, &bar)) {
        for (size_t i = 0; i < bar_menus().size(); ++i) {
          Rect t = title_rect(i);
          if (!PtInRect(p, &t) || SInt16(i) == *barIndex) continue;
          while (!stack.empty()) {
            close_menu(stack.back());
            stack.pop_back();
          }
          if (*barIndex >= 0) draw_title(size_t(*barIndex), false);
          *barIndex = SInt16(i);
          draw_title(i, true);
          stack.emplace_back();
          open_menu(stack.back(), bar_menus()[i], t.left, bar.bottom);
        }
      }
    }
    // The deepest open menu under the pointer takes it.
    int level = -1;
    SInt16 item = 0;
    for (int k = int(stack.size()) - 1; k >= 0; --k) {
      item = item_at(stack[size_t(k)], p);
      if (item) {
        level = k;
        break;
      }
    }
    if (level >= 0) {
      // Menus opened deeper than the one under the pointer close, unless the
      // pointer is on the item that opened them.
      while (int(stack.size()) > level + 1) {
        OpenMenu& child = stack.back();
        OpenMenu& parent = stack[stack.size() - 2];
        if (parent.lit == item && int(stack.size()) - 2 == level && submenu_of(parent.menu, item) == child.menu) break;
        close_menu(child);
        stack.pop_back();
      }
    }
    for (size_t k = 0; k < stack.size(); ++k) {
      OpenMenu& o = stack[k];
      SInt16 want = int(k) == level ? item : (k + 1 < stack.size() ? o.lit : 0);
      if (want && !item_enabled(o.menu, want)) want = 0;
      if (want != o.lit) {
        if (o.lit) draw_item(o, o.lit, false);
        if (want) draw_item(o, want, true);
        o.lit = want;
      }
    }
    if (level >= 0 && stack[size_t(level)].lit && int(stack.size()) == level + 1) {
      OpenMenu& o = stack[size_t(level)];
      if (MenuHandle sub = submenu_of(o.menu, o.lit)) {
        Rect r = item_rect(o, o.lit);
        stack.emplace_back();
        open_menu(stack.back(), sub, SInt16(r.right - 4), r.top);
      }
    }
    if (!down) {
      if (level >= 0) {
        OpenMenu& o = stack[size_t(level)];
        if (o.lit && !submenu_of(o.menu, o.lit)) chosen = (SInt32((**o.menu).menuID) << 16) | o.lit;
      }
      break;
    }
    Delay(1, nullptr);  // the pointer moves at most once a tick
  }
  while (!stack.empty()) {
    close_menu(stack.back());
    stack.pop_back();
  }
  return chosen;
}

SInt16 item_named(MenuHandle m, const std::string& name) {
  for (SInt16 k = 1, n = CountMItems(m); k <= n; ++k)
    if (host_menu_name_matches(name, item_text(m, k))) return k;
  return 0;
}

// The drive scripts' locator: the screen point of a title, or of an item of
// the menu that title opens (whether it is open or not). An item path
// "Parent > Child" names an item of a submenu, found once that submenu is open.
bool locate(const std::string& title, const std::string& item, int* x, int* y) {
  const auto& bar = bar_menus();
  for (size_t i = 0; i < bar.size(); ++i) {
    if (!host_menu_name_matches(title, menu_title(bar[i]))) continue;
    Rect t = title_rect(i);
    if (item.empty()) {
      *x = (t.left + t.right) / 2;
      *y = (t.top + t.bottom) / 2;
      return true;
    }
    std::vector<std::string> path;
    for (size_t from = 0;;) {
      size_t at = item.find(" > ", from);
      path.push_back(item.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 3;
    }
    MenuHandle m = bar[i];
    Rect r = pulldown_rect(m, t.left, bar_rect().bottom);
    for (size_t level = 0; level < path.size(); ++level) {
      SInt16 k = item_named(m, path[level]);
      if (!k) return false;
      if (level + 1 == path.size()) {
        *x = r.left + 20;
        *y = r.top + (k - 1) * item_height() + item_height() / 2;
        return true;
      }
      MenuHandle sub = submenu_of(m, k);
      if (!sub || !g_tracking) return false;
      const OpenMenu* open = nullptr;
      for (const OpenMenu& o : *g_tracking)
        if (o.menu == sub) open = &o;
      if (!open) return false;  // not pulled out yet
      m = sub;
      r = open->rect;
    }
    return false;
  }
  return false;
}

// The program's routine that brings its menus up to date before one drops.
VxMenuPrepareHook g_prepare = nullptr;

// One menu's items as `Path: Item` lines; a submenu's items follow its
// parent as `Path: Parent > Item`.
void list_items(MenuHandle m, const std::string& path, std::vector<std::string>* lines, int depth) {
  for (SInt16 k = 1, n = CountMItems(m); k <= n; ++k) {
    VxMenuItemInfo info;
    if (!vx_menu_item_info(m, k, &info) || info.separator) continue;
    std::string text = item_text(m, k);
    if (!text.empty() && UInt8(text.back()) == 0xC9) text.replace(text.size() - 1, 1, "...");  // the ellipsis
    std::string line = path + text;
    if (!info.enabled) line += " (off)";
    // A submenu parent's mark field holds its submenu's id, not a check.
    MenuHandle sub = submenu_of(m, k);
    if (info.cmd == kSubmenuCmd) line += " (submenu)";
    else if (info.mark) line += " (checked)";
    lines->push_back(line);
    if (sub && depth < 4) list_items(sub, path + text + " > ", lines, depth + 1);
  }
}

// Every item of every menu in the bar as a person sees it pulled down, for a
// script's `menus` command.
std::vector<std::string> list_menus() {
  if (g_prepare) g_prepare();
  std::vector<std::string> lines;
  for (MenuHandle m : bar_menus()) list_items(m, menu_title(m) + ": ", &lines, 0);
  return lines;
}

}  // namespace

namespace menus {
void register_locator() {
  static bool done = false;
  if (!done) {
    done = true;
    host_set_menu_locator(locate);
    host_set_menu_lister(list_menus);
  }
}
}  // namespace menus

void vx_menu_set_prepare_hook(VxMenuPrepareHook fn) { g_prepare = fn; }

SInt32 MenuSelect(Point startPt) {
  // A choice made on the Windows side (accelerators, the frame's menus, the
  // quit choice) arrives as a press at the kit's point and is answered at once.
  SInt16 bar = 0, choice = 0;
  if (startPt == kKitMenuChoicePoint && vx_kit_take_menu_choice(&bar, &choice)) {
    if (bar < 1 || size_t(bar) > bar_menus().size()) return 0;
    MenuHandle m = bar_menus()[size_t(bar - 1)];
    SInt16 item = choice == -1 ? CountMItems(m) : choice;
    if (item < 1 || item > CountMItems(m) || !item_enabled(m, item)) return 0;
    HiliteMenu((**m).menuID);
    return (SInt32((**m).menuID) << 16) | item;
  }
  SInt16 barIndex = -1;
  std::vector<OpenMenu> stack;
  SInt32 chosen = track(stack, true, &barIndex, &startPt);
  if (barIndex >= 0) {
    if (chosen) {
      HiliteMenu((**bar_menus()[size_t(barIndex)]).menuID);  // stays lit until the command is done
    } else {
      draw_title(size_t(barIndex), false);
      HiliteMenu(0);
    }
  }
  return chosen;
}

SInt32 PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem) {
  if (!menu) return 0;
  if ((**menu).menuWidth <= 0) CalcMenuSize(menu);
  std::vector<OpenMenu> stack(1);
  SInt16 y = SInt16(top - (std::max<SInt16>(popUpItem, 1) - 1) * item_height());
  open_menu(stack[0], menu, left, y);
  return track(stack, false, nullptr, nullptr);
}
