/*
 * Draws outlines into the current port as two-coloured dashes or as XOR feedback, and runs the
 * pop-up strip for the frisket modes. The drawing calls all end in one recursive walk over a
 * contour and its holes, which maps each point to the window and can stop early when an event
 * waits. They take the picture from current_picture, so it must be the one that owns the outlines.
 * Stopping is passed up as true through every level.
 */
#include "selection/outline_display.h"

#include "picture/floater_bounds.h"
#include "picture/input_check.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include <algorithm>

#include "platform/events/events.h"
#include "platform/menus/menus.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/pictures.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "selection/frisket_palette.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/rects.h"
#include "selection/mask_render.h"
#include "shell/framework/tool_state.h"


namespace {

constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kWhite = {65535, 65535, 65535};
constexpr RGBColor kRed = {65535, 0, 0};
constexpr SInt32 kPointsBetweenChecks = 25;
// In ticks of about a sixtieth of a second.
constexpr UInt32 kSlowDrawTicks = 4;
// Three cells of 50 pixels with a gap of 2 around each: 3 * 52 + 2 = 158 wide and 50 + 4 = 54
// high.
constexpr SInt16 kStripWidth = 158;
constexpr SInt16 kStripHeight = 54;

PictureRecord* drawing_picture() { return current_picture; }

// Draws one contour and its holes, every point displaced by (dx, dy) first.
bool draw_tree(PictureRecord* pic, OutlineRecord* o, Fixed dx, Fixed dy, bool interruptible) {
  const OutlinePoint* p = outline_points(o);
  Point last{};
  for (SInt32 k = 0; k <= o->point_count; ++k) {
    Point w = image_fixed_to_window_point(pic, FixedPoint{p[k].x + dx, p[k].y + dy});
    if (k == 0) {
      MoveTo(w.h, w.v);
    } else if (!(w == last)) {
      LineTo(w.h, w.v);
    }
    last = w;
    // Looks for events at points 25, 50 and so on, which keeps long contours responsive without a
    // check at each point.
    if (interruptible && k > 0 && k % kPointsBetweenChecks == 0 && event_pending()) return true;
  }
  for (OutlineRecord* h : OutlineRange{&o->holes})
    if (draw_tree(pic, h, dx, dy, interruptible)) return true;
  return false;
}

bool draw_path_offset(OutlineRecord* o, Fixed dx, Fixed dy, bool interruptible) {
  PictureRecord* pic = drawing_picture();
  if (!pic) return false;
  const RGBColor& ink = (o->flags & kOutlineInverted) ? kRed : kBlack;
  // The phase's lowest bit swaps ink and white, so the dashes of the pen pattern appear to change
  // places.
  if (marching_ants_phase & 1) {
    RGBForeColor(&ink);
    RGBBackColor(&kWhite);
  } else {
    RGBForeColor(&kWhite);
    RGBBackColor(&ink);
  }
  bool stopped = draw_tree(pic, o, dx, dy, interruptible);
  // Reset even after an early stop, since other drawing expects black on white.
  RGBForeColor(&kBlack);
  RGBBackColor(&kWhite);
  return stopped;
}

bool draw_list_offset(ListHead* list, Fixed dx, Fixed dy, bool interruptible) {
  // With the outline adjuster every outline is shown, so that unselected ones can be clicked;
  // other tools show the selected ones.
  bool all = current_tool == kToolOutlineAdjuster;
  for (OutlineRecord* o : OutlineRange{list}) {
    if (!all && !(o->flags & kOutlineSelected)) continue;
    if (draw_path_offset(o, dx, dy, interruptible)) return true;
  }
  return false;
}

}  // namespace

// At depth 0 the dash colours are set here; at other depths the port's present colours are used.
Boolean draw_outline_path(OutlineRecord* o, SInt16 depth, Boolean interruptible) {
  if (depth == 0) return draw_path_offset(o, 0, 0, interruptible);
  PictureRecord* pic = drawing_picture();
  return pic && draw_tree(pic, o, 0, 0, interruptible);
}

Boolean draw_outline_list(ListHead* list, Boolean interruptible) { return draw_list_offset(list, 0, 0, interruptible); }

Boolean draw_outlines_timed(PictureRecord* picture, SInt16 dh, SInt16 dv, Boolean interruptible) {
  UInt32 start = TickCount();
  // The offsets arrive in whole pixels and are shifted into 16.16 form.
  bool stopped = draw_list_offset(&picture->outlines, Fixed(dh) << 16, Fixed(dv) << 16, interruptible);
  if (TickCount() - start > kSlowDrawTicks) {
    picture->outlines_slow = true;
    if (is_floater(picture)) {
      Rect r;
      compute_floater_outline_bounds(picture, &r);
      // Moves the bounds from the picture's coordinates to the floater's own, whose origin is the
      // corner of its selection rectangle.
      OffsetRect(&r, SInt16(-picture->selection_rect.left), SInt16(-picture->selection_rect.top));
      picture->mask_bounds = r;
    }
  }
  return stopped;
}

// XOR feedback for all outlines in the list, selected or not. A second call with the same offset
// erases it, which is why it may not be interrupted halfway.
void draw_outlines_offset(ListHead* list, Fixed dx, Fixed dy) {
  PictureRecord* pic = drawing_picture();
  if (!pic) return;
  PenMode(patXor);
  for (OutlineRecord* o : OutlineRange{list}) draw_tree(pic, o, dx, dy, false);
  PenMode(patCopy);
}

void draw_bounds_offset(const Rect* r, Fixed dx, Fixed dy) {
  PictureRecord* pic = drawing_picture();
  if (!pic) return;
  // Adding half before the shift rounds to the nearest pixel: 1.5 becomes 2 and 1.25 becomes 1.
  SInt16 h = SInt16((dx + 0x8000) >> 16), v = SInt16((dy + 0x8000) >> 16);
  Point tl = image_to_window_point(pic, Point{SInt16(r->top + v), SInt16(r->left + h)});
  Point br = image_to_window_point(pic, Point{SInt16(r->bottom + v), SInt16(r->right + h)});
  Rect w = {tl.v, tl.h, br.v, br.h};
  PenMode(patXor);
  FrameRect(&w);
  PenMode(patCopy);
}

void choose_frisket_mode_popup(Boolean display) {
  PictureRecord* pic = current_picture;
  if (!pic || !pic->window) return;
  // The strip sits over the window's bottom-left corner, moved onto the desktop.
  GrafPtr saved;
  GetPort(&saved);
  SetPort(pic->window);
  Point corner = {pic->window->portRect.bottom, pic->window->portRect.left};
  LocalToGlobal(&corner);
  SetPort(saved);
  Rect r = {SInt16(corner.v - kStripHeight), corner.h, corner.v, SInt16(corner.h + kStripWidth)};
  Rect desk = (**GetGrayRgn()).rgnBBox;
  desk.top = std::max<SInt16>(desk.top, GetMBarHeight());
  // Left is corrected after right and top after bottom, so if the strip does not fit, its top left
  // corner stays visible.
  if (r.right > desk.right) OffsetRect(&r, SInt16(desk.right - r.right), 0);
  if (r.left < desk.left) OffsetRect(&r, SInt16(desk.left - r.left), 0);
  if (r.bottom > desk.bottom) OffsetRect(&r, 0, SInt16(desk.bottom - r.bottom));
  if (r.top < desk.top) OffsetRect(&r, 0, SInt16(desk.top - r.top));
  static const unsigned char kNoTitle[] = {0};
  WindowPtr strip = NewCWindow(nullptr, &r, kNoTitle, true, plainDBox, vx_in_front(), false, 0);
  if (!strip) return;
  SetPort(strip);
  const SInt16 pictures[2][3] = {{7, 8, 9}, {12, 14, 6}};
  RGBColor bar = {0x9000, 0x9000, 0x9000};
  auto cell_rect = [](SInt16 i) { return Rect{2, SInt16(2 + 52 * i), 52, SInt16(52 + 52 * i)}; };
  auto frame_cell = [&](SInt16 i, bool black) {
    Rect c = cell_rect(i);
    // The frame lies one pixel outside the cell, in the gap, so changing the highlight never
    // touches the picture.
    InsetRect(&c, -1, -1);
    RGBForeColor(black ? &kBlack : &bar);
    FrameRect(&c);
    RGBForeColor(&kBlack);
  };
  RGBForeColor(&bar);
  Rect all = strip->portRect;
  PaintRect(&all);
  RGBForeColor(&kBlack);
  for (SInt16 i = 0; i < 3; ++i) {
    Rect c = cell_rect(i);
    EraseRect(&c);
    if (PicHandle p = GetPicture(pictures[display ? 1 : 0][i])) DrawPicture(p, &c);
  }
  SInt16 cell = 0;
  frame_cell(0, true);
  while (StillDown()) {
    Point m;
    GetMouse(&m);
    // The division splits the strip in the middle of its gaps: 52 is still cell 0, 53 is cell 1.
    // Clamping means that a release outside the strip still picks the nearest column.
    SInt16 now = SInt16(std::clamp((m.h - 1) / 52, 0, 2));
    if (now != cell) {
      frame_cell(cell, false);
      frame_cell(now, true);
      cell = now;
    }
    Delay(1, nullptr);
  }
  // The port is switched back before the window is disposed of, so the current port never points
  // to a dead window.
  SetPort(saved);
  DisposeWindow(strip);
  if (display)
    set_frisket_display_mode(cell);
  else
    set_frisket_draw_mode(cell);
}

void make_outline_for_item_rect(PictureRecord* picture) {
  PictureRecord* f = picture ? picture->current_floater : nullptr;
  // A floater that already has outlines or a mask is left as it is.
  if (!f || !list_is_empty(&f->outlines) || f->is_masked) return;
  Rect all = {0, 0, f->height, f->width};
  refill_mask_rect(f, &all, false);
  f->mask_from_outlines = false;
  f->mask_made_otherwise = false;
  PictureRecord* saved = current_picture;
  // The rasteriser works on the current picture, so the floater takes that place until the mask
  // bounds are read.
  current_picture = f;
  Fixed W = Fixed(f->width) << 16, H = Fixed(f->height) << 16;
  // The floater's full rectangle in its own coordinates, clockwise from the top left.
  OutlinePoint pts[4] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  if (OutlineRecord* o = new_outline(4)) {
    set_outline_points(o, pts, 4);
    o->flags |= kOutlineSelected;
    append_outline(&f->outlines, o);
    rasterize_outline(o);
    f->mask_bounds = mask_changed_rect;
  }
  current_picture = saved;
  f->is_masked = true;
  f->is_mask_inverted = false;
}
