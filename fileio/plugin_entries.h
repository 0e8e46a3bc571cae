// The plug-in entries the scan found and the menus they are listed in:
// menu 50 (acquire), 51 (export), 60 (filters without a category) and the
// filter category submenus 61 to 79.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/mactypes.h"

constexpr SInt16 kAcquireMenu = 50;
constexpr SInt16 kExportMenu = 51;
constexpr SInt16 kFilterMenu = 60;
constexpr SInt16 kLastFilterMenu = 79;  // nineteen category submenus at most
constexpr SInt16 kPluginItemIcon = 128;
constexpr OSType kEffKind = 0;  // an *.EFF entry: `number` is its procedure's ordinal

struct PluginEntry {
  int32_t data = 0;       // the module's private value, kept between runs
  void* parameters = nullptr;  // the parameters handle after the last run
  OSType kind = 0;        // '8BAM', '8BEM', '8BFM' or kEffKind
  SInt16 number = 0;      // n of its "ENTRYPOINT%d"
  std::string path;       // the DLL (a Linux path, kept whole however long)
};

// What a module's kind and "PiMI" resources describe, once checked.
struct PluginDescription {
  Str255 menu_text = {};
  Str255 category = {};
};

// Checks a kind resource (version 3, the menu text) and a "PiMI" resource
// (version 3, the category, the value 4, four values the last a byte count
// of bytes to skip, one value, the host code 'QVE5' or four blanks). The
// blocks come from outside: every length is checked against its block.
bool parse_plugin_description(const UInt8* kind, Size kindSize, const UInt8* pimi, Size pimiSize,
                              PluginDescription* out);

// Removes every '&'.
void strip_menu_ampersands(StringPtr text);

// Lists the entry in menu 50 or 51 (acquire, export) or in its filter menu:
// '/' in the text becomes ':', the category picks or makes its submenu (the
// twentieth category goes to menu 60), and each filter menu stays sorted.
void add_plugin_entry(const PluginEntry& entry, const PluginDescription& description);

// Puts the filter menus into menu 10 from item 11 on, sorted, and enables them.
void attach_filter_menus();

// The entry of an item: menu 50, 51 or a filter menu; nullptr when none.
PluginEntry* plugin_entry_at(SInt16 menu, SInt16 item);

// Finds a filter by its menu's title and its item's text (a session names
// them so); false when no loaded filter has them.
bool find_filter_plugin(ConstStringPtr menuTitle, ConstStringPtr itemText, SInt16* menu, SInt16* item);

// Empties the lists and disposes of the filter menus the scan made.
void reset_plugin_entries();
