// Opening brush libraries, the brush palette's list and the Variants menu.
#include <algorithm>
#include <fstream>

#include "brush/brush_library_files.h"
#include "brush/brush_methods.h"
#include "platform/osutils/osutils.h"
#include "tests/brush/libraries/library_fixture.h"

using libtest::PStr;
using libtest::S;

namespace {

// Icon names of a library by ascending id, and the variants of one brush by ascending id.
std::vector<std::string> icon_names() {
  // The Count1 and Get1 calls look only in the current resource file, so the library is made
  // current first.
  UseResFile(brush_library_file);
  std::vector<std::pair<SInt16, std::string>> icons;
  for (SInt16 i = 1; i <= Count1Resources(kBrushIconType); ++i) {
    Handle h = Get1IndResource(kBrushIconType, i);
    icons.push_back({libtest::id_of(h), libtest::name_of(h)});
  }
  // Resource indexes follow no promised id order; pairs compare by id first, which gives the order
  // wanted here.
  std::sort(icons.begin(), icons.end());
  std::vector<std::string> out;
  for (auto& e : icons) out.push_back(e.second);
  return out;
}

// One variant as decoded from its stored record, used as the expected value for the menu and the
// live settings.
struct StoredVariant {
  SInt16 id;
  std::string name;
  UInt16 flags;
  SInt16 method;
};

// Reads the records straight from the library file, without the menu code, so the tests have
// something independent to compare with. A variant belongs to the brush whose name is its resource
// name; its own name lies inside the record. The library is left as the current resource file.
std::vector<StoredVariant> variants_of(const std::string& brush) {
  UseResFile(brush_library_file);
  std::vector<StoredVariant> out;
  for (SInt16 i = 1; i <= Count1Resources(kVariantType); ++i) {
    Handle h = Get1IndResource(kVariantType, i);
    if (libtest::name_of(h) != brush) continue;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    Str63 name;
    read_variant_name(p, name);
    BrushStrokeSettings s;
    read_stroke_block(p, &s);
    out.push_back({libtest::id_of(h), S(name), read_variant_flags(p), s.method});
  }
  // With ascending ids, element k here is the counterpart of item k + 1 in the Variants menu.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.id < b.id; });
  return out;
}

// The list is a single row, so the cell number goes in the horizontal half of the Cell. LGetCell
// takes the buffer's room in len and returns the cell's length in it, which is why len is set
// afresh for each cell.
std::vector<std::string> list_cells(ListHandle list, SInt16 count) {
  std::vector<std::string> out;
  for (SInt16 i = 0; i < count; ++i) {
    char buf[256];
    SInt16 len = 255;
    LGetCell(buf, &len, Cell{0, i}, list);
    out.emplace_back(buf, size_t(len));
  }
  return out;
}

SInt16 checked_items(MenuHandle m) {
  SInt16 n = 0;
  for (SInt16 i = 1; i <= CountMItems(m); ++i) {
    SInt16 mark = 0;
    // A mark of zero means the item has none; any other character counts as checked.
    GetItemMark(m, i, &mark);
    if (mark) ++n;
  }
  return n;
}

}  // namespace

TEST_F(LibraryTest, TheDefaultBrushLibraryOpensFromTheProgramFolder) {
  ASSERT_TRUE(open_brushes());
  EXPECT_GT(brush_library_file, 0);
  EXPECT_EQ(S(brush_library_name), "VELMORIX.BRS");
  EXPECT_EQ(brush_library_volume, volume_);
  EXPECT_FALSE(vx_log_contains("message", ""));
}

TEST_F(LibraryTest, AFailedOpenKeepsThePreviousLibraryAndSaysWhy) {
  ASSERT_TRUE(open_brushes());
  const SInt16 ref = brush_library_file;
  {
    std::ofstream junk(folder_ + "/DAMAGED.BRS", std::ios::binary);
    junk << "not a resource file at all, just text that ends too soon";
  }
  // This one is a sound resource file with an icon but no variants, so it is turned down with
  // another message (143) than the file that is absent or unreadable (307).
  make_library("EMPTY.BRS", [] { add(icon(), kBrushIconType, 1, "Lonely"); });
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"MISSING.BRS", "307"}, {"DAMAGED.BRS", "307"}, {"EMPTY.BRS", "143"}};
  for (const Case& c : cases) {
    // Cleared for each case, since a message left by the one before could satisfy the check.
    vx_log_clear();
    EXPECT_FALSE(open_brushes(c.file)) << c.file;
    EXPECT_TRUE(vx_log_contains("message", c.message)) << c.file;
    EXPECT_EQ(brush_library_file, ref) << c.file;
    EXPECT_EQ(S(brush_library_name), "VELMORIX.BRS") << c.file;
    // The reference and name could stay the same even if the file had been closed, so resources
    // are counted through it as well.
    UseResFile(brush_library_file);
    EXPECT_GT(Count1Resources(kVariantType), 0) << "the previous library is still open after " << c.file;
  }
}

// The Resource Manager gives an already open file its existing reference again. Closing a file
// because it holds no brushes would then close the papers that are still in use.
TEST_F(LibraryTest, TurningDownTheOpenPaperLibraryAsBrushesLeavesItOpen) {
  ASSERT_TRUE(open_papers());
  ASSERT_TRUE(open_brushes());
  const SInt16 papers = paper_library_file;
  EXPECT_FALSE(open_brushes("VELMORIX.PAP"));
  EXPECT_TRUE(vx_log_contains("message", "143"));
  UseResFile(papers);
  // ResError tells whether UseResFile accepted the reference, and has to be read before another
  // resource call replaces it.
  EXPECT_EQ(ResError(), noErr);
  EXPECT_GT(Count1Resources(kGreyPaperType), 0) << "the paper library was closed under its owner";
}

TEST_F(LibraryTest, StartUpFallsBackOnTheDefaultOnlyWhenTheNamedOneIsAnother) {
  // The opener captures nothing, so what it records and which name it accepts have to be in
  // statics; both are set again for each case.
  static std::vector<std::string> tried;
  static std::string opens;
  auto opener = [](ConstStringPtr name, SInt16) -> Boolean {
    tried.push_back(S(name));
    return S(name) == opens;
  };
  // The field opens is the one name the opener accepts, and tried is the exact sequence of names
  // expected. With MINE.BRS named and only VELMORIX.BRS accepted, the first call fails, the second
  // succeeds, and the result is true after two tries.
  struct Case {
    const char* named;
    const char* opens;
    bool result;
    std::vector<std::string> tried;
  } cases[] = {
      {"MINE.BRS", "MINE.BRS", true, {"MINE.BRS"}},
      {"MINE.BRS", "VELMORIX.BRS", true, {"MINE.BRS", "VELMORIX.BRS"}},
      {"MINE.BRS", "", false, {"MINE.BRS", "VELMORIX.BRS"}},
      {"VELMORIX.BRS", "", false, {"VELMORIX.BRS"}},  // the default is not tried twice
      {"", "VELMORIX.BRS", true, {"VELMORIX.BRS"}},
  };
  for (const Case& c : cases) {
    tried.clear();
    opens = c.opens;
    EXPECT_EQ(open_library_or_default(opener, PStr(c.named), 2, volume_), c.result) << c.named << " " << c.opens;
    EXPECT_EQ(tried, c.tried) << c.named << " " << c.opens;
  }
}

TEST_F(LibraryTest, ThePaletteListsTheIconsByIdAndLoadsTheFirstBrushsLastUsedVariant) {
  ASSERT_TRUE(open_brushes());
  const std::vector<std::string> icons = icon_names();
  ASSERT_GE(icons.size(), 3u);
  create_brush_palette();
  ASSERT_NE(brush_palette_window, nullptr);
  ASSERT_NE(brush_list, nullptr);
  EXPECT_EQ(brush_count, SInt16(icons.size()));
  EXPECT_EQ(list_cells(brush_list, brush_count), icons);
  EXPECT_EQ(current_brush_index, 0);
  EXPECT_EQ(S(current_brush_name), icons[0]);
  EXPECT_TRUE(has_class_bit(window_object_of(brush_palette_window), kClassBrushPalette));

  const std::vector<StoredVariant> stored = variants_of(icons[0]);
  ASSERT_FALSE(stored.empty());
  std::vector<std::string> names;
  // Position from 1 of the last flagged variant, or 0 when none is flagged, in which case the
  // first variant is expected. Flags on the first and third of three give 3.
  SInt16 flagged = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    names.push_back(stored[i].name);
    if (stored[i].flags & kVariantLastUsed) flagged = SInt16(i + 1);
  }
  EXPECT_EQ(menu_texts(variants_menu), names);
  EXPECT_EQ(variant_count, SInt16(stored.size()));
  EXPECT_EQ(current_variant, flagged ? flagged : 1);
  // current_variant counts from 1 and the vector from 0.
  EXPECT_EQ(current_stroke_block.method, stored[current_variant - 1].method);
  EXPECT_NE(current_dab_block.dab_table, nullptr) << "the variant's dab table was built";
}

TEST_F(LibraryTest, ClickingABrushCellMakesItCurrentWithItsVariant) {
  ASSERT_TRUE(open_brushes());
  create_brush_palette();
  ASSERT_NE(brush_list, nullptr);
  ShowWindow(brush_palette_window);
  SelectWindow(brush_palette_window);
  brush_palette_object->shown = true;
  const std::vector<std::string> icons = icon_names();
  // A brush with another method than the first one, shown in the list's view.
  const SInt16 first_method = current_stroke_block.method;
  SInt16 target = -1;
  // The right edge of the visible cells is one past the last column, so the difference is the
  // number of columns in view. A cell scrolled out of view has no place to click.
  const SInt16 visible = SInt16((*brush_list)->visible.right - (*brush_list)->visible.left);
  // Cell 0 is skipped because it is current already. Only the brush's first variant is looked at
  // here; the one loaded may be another, so the checks after the click go by current_variant.
  for (SInt16 i = 1; i < std::min<SInt16>(brush_count, visible) && target < 0; ++i) {
    auto v = variants_of(icons[size_t(i)]);
    if (!v.empty() && v[0].method != first_method) target = i;
  }
  // The target is still -1 if no brush qualified, and there would be no cell to click.
  ASSERT_GT(target, 0) << "the default library should show brushes of different methods";
  click_at(cell_centre(brush_list, target));

  EXPECT_EQ(current_brush_index, target);
  EXPECT_EQ(S(current_brush_name), icons[size_t(target)]);
  // LGetSelect searches onward from the cell it is given and moves it to the first selected one.
  // Starting at the first cell, a result equal to the target also shows that no earlier cell
  // stayed selected.
  Cell c{0, 0};
  ASSERT_TRUE(LGetSelect(true, &c, brush_list));
  EXPECT_EQ(c.h, target);
  const std::vector<StoredVariant> stored = variants_of(icons[size_t(target)]);
  ASSERT_GE(current_variant, 1);
  EXPECT_EQ(current_stroke_block.method, stored[size_t(current_variant - 1)].method);
  EXPECT_EQ(variant_count, SInt16(stored.size()));
  // The dab routines are those of the new method already.
  const RowKernel kernel = current_row_kernel;
  const DabRoutine dab = current_dab_routine;
  // This works out the routines again from the current settings, so pointers left over from the
  // previous method would differ from the ones saved above.
  select_dab_method();
  EXPECT_EQ(current_row_kernel, kernel);
  EXPECT_EQ(current_dab_routine, dab);

  // Clicking the current brush again changes and reloads nothing.
  current_stroke_block.penetration = 0x1234;
  click_at(cell_centre(brush_list, target));
  EXPECT_EQ(current_brush_index, target);
  EXPECT_EQ(current_stroke_block.penetration, 0x1234);
}

TEST_F(LibraryTest, VariantNamesReachTheMenuAsTheyAreStored) {
  // Each name holds a character that AppendMenu takes as an instruction: a semicolon splits items,
  // a parenthesis disables, and the others set style, command key, mark and icon. Passed through
  // it, "Wet;Soft" would become two items.
  const std::vector<std::string> odd = {"Wet;Soft", "(Hidden", "Bold<B", "Key/K", "Mark!x", "^0 Caret"};
  make_library("ODD.BRS", [&] {
    add(icon(), kBrushIconType, 1, "Odd");
    SInt16 id = 1;
    for (const std::string& n : odd) add(variant(n, 3, false), kVariantType, id++, "Odd");
  });
  ASSERT_TRUE(open_brushes("ODD.BRS"));
  create_brush_palette();
  EXPECT_EQ(menu_texts(variants_menu), odd);
  EXPECT_EQ(variant_count, SInt16(odd.size()));
  for (SInt16 i = 1; i <= variant_count; ++i) {
    VxMenuItemInfo info;
    ASSERT_TRUE(vx_menu_item_info(variants_menu, i, &info));
    // A name that had been interpreted would show here: "Key/K" with a command key, "Bold<B" with
    // a style, "(Hidden" as disabled.
    EXPECT_EQ(info.cmd, 0) << i;
    EXPECT_EQ(info.style, normal) << i;
    EXPECT_FALSE(info.separator) << i;
    EXPECT_TRUE(info.enabled) << i;
  }
}

TEST_F(LibraryTest, TheCheckedVariantsFollowTheStoredFlags) {
  make_library("FLAGS.BRS", [] {
    add(icon(), kBrushIconType, 1, "Both");
    add(icon(), kBrushIconType, 2, "None");
    add(icon(), kBrushIconType, 3, "Empty");
    // The variants are added out of id order, so a menu built in the order of the file would not
    // match the expected one.
    add(variant("b30", 4, true), kVariantType, 30, "Both");
    add(variant("b10", 5, true), kVariantType, 10, "Both");
    add(variant("b20", 6, false), kVariantType, 20, "Both");
    add(variant("n2", 7, false), kVariantType, 12, "None");
    add(variant("n1", 8, false), kVariantType, 11, "None");
    add(variant("short", 9, false), kVariantType, 40, "None");
  });
  ASSERT_TRUE(open_brushes("FLAGS.BRS"));
  UseResFile(brush_library_file);
  Handle short_one = Get1Resource(kVariantType, 40);
  ASSERT_NE(short_one, nullptr);
  // The record is cut short of its full size and must then be left out of the menu.
  // ChangedResource has to come before WriteResource, which writes only resources marked as
  // changed.
  SetHandleSize(short_one, 100);
  ChangedResource(short_one);
  WriteResource(short_one);
  // The program's own file is made current again, so that nothing below depends on the library
  // having been left current here.
  UseResFile(app_resource_file);

  create_brush_palette();
  ASSERT_EQ(S(current_brush_name), "Both");
  EXPECT_EQ(menu_texts(variants_menu), (std::vector<std::string>{"b10", "b20", "b30"}));
  // Both flagged variants are checked, although only one of them can be the current one.
  EXPECT_EQ(checked_items(variants_menu), 2);
  EXPECT_EQ(current_variant, 3) << "the flagged one with the higher id";
  // Third by id is b30, with method 4; third in the order of adding would be b20, with method 6.
  EXPECT_EQ(current_stroke_block.method, 4);

  // The menu is built for whatever brush the current name gives, so changing the name and
  // rebuilding is enough to switch brushes here.
  copy_pstring(current_brush_name, PStr("None"), sizeof(Str63));
  build_variants_menu();
  EXPECT_EQ(menu_texts(variants_menu), (std::vector<std::string>{"n1", "n2"}));
  // With no flag stored the first variant becomes current, but building the menu gives it no check
  // mark.
  EXPECT_EQ(current_variant, 1);
  EXPECT_EQ(checked_items(variants_menu), 0);

  copy_pstring(current_brush_name, PStr("Empty"), sizeof(Str63));
  build_variants_menu();
  // A brush with an icon and no variants leaves both numbers at 0, so a current variant of 0 means
  // there is none.
  EXPECT_EQ(variant_count, 0);
  EXPECT_EQ(current_variant, 0);
  EXPECT_EQ(CountMItems(variants_menu), 0);
}

TEST_F(LibraryTest, ChoosingAVariantMovesTheStoredFlag) {
  make_library("MOVE.BRS", [] {
    add(icon(), kBrushIconType, 1, "Pen");
    add(variant("fine", 3, true), kVariantType, 1, "Pen");
    add(variant("broad", 5, false), kVariantType, 2, "Pen");
  });
  ASSERT_TRUE(open_brushes("MOVE.BRS"));
  create_brush_palette();
  ASSERT_EQ(current_variant, 1);
  // The new variant is set first, and select_variant is given the number of the one being left,
  // whose flag it clears.
  current_variant = 2;
  select_variant(1);
  EXPECT_EQ(current_stroke_block.method, 5);
  auto stored = variants_of("Pen");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].flags & kVariantLastUsed, 0);
  EXPECT_EQ(stored[1].flags & kVariantLastUsed, kVariantLastUsed);

  // The library remembers it: a new palette starts on the broad variant.
  dispose_brush_palette();
  // With the file closed and its reference and name cleared, the flag found after reopening can
  // only have come from the disk.
  CloseResFile(brush_library_file);
  brush_library_file = -1;
  brush_library_name[0] = 0;
  ASSERT_TRUE(open_brushes("MOVE.BRS"));
  create_brush_palette();
  EXPECT_EQ(current_variant, 2);
  EXPECT_EQ(current_stroke_block.method, 5);
}

TEST_F(LibraryTest, DamagedSettingsInAVariantAreBroughtIntoRange) {
  make_library("BAD.BRS", [] {
    add(icon(), kBrushIconType, 1, "Bad");
    Handle h = variant("wild", 3, true);
    uint8_t* p = reinterpret_cast<uint8_t*>(*h);
    BrushStrokeSettings s;
    // Each block is read, changed in one field and written back, so the rest of the record stays
    // valid.
    read_stroke_block(p, &s);
    s.method = 77;
    write_stroke_block(s, p);
    BrushDabSettings d;
    read_dab_block(p, &d);
    d.dab_type = 40;
    write_dab_block(d, 0, p);
    // The first byte of a Pascal string is its length, and a Str63 has room for 63 characters.
    p[kVariantNameOffset] = 200;  // a name longer than its field
    add(h, kVariantType, 1, "Bad");
  });
  ASSERT_TRUE(open_brushes("BAD.BRS"));
  create_brush_palette();
  ASSERT_EQ(variant_count, 1);
  // Only the range is checked; which value within it replaces the bad one is left open.
  EXPECT_GE(current_stroke_block.method, 1);
  EXPECT_LE(current_stroke_block.method, 32);
  EXPECT_GE(current_dab_block.dab_type, 1);
  EXPECT_LE(current_dab_block.dab_type, 6);
  EXPECT_LE(menu_texts(variants_menu)[0].size(), 63u);
}

TEST_F(LibraryTest, MethodMenuPositions) {
  struct Case {
    // Items go beyond 32, as with method 23 at item 37, because the menu order also has entries
    // that are not methods.
    SInt16 method, item;
  } cases[] = {{3, 1}, {1, 7}, {14, 31}, {22, 35}, {23, 37}, {18, 33}};
  for (const Case& c : cases) EXPECT_EQ(method_menu_item(c.method), c.item) << c.method;
  // Item 0 is no menu item, so it serves as the answer for a method that does not exist.
  EXPECT_EQ(method_menu_item(0), 0);
  EXPECT_EQ(vx_last_debug_str(), "Illegal brush method type");
  // Every method 1..32 is in the menu once.
  for (SInt16 m = 1; m <= 32; ++m) EXPECT_EQ(std::count(method_menu_order, method_menu_order + kMethodMenuItems, m), 1);
  MenuHandle menu = GetMenu(kMethodMenuId);
  ASSERT_NE(menu, nullptr);
  // Positions in the order table are used as item numbers, so the menu resource must have exactly
  // as many items.
  EXPECT_EQ(CountMItems(menu), kMethodMenuItems);
}

TEST_F(LibraryTest, SelectingByNamesFindsTheBrushAndVariant) {
  ASSERT_TRUE(open_brushes());
  create_brush_palette();
  const std::vector<std::string> icons = icon_names();
  // The third brush is taken because the palette starts on the first, which would hide a selection
  // that did nothing.
  const std::string brush = icons[2];
  const auto stored = variants_of(brush);
  ASSERT_FALSE(stored.empty());
  const StoredVariant& want = stored.back();
  // The portable name stands for the default library.
  Str255 portable;
  GetIndString(portable, 3, 1);
  EXPECT_TRUE(select_brush_by_names(portable, PStr(brush), PStr(want.name)));
  EXPECT_EQ(S(current_brush_name), brush);
  EXPECT_EQ(current_brush_index, 2);
  // The wanted variant is the last by id, so its number equals the count.
  EXPECT_EQ(current_variant, SInt16(stored.size()));
  EXPECT_EQ(current_stroke_block.method, want.method);
  EXPECT_FALSE(vx_log_contains("message", ""));

  // An unknown brush in a library that does open falls back on the first brush, while a library
  // that cannot be opened, below, leaves the open one in place.
  EXPECT_FALSE(select_brush_by_names(brush_library_name, PStr("No Such Brush"), PStr("x")));
  EXPECT_TRUE(vx_log_contains("message", "199"));
  EXPECT_EQ(current_brush_index, 0);
  EXPECT_EQ(S(current_brush_name), icons[0]);

  vx_log_clear();
  const SInt16 ref = brush_library_file;
  EXPECT_FALSE(select_brush_by_names(PStr("GONE.BRS"), PStr(brush), PStr(want.name)));
  EXPECT_TRUE(vx_log_contains("message", "198"));
  EXPECT_EQ(brush_library_file, ref);
}
