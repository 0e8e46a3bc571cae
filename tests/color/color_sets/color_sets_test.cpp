// Colour sets: the lines of their text files, the two-pass build, lookups,
// added entries, the text written out and read back, and the mapping.
#include "color/color_sets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "color/color_set_mapping.h"
#include "picture/tile_spans.h"
#include "shell/framework/text_tokenizer.h"
#include "tests/picture/pool_fixture.h"

namespace {

// Feeds colour-set lines, lookups and pixel rows to the colour set code and checks the global
// current_color_set they share. Text goes through parse_color_set_line or straight into
// build_color_set; lookups, added entries, color_set_text and apply_color_set_mapping then work on
// the set that results. SetUp prepares the token classes before a line is parsed, and TearDown
// frees the set so that the next test starts with none.
class ColorSets : public PoolTest {
 protected:
  void SetUp() override { init_token_classes(); }
  void TearDown() override {
    free_color_set();
    PoolTest::TearDown();
  }
};

TEST_F(ColorSets, LinesOfEveryKind) {
  // Armour begins with the letters AR yet stays a name, since no second colour follows. ROWS 0 is
  // refused while textheight 0 is accepted: the lower limit differs between layout words.
  struct Case {
    const char* line;
    ColorSetLine kind;
    UInt32 color, second;
    const char* name;
  } cases[] = {
      {"R: 255, G:000, B:000 Red", ColorSetLine::color, 0xFF0000, 0xFF0000, "Red"},
      {"r:255,g:0,b:0 Red", ColorSetLine::color, 0xFF0000, 0xFF0000, "Red"},
      {"  R : 1 , G : 2 , B : 3", ColorSetLine::color, 0x010203, 0x010203, ""},
      {"R:1,G:2,B:3 AR:4,AG:5,AB:6 Swapped blue", ColorSetLine::color, 0x010203, 0x040506, "Swapped blue"},
      {"R:1,G:2,B:3 Armour", ColorSetLine::color, 0x010203, 0x010203, "Armour"},
      {"R:256,G:0,B:0 Too red", ColorSetLine::bad, 0, 0, ""},
      {"R:1,G:2,B:-3 Negative", ColorSetLine::bad, 0, 0, ""},
      {"R:1,G:2 Short", ColorSetLine::bad, 0, 0, ""},
      {"Hello", ColorSetLine::bad, 0, 0, ""},
      {"rows 5", ColorSetLine::layout, 0, 0, ""},
      {"ROWS 0", ColorSetLine::bad, 0, 0, ""},
      {"Spacing -1", ColorSetLine::bad, 0, 0, ""},
      {"WIDTH", ColorSetLine::bad, 0, 0, ""},
      {"textheight 0", ColorSetLine::layout, 0, 0, ""},
  };
  for (const Case& c : cases) {
    ColorSetLayout layout;
    UInt32 color = 0, second = 0;
    std::string name;
    EXPECT_EQ(parse_color_set_line(c.line, &layout, &color, &second, &name), c.kind) << c.line;
    // For the other kinds the table's zeros are fillers, so colour, second and name are compared
    // for colour lines alone.
    if (c.kind != ColorSetLine::color) continue;
    EXPECT_EQ(color, c.color) << c.line;
    EXPECT_EQ(second, c.second) << c.line;
    EXPECT_EQ(name, c.name) << c.line;
  }
  ColorSetLayout layout;
  UInt32 color, second;
  std::string name;
  parse_color_set_line("cols 7", &layout, &color, &second, &name);
  EXPECT_EQ(layout.columns, 7);
  // A line over 255 characters is cut there.
  const std::string long_line = "R:1,G:2,B:3 " + std::string(300, 'n');
  parse_color_set_line(long_line.c_str(), &layout, &color, &second, &name);
  // The text before the name is 12 characters, so a cut at 255 keeps 243 of the 300 letters.
  EXPECT_EQ(name.size(), 255u - 12u);
}

TEST_F(ColorSets, BuildsInFileOrderWithTheDefaultLayout) {
  ASSERT_TRUE(build_color_set({"R:10,G:20,B:30 First", "nonsense", "R:1,G:2,B:3", "R:200,G:0,B:0 Third"}));
  // The line that fits no kind is passed over without failing the build and takes no entry, so
  // "Third" has index 2.
  EXPECT_EQ(current_color_set.count, 3);
  EXPECT_EQ(current_color_set.layout.rows, 10);
  EXPECT_EQ(current_color_set.layout.width, 36);
  EXPECT_EQ(current_color_set.layout.text_height, 18);
  EXPECT_EQ(current_color_set.layout.spacing, 2);
  EXPECT_STREQ(color_set_name(0), "First");
  EXPECT_STREQ(color_set_name(1), "");
  EXPECT_STREQ(color_set_name(2), "Third");
  // The names lie behind the entries: with three entries the first name starts three entry sizes
  // in.
  EXPECT_EQ(color_set_entry(0)->name_offset, UInt32(3 * kColorSetEntrySize));
  // Layout lines anywhere, the later one winning.
  ASSERT_TRUE(build_color_set({"ROWS 3", "R:1,G:1,B:1 a", "rows 4", "HEIGHT 9"}));
  EXPECT_EQ(current_color_set.layout.rows, 4);
  EXPECT_EQ(current_color_set.layout.height, 9);
}

TEST_F(ColorSets, NearestTakesTheFirstOfEqualDistances) {
  ASSERT_TRUE(build_color_set({"R:10,G:0,B:0 Low", "R:30,G:0,B:0 High", "R:20,G:0,B:0 Exact"}));
  Boolean exact;
  UInt32 nearest;
  std::string name;
  ASSERT_TRUE(nearest_set_color(0x140000, &exact, &nearest, &name));
  EXPECT_TRUE(exact);
  EXPECT_EQ(name, "Exact");
  EXPECT_EQ(nearest, 0x140000u);
  ASSERT_TRUE(build_color_set({"R:10,G:0,B:0 Low", "R:30,G:0,B:0 High"}));
  ASSERT_TRUE(nearest_set_color(0x140000, &exact, &nearest, &name));  // 20: 10 from both
  EXPECT_FALSE(exact);
  EXPECT_EQ(name, "Low");
  free_color_set();
  // With no set the call returns false, and the colour is written as 0 rather than left from the
  // lookup before.
  EXPECT_FALSE(nearest_set_color(0x140000, &exact, &nearest, &name));
  EXPECT_EQ(nearest, 0u);
}

TEST_F(ColorSets, AddedEntriesMoveTheNamesUp) {
  // No set is built first: the first add starts one. As the names follow the entries, a further
  // entry shifts the names already stored, so the earlier ones are read again after the last add.
  ASSERT_TRUE(add_set_color("Color 1", 0x112233, 0x112233));
  ASSERT_TRUE(add_set_color("Second", 0x445566, 0x445566));
  ASSERT_TRUE(add_set_color("", 0x778899, 0x778899));
  EXPECT_EQ(current_color_set.count, 3);
  EXPECT_STREQ(color_set_name(0), "Color 1");
  EXPECT_STREQ(color_set_name(1), "Second");
  EXPECT_STREQ(color_set_name(2), "");
  ColorSetEntry e;
  ASSERT_TRUE(find_set_color_name("Second", &e));
  EXPECT_EQ(e.color, 0x445566u);
  ASSERT_TRUE(find_set_color(0xFF445566, &e));  // the low 24 bits
  // Name lookup is case-sensitive, unlike the words of a set's lines.
  EXPECT_FALSE(find_set_color_name("second", &e));
}

TEST_F(ColorSets, WrittenTextReadsBackTheSameColoursAndNames) {
  ASSERT_TRUE(build_color_set({"R:255,G:0,B:0 Red", "R:0,G:128,B:7 Deep green", "R:1,G:2,B:3"}));
  ColorSetLayout layout{10, 10, 20, 20, 14, 1};
  const std::string text = color_set_text(layout);
  EXPECT_EQ(text.substr(0, 9), "ROWS 10\r\n");
  EXPECT_NE(text.find("R: 255, G:000, B:000 Red\r\n"), std::string::npos);
  EXPECT_NE(text.find("R: 000, G:128, B:007 Deep green\r\n"), std::string::npos);
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Splitting at the line feed leaves the carriage return on the line; the names below match
  // without it, so the parser has to drop it.
  for (std::string l; std::getline(in, l, '\n');) lines.push_back(l);
  ASSERT_TRUE(build_color_set(lines));
  EXPECT_EQ(current_color_set.count, 3);
  // Width 20 and spacing 1 differ from the defaults of 36 and 2, so they show that the layout
  // lines were read back.
  EXPECT_EQ(current_color_set.layout.width, 20);
  EXPECT_EQ(current_color_set.layout.spacing, 1);
  EXPECT_STREQ(color_set_name(1), "Deep green");
  EXPECT_EQ(color_set_entry(1)->color, 0x008007u);
  EXPECT_EQ(color_set_entry(1)->second, 0x008007u);
  EXPECT_STREQ(color_set_name(2), "");
}

TEST_F(ColorSets, TheMappingReplacesFirstMatchesAndKeepsTheMask) {
  make_pool(16);
  PictureRecord* p = open_picture(4, 6);
  ASSERT_NE(p, nullptr);
  const UInt32 row[6] = {0x80FF0000u, 0x00FF0000u, 0x12345678u, 0xFF00FF00u, 0x0000FF00u, 0x00000001u};
  for (SInt32 y = 0; y < 4; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 6, row);
  ASSERT_TRUE(build_color_set({"R:255,G:0,B:0 AR:0,AG:0,AB:255 Red", "R:255,G:0,B:0 AR:1,AG:1,AB:1 Later red",
                               "R:0,G:255,B:0 Green"}));
  ASSERT_TRUE(add_set_color("Picked", 0x000001, 0xFFFFFFFFu));  // its second colour's top byte is not the pixel's
  // Rows 0 to 2 are inside, as bottom is exclusive; row 3 holds the same pixels as the control.
  const Rect r{0, 0, 3, 6};
  apply_color_set_mapping(p, &r);
  UInt32 got[6];
  tile_grid_read_row(&p->pixel_grid, 0, 0, 6, got);
  // The later entry for the same red would have given 0x80010101.
  EXPECT_EQ(got[0], 0x800000FFu);  // the first match wins, the mask stays
  EXPECT_EQ(got[1], 0x000000FFu);
  EXPECT_EQ(got[2], 0x12345678u);
  EXPECT_EQ(got[3], 0xFF00FF00u);  // green maps to itself
  EXPECT_EQ(got[5], 0x00FFFFFFu);
  tile_grid_read_row(&p->pixel_grid, 3, 0, 6, got);
  EXPECT_EQ(got[0], 0x80FF0000u) << "outside the rectangle";
}

}  // namespace
