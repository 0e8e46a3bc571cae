// The names under the cells of the brush and paper palettes.
#include <cstring>

#include "brush/brush_palette.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/text.h"

namespace {
constexpr SInt16 kCellFont = 3;
constexpr SInt16 kCellFontSize = 9;
}  // namespace

void draw_cell_name(ConstStringPtr name, SInt16 left, SInt16 width, SInt16 baseline) {
  TextFont(kCellFont);
  TextSize(kCellFontSize);
  Str255 text;
  std::memcpy(text, name, size_t(name[0]) + 1);
  if (text[0] > 254) text[0] = 254;  // room for the ellipsis
  shorten_with_ellipsis(text, SInt16(width - 3), SInt16(width - 7));
  MoveTo(SInt16(left + (width - StringWidth(text)) / 2), baseline);
  DrawString(text);
  TextFont(systemFont);
  TextSize(12);
}
