// The display grid's rows: where each kind of grid puts its lines, how wide
// a line of a fractional thickness is drawn, and the reduced-view buffer.
#include "picture/grid_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UInt32 kLine = 0x00112233, kBack = 0x00FFFFFF, kPicture = 0x00808080;

// One character a pixel: '#' line, '.' background, ' ' untouched.
std::string drawn(const GridSettings& g, const Rect& block, SInt32 f = 1) {
  const SInt32 w = (block.right - block.left) / f, h = (block.bottom - block.top) / f;
  std::vector<UInt32> buffer(size_t(w * h), kPicture);
  if (f == 1)
    render_grid_rows(g, buffer.data(), block);
  else
    render_grid_rows_masked(g, buffer.data(), block, f);
  std::string out;
  for (SInt32 y = 0; y < h; ++y) {
    for (SInt32 x = 0; x < w; ++x) {
      const UInt32 p = buffer[size_t(y * w + x)];
      out += p == kLine ? '#' : p == kBack ? '.' : ' ';
    }
    out += '\n';
  }
  return out;
}

GridSettings settings(SInt16 kind, float spacing, float thickness, bool transparent = false) {
  GridSettings g;
  g.kind = kind;
  g.spacing_h = g.spacing_v = spacing;
  g.thickness = thickness;
  g.line_colour = kLine;
  g.background_colour = kBack;
  g.transparent = transparent;
  return g;
}

TEST(GridRender, EachKindPutsItsLinesWhereTheSpacingSays) {
  struct Case {
    const char* what;
    GridSettings g;
    Rect block;
    const char* expected;
  } cases[] = {
      {"lines both ways", settings(1, 4, 1), Rect{0, 0, 4, 8}, "...#...#\n...#...#\n...#...#\n########\n"},
      {"vertical only", settings(2, 4, 1), Rect{0, 0, 2, 8}, "...#...#\n...#...#\n"},
      {"horizontal only", settings(3, 2, 1), Rect{0, 0, 4, 3}, "...\n###\n...\n###\n"},
      {"dots at the crossings", settings(4, 4, 1), Rect{0, 0, 4, 8}, "........\n........\n........\n...#...#\n"},
      {"transparent keeps the picture", settings(2, 4, 1, true), Rect{0, 0, 1, 8}, "   #   #\n"},
      // 1.5 draws one pixel, 1.6 two, starting half a thickness before the
      // line's place (so the line at 0 shows its right half).
      {"thickness 1.5", settings(2, 5, 1.5f), Rect{0, 0, 1, 10}, "....#....#\n"},
      {"thickness 1.6", settings(2, 5, 1.6f), Rect{0, 0, 1, 10}, "#...##...#\n"},
      // A block further on continues the same lines.
      {"a block at 6", settings(2, 4, 1), Rect{0, 6, 1, 14}, ".#...#..\n"},
      {"a block at a negative place", settings(2, 4, 1), Rect{0, -4, 1, 4}, "...#...#\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(drawn(c.g, c.block), c.expected) << c.what;
}

TEST(GridRender, AReducedViewKeepsEveryFthPixel) {
  // Lines at 11, 23, 35, 47 land on the shown columns 2, 5, 8 and 11 at a quarter.
  EXPECT_EQ(drawn(settings(2, 12, 1), Rect{0, 0, 4, 48}, 4), "..#..#..#..#\n");
  // Thick lines keep at least one shown pixel.
  EXPECT_EQ(drawn(settings(2, 12, 3), Rect{0, 0, 2, 24}, 2), ".....#.....#\n");
  EXPECT_EQ(drawn(settings(2, 12, 6), Rect{0, 0, 2, 24}, 2), "#...###...##\n");
}

}  // namespace
