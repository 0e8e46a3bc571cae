/*
 * Builds the floater palette's window and ties its sliders and pop-ups to the floater_palette
 * globals, so tracking a control changes the value that the click code reads back. The window
 * global is set first because the slider set-up and the drawing procedure depend on it. The
 * controls and the list follow, then a first refresh fills them from the current picture. The
 * window object comes last: its class set-up installs the click and zoom hooks, and the palette is
 * then placed using the state restored at the beginning.
 */
#include "picture/floater_palette_create.h"

#include <cstdio>

#include "picture/floater_palette.h"
#include "platform/resources/resources.h"
#include "platform/controls/controls.h"
#include "resources/resource_ids.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/palette_places.h"
#include "shell/framework/port_scope.h"
#include "shell/framework/strings.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr SInt16 kWindowMenuItem = 13;
constexpr SInt16 kBackgroundMenu = 130;
constexpr SInt16 kItemMaskingMenu = 131;
// Half a percent in 16.16; the division truncates to 327.
constexpr Fixed kOpacityStep = 0x10000 / 200;
// A tenth of a pixel, truncated to 6553.
constexpr Fixed kFeatherStep = 0x10000 / 10;
constexpr Fixed kFeatherMax = 0x320000;  // 50.0 pixels

// Adding 0x8000 before the shift rounds to the nearest hundredth: 0x18000 (1.5) becomes 150 and
// prints as "1.50". The buffer is then turned into a Pascal string in place.
void feather_text(Fixed value, StringPtr text) {
  const SInt32 hundredths = SInt32((SInt64(value) * 100 + 0x8000) >> 16);
  std::snprintf(reinterpret_cast<char*>(text), 16, "%d.%02d", int(hundredths / 100), int(hundredths % 100));
  cstring_to_pstring(text);
}

// The general dialog palette set-up runs first so that the hooks assigned after it are the ones
// that remain.
void init_floater_palette_class(WindowObject* o) {
  init_dialog_palette_class(o);
  o->class_bits |= kClassFloaterListPalette;
  o->item_hit = floater_palette_item_hit;
  o->zoom = zoom_floater_palette;
}

// The slider works through the value pointer, so it must point to storage that outlives the
// palette, as the globals passed here do.
void make_slider(SliderControl* s, SInt16 item, SInt16 title_index, Fixed max, Fixed* value, SInt16 label_width,
                 SInt16 value_width, void (*text)(Fixed, StringPtr), Fixed step) {
  Rect r = dialog_item_rect(floater_palette_window, item);
  inset_item_rect(&r, floater_palette_window, label_width, value_width);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, title_index);
  pstring_to_cstring(title);
  create_slider(s, &r, 0, max, value, floater_palette_window, nullptr, reinterpret_cast<char*>(title), text, step);
}

}  // namespace

void open_floater_palette() {
  DialogPtr w = new_list_palette_dialog(res::dialog::floater_palette);
  if (!w) return;
  floater_palette_window = w;
  Boolean shown = false, zoomed = false;
  restore_palette_position(w, &shown, &zoomed);
  PortScope port(w);
  popup_list_init(w);
  for (SInt16 item : {kFloaterItemOpacity, kFloaterItemFeather}) make_user_item(w, item, FLO_USER_ITEM_DRAW_PROC);

  // A running maximum that both calls below can raise; without the reset, a width measured earlier
  // could remain. Both sliders then share one label width and line up.
  widest_label_width = 0;
  track_widest_string(res::string_list::slider_title, res::slider_title::floater_opacity, 3, 9);
  track_widest_string(res::string_list::slider_title, res::slider_title::floater_feather, 3, 9);
  const SInt16 label_width = widest_label_width;
  // The literal is split because a hex escape takes in every hex digit after it and would swallow
  // the 99. The first byte is the Pascal length, 5.
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x05" "99.00"), 4, 9);
  make_slider(&floater_opacity_slider, kFloaterItemOpacity, res::slider_title::floater_opacity, 0x10000,
              &floater_palette_opacity, label_width, value_width, percent_slider_text, kOpacityStep);
  make_slider(&floater_feather_slider, kFloaterItemFeather, res::slider_title::floater_feather, kFeatherMax,
              &floater_palette_feather, label_width, value_width, feather_text, kFeatherStep);

  // Set before attaching so that both pop-ups begin on their first choice; 0 would mean inactive.
  floater_palette_item_masking = floater_palette_background_masking = 1;
  popup_attach(&floater_item_masking_popup, w, res::dialog::floater_palette, kFloaterItemMasking,
               kFloaterItemMaskingTitle, kItemMaskingMenu, nullptr, &floater_palette_item_masking,
               POPUP_WINDOID_UPDATE, true);
  popup_attach(&floater_background_masking_popup, w, res::dialog::floater_palette, kFloaterItemBackground,
               kFloaterItemBackgroundTitle, kBackgroundMenu, nullptr, &floater_palette_background_masking,
               POPUP_WINDOID_UPDATE, true);
  popup_fit_to_menu(&floater_item_masking_popup);
  popup_fit_to_menu(&floater_background_masking_popup);

  // The list has to exist before the refresh can rebuild its rows.
  build_floater_list();
  refresh_floater_palette(true);
  if (Handle h = dialog_item_handle(w, kFloaterItemShowMarquee))
    SetCtlValue(reinterpret_cast<ControlHandle>(h), floater_palette_show_marquee ? 1 : 0);

  WindowObject* object = attach_list_palette_object(w, kClassFloaterListPalette, init_floater_palette_class,
                                                    kWindowMenuItem);
  if (!object) return;
  floater_palette_object = object;
  place_list_palette(object, shown, zoomed);
}

void zoom_floater_palette(WindowObject* object, Boolean zoomed) {
  zoom_list_palette(object, res::dialog::floater_palette, zoomed);
}
