/*
 * Shows a picture, or a floater composited over the current picture, in a pane of a dialog by way
 * of a 32-bit pixmap of the pane's size. begin_preview sets the shared state the other functions
 * work on, and end_preview frees the pixmap. The pixels come either from preview_fill, which reads
 * the source directly, or from a caller's row loop between preview_begin_rows and preview_put_row;
 * preview_draw then copies them to the screen. Dragging changes preview_offset, which selects the
 * visible part of the source.
 */
#include "shell/framework/preview_pane.h"

#include <algorithm>
#include <cstring>

#include "platform/memory/memory.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/wm/windows.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/pixmaps.h"

DialogPtr preview_dialog = nullptr;
PictureRecord* preview_source = nullptr;
Rect preview_bounds = {0, 0, 0, 0};
Point preview_offset = {0, 0};
Rect preview_pane = {0, 0, 0, 0};
PixMapHandle preview_pixmap = nullptr;
Boolean preview_hidden = false;
PreviewRowState preview_row_state;

AnswerHook<Boolean, PictureRecord*, Point*> preview_floater_origin;
AnswerHook<Boolean, PictureRecord*, SInt32, SInt32, SInt32, UInt32*> preview_picture_row;
AnswerHook<Boolean, SInt32, SInt32, SInt32, UInt32*, PictureRecord*, const UInt32*> preview_display_row;
AnswerHook<Boolean> preview_display_rows_begin;
HookList<> preview_display_rows_end;

namespace {

constexpr UInt32 kWhite = 0x00FFFFFF;
constexpr SInt16 kDitherCopy = 64;

SInt32 pane_width() { return (**preview_pixmap).bounds.right; }
SInt32 pane_height() { return (**preview_pixmap).bounds.bottom; }
// Stepping by the width alone is right because new_pixmap_32 does not pad its rows.
UInt32* pixmap_row(SInt32 y) {
  return reinterpret_cast<UInt32*>((**preview_pixmap).baseAddr + SInt64(y) * pane_width() * 4);
}

bool is_floater_source(PictureRecord* source, Point* origin) {
  // Zero gives the caller a defined origin even when the hook does not write one.
  Point at{0, 0};
  bool floater = preview_floater_origin.ask(false, source, &at);
  if (origin) *origin = at;
  return floater;
}

// One source row into `dst`: the picture's own pixels, or a floater as it
// looks over the current picture. False leaves the row to be whitened.
bool read_source_row(SInt32 y, SInt32 x, SInt32 count, UInt32* dst) {
  Point at;
  // A floater is read in the coordinates of the current picture, so its origin is added: row 5 of
  // a floater at v = 100 is row 105.
  if (is_floater_source(preview_source, &at))
    return preview_display_row.ask(false, y + at.v, x + at.h, count, dst, nullptr, nullptr);
  return preview_picture_row.ask(false, preview_source, y, x, count, dst);
}

}  // namespace

bool begin_preview(DialogPtr dialog, PictureRecord* source, const Rect* bounds, const Rect* pane) {
  preview_dialog = dialog;
  preview_source = source;
  preview_bounds = *bounds;
  preview_pane = *pane;
  preview_offset = Point{0, 0};
  preview_hidden = false;
  preview_pixmap = nullptr;
  // Having no source is not a failure: the pane is then painted grey and needs no pixmap.
  if (!source) return true;
  preview_pixmap = new_pixmap_32(SInt16(pane->bottom - pane->top), SInt16(pane->right - pane->left));
  return preview_pixmap != nullptr;
}

// Answers the part of the bounds that shows in the pane and clamps preview_offset on the way, so
// dragging past an edge does not pile up. With bounds from 0 to 500 and a pane 200 wide, the
// rectangle is 200 wide and the offset is held between 0 and 300.
void preview_source_rect(PictureRecord** source, Rect* r) {
  *source = preview_source;
  *r = preview_bounds;
  SInt16 ph = SInt16(preview_pane.bottom - preview_pane.top), pw = SInt16(preview_pane.right - preview_pane.left);
  if (r->bottom - r->top > ph) r->bottom = SInt16(r->top + ph);
  if (r->right - r->left > pw) r->right = SInt16(r->left + pw);
  // The offsets keep the visible part inside the bounds.
  preview_offset.v = std::min<SInt16>(preview_offset.v, SInt16(preview_bounds.bottom - r->bottom));
  preview_offset.h = std::min<SInt16>(preview_offset.h, SInt16(preview_bounds.right - r->right));
  // The rectangle still starts at the corner of the bounds here, so the lower limit works out as
  // 0. It is applied last and wins over the upper one.
  preview_offset.v = std::max<SInt16>(preview_offset.v, SInt16(preview_bounds.top - r->top));
  preview_offset.h = std::max<SInt16>(preview_offset.h, SInt16(preview_bounds.left - r->left));
  OffsetRect(r, preview_offset.h, preview_offset.v);
}

void preview_fill() {
  if (!preview_source || !preview_pixmap) return;
  PictureRecord* src;
  Rect r;
  preview_source_rect(&src, &r);
  SInt32 w = std::min<SInt32>(r.right - r.left, pane_width());
  SInt32 h = std::min<SInt32>(r.bottom - r.top, pane_height());
  const bool floater = is_floater_source(src, nullptr);
  // The end hook below runs only if this one answered true, which keeps the two paired.
  const bool buffered = floater && preview_display_rows_begin.ask(false);
  if (floater && !buffered) w = h = 0;  // nothing can be composited: white
  for (SInt32 y = 0; y < pane_height(); ++y) {
    UInt32* row = pixmap_row(y);
    SInt32 filled = 0;
    if (y < h && w > 0 && read_source_row(r.top + y, r.left, w, row)) filled = w;
    // Whitens what the source does not cover: for a picture 150 wide in a pane of 200, pixels 150
    // to 199. After a failed read filled is 0 and the whole row turns white.
    std::fill(row + filled, row + pane_width(), kWhite);
  }
  if (buffered) preview_display_rows_end();
}

// Prepares a row loop and answers the first pixmap row, or nullptr if it can't start. For a
// floater it also allocates one row for the composited result, so a loop that has started must
// finish with preview_put_row, which frees it.
UInt32* preview_begin_rows() {
  if (!preview_source || !preview_pixmap) return nullptr;
  PictureRecord* src;
  Rect r;
  preview_source_rect(&src, &r);
  preview_row_state.row = r.top;
  preview_row_state.column = r.left;
  preview_row_state.width = pane_width();
  // A buffer that is not null tells preview_get_row and preview_put_row that the source is a
  // floater.
  preview_row_state.buffer = nullptr;
  Point at;
  if (is_floater_source(src, &at)) {
    preview_row_state.row += at.v;
    preview_row_state.column += at.h;
    preview_row_state.buffer = reinterpret_cast<UInt32*>(NewPtr(Size(pane_width()) * 4));
    if (!preview_row_state.buffer) return nullptr;
    if (!preview_display_rows_begin.ask(false)) {
      DisposePtr(reinterpret_cast<Ptr>(preview_row_state.buffer));
      // Cleared so that a later preview_put_row neither frees it again nor calls the end hook for
      // a begin that was refused.
      preview_row_state.buffer = nullptr;
      return nullptr;
    }
  }
  return pixmap_row(0);
}

// Finishes one row the caller has filled with count pixels. The source row moves on with each
// call, so rows must come in order from the top, one call for each. The answer is the full pane
// width, which is also the distance in pixels to the next pixmap row.
SInt32 preview_get_row(UInt32* row, SInt32 count) {
  SInt32 w = preview_row_state.width;
  count = std::clamp<SInt32>(count, 0, w);
  std::fill(row + count, row + w, kWhite);
  if (preview_row_state.buffer) {
    // The caller's row is an input to the compositing, so the result goes to the separate buffer
    // first. If the hook answers false, the row keeps the caller's pixels.
    if (preview_display_row.ask(false, preview_row_state.row, preview_row_state.column, count,
                                preview_row_state.buffer, preview_source, row))
      std::memcpy(row, preview_row_state.buffer, size_t(count) * 4);
  }
  ++preview_row_state.row;
  return w;
}

void preview_put_row(UInt32* /*row*/, SInt32 rows_written) {
  // Rows that were not reached turn white: after 180 of 240 rows, rows 180 to 239.
  if (preview_pixmap)
    for (SInt32 y = std::max<SInt32>(rows_written, 0); y < pane_height(); ++y)
      std::fill(pixmap_row(y), pixmap_row(y) + pane_width(), kWhite);
  if (preview_row_state.buffer) {
    DisposePtr(reinterpret_cast<Ptr>(preview_row_state.buffer));
    preview_row_state.buffer = nullptr;
    preview_display_rows_end();
  }
}

void preview_draw() {
  if (!preview_dialog) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(preview_dialog);
  if (preview_source && preview_pixmap && !preview_hidden) {
    Rect src = (**preview_pixmap).bounds;
    // CopyBits knows a PixMap behind the BitMap pointer by the flag bit in its row bytes. Source
    // and pane have the same size, so nothing is scaled.
    CopyBits(reinterpret_cast<const BitMap*>(*preview_pixmap), &preview_dialog->portBits, &src, &preview_pane,
             kDitherCopy, nullptr);
  } else {
    set_fore_colour_rgb(0x808080);
    PaintRect(&preview_pane);
    // Back to black, because CopyBits and later drawing in the dialog use the port's fore colour.
    set_fore_colour_rgb(0);
  }
  SetPort(saved);
}

void preview_invalidate() {
  if (!preview_dialog || !preview_source) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(preview_dialog);
  InvalRect(&preview_pane);
  SetPort(saved);
}

namespace {
bool over_pane(Point global) {
  if (!preview_dialog) return false;
  GrafPtr saved;
  GetPort(&saved);
  // GlobalToLocal converts for the current port, so the dialog has to be current.
  SetPort(preview_dialog);
  GlobalToLocal(&global);
  SetPort(saved);
  return PtInRect(global, &preview_pane);
}
void hand_cursor() {
  CursHandle hand = GetCursor(kHandCursor);
  SetCursor(hand && *hand ? *hand : &qd.arrow);
}
}  // namespace

void preview_set_cursor(const EventRecord* event) {
  if (preview_source && over_pane(event->where))
    hand_cursor();
  else
    SetCursor(&qd.arrow);
}

void preview_drag(const EventRecord* event) {
  if (!preview_source || !preview_pixmap || !over_pane(event->where)) return;
  hand_cursor();
  GrafPtr saved;
  GetPort(&saved);
  SetPort(preview_dialog);
  Point last = event->where;
  // GetMouse answers in local coordinates, so the starting point is converted to match.
  GlobalToLocal(&last);
  while (StillDown()) {
    Point now;
    GetMouse(&now);
    if (now.h == last.h && now.v == last.v) continue;
    // The picture follows the hand.
    preview_offset.h = SInt16(preview_offset.h - (now.h - last.h));
    // Moving the hand down by 10 lowers the offset by 10 and brings in rows from higher up;
    // preview_fill then clamps it through preview_source_rect.
    preview_offset.v = SInt16(preview_offset.v - (now.v - last.v));
    last = now;
    preview_fill();
    preview_draw();
  }
  SetCursor(&qd.arrow);
  SetPort(saved);
  preview_invalidate();
}

// A filter for ModalDialog, where true ends the call with the item number set: 1 for Return or
// Enter, 2 for Escape. Other events answer false even when acted on here, so the dialog still
// handles them itself.
Boolean PREVIEW_FILTER(DialogPtr /*dialog*/, EventRecord* event, SInt16* item) {
  switch (event->what) {
    case nullEvent:
    case updateEvt: preview_set_cursor(event); return false;
    case mouseDown: preview_drag(event); return false;
    case keyDown:
    case autoKey: {
      char c = char(event->message & charCodeMask);
      if (c == 13 || c == 3) {
        *item = 1;
        return true;
      }
      if (c == 27) {
        *item = 2;
        return true;
      }
      return false;
    }
    default: return false;
  }
}

// With the pointers cleared, drawing, filling and dragging return at once, and a second call finds
// nothing to free.
void end_preview() {
  if (preview_pixmap) dispose_pixmap_with_pixels(preview_pixmap);
  preview_pixmap = nullptr;
  preview_source = nullptr;
  preview_dialog = nullptr;
}
