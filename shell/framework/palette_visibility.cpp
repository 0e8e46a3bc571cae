/*
 * Hides and reshows the palettes as a group by walking the circular window object list. Hiding
 * clears a palette's shown flag and leaves its open flag alone, so open without shown marks what
 * to bring back, or what to close when the hidden state ends for good. palettes_hidden holds that
 * state and also picks the wording of the menu item.
 */
#include "shell/framework/palette_visibility.h"

#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr SInt16 kHidePalettesItem = 16;

// Palettes that hide-all works on: every palette but torn-off icon windows.
template <class F>
void for_each_palette(F f) {
  if (!window_object_list) return;
  // The head is itself a node, so the walk stops on coming back to it and an empty list runs no
  // step.
  for (ListHead* n = window_object_list->next; n != window_object_list; n = n->next) {
    auto* o = reinterpret_cast<WindowObject*>(n);
    if (has_class_bit(o, kClassPalette) && !has_class_bit(o, kClassIconWindow)) f(o);
  }
}

}  // namespace

void hide_all_palettes() {
  for_each_palette([](WindowObject* o) {
    if (o->shown) {
      o->set_shown(o, false);
      o->shown = false;
    }
  });
  palettes_hidden = true;
}

void show_hidden_palettes() {
  for_each_palette([](WindowObject* o) {
    if (o->open) {
      o->set_shown(o, true);
      o->shown = true;
    }
  });
  palettes_hidden = false;
}

void end_hide_all_palettes() {
  palettes_hidden = false;
  update_hide_palettes_item();
  for_each_palette([](WindowObject* o) {
    if (o->open && !o->shown) o->close(o);
  });
}

void update_hide_palettes_item() {
  if (!window_menu) return;
  Str255 text;
  GetIndString(text, res::string_list::message,
               palettes_hidden ? res::message::show_palettes : res::message::hide_palettes);
  // An empty string leaves the item's present text in place.
  if (text[0]) SetItem(window_menu, kHidePalettesItem, text);
}
