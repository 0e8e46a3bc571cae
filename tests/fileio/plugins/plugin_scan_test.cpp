// The start-up scan: modules' descriptions into menus 50, 51, 60 and the
// category submenus listed in Effects from item 11.
#include <string>
#include <vector>

#include "tests/fileio/plugins/plugin_fixture.h"

using Items = std::vector<std::string>;

TEST_F(PluginTest, TwentyCategoriesMakeNineteenSubmenusAndTheLastGoesToMenu60) {
  plugins_folder({"categories.8bf"});
  build_plugin_menus();
  EXPECT_EQ(filter_plugin_count, 20);
  EXPECT_EQ(last_filter_menu_id, 79);
  // The module lists Group 20 first, so Group 20 .. Group 02 got 61 .. 79.
  for (SInt16 id = 61; id <= 79; ++id) {
    MenuHandle m = GetMHandle(id);
    ASSERT_NE(m, nullptr) << id;
    char want[16];
    std::snprintf(want, sizeof want, "Group %02d", 81 - id);
    EXPECT_EQ(std::string(reinterpret_cast<char*>((**m).menuData + 1), (**m).menuData[0]), want);
    EXPECT_EQ(items(m).size(), 1u);
  }
  EXPECT_EQ(items(GetMHandle(60)), (Items{"Filter 01"}));
  // Effects: the ten fixed items, then menu 60's item and the groups, all sorted.
  Items effects = items(effects_);
  ASSERT_EQ(effects.size(), 30u);
  EXPECT_EQ(effects[10], "Group 02");
  EXPECT_EQ(effects[28], "Group 20");
  EXPECT_EQ(effects[29], "Plug-in Filters");
  SInt16 cmd = 0, mark = 0;
  GetItemCmd(effects_, 11, &cmd);
  GetItemMark(effects_, 11, &mark);
  EXPECT_EQ(cmd, kSubmenuCmd);
  EXPECT_EQ(mark, 79);
  VxMenuItemInfo info;
  ASSERT_TRUE(vx_menu_item_info(effects_, 30, &info));
  EXPECT_TRUE(info.enabled);
}

TEST_F(PluginTest, DescriptionsAreCheckedAndFilterMenusSorted) {
  plugins_folder({"assorted.8bp"});
  build_plugin_menus();
  EXPECT_EQ(acquire_plugin_count, 1);
  EXPECT_EQ(export_plugin_count, 1);
  EXPECT_EQ(items(GetMHandle(50)), (Items{"From PNG"}));
  EXPECT_EQ(items(GetMHandle(51)), (Items{"To PNG"}));
  // Another host's code, an old version, a missing entry point and a cut
  // resource are left out; '/' shows as ':'; the scan stops at a gap.
  EXPECT_EQ(items(GetMHandle(60)), (Items{"Apple", "Blur (wide)", "Sharp:Soft"}));
  SInt16 icon = 0;
  GetItemIcon(GetMHandle(60), 1, &icon);
  EXPECT_EQ(icon, kPluginItemIcon);
  // "Tone&s" is not the title "Tones": a second submenu of that title.
  EXPECT_EQ(last_filter_menu_id, 62);
  EXPECT_EQ(items(GetMHandle(61)), (Items{"Tone One"}));
  EXPECT_EQ(items(GetMHandle(62)), (Items{"Tone Two"}));
  SInt16 menu = 0, item = 0;
  ASSERT_TRUE(find_filter_plugin(reinterpret_cast<const UInt8*>("\x0FPlug-in Filters"),
                                 reinterpret_cast<const UInt8*>("\x0ASharp:Soft"), &menu, &item));
  EXPECT_EQ(menu, 60);
  EXPECT_EQ(item, 3);
  PluginEntry* e = plugin_entry_at(menu, item);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->number, 1);
  EXPECT_EQ(e->kind, FOURCC("8BFM"));
  EXPECT_FALSE(find_filter_plugin(reinterpret_cast<const UInt8*>("\x0FPlug-in Filters"),
                                  reinterpret_cast<const UInt8*>("\x06Hidden"), &menu, &item));
}

TEST_F(PluginTest, NoFolderStoredScansNothing) {
  build_plugin_menus();
  EXPECT_EQ(filter_plugin_count + acquire_plugin_count + export_plugin_count, 0);
  EXPECT_TRUE(plugin_folder_path.empty());
}

TEST(PluginText, AmpersandsAreStripped) {
  Str255 t = {5, 'A', '&', 'B', '&', '&'};
  strip_menu_ampersands(t);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t + 1), t[0]), "AB");
}
