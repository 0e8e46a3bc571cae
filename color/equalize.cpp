/*
 * Spreads a picture's tones between a black and a white point taken from its histogram, with a
 * midtone set by a slider. run_equalize counts the target's levels, opens the dialog and turns
 * marker and slider changes into a new tone table that the canvas is redrawn through; the pixels
 * themselves change in apply_equalize, after OK. Playback enters through replay_equalize, which
 * sets the levels and applies them without a dialog. The dialog's callbacks share the session g,
 * while the levels live in equalize_levels, so a cancelled dialog has to put the earlier levels
 * back.
 */
#include "color/equalize.h"

#include <algorithm>
#include <string>
#include <cstring>

#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/tone_table.h"
#include "color/brightness_contrast.h"
#include "picture/canvas_redraw.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/bigendian.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"

EqualizeLevels equalize_levels;
Boolean equalize_whole_picture = false;

namespace {

enum : SInt16 { kItemHistogram = 3, kItemGamma = 4, kItemBlackText = 5, kItemWhiteText = 6, kItemWhole = 7 };
// The histogram item holds both the graph and, in its lowest 8 pixels, the strip the markers slide
// on; histogram_frame cuts the strip off.
constexpr SInt16 kStripHeight = 8;
constexpr SInt16 kCrossCursor = 228;

// What the dialog's callbacks share while it is open. A null dialog or histogram makes the drawing
// routines return at once, so both go back to null when they are released; gamma_value must
// outlive the slider, which is bound to its address.
struct EqualizeSession {
  DialogPtr dialog = nullptr;
  SliderControl gamma{};
  Fixed gamma_value = 0x8000;
  UInt32* histogram = nullptr;
  EffectTarget target;
  // The levels whose percentages are now in the text items; -1 matches no level and so forces the
  // text to be set again.
  SInt16 shown_black = -1, shown_white = -1;
};
EqualizeSession g;

void tone_map_row(UInt32* pixels, const UInt8*, SInt32 count, void*) {
  map_row_through_tone_table(pixels, pixels, count);
}

Rect histogram_frame(DialogPtr d) {
  Rect r = dialog_item_rect(d, kItemHistogram);
  r.bottom = SInt16(r.bottom - kStripHeight);
  return r;
}

// The screen column of level 0, just inside the frame's left line. Level and column differ by this
// offset alone, one pixel per level, in drawing and dragging alike.
SInt16 inner_left(DialogPtr d) { return SInt16(histogram_frame(d).left + 1); }

void set_percent_item(SInt16 item, SInt16 level) {
  Str255 text;
  // The percentage runs against the level: 0 gives 1000 tenths (100.0%), 128 gives 127 * 1000 /
  // 255 = 498 (49.8%) and 255 gives 0.
  equalize_percent_text((255 - level) * 1000 / 255, text);
  SetIText(dialog_item_handle(g.dialog, item), text);
}

void draw_markers() {
  if (!g.dialog) return;
  const Rect frame = histogram_frame(g.dialog);
  // A marker is five pixels wide around its column, so the erased strip goes 4 pixels past the
  // frame's right edge to take in the overhang of a white marker near level 255.
  Rect strip{frame.bottom, frame.left, SInt16(frame.bottom + kStripHeight), SInt16(frame.right + 4)};
  EraseRect(&strip);
  for (SInt16 level : {equalize_levels.black, equalize_levels.white}) {
    const SInt16 x = SInt16(inner_left(g.dialog) + level);
    Rect mark{SInt16(frame.bottom + 1), SInt16(x - 2), SInt16(frame.bottom + 7), SInt16(x + 3)};
    // The black point is the filled marker, the white point the outlined one.
    if (level == equalize_levels.black) PaintRect(&mark);
    else FrameRect(&mark);
  }
  // A percentage is rewritten just when its level differs from the one shown, so dragging one
  // marker leaves the other's text alone.
  if (g.shown_black != equalize_levels.black) set_percent_item(kItemBlackText, equalize_levels.black);
  if (g.shown_white != equalize_levels.white) set_percent_item(kItemWhiteText, equalize_levels.white);
  g.shown_black = equalize_levels.black;
  g.shown_white = equalize_levels.white;
}

void draw_histogram() {
  if (!g.dialog || !g.histogram) return;
  const Rect frame = histogram_frame(g.dialog);
  EraseRect(&frame);
  FrameRect(&frame);
  // Starting from 1 keeps the division below from being by zero when the histogram is empty.
  UInt32 largest = 1;
  for (int i = 0; i < 256; ++i) largest = std::max(largest, g.histogram[i]);
  // Two pixels go to the frame's lines and five stay free above the tallest bar. In a frame 100
  // high the room is 93, and a bin half as full as the largest gets a bar of 46.
  const SInt32 room = frame.bottom - frame.top - 2 - 5;
  for (int j = 0; j < 256 && frame.left + 1 + j < frame.right - 1; ++j) {
    const SInt32 h = SInt32(UInt64(g.histogram[j]) * UInt64(std::max(room, 0)) / largest);
    // A bar of height 0 would still draw, since the line would run from bottom - 2 down to bottom
    // - 1 and touch the frame; a height of 1 is the single pixel at bottom - 2.
    if (h < 1) continue;
    MoveTo(SInt16(frame.left + 1 + j), SInt16(frame.bottom - 2));
    LineTo(SInt16(frame.left + 1 + j), SInt16(frame.bottom - 1 - h));
  }
}

void gamma_text(Fixed value, StringPtr text) {
  // Turns the 16.16 value into rounded tenths of a percent: 0x8000 gives 500, shown as 50.0%.
  equalize_percent_text(SInt32((SInt64(value) * 1000 + 0x8000) >> 16), text);
}

// The track's length and the thumb's place on it give Wd and p.
void take_slider_position() {
  // The length is at least 2 and the midtone stays within 0 to length - 1, so a thumb at position
  // 200 on a track of 200 counts as 199.
  equalize_levels.track_length = std::max<SInt16>(SInt16(g.gamma.width), 2);
  equalize_levels.midtone = std::clamp<SInt16>(g.gamma.position, 0, SInt16(equalize_levels.track_length - 1));
}

// Rebuilds the table from the markers and the slider, then redraws the selection through it. The
// table has to be filled before the drawing, or the canvas would show the previous setting.
void preview_equalize() {
  take_slider_position();
  fill_equalize_table(equalize_levels, tone_table);
  // The argument is true just for the neutral setting: black at 0, white at 255 and the slider at
  // its middle.
  tone_table_changed(equalize_levels.black == 0 && equalize_levels.white == 255 && g.gamma_value == 0x8000);
  PictureRecord* doc = current_picture;
  if (!doc || !doc->window) return;
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  invalidate_effect_selection(doc);
  draw_canvas_rect(doc, &doc->selection_rect, nullptr);
  // The canvas drawing may leave another port current, while the dialog's mouse tracking and
  // drawing count on its own.
  if (g.dialog) SetPort(g.dialog);
}

void drag_marker(DialogPtr d, Point where) {
  // The marker is chosen once, from where the click landed, and stays chosen for the whole drag,
  // so the hand cannot slip over to the other marker when the two come close.
  const bool white = equalize_drags_white(SInt16(where.h - inner_left(d)), equalize_levels.black, equalize_levels.white);
  while (true) {
    const SInt16 column = SInt16(where.h - inner_left(d));
    // The moving marker stops one level short of the other, which keeps black below white: with
    // white at 120, black can go no higher than 119. The clamp itself relies on that order holding
    // beforehand.
    if (white) equalize_levels.white = std::clamp<SInt16>(column, SInt16(equalize_levels.black + 1), 255);
    else equalize_levels.black = std::clamp<SInt16>(column, 0, SInt16(equalize_levels.white - 1));
    draw_markers();
    if (!StillDown()) break;
    GetMouse(&where);
  }
  // The canvas is redrawn once, after the button is released; during the drag just the markers and
  // percentages follow the mouse.
  preview_equalize();
}

void set_cursor(EventRecord* e, void*) {
  if (!g.dialog) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(g.dialog);
  // The event's point is in screen coordinates and becomes local through the dialog's port, so
  // that port is current for the conversion and the earlier one is restored straight after.
  Point p = e->where;
  GlobalToLocal(&p);
  SetPort(saved);
  const Rect frame = histogram_frame(g.dialog);
  Rect strip{frame.bottom, frame.left, SInt16(frame.bottom + kStripHeight), frame.right};
  if (PtInRect(p, &strip) || PtInRect(p, &g.gamma.track)) {
    if (CursHandle c = GetCursor(kCrossCursor); c && *c) SetCursor(*c);
  } else {
    SetCursor(&qd.arrow);
  }
}

// Handles a click with the dialog's port current and restores the earlier port at the end. Its
// answer is keep_going for all items, so nothing handled here closes the dialog.
EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord* e, void*) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  Point where = e->where;
  GlobalToLocal(&where);
  switch (item) {
    case kItemHistogram:
      // Clicks on the graph itself do nothing; the strip below it is what starts a drag.
      if (where.v >= histogram_frame(d).bottom) drag_marker(d, where);
      break;
    case kItemGamma:
      if (point_in_slider(where, &g.gamma)) {
        track_slider(&g.gamma, where);
        preview_equalize();
      }
      break;
    case kItemWhole:
      // The choice is kept for apply_equalize; the preview does not depend on it and is not
      // redrawn.
      equalize_whole_picture = !equalize_whole_picture;
      SetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(d, kItemWhole)), equalize_whole_picture);
      break;
    default: break;
  }
  SetPort(saved);
  return EffectChoice::keep_going;
}

// Counts the target's pixels by level, row by row, and derives the black and white points from the
// counts. g.histogram must already be allocated. Without memory for a row, or with an empty width,
// the counts stay zero and the levels keep their earlier values.
void measure(const EffectTarget& t) {
  std::memset(g.histogram, 0, 256 * sizeof(UInt32));
  const SInt32 n = t.rect.right - t.rect.left;
  UInt32* row = n > 0 ? reinterpret_cast<UInt32*>(NewPtr(Size(n) * 4)) : nullptr;
  if (!row) {
    if (n > 0) show_message(res::message::out_of_memory);
    return;
  }
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, res::message::measuring_levels);
  begin_progress(title);
  for (SInt32 y = t.rect.top; y < t.rect.bottom; ++y) {
    tile_grid_read_row(&t.record->pixel_grid, y, t.rect.left, n, row);
    for (SInt32 i = 0; i < n; ++i) ++g.histogram[equalize_level_of(row[i])];
    // Progress is a 16.16 fraction: row 50 of 200 gives 0x4000, a quarter.
    update_progress(SInt32((SInt64(y - t.rect.top) << 16) / std::max<SInt32>(t.rect.bottom - t.rect.top, 1)));
  }
  end_progress();
  DisposePtr(reinterpret_cast<Ptr>(row));
  measure_equalize_levels(g.histogram, &equalize_levels.black, &equalize_levels.white);
}

void close_dialog() {
  // The slider goes before the dialog it was created in.
  remove_slider(&g.gamma);
  DisposeDialog(g.dialog);
  g.dialog = nullptr;
}

bool is_whole_picture(const EffectTarget& t) {
  return !t.floater && t.rect.top == 0 && t.rect.left == 0 && t.rect.bottom == t.document->height &&
         t.rect.right == t.document->width;
}

}  // namespace

Boolean equalize_drags_white(SInt16 column, SInt16 black, SInt16 white) {
  // With black at 100 and white at 200, column 150 is 50 from both and picks white; column 149
  // picks black.
  return std::abs(column - white) <= std::abs(column - black);
}

void equalize_percent_text(SInt32 tenths, Str255 text) {
  // The limit keeps the leading part to a single digit, so the text has a fixed length of six
  // characters after its length byte.
  tenths = std::clamp<SInt32>(tenths, 0, 9999);
  const SInt32 thousands = tenths / 1000, hundreds = tenths / 100 % 10;
  text[0] = 6;
  text[1] = thousands ? UInt8('0' + thousands) : ' ';
  // Leading zeros become spaces, but a zero after a leading digit is kept: 1000 gives "100.0%" and
  // 45 gives "  4.5%".
  text[2] = (thousands || hundreds) ? UInt8('0' + hundreds) : ' ';
  text[3] = UInt8('0' + tenths / 10 % 10);
  text[4] = UInt8(decimal_separator ? decimal_separator : '.');
  text[5] = UInt8('0' + tenths % 10);
  text[6] = '%';
}

void EQ_DRAW_ITEM_PROC(WindowPtr, SInt16 item) {
  if (item == kItemHistogram) {
    draw_histogram();
    // The item may have been uncovered, so the cached levels are dropped and draw_markers sets
    // both percentages again.
    g.shown_black = g.shown_white = -1;
    draw_markers();
  } else if (item == kItemGamma) {
    redraw_slider(&g.gamma);
  }
}

Boolean apply_equalize(Boolean whole_picture) {
  EffectTarget t;
  if (!find_effect_target(&t)) return false;
  // The rectangle grows to the full picture just for a plain rectangular target; a floater or a
  // masked selection keeps its own bounds whatever the flag says.
  if (!t.floater && t.whole && whole_picture) t.rect = Rect{0, 0, t.document->height, t.document->width};
  if (t.rect.bottom <= t.rect.top || t.rect.right <= t.rect.left) return false;
  EffectRows rows;
  // The rows come first: without them nothing is saved or changed.
  if (!alloc_effect_rows(&rows, t.rect.right - t.rect.left)) return false;
  if (t.floater) save_floater_for_undo(t.document);
  else save_rect_for_undo(t.document, &t.rect);
  // The table is filled again here because playback arrives without a preview having done it.
  fill_equalize_table(equalize_levels, tone_table);
  run_effect_rows(t, &rows, Coverage::uniform, tone_map_row, nullptr, res::message::equalizing, false);
  free_effect_rows(&rows);
  if (t.document->window) {
    if (whole_picture && !t.floater) invalidate_window_rect(t.document, &t.document->window->portRect);
    else invalidate_effect_selection(t.document);
  }
  if (!t.floater) t.document->changed = true;
  // The pixels now hold the result; a table left in place would change them a second time on the
  // canvas.
  reset_tone_table();
  menus_changed();
  return true;
}

Boolean replay_equalize(const UInt8* p, SInt32 length) {
  // The length is checked before any byte is read.
  if (length != 8 && length != 10) return false;
  // Starting from the current levels lets an 8-byte payload keep the present track length, which
  // it does not carry.
  EqualizeLevels v = equalize_levels;
  const Boolean whole = get_be16(p) != 0;
  v.black = SInt16(get_be16(p + 2));
  v.white = SInt16(get_be16(p + 4));
  v.midtone = SInt16(get_be16(p + 6));
  if (length == 10) v.track_length = SInt16(get_be16(p + 8));
  // Replayed values out of range would divide by zero or write past the table.
  equalize_levels = clamp_equalize_levels(v);
  equalize_whole_picture = whole;
  apply_equalize(whole);
  return true;
}

void run_equalize(SInt16) {
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  g.histogram = reinterpret_cast<UInt32*>(NewPtr(256 * sizeof(UInt32)));
  if (!g.histogram) return;
  g.target = t;
  equalize_whole_picture = is_whole_picture(t);
  // Remembered before measure, which overwrites the black and white points.
  const EqualizeLevels remembered = equalize_levels;
  const Fixed remembered_gamma = g.gamma_value;
  // Counting comes before the dialog opens, so its first drawing already has a histogram to show.
  measure(t);
  g.dialog = show_dialog_centred(res::dialog::equalize, nullptr, vx_in_front());
  bool ok = false;
  if (g.dialog) {
    SetPort(g.dialog);
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
    make_user_item(g.dialog, kItemHistogram, EQ_DRAW_ITEM_PROC);
    make_user_item(g.dialog, kItemGamma, EQ_DRAW_ITEM_PROC);
    Rect r = dialog_item_rect(g.dialog, kItemGamma);
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::slider_title, res::slider_title::midtones);
    // The title is measured as a Pascal string, so its conversion to a C string has to wait until
    // after this call. The length byte of the sample text is a separate literal because a hex
    // escape would otherwise swallow the digits after it.
    inset_item_rect(&r, g.dialog, string_width_in_font(title, 3, 9),
                    string_width_in_font(reinterpret_cast<ConstStringPtr>("\x06" "100.0%"), 4, 9));
    pstring_to_cstring(title);
    g.gamma_value = 0x8000;
    create_slider(&g.gamma, &r, 0, 0x10000, &g.gamma_value, g.dialog, nullptr, reinterpret_cast<char*>(title),
                  gamma_text, 0x10000 / 256);
    set_slider_value(&g.gamma, 0x8000);
    ControlHandle box = reinterpret_cast<ControlHandle>(dialog_item_handle(g.dialog, kItemWhole));
    // With a floater, or a selection that already covers the picture, the check box has nothing to
    // decide and is made inactive.
    const bool fixed = t.floater || is_whole_picture(t);
    SetCtlValue(box, t.floater ? 0 : equalize_whole_picture);
    if (fixed) HiliteControl(box, 255);
    preview_equalize();
    menus_disabled();
    EffectDialogHandlers h;
    h.item_hit = item_hit;
    h.set_cursor = set_cursor;
    ok = run_modeless_effect_dialog(g.dialog, h);
    // The thumb's place is read while the slider still exists; close_dialog removes it.
    if (ok) take_slider_position();
    close_dialog();
  }
  if (ok) {
    // Recorded just when something was applied, so playback does not repeat a command that did
    // nothing.
    if (apply_equalize(equalize_whole_picture))
      record_equalize(equalize_whole_picture, equalize_levels.black, equalize_levels.white, equalize_levels.midtone,
                    equalize_levels.track_length);
    reset_tone_table();
  } else {
    // Reached on cancel and also when the dialog could not be opened; in both cases measure may
    // already have replaced the levels.
    reset_brightness_contrast();
    equalize_levels = remembered;
    g.gamma_value = remembered_gamma;
  }
  if (current_picture && current_picture->window) invalidate_effect_selection(current_picture);
  menus_changed();
  DisposePtr(reinterpret_cast<Ptr>(g.histogram));
  g.histogram = nullptr;
}
