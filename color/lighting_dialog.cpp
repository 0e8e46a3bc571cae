/*
 * Runs a modal dialog that edits the shared light list, exposure and ambient colour and shows the
 * result on a small copy of the target. The dialog's state sits in the global g, which the draw,
 * list and event callbacks read. Opening samples the target into g.source, builds the sliders and
 * the row of light sets, and may load a set. The modal loop then passes item hits to tracking
 * functions, which write straight into the lights and call relight to render g.source into g.lit
 * and draw it. Closing frees what g holds and resets it, so a dialog that opened only halfway is
 * closed the same way.
 */
#include "color/lighting_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "brush/brush_library.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_sliders.h"
#include "color/light_sets.h"
#include "color/lights.h"
#include "picture/picture_record.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/slider_texts.h"
#include "shell/framework/strings.h"

SInt16 light_set_index = 0;
Str255 light_set_name = {0};

namespace {

constexpr SInt16 kLightSetLdef = 1005;
// Just wide enough for a direction handle at the image's edge: 16 pixels of reach plus the 2
// pixels its disc extends past its centre. Change it together with kHandleReach and the disc size.
constexpr SInt16 kMargin = 18;
// A cell has to hold the thumbnail that CL_LIST_PROC draws: 3 + 65 pixels across fit in 70, and 3
// + 64 down leave 17 rows of the 84 for the rule and the name.
constexpr SInt16 kCellHeight = 84, kCellWidth = 70;
constexpr SInt16 kScrollBar = 15;
constexpr SInt16 kHandleReach = 16;
constexpr SInt16 kNameLength = 32;
constexpr float kPi = 3.14159265f;

enum : SInt16 {
  kOk = 1,
  kCancel = 2,
  kPreview = 3,
  kBrightness = 4,
  kDistance = 5,
  kElevation = 6,
  kSpread = 7,
  kLightColour = 8,
  kExposure = 9,
  kAmbient = 10,
  kAmbientColour = 11,
  kSave = 12,
  kSets = 13,
  kSetName = 14,
};

// The six sliders, by item.
struct SliderSpec {
  SInt16 item, title;
  // Limits and step are 16.16 fixed point, so 0x20000 is 2.0. The angles are in radians: 0x478 is
  // about 0.0175, or 1 degree, and 0x19220 about 1.5708, or 90 degrees.
  Fixed min, max, step;
  void (*text)(Fixed, StringPtr);
};
// The order must match the s... indexes below. The lower limits matter to prepare_light: elevation
// stays above 0, so vz is positive, and a spread of 0.01 keeps 1 - cos(spread) near 0.00005, above
// the 0.000001 it requires.
const SliderSpec kSliders[6] = {
    {kBrightness, res::slider_title::light_brightness, 0, 0x20000, 0x200, slider_text_two_decimals},
    {kDistance, res::slider_title::light_distance, 0x1999, 0xA0000, 0x1999, slider_text_two_decimals},
    {kElevation, res::slider_title::light_elevation, 0x478, 0x19220, 0x28F, slider_text_degrees},
    {kSpread, res::slider_title::light_spread, 0x28F, 0x32440, 0x28F, slider_text_degrees},
    {kExposure, res::slider_title::exposure, 0, 0x20000, 0x28F, slider_text_two_decimals},
    {kAmbient, res::slider_title::ambient_level, 0, 0x10000, 0x28F, slider_text_two_decimals},
};
// Index kSliders, g.sliders and g.values alike.
enum : int { sBrightness, sDistance, sElevation, sSpread, sExposure, sAmbient };

struct LightingDialog {
  DialogPtr dialog = nullptr;
  PictureRecord* picture = nullptr;
  Rect target{};
  Boolean limit = false;
  Rect image{};  // the preview pixels in the dialog
  // Two pixmaps of one size: source keeps the unlit samples, so each relight starts from them and
  // light does not build up in lit.
  PixMapHandle source = nullptr, lit = nullptr;
  SliderControl sliders[6]{};
  // make_effect_slider is given the address of each entry, so the array has to stay in place while
  // the sliders exist.
  Fixed values[6]{};
  // Colour and level are kept apart so that the level can go down to 0 and up again without losing
  // the colour.
  float ratio[3] = {1, 1, 1};
  float level = 0;
  // Kept outside the light because at 90 degrees of elevation vx and vy shrink to about 0; the
  // slider could not bring the direction back from them.
  float dir_x = 1, dir_y = 0;  // the selected light's horizontal direction
  // Points into the shared light list, so it must be set anew whenever that light is freed or a
  // set is loaded. Null when there is no light.
  LightRecord* selected = nullptr;
  ListHandle list = nullptr;
  SInt16 set_count = 0;
};
LightingDialog g;

inline float value_of(int s) { return float(g.values[s]) / 65536.0f; }
// Slider items are not contiguous (4 to 7, then 9 and 10), so the item is looked up. A result of
// -1 tells the modal loop and the draw procedure to treat it as another kind of item.
SInt16 slider_index(SInt16 item) {
  for (int i = 0; i < 6; ++i)
    if (kSliders[i].item == item) return SInt16(i);
  return -1;
}

// The ambient light as a colour (ratios to its largest part) and a level.
void split_ambient() {
  // An ambient light of 0.3, 0.15, 0.3 gives level 0.3 and ratios 1, 0.5, 1.
  const float m = std::max({lighting_ambient_red, lighting_ambient_green, lighting_ambient_blue});
  g.level = m;
  if (m > 0) {
    g.ratio[0] = lighting_ambient_red / m, g.ratio[1] = lighting_ambient_green / m,
    g.ratio[2] = lighting_ambient_blue / m;
  } else {
    // Black has no ratios to take; equal ones make the light grey once the level is raised.
    g.ratio[0] = g.ratio[1] = g.ratio[2] = 1.0f;
  }
}

// The inverse of split_ambient, to be called after the level or the ratios change, since the
// renderer reads only the three globals.
void set_ambient_from_level() {
  lighting_ambient_red = g.level * g.ratio[0];
  lighting_ambient_green = g.level * g.ratio[1];
  lighting_ambient_blue = g.level * g.ratio[2];
}

void show_slider(int s, double v) {
  // Only the shown value is clamped. A light whose value lies outside the slider's range keeps it
  // until that slider is moved.
  g.values[s] = std::clamp(effect_slider_fixed(v), kSliders[s].min, kSliders[s].max);
  // While the dialog opens the sliders have no port yet; the value is then just stored for
  // make_effect_slider to pick up.
  if (g.sliders[s].port) set_slider_value(&g.sliders[s], g.values[s]);
}

// The light sliders show the selected light, or a new light's values.
void show_light_values() {
  LightRecord* l = g.selected;
  // With nothing selected, track_preview gives a new light the same distance, spread and
  // brightness, so both places must change together.
  if (!l) {
    show_slider(sBrightness, 1.0);
    show_slider(sDistance, 2.0);
    show_slider(sElevation, 0.5);
    show_slider(sSpread, kPi / 2);
    g.dir_x = 1, g.dir_y = 0;
    return;
  }
  // For a unit vector vz is the sine of the elevation. The clamp keeps rounding such as 1.0000001
  // from making asin return NaN.
  const float e = std::asin(std::clamp(l->vz, -1.0f, 1.0f));
  show_slider(sBrightness, l->brightness);
  show_slider(sDistance, l->distance);
  show_slider(sElevation, e);
  show_slider(sSpread, l->spread);
  const float c = std::cos(e);
  // A light straight overhead has no horizontal direction, and dividing by its cosine would fail,
  // so it is taken to point right. Otherwise dividing by the cosine restores unit length: vx 0.6,
  // vy 0 and vz 0.8 give c = 0.6 and the direction 1, 0.
  if (l->vz >= 1.0f || c <= 0) {
    g.dir_x = 1, g.dir_y = 0;
  } else {
    g.dir_x = l->vx / c, g.dir_y = l->vy / c;
  }
}

void show_module_values() {
  // Must come first, because it sets the g.level shown below.
  split_ambient();
  show_slider(sExposure, lighting_exposure);
  show_slider(sAmbient, g.level);
}

void relight() {
  // Renders and draws at once instead of invalidating the item, as track_preview calls this from a
  // mouse loop that handles no update events.
  light_preview_pixmap(g.source, g.lit, g.limit);
  if (g.dialog) {
    PortScope port(g.dialog);
    CL_DRAW_ITEM_PROC(g.dialog, kPreview);
  }
}

// Light positions are fractions of the image, so x = 0.5 in an image 200 wide whose left edge is
// 20 lands at 120. set_fractions goes the other way.
Point aim_of(const LightRecord* l) {
  const SInt16 w = SInt16(g.image.right - g.image.left), h = SInt16(g.image.bottom - g.image.top);
  return Point{SInt16(g.image.top + std::lround(l->y * h)), SInt16(g.image.left + std::lround(l->x * w))};
}

Point handle_of(const LightRecord* l) {
  const Point a = aim_of(l);
  float hx = l->vx, hy = l->vy;
  // The horizontal part is stretched to unit length so that the handle keeps its reach at any
  // elevation. With vx 0.3 and vy 0.4 the length is 0.5, the direction 0.6, 0.8, and the handle
  // sits 10 pixels across and 13 down from the light.
  const float len = std::sqrt(hx * hx + hy * hy);
  if (len > 0) hx /= len, hy /= len;
  else hx = 1, hy = 0;
  return Point{SInt16(a.v + std::lround(hy * kHandleReach)), SInt16(a.h + std::lround(hx * kHandleReach))};
}

// Tests a square: half 3 covers the 7-pixel disc of a light and half 2 the 5-pixel disc of its
// handle.
bool near(Point p, Point c, SInt16 half) { return std::abs(p.h - c.h) <= half && std::abs(p.v - c.v) <= half; }

RGBColor rgb_of(UInt32 c) {
  // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 0x80 becomes
  // 0x8080. Dividing by 257 gives the byte back exactly.
  return RGBColor{UInt16(((c >> 16) & 0xFF) * 257), UInt16(((c >> 8) & 0xFF) * 257), UInt16((c & 0xFF) * 257)};
}

void draw_disc(Point c, SInt16 size, UInt32 colour) {
  // An odd size keeps the disc centred: size 7 runs from 3 pixels before c to 3 after it, as the
  // far edge is exclusive.
  const SInt16 h = SInt16(size / 2);
  const Rect r{SInt16(c.v - h), SInt16(c.h - h), SInt16(c.v - h + size), SInt16(c.h - h + size)};
  const RGBColor rgb = rgb_of(colour);
  RGBForeColor(&rgb);
  PaintOval(&r);
  ForeColor(blackColor);
  FrameOval(&r);
}

void draw_light_markers() {
  Rect item = dialog_item_rect(g.dialog, kPreview);
  // The margin around the image is erased, the lit pixels copied in.
  RgnHandle margin = NewRgn(), inner = NewRgn();
  RectRgn(margin, &item);
  RectRgn(inner, &g.image);
  DiffRgn(margin, inner, margin);
  EraseRgn(margin);
  DisposeRgn(margin);
  DisposeRgn(inner);
  // CopyBits tints its result with the port's colours, so they have to be black on white for the
  // pixels to arrive unchanged.
  ForeColor(blackColor);
  BackColor(whiteColor);
  if (g.lit) {
    const Rect from = (**g.lit).bounds;
    CopyBits(reinterpret_cast<const BitMap*>(*g.lit), &qd.thePort->portBits, &from, &g.image, srcCopy, nullptr);
  }
  RgnHandle saved_clip = NewRgn();
  GetClip(saved_clip);
  ClipRect(&item);
  for (LightRecord* l = first_light(); l; l = next_light(l)) {
    const Point a = aim_of(l), h = handle_of(l);
    PenSize(3, 3);
    MoveTo(SInt16(a.h - 1), SInt16(a.v - 1));
    LineTo(SInt16(h.h - 1), SInt16(h.v - 1));
    PenSize(1, 1);
    const RGBColor rgb = rgb_of(l->colour);
    RGBForeColor(&rgb);
    MoveTo(a.h, a.v);
    LineTo(h.h, h.v);
    draw_disc(a, 7, l->colour);
    draw_disc(h, 5, l->colour);
  }
  ForeColor(blackColor);
  SetClip(saved_clip);
  DisposeRgn(saved_clip);
}

void draw_swatch(SInt16 item, const RGBColor& c) {
  const Rect r = dialog_item_rect(g.dialog, item);
  RGBForeColor(&c);
  PaintRect(&r);
  ForeColor(blackColor);
  FrameRect(&r);
}

void draw_light_colour() {
  draw_swatch(kLightColour, g.selected ? rgb_of(g.selected->colour) : RGBColor{65535, 65535, 65535});
}

void draw_ambient_colour() {
  RGBColor c;
  c.red = UInt16(std::lround(std::clamp(g.ratio[0], 0.0f, 1.0f) * 255) * 257);
  c.green = UInt16(std::lround(std::clamp(g.ratio[1], 0.0f, 1.0f) * 255) * 257);
  c.blue = UInt16(std::lround(std::clamp(g.ratio[2], 0.0f, 1.0f) * 255) * 257);
  draw_swatch(kAmbientColour, c);
}

void redraw_item(SInt16 item) {
  PortScope port(g.dialog);
  CL_DRAW_ITEM_PROC(g.dialog, item);
}

// The selected light's values from the light sliders.
void write_slider_into_light(int s) {
  LightRecord* l = g.selected;
  // Without a selected light the slider still moves, but there is nothing to write to.
  if (!l) return;
  switch (s) {
    case sBrightness: l->brightness = value_of(s); break;
    case sDistance: l->distance = value_of(s); break;
    case sSpread: l->spread = value_of(s); break;
    case sElevation: {
      // The whole vector is rebuilt from the stored direction, so it keeps unit length: direction
      // 1, 0 at 30 degrees gives vx 0.866, vy 0, vz 0.5.
      const float e = value_of(s);
      l->vz = std::sin(e);
      l->vx = g.dir_x * std::cos(e);
      l->vy = g.dir_y * std::cos(e);
      break;
    }
    default: break;
  }
}

void select_light(LightRecord* l) {
  // Null is allowed: the sliders then show the defaults and the swatch turns white.
  g.selected = l;
  show_light_values();
  redraw_item(kLightColour);
}

// ---- Light sets ----

void show_set_name() { show_item_name(g.dialog, kSetName, light_set_name); }

void load_light_set() {
  // On failure the lights, the sliders and the selection stay as they were.
  if (!load_named_light_set(light_set_name)) return;
  show_module_values();
  // Taken afresh from the list, as the old pointer may name a light the load replaced;
  // show_light_values reads it next.
  g.selected = first_light();
  show_light_values();
  light_preview_pixmap(g.source, g.lit, g.limit);
  redraw_item(kPreview);
  redraw_item(kLightColour);
  redraw_item(kAmbientColour);
}

void fill_light_set_list(ConstStringPtr select_name, SInt16 select_cell) {
  PortScope port(g.dialog);
  // The whole row is rebuilt, and g.list stays null until LNew has succeeded, so a failure leaves
  // no pointer to the disposed list.
  if (g.list) LDispose(g.list);
  g.list = nullptr;
  install_list_definition(kLightSetLdef, CL_LIST_PROC);
  const auto names = light_set_names();
  // Cell coordinates are 16-bit, which caps the count.
  g.set_count = SInt16(std::min<size_t>(names.size(), 32767));
  // A set matching select_name wins over select_cell. If neither gives a valid cell, nothing is
  // selected and the index and name keep their values.
  SInt16 chosen = select_cell;
  if (select_name)
    for (SInt16 i = 0; i < g.set_count; ++i)
      if (names[size_t(i)].size() == select_name[0] &&
          std::memcmp(names[size_t(i)].data(), select_name + 1, select_name[0]) == 0)
        chosen = i;
  const Rect view = cell_row_view(g.dialog, kSets);
  const Rect bounds{0, 0, 1, g.set_count};
  ASI_LSETSELFLAGS(lOnlyOne);
  // One row with a column for each set. The list is made with drawing off so that filling the
  // cells paints nothing; LDoDraw turns it on afterwards.
  g.list = LNew(&view, &bounds, Point{kCellHeight, kCellWidth}, kLightSetLdef, g.dialog, false, false, true, false);
  ASI_LSETSELFLAGS(0);
  if (!g.list) return;
  for (SInt16 i = 0; i < g.set_count; ++i)
    LSetCell(names[size_t(i)].data(), SInt16(names[size_t(i)].size()), Cell{0, i}, g.list);
  if (chosen >= 0 && chosen < g.set_count) {
    light_set_index = chosen;
    cell_row_name(g.list, chosen, light_set_name);
    LSetSelect(true, Cell{0, chosen}, g.list);
    LAutoScroll(g.list);
  }
  LDoDraw(true, g.list);
  show_set_name();
  const Rect r = dialog_item_rect(g.dialog, kSets);
  InvalRect(&r);
}

void save_light_set_command() {
  Str255 name;
  GetIndString(name, res::string_list::message, res::message::untitled);
  if (!ask_item_name(name)) return;
  // Cut before the existence check, so that the check, the write and the list all use the same
  // name.
  if (name[0] > kNameLength) name[0] = kNameLength;
  if (name[0] == 0) {
    SysBeep(1);  // a set is found again by its name
    return;
  }
  if (light_set_exists(name)) {
    ParamText(name, nullptr, nullptr, nullptr);
    if (caution_alert(res::alert::replace_light_set) == 2) return;
  }
  if (!write_light_set(name)) return;
  // Made before the list is rebuilt, since CL_LIST_PROC looks the picture up by name when it draws
  // the cell.
  make_light_set_picture(name);
  fill_light_set_list(name, light_set_index);
}

// ---- Preview drags ----

Point clamped_mouse() {
  Point p;
  GetMouse(&p);
  // Right and bottom edges are exclusive, so in an image 200 wide the largest fraction a drag can
  // give is 199/200 = 0.995.
  p.h = std::clamp<SInt16>(p.h, g.image.left, SInt16(g.image.right - 1));
  p.v = std::clamp<SInt16>(p.v, g.image.top, SInt16(g.image.bottom - 1));
  return p;
}

void set_fractions(LightRecord* l, Point p) {
  const float w = float(g.image.right - g.image.left), h = float(g.image.bottom - g.image.top);
  l->x = w > 0 ? float(p.h - g.image.left) / w : 0;
  l->y = h > 0 ? float(p.v - g.image.top) / h : 0;
}

// The horizontal direction toward the mouse; vz kept.
void aim_toward_mouse(LightRecord* l) {
  Point p;
  GetMouse(&p);
  const Point a = aim_of(l);
  const float dx = float(p.h - a.h), dy = float(p.v - a.v);
  const float len = std::sqrt(dx * dx + dy * dy);
  // With the mouse exactly on the light there is no direction to take, so the last one stays.
  if (len <= 0) return;
  g.dir_x = dx / len, g.dir_y = dy / len;
  // The horizontal part is scaled to the cosine of the slider's elevation, so that together with
  // the untouched vz the vector has unit length.
  const float c = std::cos(value_of(sElevation));
  l->vx = g.dir_x * c;
  l->vy = g.dir_y * c;
}

void track_preview(Point where) {
  LightRecord* hit = nullptr;
  bool on_marker = false;
  // The first light hit ends the search, and for each light its own disc is tested before its
  // handle.
  for (LightRecord* l = first_light(); l && !hit; l = next_light(l)) {
    if (near(where, aim_of(l), 3)) hit = l, on_marker = true;
    else if (near(where, handle_of(l), 2)) hit = l;
  }
  if (!hit) {
    // The item also covers the margin, where handles can be caught but no light is added.
    if (!PtInRect(where, &g.image)) return;
    const float e = value_of(sElevation);
    LightRecord* s = g.selected;
    // A new light copies the selected one's distance, spread, brightness and colour, takes its
    // elevation from the slider and points right. Its place is set below, once it exists.
    hit = add_light(0, 0, s ? s->distance : 2.0f, std::cos(e), 0, std::sin(e), s ? s->spread : kPi / 2,
                    s ? s->brightness : 1.0f, s ? s->colour : 0x00FFFFFFu);
    if (!hit) return;  // no memory: the click adds nothing
    // on_marker stays false here, so the click places the light and the rest of the same drag aims
    // it.
    set_fractions(hit, where);
    g.dir_x = 1, g.dir_y = 0;
  } else if (hit != g.selected) {
    g.selected = hit;
    // Needed before the drag, because aim_toward_mouse reads the elevation from the slider, which
    // must be that of the light now hit.
    show_light_values();
  }
  // The body runs at least once, so even a short click takes effect.
  do {
    if (on_marker) set_fractions(hit, clamped_mouse());
    else aim_toward_mouse(hit);
    relight();
  } while (StillDown());
  select_light(hit);
  relight();
}

void delete_selected_light() {
  if (!g.selected) return;
  // Unlinked before its memory goes, so that the list does not lead into a freed block. The first
  // remaining light is selected next, or none if the list is now empty.
  list_unlink(&g.selected->links);
  DisposePtr(reinterpret_cast<Ptr>(g.selected));
  select_light(first_light());
  relight();
}

void pick_light_colour() {
  if (!g.selected) return;
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::light_color_prompt);
  const RGBColor in = rgb_of(g.selected->colour);
  RGBColor out;
  if (!GetColor(Point{0, 0}, prompt, &in, &out)) return;
  g.selected->colour = (UInt32(out.red / 257) << 16) | (UInt32(out.green / 257) << 8) | UInt32(out.blue / 257);
  redraw_item(kLightColour);
  relight();
}

void pick_ambient_colour() {
  if (!g.selected) return;
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::light_color_prompt);
  const RGBColor in{UInt16(std::lround(std::clamp(g.ratio[0], 0.0f, 1.0f) * 65535)),
                    UInt16(std::lround(std::clamp(g.ratio[1], 0.0f, 1.0f) * 65535)),
                    UInt16(std::lround(std::clamp(g.ratio[2], 0.0f, 1.0f) * 65535))};
  RGBColor out;
  if (!GetColor(Point{0, 0}, prompt, &in, &out)) return;
  // The picked channels become the ratios as they are, with the level unchanged: half grey at
  // level 0.6 makes an ambient light of about 0.3.
  g.ratio[0] = out.red / 65535.0f, g.ratio[1] = out.green / 65535.0f, g.ratio[2] = out.blue / 65535.0f;
  set_ambient_from_level();
  redraw_item(kAmbientColour);
  relight();
}

void track_slider_item(int s) {
  PortScope port(g.dialog);
  Point where;
  // The modal loop reports just the item, so the position is read again here; a press in the item
  // but outside the slider changes nothing.
  GetMouse(&where);
  if (!point_in_slider(where, &g.sliders[s])) return;
  track_slider(&g.sliders[s], where);
  if (s == sExposure) {
    lighting_exposure = value_of(s);
  } else if (s == sAmbient) {
    g.level = value_of(s);
    set_ambient_from_level();
  } else {
    write_slider_into_light(s);
  }
  relight();
}

// ---- Opening and closing ----

void close_dialog() {
  // Each part is tested because opening may have stopped anywhere. The sliders and the list belong
  // to the dialog's window and so go before it.
  for (SliderControl& s : g.sliders)
    if (s.port) remove_slider(&s);
  if (g.list) LDispose(g.list);
  if (g.source) dispose_pixmap_with_pixels(g.source);
  if (g.lit) dispose_pixmap_with_pixels(g.lit);
  if (g.dialog) DisposeDialog(g.dialog);
  // With g.dialog null again, a late call of CL_DRAW_ITEM_PROC returns at once.
  g = LightingDialog{};
}

// Preview row i of h takes target row top + (i (H - 1) + (h - 1) div 2) div (h - 1).
SInt32 spread_index(SInt32 i, SInt32 preview, SInt32 target) {
  // A single sample would make the divisor 0.
  if (preview <= 1) return 0;
  // The first and last samples fall on the target's edges, with rounding between. For 5 samples of
  // 101 pixels, i = 1 gives (100 + 2) / 4 = 25 and i = 4 gives (400 + 2) / 4 = 100. The product is
  // 64-bit so that large targets do not overflow.
  return SInt32((SInt64(i) * (target - 1) + (preview - 1) / 2) / (preview - 1));
}

bool make_preview() {
  const Rect item = dialog_item_rect(g.dialog, kPreview);
  const SInt32 aw = std::max(1, item.right - item.left - 2 * kMargin);
  const SInt32 ah = std::max(1, item.bottom - item.top - 2 * kMargin);
  const SInt32 tw = g.target.right - g.target.left, th = g.target.bottom - g.target.top;
  if (tw <= 0 || th <= 0) return false;
  SInt32 w, h;
  // The target's longer side fills the room and the other follows: in a space of 200 by 150, a
  // target 400 wide and 100 high becomes 200 by 50.
  if (th >= tw) {
    h = ah;
    w = std::max<SInt32>(1, SInt32(std::lround(double(ah) * tw / th)));
  } else {
    w = aw;
    h = std::max<SInt32>(1, SInt32(std::lround(double(aw) * th / tw)));
  }
  // The item holds the image whatever the target's proportions.
  w = std::min(w, aw), h = std::min(h, ah);
  const SInt16 left = SInt16(item.left + (item.right - item.left - w) / 2);
  const SInt16 top = SInt16(item.top + (item.bottom - item.top - h) / 2);
  g.image = Rect{top, left, SInt16(top + h), SInt16(left + w)};
  g.source = new_pixmap_32(SInt16(h), SInt16(w));
  g.lit = new_pixmap_32(SInt16(h), SInt16(w));
  // A pixmap that was made stays in g for close_dialog to free.
  if (!g.source || !g.lit) return false;
  // The item is resized to the image plus its margin, so that clicks on handles outside the image
  // still count as hits on the preview. Type and handle are read first because SetDItem writes all
  // three.
  Rect grown = g.image;
  InsetRect(&grown, -kMargin, -kMargin);
  SInt16 type;
  Handle ih;
  Rect old;
  GetDItem(g.dialog, kPreview, &type, &ih, &old);
  SetDItem(g.dialog, kPreview, type, ih, &grown);
  const SInt32 row_bytes = vx_row_byte_count((**g.source).rowBytes);
  for (SInt32 i = 0; i < h; ++i) {
    UInt32* row = reinterpret_cast<UInt32*>((**g.source).baseAddr + i * row_bytes);
    const SInt32 y = g.target.top + spread_index(i, h, th);
    for (SInt32 j = 0; j < w; ++j) row[j] = get_canvas_pixel(g.picture, g.target.left + spread_index(j, w, tw), y);
  }
  light_preview_pixmap(g.source, g.lit, g.limit);
  return true;
}

bool open_dialog(PictureRecord* picture, const Rect& rect, Boolean limit) {
  g = LightingDialog{};
  g.dialog = new_dialog_centred(res::dialog::lighting, nullptr, vx_in_front());
  // Failures here and below leave the cleaning up to the caller's close_dialog.
  if (!g.dialog) return false;
  g.picture = picture, g.target = rect, g.limit = limit;
  SetPort(g.dialog);
  g.selected = first_light();
  if (!make_preview()) return false;
  for (SInt16 i : {kPreview, kLightColour, kAmbientColour, kSets}) make_user_item(g.dialog, i, CL_DRAW_ITEM_PROC);
  SInt16 titles[6];
  for (int i = 0; i < 6; ++i) titles[i] = kSliders[i].title;
  const SInt16 width = effect_slider_title_width(titles, 6);
  // Values are set before the sliders exist, as make_effect_slider receives pointers to them.
  show_light_values();
  show_module_values();
  for (int i = 0; i < 6; ++i) {
    make_user_item(g.dialog, kSliders[i].item, CL_DRAW_ITEM_PROC);
    make_effect_slider(&g.sliders[i], g.dialog, kSliders[i].item, kSliders[i].title, width, kSliders[i].min,
                       kSliders[i].max, &g.values[i], kSliders[i].text, kSliders[i].step);
  }
  fill_light_set_list(nullptr, light_set_index);
  // Loading shows the lights, exposure and ambient light again, so the values set above last only
  // if there is no set or it cannot be loaded.
  if (g.set_count > 0) load_light_set();
  return true;
}

}  // namespace

Boolean lighting_dialog(PictureRecord* picture, const Rect& rect, Boolean limit) {
  SetCursor(&qd.arrow);
  if (!picture || !open_dialog(picture, rect, limit)) {
    close_dialog();
    show_message(res::message::out_of_memory);
    return false;
  }
  show_effect_dialog(g.dialog);
  SInt16 item = 0;
  for (;;) {
    // Cleared on each turn. CL_FILTER also reports 0 for events it has dealt with, which matches
    // no branch below.
    item = 0;
    run_modal_dialog(CL_FILTER, &item);
    if (item == kOk || item == kCancel) break;
    if (const SInt16 s = slider_index(item); s >= 0) {
      track_slider_item(s);
    } else if (item == kPreview) {
      PortScope port(g.dialog);
      Point where;
      GetMouse(&where);
      track_preview(where);
    } else if (item == kLightColour) {
      pick_light_colour();
    } else if (item == kAmbientColour) {
      pick_ambient_colour();
    } else if (item == kSave) {
      save_light_set_command();
    }
  }
  close_dialog();
  return item == kOk;
}

void CL_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (!g.dialog || dialog != g.dialog) return;
  if (const SInt16 s = slider_index(item); s >= 0) {
    // An item is given this procedure before its slider is made, so a draw may come while the port
    // is still null.
    if (g.sliders[s].port) redraw_slider(&g.sliders[s]);
    return;
  }
  switch (item) {
    case kPreview: draw_light_markers(); break;
    case kLightColour: draw_light_colour(); break;
    case kAmbientColour: draw_ambient_colour(); break;
    case kSets: draw_cell_row_item(g.dialog, kSets, g.list); break;
    default: break;
  }
}

void CL_LIST_PROC(SInt16 message, Boolean selected, Rect* cell, Cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list) {
  // Inverting twice restores the cell, so the same call both marks and unmarks it.
  if (message == lHiliteMsg) {
    invert_cell_frame(cell);
    return;
  }
  if (message != lDrawMsg) return;
  Str255 name;
  list_proc_cell_name(list, data_offset, data_length, name);
  draw_cell_edges(cell);
  const Rect thumb{SInt16(cell->top + 3), SInt16(cell->left + 3), SInt16(cell->top + 3 + 64),
                   SInt16(cell->left + 3 + 65)};
  if (PicHandle pic = light_set_thumbnail(name)) {
    DrawPicture(pic, &thumb);
    // Released after each draw, so that scrolling a long row does not keep the thumbnails in
    // memory.
    ReleaseResource(reinterpret_cast<Handle>(pic));
  } else {
    FillRect(&thumb, &qd.gray);
  }
  MoveTo(cell->left, SInt16(thumb.bottom + 2));
  LineTo(SInt16(cell->right - 1), SInt16(thumb.bottom + 2));
  TextFont(3);
  TextSize(9);
  const SInt16 fit = SInt16(cell->right - cell->left - 7);
  // Leaves a byte of the Str255 free for the ellipsis.
  if (name[0] > 254) name[0] = 254;
  shorten_with_ellipsis(name, fit, fit);
  MoveTo(SInt16(cell->left + (cell->right - cell->left - StringWidth(name)) / 2), SInt16(cell->bottom - 4));
  DrawString(name);
  TextFont(0);
  TextSize(0);
  // Comes last, since the inversion has to act on the finished cell.
  if (selected) invert_cell_frame(cell);
}

Boolean CL_FILTER(DialogPtr d, EventRecord* e, SInt16* item) {
  switch (e->what) {
    case keyDown:
    case autoKey: {
      const char c = char(e->message & charCodeMask);
      if (c == 13 || c == 3) return *item = kOk, true;
      if (c == 27) return *item = kCancel, true;
      // Backspace and forward delete remove the selected light; item 0 with true keeps the key
      // from the dialog.
      if (c == 8 || c == 127) {
        delete_selected_light();
        return *item = 0, true;
      }
      return false;
    }
    case activateEvt:
      if (g.list && reinterpret_cast<WindowPtr>(e->message) == d) LActivate((e->modifiers & activeFlag) != 0, g.list);
      return false;
    case mouseDown: {
      if (!g.list) return false;
      PortScope port(d);
      Point p = e->where;
      GlobalToLocal(&p);
      // rView covers the cells only, so the strip of 15 pixels below it is added to let clicks on
      // the scroll bar reach the list.
      if (!PtInRect(p, &(*g.list)->rView) && !(p.v >= (*g.list)->rView.bottom &&
                                               p.v < (*g.list)->rView.bottom + kScrollBar &&
                                               p.h >= (*g.list)->rView.left && p.h < (*g.list)->rView.right))
        return false;
      const SInt16 before = light_set_index;
      const SInt16 cell = click_cell_row(g.list, p, e->modifiers, g.set_count, before);
      // Clicking the chosen set again does not reload it, so edits made since then survive.
      if (g.set_count > 0 && cell != before) {
        light_set_index = cell;
        cell_row_name(g.list, cell, light_set_name);
        load_light_set();
        show_set_name();
      }
      return *item = 0, true;
    }
    default: return false;
  }
}
