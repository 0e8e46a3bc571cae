// Helpers every palette list shares: the selection frame, the palette
// sizes and the names under the cells.
#include <cstring>

#include "brush/brush_palette.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"

namespace {
constexpr UInt8 kEllipsis = 0xC9;
constexpr SInt16 kCellFont = 3;
constexpr SInt16 kCellFontSize = 9;
}  // namespace

void invert_frame_rect(const Rect* r) {
  // Four strips that meet without overlapping, so each frame pixel flips once.
  const Rect left{r->top, SInt16(r->left - 2), SInt16(r->bottom + 2), r->left};
  const Rect bottom{r->bottom, r->left, SInt16(r->bottom + 2), SInt16(r->right + 2)};
  const Rect right{SInt16(r->top - 2), r->right, r->bottom, SInt16(r->right + 2)};
  const Rect top{SInt16(r->top - 2), SInt16(r->left - 2), r->top, r->right};
  InvertRect(&left);
  InvertRect(&bottom);
  InvertRect(&right);
  InvertRect(&top);
}

void get_palette_size(SInt16 dialog_id, Boolean large, SInt16* width, SInt16* height) {
  *width = 100;
  *height = 100;
  Handle h = GetResource(FOURCC("nrct"), dialog_id);
  if (!h || !*h) return;
  const SInt32 index = large ? 1 : 0;
  const SInt32 at = 2 + 8 * index;
  // The Resource Manager's swap hook has turned every word of the record
  // into machine order when it was read.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  if (GetHandleSize(h) < at + 8 || SInt16(get_le16(p)) <= index) return;
  const SInt16 top = SInt16(get_le16(p + at)), left = SInt16(get_le16(p + at + 2));
  const SInt16 bottom = SInt16(get_le16(p + at + 4)), right = SInt16(get_le16(p + at + 6));
  *width = SInt16(right - left);
  *height = SInt16(bottom - top);
}

void shorten_with_ellipsis(StringPtr text, SInt16 limit, SInt16 fit) {
  if (StringWidth(text) < limit) return;
  while (text[0] > 0 && StringWidth(text) >= fit) --text[0];
  text[++text[0]] = kEllipsis;
}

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
