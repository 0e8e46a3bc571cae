/*
 * Keeps a list of entries for each plug-in menu, parallel to the menu's items, so that an item
 * number leads straight to its entry. A module's resources are checked and turned into a
 * description, which add_plugin_entry uses to place the entry in the list and its item in the menu
 * at the same position. Once the entries are added, attach_filter_menus hangs the filter menus
 * under menu 10. Anything that inserts an item in a plug-in menu without its entry breaks the
 * lookups.
 */
#include "fileio/plugin_entries.h"

#include <cstring>

#include "fileio/plugin_menus.h"
#include "platform/menus/menus.h"
#include "platform/osutils/intl.h"

namespace {

constexpr OSType kFilterKind = FOURCC("8BFM");
constexpr OSType kAcquireKind = FOURCC("8BAM");
constexpr SInt16 kFirstPluginGroupItem = 11;  // menu 10: the filter menus follow its item 10

struct PluginMenu {
  SInt16 id = 0;
  MenuHandle handle = nullptr;
  std::vector<PluginEntry> entries;  // in the order of the menu's items
};

std::vector<PluginMenu>& plugin_menus() {
  static std::vector<PluginMenu> menus;
  return menus;
}

PluginMenu* find_menu(SInt16 id) {
  for (PluginMenu& m : plugin_menus())
    if (m.id == id) return &m;
  return nullptr;
}

// Menus 50, 51 and 60 come from the resources; category submenus are made.
PluginMenu* take_menu(SInt16 id, ConstStringPtr title) {
  // A menu already listed is returned as it is, and the title is then ignored.
  if (PluginMenu* m = find_menu(id)) return m;
  // GetMHandle finds a menu that is already installed; only when there is none does GetMenu read
  // it from the resources.
  MenuHandle h = title ? NewMenu(id, title) : GetMHandle(id);
  if (!h && !title) h = GetMenu(id);
  if (!h) return nullptr;
  // Points into the vector, so it lapses when another menu is added; add_plugin_entry fetches its
  // list after the submenu has been made for that reason.
  return &plugin_menus().emplace_back(PluginMenu{id, h, {}});
}

bool same_text(ConstStringPtr a, ConstStringPtr b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

void copy_text(StringPtr to, ConstStringPtr from) { std::memcpy(to, from, size_t(from[0]) + 1); }

// Items are given their text after insertion, so that characters the Menu
// Manager would read as commands (';', '(', '^', '!') stay plain text.
void insert_item(MenuHandle menu, ConstStringPtr text, SInt16 after) {
  static const UInt8 kPlaceholder[] = {1, ' '};
  InsMenuItem(menu, kPlaceholder, after);
  SetItem(menu, SInt16(after + 1), text);
}

// The item before which the text keeps the items from `first` on sorted.
SInt16 sorted_place(MenuHandle menu, ConstStringPtr text, SInt16 first) {
  // Answers a position counted from 1. With Blur and Sharpen in the menu, Noise gives 2; a text
  // equal to an item goes after it, and one that sorts last gets the count plus 1.
  const SInt16 count = CountMItems(menu);
  Str255 item;
  for (SInt16 i = first; i <= count; ++i) {
    GetItem(menu, i, item);
    if (IUCompString(text, item) < 0) return i;
  }
  return SInt16(count + 1);
}

// Reads a zero-terminated text of at most 255 characters at *at.
bool read_text(const UInt8* block, Size size, Size* at, StringPtr out) {
  Size end = *at;
  while (end < size && block[end] != 0) ++end;
  // A text that reaches the block's end without a zero is refused, and *at moves only on success.
  if (end >= size || end - *at > 255) return false;
  out[0] = UInt8(end - *at);
  std::memcpy(out + 1, block + *at, size_t(out[0]));
  *at = end + 1;
  return true;
}

bool read_u16(const UInt8* block, Size size, Size* at, UInt16* out) {
  // Values are stored high byte first, whatever the machine's own order.
  if (*at + 2 > size) return false;
  *out = UInt16(block[*at] << 8 | block[*at + 1]);
  *at += 2;
  return true;
}

}  // namespace

bool parse_plugin_description(const UInt8* kind, Size kindSize, const UInt8* pimi, Size pimiSize,
                              PluginDescription* out) {
  // A false answer can leave *out partly filled, so its texts count only after true.
  if (!kind || !pimi || kindSize < 0 || pimiSize < 0) return false;
  Size at = 0;
  UInt16 version = 0;
  if (!read_u16(kind, kindSize, &at, &version) || version != 3) return false;
  if (!read_text(kind, kindSize, &at, out->menu_text) || out->menu_text[0] == 0) return false;
  at = 0;
  UInt16 value = 0, skipped = 0;
  if (!read_u16(pimi, pimiSize, &at, &version) || version != 3) return false;
  if (!read_text(pimi, pimiSize, &at, out->category)) return false;
  if (!read_u16(pimi, pimiSize, &at, &value) || value != 4) return false;
  // Each pass overwrites the same variable, so after the loop it holds the fourth value, the byte
  // count.
  for (int i = 0; i < 4; ++i)
    if (!read_u16(pimi, pimiSize, &at, &skipped)) return false;
  // Compared with what remains of the block before the position moves, so it cannot run past the
  // end.
  if (skipped > pimiSize - at) return false;
  at += skipped;
  // The value is read only to step over it; four more bytes must follow for the host code.
  if (!read_u16(pimi, pimiSize, &at, &value) || at + 4 > pimiSize) return false;
  const OSType host = OSType(pimi[at]) << 24 | OSType(pimi[at + 1]) << 16 | OSType(pimi[at + 2]) << 8 | pimi[at + 3];
  return host == FOURCC("QVE5") || host == FOURCC("    ");
}

void strip_menu_ampersands(StringPtr text) {
  UInt8 n = 0;
  for (UInt8 i = 1; i <= text[0]; ++i)
    if (text[i] != '&') text[++n] = text[i];
  text[0] = n;
}

void add_plugin_entry(const PluginEntry& entry, const PluginDescription& description) {
  // Filters and *.EFF entries go on below; of the rest, whatever is not an acquire module is
  // listed as export.
  if (entry.kind != kFilterKind && entry.kind != kEffKind) {
    const SInt16 id = entry.kind == kAcquireKind ? kAcquireMenu : kExportMenu;
    PluginMenu* list = take_menu(id, nullptr);
    if (!list) return;
    MenuHandle menu = list->handle;
    // Entry and item are both added at the end, so acquire and export menus keep the order of
    // arrival.
    list->entries.push_back(entry);
    insert_item(menu, description.menu_text, CountMItems(menu));
    SetItemIcon(menu, CountMItems(menu), kPluginItemIcon);
    (id == kAcquireMenu ? acquire_plugin_count : export_plugin_count)++;
    return;
  }
  Str255 text;
  copy_text(text, description.menu_text);
  if (entry.kind == kFilterKind)
    for (UInt8 i = 1; i <= text[0]; ++i)
      if (text[i] == '/') text[i] = ':';

  SInt16 id = kFilterMenu;
  if (description.category[0] != 0) {
    // Zero stands for no submenu found yet and, further down, for none left to make.
    id = 0;
    // Submenu titles lost their '&'s while the category is compared as stored.
    for (PluginMenu& m : plugin_menus())
      if (m.id > kFilterMenu && same_text((**m.handle).menuData, description.category)) id = m.id;
    if (!id && last_filter_menu_id < kLastFilterMenu) {
      // The first category gets 61 even when no filter menu exists yet, because 60 is kept for
      // filters without one; the next gets 62, and so on up to 79.
      id = last_filter_menu_id < kFilterMenu ? SInt16(kFilterMenu + 1) : SInt16(last_filter_menu_id + 1);
      Str255 title;
      copy_text(title, description.category);
      strip_menu_ampersands(title);
      if (!take_menu(id, title)) return;
      last_filter_menu_id = id;
    }
    if (!id) id = kFilterMenu;
  }
  PluginMenu* list = take_menu(id, nullptr);
  if (!list) return;
  MenuHandle menu = list->handle;
  const SInt16 before = sorted_place(menu, text, 1);
  // Items count from 1 and the list from 0: an entry placed before item 3 goes to index 2, and its
  // item is inserted after item 2.
  list->entries.insert(list->entries.begin() + (before - 1), entry);
  insert_item(menu, text, SInt16(before - 1));
  SetItemIcon(menu, before, kPluginItemIcon);
  filter_plugin_count++;
  // Without this, a scan that found only filters without a category would leave the loop in
  // attach_filter_menus with nothing to visit.
  if (last_filter_menu_id < kFilterMenu) last_filter_menu_id = kFilterMenu;
}

void attach_filter_menus() {
  // Inserting with -1 installs a menu as a submenu, outside the menu bar.
  for (SInt16 id : {kAcquireMenu, kExportMenu})
    if (PluginMenu* list = take_menu(id, nullptr)) InsertMenu(list->handle, -1);
  MenuHandle effects = GetMHandle(10);
  for (SInt16 id = kFilterMenu; id <= last_filter_menu_id; ++id) {
    PluginMenu* list = find_menu(id);
    // Menu 60 has no list when every filter has a category.
    if (!list) continue;
    MenuHandle m = list->handle;
    InsertMenu(m, -1);
    if (!effects) continue;
    Str255 title;
    copy_text(title, (**m).menuData);
    // Menu 60 is visited first and takes item 11; later titles are sorted among all items from 11
    // on, so one may come before it.
    const SInt16 before = id == kFilterMenu ? kFirstPluginGroupItem : sorted_place(effects, title, kFirstPluginGroupItem);
    insert_item(effects, title, SInt16(before - 1));
    // The Menu Manager marks a submenu this way: the command character says that there is one and
    // the mark holds its menu number.
    SetItemCmd(effects, before, kSubmenuCmd);
    SetItemMark(effects, before, id);
  }
  if (effects)
    for (SInt16 i = kFirstPluginGroupItem; i <= CountMItems(effects); ++i) EnableItem(effects, i);
}

PluginEntry* plugin_entry_at(SInt16 menu, SInt16 item) {
  PluginMenu* list = find_menu(menu);
  // The pointer given out goes into the list, so it holds only until entries are added or reset.
  if (!list || item < 1 || size_t(item) > list->entries.size()) return nullptr;
  return &list->entries[size_t(item - 1)];
}

bool find_filter_plugin(ConstStringPtr menuTitle, ConstStringPtr itemText, SInt16* menu, SInt16* item) {
  for (PluginMenu& list : plugin_menus()) {
    if (list.id < kFilterMenu) continue;
    MenuHandle h = list.handle;
    if (!same_text((**h).menuData, menuTitle)) continue;
    Str255 text;
    for (SInt16 i = 1; i <= CountMItems(h); ++i) {
      GetItem(h, i, text);
      // Texts are compared as they stand in the menu, so a filter's '/' must already be ':' in the
      // text looked for.
      if (same_text(text, itemText) && size_t(i) <= list.entries.size()) {
        *menu = list.id;
        *item = i;
        return true;
      }
    }
  }
  return false;
}

void reset_plugin_entries() {
  for (PluginMenu& m : plugin_menus())
    if (m.id > kFilterMenu) {
      // The menu leaves the menu list before it is disposed of, or the list would hold a dead
      // handle. Menus 50, 51 and 60 come from the resources and are kept.
      DeleteMenu(m.id);
      DisposeMenu(m.handle);
    }
  plugin_menus().clear();
  acquire_plugin_count = export_plugin_count = filter_plugin_count = 0;
  last_filter_menu_id = 0;
}
