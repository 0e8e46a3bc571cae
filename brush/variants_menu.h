// The Variants menu (menu 110) of the current brush and making a variant current.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/menus/menus.h"

constexpr SInt16 kVariantsMenuId = 110;

extern MenuHandle variants_menu;

// Rebuilds the menu from the library's variants of current_brush_name: ids
// ascending, the item of a record flagged last-used checked and current.
void build_variants_menu();
// Loads the current variant: from its packed dab table when the library
// has one, else from its record (then packs the table).
void load_variant_settings();
// After current_variant was changed through the pop-up: moves the
// last-used flag from `previous_item` (above 0) to the current variant,
// loads it and records the choice.
void select_variant(SInt16 previous_item);
