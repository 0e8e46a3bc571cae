/*
 * Builds the frisket palette once: its window, its drawn items, the feather slider and the window
 * object that ties it to the shared palette code. The window pointer is stored early because the
 * drawing and button code returns at once without it. The slider's label and value are measured
 * before its rectangle is worked out, and the saved position is read before the object is placed
 * with it. Later calls return at once when the window exists.
 */
#include "selection/frisket_palette_create.h"

#include <cstdio>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/controls/controls.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/frisket_palette.h"
#include "selection/frisket_palette_window.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/popups.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/strings.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr SInt16 kWindowMenuItem = 9;
// In 16.16 fixed point, so the slider runs from 0 to 50 pixels.
constexpr Fixed kFeatherMax = 50 << 16;
constexpr Fixed kFeatherStep = 0x8000;  // half a pixel

// Writes a C string and turns it into a Pascal string in place: 0x28000 is 2.5 and gives " 2.5",
// padded to four characters.
void feather_text(Fixed value, StringPtr text) {
  std::snprintf(reinterpret_cast<char*>(text), 16, "%4.1f", double(value) / 65536.0);
  cstring_to_pstring(text);
}

// The common palette set-up runs first, and the class bit and the two handlers of this palette are
// added on top of it.
void init_frisket_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassFrisketPalette;
  o->item_hit = frisket_palette_item_hit;
  o->zoom = zoom_frisket_palette;
}

}  // namespace

void create_frisket_palette() {
  if (frisket_palette_window) return;
  DialogPtr w = new_list_palette_dialog(res::dialog::frisket_palette);
  if (!w) return;
  frisket_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  popup_list_init(w);
  for (SInt16 item : {kFrisketItemDrawModes, kFrisketItemDisplayModes, kFrisketItemFeather, kFrisketItemColour,
                      kFrisketItemNormal, kFrisketItemInverted, kFrisketItemSmooth})
    make_user_item(w, item, FW_DRAW_ITEM_PROC);

  // track_widest_string gathers its result in this shared variable, so a width left by another
  // palette must be cleared first.
  widest_label_width = 0;
  track_widest_string(res::string_list::slider_title, res::slider_title::frisket_feather, 3, 9);
  const SInt16 label_width = widest_label_width;
  // A Pascal literal: the length byte 4, then "99.0". It stands in for the slider's values, which
  // have at most four characters up to 50.0.
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x04" "99.0"), 4, 9);
  Rect r = dialog_item_rect(w, kFrisketItemFeather);
  inset_item_rect(&r, w, label_width, value_width);
  Str255 title;
  // Starts as an empty Pascal string, then is filled and converted in place, because create_slider
  // takes the title as a C string.
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, res::slider_title::frisket_feather);
  pstring_to_cstring(title);
  // Set before the slider is created on it, so that the slider starts at the picture's radius.
  frisket_palette_feather = current_picture ? current_picture->feather_radius_fixed : 0;
  create_slider(&frisket_feather_slider, &r, 0, kFeatherMax, &frisket_palette_feather, w, nullptr,
                reinterpret_cast<char*>(title), feather_text, kFeatherStep);

  WindowObject* object =
      attach_list_palette_object(w, kClassFrisketPalette, init_frisket_palette_class, kWindowMenuItem);
  if (!object) return;
  frisket_palette_object = object;
  place_list_palette(object, shown, zoomed);
  // Gives the outline buttons their first state, which depends on the current tool and selection.
  update_frisket_palette_buttons();
}

void zoom_frisket_palette(WindowObject* object, Boolean zoomed) {
  zoom_list_palette(object, res::dialog::frisket_palette, zoomed);
}
