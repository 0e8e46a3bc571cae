// The floater list's rows: selection colour, group triangles and names.
#include <cstring>

#include "picture/floater_palette.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/port_scope.h"

namespace {

// Equal to kTriangleWidth in the click code; change both together.
constexpr SInt16 kIndent = 16;
constexpr SInt16 kNameFont = 3;
constexpr SInt16 kNameSize = 9;

// Between OpenPoly and ClosePoly the lines are collected, not drawn. The last LineTo returns to
// the first corner so that FramePoly draws all three sides. The fore colour is left black for the
// name that follows.
void fill_triangle(const Point (&pts)[3]) {
  PolyHandle poly = OpenPoly();
  MoveTo(pts[0].h, pts[0].v);
  LineTo(pts[1].h, pts[1].v);
  LineTo(pts[2].h, pts[2].v);
  LineTo(pts[0].h, pts[0].v);
  ClosePoly();
  if (!poly) return;
  set_fore_colour_rgb(kFloaterTriangleColour);
  PaintPoly(poly);
  set_fore_colour_rgb(0x000000);
  FramePoly(poly);
  KillPoly(poly);
}

}  // namespace

void draw_floater_list_row(const PictureRecord* f, const Rect* r, Boolean selected) {
  if (selected) {
    set_fore_colour_rgb(kFloaterRowSelectedColour);
    PaintRect(r);
    set_fore_colour_rgb(0x000000);
  } else {
    EraseRect(r);
  }
  // A row without a floater still gets its background, which wipes whatever was drawn there
  // before.
  if (!f) return;
  // At depth 2 with left 0 the name starts at 32 and an open triangle spans 19 to 29, inside the
  // click strip of 16 to 31.
  const SInt16 x = SInt16(f->depth * kIndent + r->left);
  const SInt16 y = SInt16((r->top + r->bottom) / 2);
  if (f->is_group) {
    if (f->group_open) {
      // Points are written v first, then h. An open group's triangle points down, a closed one's
      // points right.
      const Point pts[3] = {{SInt16(y - 2), SInt16(x - 13)}, {SInt16(y - 2), SInt16(x - 3)}, {SInt16(y + 3), SInt16(x - 8)}};
      fill_triangle(pts);
    } else {
      const Point pts[3] = {{SInt16(y - 5), SInt16(x - 11)}, {y, SInt16(x - 6)}, {SInt16(y + 5), SInt16(x - 11)}};
      fill_triangle(pts);
    }
  }
  TextFont(kNameFont);
  TextSize(kNameSize);
  TextFace(selected ? Style(bold) : Style(normal));
  MoveTo(x, SInt16(r->bottom - 4));
  DrawString(f->picture_name);
  // Face, font, size and pen pattern belong to the port, so they are put back for whatever draws
  // there next.
  TextFace(Style(normal));
  TextFont(0);
  TextSize(12);
  PenPat(&qd.gray);
  // The pen hangs below and right of its point, so subtracting 1 keeps the line inside the row.
  MoveTo(r->left, SInt16(r->bottom - 1));
  LineTo(SInt16(r->right - 1), SInt16(r->bottom - 1));
  PenPat(&qd.black);
}

void FLO_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell, SInt16 data_offset, SInt16 data_length,
                   ListHandle list) {
  // Highlighting repaints the whole row instead of inverting it, because selection also changes
  // the name to bold.
  if (message != lDrawMsg && message != lHiliteMsg) return;
  const PictureRecord* f = nullptr;
  Handle cells = (*list)->cells;
  SInt32 index = -1;
  // The cell must hold exactly one index lying wholly inside the handle; otherwise index stays -1
  // and the row is drawn empty. The bytes are copied because the offset need not be aligned.
  if (cells && *cells && data_length == SInt16(sizeof index) && data_offset >= 0 &&
      data_offset + data_length <= GetHandleSize(cells))
    std::memcpy(&index, *cells + data_offset, sizeof index);
  if (index >= 0 && size_t(index) < floater_palette_rows.size()) f = floater_palette_rows[size_t(index)];
  draw_floater_list_row(f, cell_rect, selected);
}

void FLO_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != floater_palette_window) return;
  PortScope port(dialog);
  if (item == kFloaterItemOpacity) {
    redraw_slider(&floater_opacity_slider);
  } else if (item == kFloaterItemFeather) {
    redraw_slider(&floater_feather_slider);
  } else if (item == kFloaterItemList) {
    if (!floater_palette_list) return;
    // A copy, so growing the frame by one pixel leaves the list's own view rectangle alone.
    Rect frame = (*floater_palette_list)->rView;
    InsetRect(&frame, -1, -1);
    FrameRect(&frame);
    LUpdate(dialog->visRgn, floater_palette_list);
  }
}
