/*
 * Draws the colour palette window and turns its clicks into changes of the painting colours and
 * the stroke's variabilities. Edits go through edited_hls(), which stands for whichever swatch
 * palette_colors.editing_primary selects; apply_current_color() follows each change, and then the
 * affected parts are redrawn. The sliders write straight into their bound variables and report
 * through callbacks. create_color_palette() must run first, since the item rectangles are read
 * from the window, and it also installs the hooks through which other code asks for a redraw.
 * Recording happens once a gesture is complete, not during the drag.
 */
#include "color/color_palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/brush_recording.h"
#include "brush/brush_settings.h"
#include "brush/sample_stroke_redraw.h"
#include "color/color_presets.h"
#include "color/color_presets_dialog.h"
#include "color/color_triangle.h"
#include "color/model/color_block.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "color/palette_colors.h"
#include "platform/controls/controls.h"
#include "platform/memory/memory.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_env.h"
#include "shell/framework/random.h"
#include "shell/framework/strings.h"
#include "shell/framework/window_objects.h"

DialogPtr color_palette_window = nullptr;
WindowObject* color_palette_object = nullptr;
SliderControl hue_slider{};
SliderControl hue_variability_control{}, saturation_variability_control{}, value_variability_control{};
Fixed hue_slider_value = 0;

namespace {

enum : SInt16 {
  kItemTriangle = 1,
  kItemHue = 2,
  kItemCells = 3,
  kItemLabel = 4,
  kItemHueVar = 5,
  kItemSatVar = 6,
  kItemValVar = 7,
  kItemUseClone = 8,
  kItemPresets = 9,
  kItemRandomCloning = 10,
  kItemPrintable = 11,
};
constexpr SInt16 kWindowMenuItem = 3;
constexpr SInt16 kDropperCursor = 204;
constexpr SInt16 kStoreCursor = 228;
constexpr SInt16 kMarkerIcon = 100;
constexpr SInt16 kHueTrackPicture = 129;
constexpr SInt16 kOptionModifier = 0x800;
// Rectangles are top, left, bottom, right in window coordinates. The two swatches overlap in rows
// 17 to 31 and columns 86 to 120, so drawing order and hit-test order must agree on which one is
// in front.
constexpr Rect kPrimarySwatch{17, 86, 42, 133};
constexpr Rect kSecondarySwatch{7, 74, 32, 121};

ColorCell g_block[kColorCellCount];
PixMapHandle g_triangle = nullptr;  // the image of the current hue
// -1 can't equal a packed hue, which is 0 to 255, so the first draw has to build the image.
SInt16 g_triangle_hue = -1;
// Holds what draw_readout last drew, letting an unforced call skip unchanged numbers. Whoever
// paints over the readout must force the next draw.
SInt16 g_shown[3] = {-1, -1, -1};   // readout numbers on screen
void (*g_default_click)(WindowObject*, EventRecord*, Point) = nullptr;

Rect item_rect(SInt16 item) { return dialog_item_rect(color_palette_window, item); }

// The triangle's area: item 1 used 4 pixels shorter, inset by 1.
Rect triangle_area() {
  Rect r = item_rect(kItemTriangle);
  r.bottom = SInt16(r.bottom - 4);
  InsetRect(&r, 1, 1);
  return r;
}
SInt32 area_rows() { return triangle_area().bottom - triangle_area().top; }
SInt32 area_columns() { return triangle_area().right - triangle_area().left; }

// Leaves the foreground black again. The frames and text drawn afterwards rely on that, and
// CopyBits would tint its pixels with any other foreground colour.
void paint_rgb(const Rect& r, UInt32 rgb) {
  set_fore_colour_rgb(rgb & 0x00FFFFFFu);
  PaintRect(&r);
  set_fore_colour_rgb(0);
}

// A rectangle of a colour speckled by its variabilities (plain without any).
void paint_speckle(const Rect& r, UInt32 hls, Fixed hv, Fixed sv, Fixed vv) {
  const SInt16 h = SInt16(r.bottom - r.top), w = SInt16(r.right - r.left);
  if ((hv | sv | vv) == 0 || h <= 0 || w <= 0) {
    paint_rgb(r, hls_to_rgb(hls & 0xFFFFFF00u));
    return;
  }
  PixMapHandle pm = new_pixmap_32(h, w);
  if (!pm) {
    paint_rgb(r, hls_to_rgb(hls & 0xFFFFFF00u));
    return;
  }
  auto* px = reinterpret_cast<UInt32*>((**pm).baseAddr);
  // One running index covers the whole pixmap, so this depends on rows of exactly w 32-bit pixels
  // with no padding between them.
  for (SInt32 i = 0; i < SInt32(h) * w; ++i) {
    const Fixed a = random_fraction(), b = random_fraction(), c = random_fraction();
    px[i] = hls_to_rgb(speckle_hls(hls, hv, sv, vv, a, b, c) & 0xFFFFFF00u) & 0x00FFFFFFu;
  }
  Rect src = (**pm).bounds;
  CopyBits(reinterpret_cast<const BitMap*>(*pm), &color_palette_window->portBits, &src, &r, srcCopy, nullptr);
  dispose_pixmap_with_pixels(pm);
}

// Only the primary swatch is speckled; the secondary one stays plain whatever the variabilities
// are. The frame for the edited colour is a second ring one pixel outside r, so it reaches beyond
// the swatch's own rectangle.
void draw_swatch(const Rect& r, UInt32 hls, UInt32 rgb, bool primary, bool framed) {
  Rect inner = r;
  InsetRect(&inner, 1, 1);
  const Fixed hv = current_stroke_block.hue_variability, sv = current_stroke_block.saturation_variability,
              vv = current_stroke_block.value_variability;
  // Unvaried, a swatch shows the colour exactly as the brushes get it.
  if (primary && (hv | sv | vv) != 0) paint_speckle(inner, hls, hv, sv, vv);
  else paint_rgb(inner, rgb);
  if (printable_colors_only) {
    // The right half shows the colour as it prints.
    Rect half = inner;
    // For the primary swatch the inner rectangle runs from 87 to 132, so the printed colour starts
    // at (87 + 132) / 2 = 109.
    half.left = SInt16((inner.left + inner.right) / 2);
    paint_rgb(half, published_color(rgb));
  }
  FrameRect(&r);
  if (framed) {
    Rect outer = r;
    InsetRect(&outer, -1, -1);
    FrameRect(&outer);
  }
}

void draw_swatches() {
  if (!color_palette_window) return;
  PortScope port(color_palette_window);
  const bool primary = palette_colors.editing_primary;
  // The secondary goes first so that the primary covers it where they overlap.
  draw_swatch(kSecondarySwatch, palette_colors.secondary_hls, palette_colors.secondary_rgb, false, !primary);
  draw_swatch(kPrimarySwatch, palette_colors.primary_hls, palette_colors.primary_rgb, true, primary);
}

// The pixmap is allocated once and refilled for each new hue. If allocation fails, g_triangle_hue
// keeps its old value and the next draw with a differing hue tries again.
void build_triangle_image() {
  const SInt32 rows = area_rows(), cols = area_columns();
  if (!g_triangle) g_triangle = new_pixmap_32(SInt16(rows), SInt16(cols));
  if (!g_triangle) return;
  const UInt8 hue = packed_hue(edited_hls());
  auto* px = reinterpret_cast<UInt32*>((**g_triangle).baseAddr);
  for (SInt32 i = 0; i < rows; ++i) color_triangle_row(hue, i, rows, cols, px + i * cols);
  g_triangle_hue = hue;
}

void draw_marker() {
  Handle icon = GetResource(FOURCC("ICN#"), kMarkerIcon);
  // An ICN# holds a 128-byte icon followed by a 128-byte mask, both 32 rows of 4 bytes; a shorter
  // resource would be read past its end.
  if (!icon || GetHandleSize(icon) < 256) return;
  SInt32 row, column;
  triangle_marker_point(packed_saturation(edited_hls()), packed_lightness(edited_hls()), area_rows(), area_columns(),
                        &row, &column);
  const Rect area = triangle_area();
  BitMap image{*icon, 4, Rect{0, 0, 32, 32}};
  BitMap mask{*icon + 128, 4, Rect{0, 0, 32, 32}};
  Rect src{0, 0, 11, 11};
  // Centres the 11 by 11 marker on the picked point: with row 20 and area.top 10, it covers rows
  // 25 to 35, with 30 in the middle.
  Rect dst{SInt16(area.top + row - 5), SInt16(area.left + column - 5), SInt16(area.top + row + 6),
           SInt16(area.left + column + 6)};
  CopyMask(&image, &mask, &color_palette_window->portBits, &src, &src, &dst);
}

void draw_readout(bool force) {
  const Rect area = triangle_area();
  const UInt32 hls = edited_hls();
  // Hue is scaled by 100/256, so 128 reads 50 and the top value 255 reads 99. Saturation and
  // lightness are scaled by 100/255 and do reach 100.
  const SInt16 values[3] = {SInt16(packed_hue(hls) * 25 / 64), SInt16(packed_saturation(hls) * 100 / 255),
                            SInt16(packed_lightness(hls) * 100 / 255)};
  const SInt16 labels[3] = {res::message::hue_label, res::message::saturation_label, res::message::value_label};
  TextFont(4);
  TextSize(9);
  for (int i = 0; i < 3; ++i) {
    if (!force && g_shown[i] == values[i]) continue;
    g_shown[i] = values[i];
    const SInt16 top = SInt16(area.bottom - 36 + 12 * i), left = SInt16(area.right - 38);
    Rect box{top, left, SInt16(top + 11), SInt16(area.right)};
    paint_rgb(box, kTriangleOutside);  // the readout sits on the triangle's grey
    Str255 text;
    text[0] = 0;
    GetIndString(text, res::string_list::message, labels[i]);
    Str255 number;
    NumToString(values[i], number);
    MoveTo(left, SInt16(top + 9));
    DrawString(text);
    // A single digit moves 6 pixels right so that it lines up with the units of a two-digit
    // number.
    MoveTo(SInt16(left + 14 + (values[i] < 10 ? 6 : 0)), SInt16(top + 9));
    DrawString(number);
  }
}

// Draws from back to front: image, marker, readout, swatches. The erase and the image wipe out the
// numbers, so the readout is forced even if its values are unchanged.
void draw_triangle_item() {
  if (g_triangle_hue != packed_hue(edited_hls())) build_triangle_image();
  const Rect area = triangle_area();
  // The marker may reach past the area: what it covered there goes first.
  Rect around = item_rect(kItemTriangle);
  EraseRect(&around);
  if (g_triangle) {
    Rect src = (**g_triangle).bounds;
    CopyBits(reinterpret_cast<const BitMap*>(*g_triangle), &color_palette_window->portBits, &src, &area, srcCopy,
             nullptr);
  }
  draw_marker();
  draw_readout(true);
  draw_swatches();
}

// Cells lie three to a row at a pitch of 27 by 23 pixels but measure only 22 by 19, which leaves
// gaps that belong to no cell. Cell 7, for example, is in row 2, column 1, so it starts 30 pixels
// right and 49 down from the item's corner.
Rect cell_rect(SInt16 k) {
  const Rect r = item_rect(kItemCells);
  const SInt16 row = SInt16(k / 3), col = SInt16(k % 3);
  const SInt16 top = SInt16(r.top + 3 + 23 * row), left = SInt16(r.left + 3 + 27 * col);
  return Rect{top, left, SInt16(top + 19), SInt16(left + 22)};
}

// Ends 14 pixels above the item's bottom, exactly where the strip with the preset name begins, so
// erasing one does not touch the other.
Rect arrows_rect() {
  const Rect r = item_rect(kItemCells);
  return Rect{SInt16(r.bottom - 36), SInt16(r.right - 22), SInt16(r.bottom - 14), r.right};
}

void draw_cell(SInt16 k) {
  const Rect r = cell_rect(k);
  Rect inner = r;
  InsetRect(&inner, 1, 1);
  const ColorCell& c = g_block[k];
  paint_speckle(inner, c.packed_color, c.hue_variability, c.saturation_variability, c.value_variability);
  FrameRect(&r);
}

void draw_arrows() {
  const Rect a = arrows_rect();
  EraseRect(&a);
  FrameRect(&a);
  // The diagonal parts the square: above it the previous preset, below the next.
  MoveTo(a.left, SInt16(a.bottom - 1));
  LineTo(SInt16(a.right - 1), a.top);
  for (SInt16 i = 0; i < 4; ++i) {  // back in the lower right half, on in the upper left
    MoveTo(SInt16(a.right - 9 + i), SInt16(a.bottom - 6 - i));
    LineTo(SInt16(a.right - 9 + i), SInt16(a.bottom - 6 + i));
    MoveTo(SInt16(a.left + 8 - i), SInt16(a.top + 5 - i));
    LineTo(SInt16(a.left + 8 - i), SInt16(a.top + 5 + i));
  }
}

void draw_preset_name() {
  const Rect r = item_rect(kItemCells);
  Rect strip{SInt16(r.bottom - 14), r.left, r.bottom, r.right};
  EraseRect(&strip);
  TextFont(3);
  TextSize(9);
  Str255 name;
  // Shortening edits the string in place, so it works on a copy and current_preset_name stays
  // whole.
  copy_pstring(name, current_preset_name, sizeof name);
  const SInt16 width = SInt16(strip.right - strip.left);
  shorten_with_ellipsis(name, SInt16(width - 3), SInt16(width - 7));
  MoveTo(SInt16(strip.left + 3), SInt16(strip.bottom - 3));
  DrawString(name);
}

void draw_cells_item() {
  for (SInt16 k = 0; k < kColorCellCount; ++k) draw_cell(k);
  draw_arrows();
  draw_preset_name();
}

// The hook behind color_cells_changed. It can be called from outside the palette's drawing, so it
// checks the window and sets the port itself.
void draw_cells_now() {
  if (!color_palette_window) return;
  PortScope port(color_palette_window);
  draw_cells_item();
}

void draw_label_item() {
  const Rect r = item_rect(kItemLabel);
  EraseRect(&r);
  Str255 text;
  text[0] = 0;
  GetIndString(text, res::string_list::slider_title, res::slider_title::color_variability);
  TextFont(3);
  TextSize(9);
  MoveTo(SInt16(r.left + 2), SInt16(r.bottom - 3));
  DrawString(text);
}

// With triangle true, the hue slider and the whole triangle item follow the edited colour. With
// false, only the swatches and the changed readout numbers are redrawn, so marker and image stay
// as they are.
void redraw(Boolean triangle) {
  if (!color_palette_window) return;
  PortScope port(color_palette_window);
  if (triangle) {
    // A packed hue of 0 to 255 times 257 spans 0 to 65535, and hue_slider_changed divides by 257
    // again, so a hue survives the round trip: 200 becomes 51400 and comes back as 200.
    set_slider_value(&hue_slider, Fixed(packed_hue(edited_hls())) * 257);
    draw_triangle_item();
  } else {
    draw_swatches();
    draw_readout(false);
  }
}

void set_box(SInt16 item, bool on) {
  if (!color_palette_window) return;
  if (Handle h = dialog_item_handle(color_palette_window, item))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), on ? 1 : 0);
}

void hue_slider_changed() {
  const UInt8 hue = UInt8(std::clamp<Fixed>(hue_slider_value, 0, 0x10000) / 257);
  // Many slider values share one packed hue. Returning here spares rebuilding the triangle when
  // the drag has not reached the next hue.
  if (hue == packed_hue(edited_hls())) return;
  edited_hls() = with_hue(edited_hls(), hue);
  apply_current_color();
  PortScope port(color_palette_window);
  draw_triangle_item();
}

// Runs as the callback of all three variability sliders and keeps color_variability_on equal to
// "at least one is nonzero". Code that writes the variabilities by another route must call it too,
// as set_sliders does.
void variability_changed() {
  current_stroke_block.color_variability_on = (current_stroke_block.hue_variability |
                                               current_stroke_block.saturation_variability |
                                               current_stroke_block.value_variability) != 0;
  draw_swatches();
}

void set_sliders(Fixed hue, Fixed saturation, Fixed value) {
  set_slider_value(&hue_variability_control, hue);
  set_slider_value(&saturation_variability_control, saturation);
  set_slider_value(&value_variability_control, value);
  variability_changed();
}

// The step's short animation: lines in XOR advancing from the arrows.
void animate_step(SInt16 direction) {
  const Rect a = arrows_rect();
  PenMode(patXor);
  for (SInt16 step = 0, length = 9; step < 3; ++step, length = SInt16(length + 6)) {
    for (int pass = 0; pass < 2; ++pass) {
      const SInt16 y = SInt16((a.top + a.bottom) / 2);
      MoveTo(direction < 0 ? a.left : a.right, y);
      LineTo(SInt16(direction < 0 ? a.left - length : a.right + length), y);
      if (pass == 0) {
        UInt32 t;
        Delay(3, &t);
      }
    }
  }
  // Later lines and frames expect the copying pen mode, so XOR must not remain set.
  PenMode(patCopy);
}

// The colour follows the mouse during the drag, but it is recorded and the sample stroke redrawn
// only after release, so a session holds one final colour per drag.
void track_triangle(Point local) {
  pick_in_triangle(local);
  PortScope port(color_palette_window);
  while (StillDown()) {
    Point p;
    GetMouse(&p);
    pick_in_triangle(p);
  }
  if (session_recording) record_edited_color();
  redraw_sample_stroke();
}

void click_swatch(bool primary) {
  // Must be read before editing_primary changes, because edited_hls() then refers to the other
  // swatch. The colour is applied and recorded only if the two differ in their upper three bytes.
  const UInt32 before = edited_hls();
  palette_colors.editing_primary = primary;
  if ((edited_hls() ^ before) & 0xFFFFFF00u) {
    apply_current_color();
    if (session_recording) record_edited_color();
    redraw(true);
  }
  draw_swatches();
  redraw_sample_stroke();
}

void track_variability(SliderControl* s, Point local, BrushParameterId id, Fixed* value) {
  if (!point_in_slider(local, s)) return;
  track_slider(s, local);
  // The slider has written its result through its bound pointer by now, so *value is the setting
  // at the end of the drag.
  if (session_recording) record_long_parameter(id, *value);
  redraw_sample_stroke();
}

void palette_item_hit(WindowObject*, SInt16 item, EventRecord*) {
  PortScope port(color_palette_window);
  switch (item) {
    case kItemUseClone:
      current_stroke_block.use_clone_color = !current_stroke_block.use_clone_color;
      sync_use_clone_color_box();
      if (session_recording) record_short_parameter(BrushParameterId::use_clone_color, current_stroke_block.use_clone_color);
      redraw_sample_stroke();
      break;
    case kItemRandomCloning: {
      const bool on = !(current_stroke_block.stroke_flags & kStrokeRandomCloning);
      set_random_cloning(on);
      if (session_recording) record_short_parameter(BrushParameterId::random_cloning, on ? 1 : 0);
      redraw_sample_stroke();
      break;
    }
    case kItemPrintable:
      // The separation is loaded before the option goes on and freed when it goes off. A failed
      // load leaves the flag false and clears the box again.
      if (!printable_colors_only && !load_printable_separation()) {
        show_message(res::message::out_of_memory);
        set_box(kItemPrintable, false);
        break;
      }
      if (printable_colors_only) free_printable_separation();
      printable_colors_only = !printable_colors_only;
      set_box(kItemPrintable, printable_colors_only);
      // Both painting colours are derived anew from the palette's unconverted RGB values after the
      // flag has flipped, so switching the option off does not depend on already converted
      // colours.
      primary_color = published_color(palette_colors.primary_rgb);
      secondary_color = published_color(palette_colors.secondary_rgb);
      sync_painting_colour_forms();
      draw_swatches();
      redraw_sample_stroke();
      break;
    case kItemPresets: run_color_presets_dialog(); break;
    default: break;
  }
}

void init_color_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassColourPalette;
  // The default click handler must be saved between the base initialisation, which sets it, and
  // the override below. color_palette_click passes on to it the clicks it does not handle.
  g_default_click = o->click;
  o->click = color_palette_click;
  o->adjust_cursor = color_palette_adjust_cursor;
  o->mouse_region = color_palette_mouse_region;
  o->zoom = color_palette_zoom;
  o->item_hit = palette_item_hit;
}

void make_variability_slider(SliderControl* s, SInt16 item, SInt16 title_item, Fixed* value) {
  Rect r = item_rect(item);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, title_item);
  // Room is left for the title on one side and for the widest reading, 100%, on the other. The
  // literal is split because "\x04100%" would take the following digits into the hex escape.
  inset_item_rect(&r, color_palette_window, string_width_in_font(title, 3, 9),
                  string_width_in_font(reinterpret_cast<ConstStringPtr>("\x04" "100%"), 4, 9));
  // Converts the title in place, so its width has to be measured before this, while it is still a
  // Pascal string.
  pstring_to_cstring(title);
  // The range ends at 0x8000, which is 0.5 in 16.16. The last argument, 0x10000 / 200 = 327, is
  // about a hundredth of that range.
  create_slider(s, &r, 0, 0x8000, value, color_palette_window, variability_changed, reinterpret_cast<char*>(title),
                percent_slider_text, 0x10000 / 200);
}

// Applies the colours once for each swatch and ends with the primary as the edited one, which is
// how the palette opens. The preset list is built before the first preset is loaded.
void init_palette_colors() {
  palette_colors = PaletteColors{};
  palette_colors.editing_primary = false;
  apply_current_color();  // the secondary first
  palette_colors.editing_primary = true;
  edited_hls() = 0;
  apply_current_color();
  set_sliders(0, 0, 0);
  list_color_presets();
  preset_position = 1;
  load_color_preset(1);
}

}  // namespace

void create_color_palette() {
  if (color_palette_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::color_palette);
  if (!w) return;
  // Set this early because item_rect reads the global, and the sliders below are placed with it.
  color_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  // Relies on items 1 to 7 being consecutive in the enum. The later items are not drawn by
  // CP_DRAW_ITEM_PROC.
  for (SInt16 item = kItemTriangle; item <= kItemValVar; ++item) make_user_item(w, item, CP_DRAW_ITEM_PROC);
  Rect hue = item_rect(kItemHue);
  InsetRect(&hue, 0, 1);
  create_slider(&hue_slider, &hue, 0, 0x10000, &hue_slider_value, w, hue_slider_changed, nullptr, nullptr,
                0x10000 / 255);
  hue_slider.has_picture = true;
  hue_slider.picture_id = kHueTrackPicture;
  make_variability_slider(&hue_variability_control, kItemHueVar, res::slider_title::hue_variability,
                          &current_stroke_block.hue_variability);
  make_variability_slider(&saturation_variability_control, kItemSatVar, res::slider_title::saturation_variability,
                          &current_stroke_block.saturation_variability);
  make_variability_slider(&value_variability_control, kItemValVar, res::slider_title::value_variability,
                          &current_stroke_block.value_variability);
  WindowObject* object = attach_list_palette_object(w, kClassColourPalette, init_color_palette_class, kWindowMenuItem);
  if (!object) return;
  color_palette_object = object;
  // The cell block and the redraw hooks are connected before init_palette_colors, which applies
  // colours and loads a preset.
  current_color_block = g_block;
  color_cells_changed = draw_cells_now;
  palette_colors_redraw = redraw;
  variability_sliders_setter = set_sliders;
  init_palette_colors();
  sync_use_clone_color_box();
  set_box(kItemRandomCloning, (current_stroke_block.stroke_flags & kStrokeRandomCloning) != 0);
  set_box(kItemPrintable, printable_colors_only);
  // Comes last, so the saved visibility and zoom state take effect on a palette whose colours,
  // sliders and boxes are already set.
  place_list_palette(object, shown, zoomed);
}

// Sets no port of its own, so it draws into whichever port is current and needs the palette to be
// that port.
void CP_DRAW_ITEM_PROC(WindowPtr, SInt16 item) {
  if (!color_palette_window) return;
  switch (item) {
    case kItemTriangle: draw_triangle_item(); break;
    case kItemHue: redraw_slider(&hue_slider); break;
    case kItemCells: draw_cells_item(); break;
    case kItemLabel: draw_label_item(); break;
    case kItemHueVar: redraw_slider(&hue_variability_control); break;
    case kItemSatVar: redraw_slider(&saturation_variability_control); break;
    case kItemValVar: redraw_slider(&value_variability_control); break;
    default: break;
  }
}

void pick_in_triangle(Point local) {
  const Rect area = triangle_area();
  UInt8 s, l;
  pick_triangle_point(local.h - area.left, local.v - area.top, area_rows(), area_columns(), &s, &l);
  const UInt32 next = with_saturation_lightness(edited_hls(), s, l);
  // track_triangle calls this over and over while the button is down; an unchanged colour stops
  // here, so a resting mouse causes no redraws.
  if (next == edited_hls()) return;
  PortScope port(color_palette_window);
  edited_hls() = next;
  apply_current_color();
  draw_triangle_item();
}

SInt16 color_cell_at(Point local) {
  for (SInt16 k = 0; k < kColorCellCount; ++k) {
    const Rect r = cell_rect(k);
    if (PtInRect(local, &r)) return k;
  }
  return -1;
}

void click_color_cell(SInt16 k, Boolean store) {
  // color_cell_at gives -1 for the gaps between cells, and its result is passed in unchecked, so
  // such clicks end here.
  if (k < 0 || k >= kColorCellCount) return;
  ColorCell& c = g_block[k];
  PortScope port(color_palette_window);
  // Storing copies the edited colour with the three current variabilities and touches only this
  // cell. Nothing is recorded, and the painting colour stays as it was.
  if (store) {
    c.packed_color = edited_hls();
    c.hue_variability = current_stroke_block.hue_variability;
    c.saturation_variability = current_stroke_block.saturation_variability;
    c.value_variability = current_stroke_block.value_variability;
    draw_cell(k);
    return;
  }
  edited_hls() = c.packed_color;
  // A cell brings its variabilities along, so loading one with none also switches off any speckle
  // set before.
  set_sliders(c.hue_variability, c.saturation_variability, c.value_variability);
  apply_current_color();
  if (session_recording) record_edited_color();
  redraw(true);
  redraw_sample_stroke();
}

Boolean step_color_preset(SInt16 direction) {
  // A step that finds no preset leaves the position where it was.
  if (!load_color_preset(SInt16(preset_position + direction))) return false;
  if (color_palette_window) {
    PortScope port(color_palette_window);
    animate_step(direction);
    draw_cells_item();
  }
  return true;
}

void color_palette_click(WindowObject* o, EventRecord* event, Point local) {
  PortScope port(color_palette_window);
  const Rect area = item_rect(kItemTriangle);
  const Rect cells = item_rect(kItemCells);
  // The first match wins, so the primary swatch is tested before the secondary, matching their
  // drawing order: a point at h 100, v 25 lies in both and selects the primary. The triangle comes
  // after both.
  if (PtInRect(local, &kPrimarySwatch)) return click_swatch(true);
  if (PtInRect(local, &kSecondarySwatch)) return click_swatch(false);
  if (PtInRect(local, &area)) return track_triangle(local);
  const Rect hue = item_rect(kItemHue);
  if (PtInRect(local, &hue)) {
    if (!point_in_slider(local, &hue_slider)) return;
    track_slider(&hue_slider, local);
    if (session_recording) record_edited_color();
    redraw_sample_stroke();
    return;
  }
  if (PtInRect(local, &cells)) {
    const Rect a = arrows_rect();
    if (PtInRect(local, &a)) {
      // Compares the distance from the left edge with that from the bottom. At 20 from the left
      // and 3 from the bottom the point is in the lower right half and steps back (-1); points in
      // the upper left half or on the diagonal step on (+1).
      step_color_preset(local.h - a.left > a.bottom - 1 - local.v ? -1 : 1);
      return;
    }
    click_color_cell(color_cell_at(local), (event->modifiers & kOptionModifier) != 0);
    return;
  }
  struct Var {
    SInt16 item;
    SliderControl* s;
    BrushParameterId id;
    Fixed* value;
  } vars[] = {
      {kItemHueVar, &hue_variability_control, BrushParameterId::hue_variability_slider,
       &current_stroke_block.hue_variability},
      {kItemSatVar, &saturation_variability_control, BrushParameterId::saturation_variability_slider,
       &current_stroke_block.saturation_variability},
      {kItemValVar, &value_variability_control, BrushParameterId::value_variability_slider,
       &current_stroke_block.value_variability},
  };
  for (const Var& v : vars) {
    const Rect r = item_rect(v.item);
    if (PtInRect(local, &r)) return track_variability(v.s, local, v.id, v.value);
  }
  if (g_default_click) g_default_click(o, event, local);
}

// Option changes the cursor only over a cell, where a click would store instead of load. The arrow
// covers everything else and also a cursor resource that can't be found.
void color_palette_adjust_cursor(WindowObject*, EventRecord* event, Point local) {
  const Rect area = item_rect(kItemTriangle);
  SInt16 id = 0;
  if (PtInRect(local, &area)) id = kDropperCursor;
  else if (color_cell_at(local) >= 0) id = (event->modifiers & kOptionModifier) ? kStoreCursor : kDropperCursor;
  if (id) {
    if (CursHandle c = GetCursor(id); c && *c) {
      SetCursor(*c);
      return;
    }
  }
  SetCursor(&qd.arrow);
}

// On one of items 1 to 4, the region is that item's rectangle and the result is 2; elsewhere it is
// the rectangle around all four and the result is 1. Both are cut to the visible part of the
// window.
SInt16 color_palette_mouse_region(WindowObject* o, Point local, Boolean, RgnHandle region) {
  Rect all{0, 0, 0, 0};
  for (SInt16 item = kItemTriangle; item <= kItemLabel; ++item) {
    const Rect r = item_rect(item);
    if (PtInRect(local, &r)) {
      RectRgn(region, &r);
      SectRgn(region, vx_peek(o->window)->port.visRgn, region);
      return 2;
    }
    // The first rectangle is taken as it is, so the union does not begin with the empty one at the
    // origin.
    if (EmptyRect(&all)) all = r;
    else UnionRect(&all, &r, &all);
  }
  RectRgn(region, &all);
  SectRgn(region, vx_peek(o->window)->port.visRgn, region);
  return 1;
}

void color_palette_zoom(WindowObject* o, Boolean zoom_out) { zoom_list_palette(o, res::dialog::color_palette, zoom_out); }

void draw_primary_swatch(Boolean edited_is_primary) {
  if (!color_palette_window) return;
  PortScope port(color_palette_window);
  draw_swatch(kPrimarySwatch, palette_colors.primary_hls, palette_colors.primary_rgb, true, edited_is_primary);
}

// Invalidates the triangle's area, leaving the image to the next update, but draws the marker and
// the changed numbers at once. InvalRect acts on the current port, so the palette has to be set
// first.
void refresh_color_palette() {
  if (!color_palette_window) return;
  PortScope port(color_palette_window);
  const Rect area = triangle_area();
  InvalRect(&area);
  set_slider_value(&hue_slider, Fixed(packed_hue(edited_hls())) * 257);
  draw_marker();
  draw_readout(false);
}

// Changes the stroke flag and the check box together. The flag is set even when the palette does
// not exist, since set_box then does nothing.
void set_random_cloning(Boolean on) {
  if (on) current_stroke_block.stroke_flags |= kStrokeRandomCloning;
  else current_stroke_block.stroke_flags &= UInt16(~kStrokeRandomCloning);
  set_box(kItemRandomCloning, on);
}

void sync_use_clone_color_box() { set_box(kItemUseClone, current_stroke_block.use_clone_color != 0); }
