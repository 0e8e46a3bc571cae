#include <algorithm>
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/menus/menu_internal.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"

namespace menus {

namespace {
unsigned char* data(MenuHandle m) { return (**m).menuData; }
size_t block_end(MenuHandle m) { return size_t(GetHandleSize(reinterpret_cast<Handle>(m))) - kMenuHeaderSize; }
}  // namespace

size_t title_size(MenuHandle m) { return size_t(data(m)[0]) + 1; }

size_t item_offset(MenuHandle m, SInt16 item) {
  size_t at = title_size(m), end = block_end(m);
  for (SInt16 k = 1; k < item && at < end && data(m)[at] != 0; ++k) at += size_t(data(m)[at]) + 1 + 4;
  return std::min(at, end - 1);
}

UInt8* item_attrs(MenuHandle m, SInt16 item) {
  if (item < 1 || item > CountMItems(m)) return nullptr;
  size_t at = item_offset(m, item);
  return data(m) + at + 1 + data(m)[at];
}

std::string item_text(MenuHandle m, SInt16 item) {
  if (item < 1 || item > CountMItems(m)) return {};
  size_t at = item_offset(m, item);
  return std::string(reinterpret_cast<char*>(data(m) + at + 1), data(m)[at]);
}

std::string menu_title(MenuHandle m) { return std::string(reinterpret_cast<char*>(data(m) + 1), data(m)[0]); }

bool is_separator(MenuHandle m, SInt16 item) {
  std::string t = item_text(m, item);
  return !t.empty() && t[0] == '-';
}

bool item_enabled(MenuHandle m, SInt16 item) {
  SInt32 f = (**m).enableFlags;
  if (!(f & 1)) return false;
  if (is_separator(m, item)) return false;
  return item > 31 || (f & (SInt32(1) << item));
}

SInt16 item_height() {
  static SInt16 h = 0;
  if (!h) {
    TextFont(systemFont);
    TextSize(12);
    FontInfo fi;
    GetFontInfo(&fi);
    h = SInt16(std::max(16, fi.ascent + fi.descent + fi.leading + 2));
  }
  return h;
}

}  // namespace menus

using namespace menus;

namespace {

// Inserts one item's bytes at `at` (offset in menuData) and shifts the
// enable bits of the items after it.
void insert_item_bytes(MenuHandle m, SInt16 newIndex, const std::string& text, UInt8 icon, UInt8 cmd, UInt8 mark,
                       UInt8 style, bool enabled) {
  Handle h = reinterpret_cast<Handle>(m);
  size_t at = item_offset(m, newIndex);
  size_t add = text.size() + 1 + 4;
  Size old = GetHandleSize(h);
  SetHandleSize(h, old + Size(add));
  if (MemError() != noErr) return;
  unsigned char* d = (**m).menuData;
  size_t tail = size_t(old) - kMenuHeaderSize - at;
  std::memmove(d + at + add, d + at, tail);
  d[at] = UInt8(text.size());
  std::memcpy(d + at + 1, text.data(), text.size());
  UInt8* a = d + at + 1 + text.size();
  a[0] = icon;
  a[1] = cmd;
  a[2] = mark;
  a[3] = style;
  // Items after the new one move up one enable bit.
  SInt32 f = (**m).enableFlags;
  UInt32 keep = newIndex >= 32 ? 0xFFFFFFFFu : ((1u << newIndex) - 1);
  UInt32 moved = (UInt32(f) & ~keep) << 1;
  UInt32 bit = newIndex < 32 ? (enabled ? (1u << newIndex) : 0) : 0;
  (**m).enableFlags = SInt32((UInt32(f) & keep) | moved | bit);
}

// Parses AppendMenu's text: items separated by ';' or return, each with
// its metacharacters.
void add_items(MenuHandle m, const unsigned char* s, size_t n, SInt16 after) {
  SInt16 index = after + 1;
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    while (j < n && s[j] != ';' && s[j] != '\r') ++j;
    if (j > i) {
      std::string text;
      UInt8 icon = 0, cmd = 0, mark = 0, style = 0;
      bool enabled = true;
      for (size_t k = i; k < j; ++k) {
        unsigned char c = s[k];
        bool hasArg = k + 1 < j;
        if (c == '^' && hasArg) {
          icon = UInt8(s[++k] - '0');
        } else if (c == '!' && hasArg) {
          mark = s[++k];
        } else if (c == '/' && hasArg) {
          cmd = s[++k];
        } else if (c == '<' && hasArg) {
          switch (s[++k]) {
            case 'B': style |= bold; break;
            case 'I': style |= italic; break;
            case 'U': style |= underline; break;
            case 'O': style |= outline; break;
            case 'S': style |= shadow; break;
            default: break;
          }
        } else if (c == '(') {
          enabled = false;
        } else {
          text += char(c);
        }
      }
      if (!text.empty() && text[0] == '-') enabled = false;
      insert_item_bytes(m, index++, text, icon, cmd, mark, style, enabled);
    }
    i = j + 1;
  }
}

}  // namespace

MenuHandle NewMenu(SInt16 menuID, ConstStringPtr title) {
  UInt8 len = title ? title[0] : 0;
  Handle h = NewHandleClear(Size(kMenuHeaderSize + 1 + len + 1));
  if (!h) return nullptr;
  MenuHandle m = reinterpret_cast<MenuHandle>(h);
  (**m).menuID = menuID;
  (**m).enableFlags = -1;
  (**m).menuData[0] = len;
  if (len) std::memcpy((**m).menuData + 1, title + 1, len);
  return m;
}

MenuHandle GetMenu(SInt16 resourceID) {
  Handle res = GetResource(FOURCC("MENU"), resourceID);
  if (!res || !*res) return nullptr;
  // Stored: id, width, height, definition id, filler, enable flags, title,
  // then items; all big-endian.
  Size size = GetHandleSize(res);
  const UInt8* b = reinterpret_cast<const UInt8*>(*res);
  if (size < 15 || 14 + 1 + b[14] > size) return nullptr;
  Str255 title;
  std::memcpy(title, b + 14, size_t(b[14]) + 1);
  MenuHandle m = NewMenu(SInt16(get_be16(b)), title);
  if (!m) return nullptr;
  SInt32 flags = SInt32(get_be32(b + 10));
  size_t at = 15 + b[14];
  SInt16 index = 1;
  while (at < size_t(size) && b[at] != 0) {
    size_t len = b[at];
    if (at + 1 + len + 4 > size_t(size)) break;  // a damaged item list ends the menu
    std::string text(reinterpret_cast<const char*>(b + at + 1), len);
    const UInt8* a = b + at + 1 + len;
    insert_item_bytes(m, index, text, a[0], a[1], a[2], a[3], true);
    at += 1 + len + 4;
    ++index;
  }
  (**m).enableFlags = flags;
  CalcMenuSize(m);
  return m;
}

void DisposeMenu(MenuHandle menu) {
  if (menu) DisposeHandle(reinterpret_cast<Handle>(menu));
}

void AppendMenu(MenuHandle menu, ConstStringPtr data) {
  if (!menu || !data) return;
  add_items(menu, data + 1, data[0], CountMItems(menu));
  CalcMenuSize(menu);  // the Menu Manager keeps the size up to date after every change
}

void InsMenuItem(MenuHandle menu, ConstStringPtr data, SInt16 afterItem) {
  if (!menu || !data) return;
  SInt16 count = CountMItems(menu);
  add_items(menu, data + 1, data[0], std::clamp<SInt16>(afterItem, 0, count));
  CalcMenuSize(menu);
}

namespace {
// Takes an item's bytes and enable bit out of the menu (the size is left to the caller).
void remove_item(MenuHandle m, SInt16 item) {
  Handle h = reinterpret_cast<Handle>(m);
  size_t at = item_offset(m, item);
  size_t len = size_t((**m).menuData[at]) + 1 + 4;
  Size old = GetHandleSize(h);
  size_t tail = size_t(old) - kMenuHeaderSize - at - len;
  std::memmove((**m).menuData + at, (**m).menuData + at + len, tail);
  SetHandleSize(h, old - Size(len));
  if (item < 32) {
    // Items after the deleted one move down one enable bit; the last bit
    // stands for an item past 31, which is always enabled.
    UInt32 f = UInt32((**m).enableFlags);
    UInt32 keep = (1u << item) - 1;
    (**m).enableFlags = SInt32((f & keep) | ((f >> 1) & ~keep) | 0x80000000u);
  }
}
}  // namespace

void DelMenuItem(MenuHandle m, SInt16 item) {
  if (item < 1 || item > CountMItems(m)) return;
  remove_item(m, item);
  CalcMenuSize(m);
}

void AddResMenu(MenuHandle menu, ResType type) {
  SInt16 n = CountResources(type);
  for (SInt16 i = 1; i <= n; ++i) {
    SetResLoad(false);
    Handle h = GetIndResource(type, i);
    SetResLoad(true);
    if (!h) continue;
    SInt16 id;
    ResType t;
    Str255 name;
    GetResInfo(h, &id, &t, name);
    if (name[0] && name[1] != '.' && name[1] != '%') {
      // The name is taken as it stands: no metacharacters.
      insert_item_bytes(menu, SInt16(CountMItems(menu) + 1), std::string(reinterpret_cast<char*>(name + 1), name[0]), 0,
                        0, 0, 0, true);
    }
  }
  CalcMenuSize(menu);
}

void SetItem(MenuHandle m, SInt16 item, ConstStringPtr text) {
  if (!m || item < 1 || item > CountMItems(m)) return;
  UInt8* a = item_attrs(m, item);
  UInt8 icon = a[0], cmd = a[1], mark = a[2], style = a[3];
  bool enabled = item > 31 || ((**m).enableFlags & (SInt32(1) << item));
  remove_item(m, item);
  insert_item_bytes(m, item, std::string(reinterpret_cast<const char*>(text + 1), text[0]), icon, cmd, mark, style,
                    enabled);
  CalcMenuSize(m);
}

void GetItem(MenuHandle m, SInt16 item, StringPtr text) {
  std::string t = m ? item_text(m, item) : std::string();
  text[0] = UInt8(std::min<size_t>(t.size(), 255));
  std::memcpy(text + 1, t.data(), text[0]);
}

SInt16 CountMItems(MenuHandle m) {
  if (!m) return 0;
  size_t at = title_size(m), end = block_end(m);
  SInt16 n = 0;
  while (at < end && (**m).menuData[at] != 0) {
    at += size_t((**m).menuData[at]) + 1 + 4;
    ++n;
  }
  return n;
}

void EnableItem(MenuHandle m, SInt16 item) {
  if (m && item >= 0 && item < 32) (**m).enableFlags |= SInt32(1u << item);
}

void DisableItem(MenuHandle m, SInt16 item) {
  if (m && item >= 0 && item < 32) (**m).enableFlags &= ~SInt32(1u << item);
}

void CheckItem(MenuHandle m, SInt16 item, Boolean checked) { SetItemMark(m, item, checked ? checkMark : noMark); }

#define VX_ITEM_FIELD(setter, getter, type, index)          \
  void setter(MenuHandle m, SInt16 item, type v) {           \
    if (UInt8* a = m ? item_attrs(m, item) : nullptr) a[index] = UInt8(v); \
  }                                                          \
  void getter(MenuHandle m, SInt16 item, type* v) {          \
    UInt8* a = m ? item_attrs(m, item) : nullptr;            \
    *v = a ? type(a[index]) : type(0);                       \
  }
VX_ITEM_FIELD(SetItemIcon, GetItemIcon, SInt16, 0)
VX_ITEM_FIELD(SetItemCmd, GetItemCmd, SInt16, 1)
VX_ITEM_FIELD(SetItemMark, GetItemMark, SInt16, 2)
VX_ITEM_FIELD(SetItemStyle, GetItemStyle, Style, 3)
#undef VX_ITEM_FIELD

void CalcMenuSize(MenuHandle m) {
  if (!m) return;
  TextFont(systemFont);
  TextSize(12);
  SInt16 n = CountMItems(m);
  SInt16 width = 0;
  for (SInt16 i = 1; i <= n; ++i) {
    std::string t = item_text(m, i);
    Str255 s;
    s[0] = UInt8(t.size());
    std::memcpy(s + 1, t.data(), t.size());
    SInt16 w = SInt16(StringWidth(s) + 30);  // mark column and margin
    UInt8* a = item_attrs(m, i);
    if (a[1] == kSubmenuCmd) w += 16;
    else if (a[1]) w += 50;  // "Ctrl+X"
    width = std::max(width, w);
  }
  (**m).menuWidth = std::max<SInt16>(width, 60);
  (**m).menuHeight = SInt16(n * item_height());
}

bool vx_menu_item_info(MenuHandle m, SInt16 item, VxMenuItemInfo* out) {
  if (!m || item < 1 || item > CountMItems(m)) return false;
  std::string t = item_text(m, item);
  out->text[0] = UInt8(t.size());
  std::memcpy(out->text + 1, t.data(), t.size());
  out->enabled = item_enabled(m, item);
  UInt8* a = item_attrs(m, item);
  out->icon = a[0];
  out->cmd = a[1];
  out->mark = a[2];
  out->style = a[3];
  out->separator = is_separator(m, item);
  return true;
}
