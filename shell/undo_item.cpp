#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/undo_level.h"
#include "platform/menus/menus.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/app_menus.h"
#include "shell/menu_enabling.h"

namespace {
enum : SInt16 { kEditUndo = 1, kEditFade = 2, kEditPaste = 6, kEditPasteNew = 7 };

void item(SInt16 n, bool on) {
  if (on) EnableItem(edit_menu, n);
  else DisableItem(edit_menu, n);
}

void undo_text(SInt16 index) {
  Str255 text;
  GetIndString(text, res::string_list::message, index);
  if (text[0]) SetItem(edit_menu, kEditUndo, text);
}
}  // namespace

void update_undo_item() {
  if (!edit_menu) return;
  if (!clipboard_floater) {
    item(kEditPaste, false);
    item(kEditPasteNew, false);
  } else {
    item(kEditPaste, current_picture != nullptr);
    item(kEditPasteNew, !clipboard_floater->is_group);
  }
  if (undo_available) {
    item(kEditUndo, true);
    undo_text(undo_is_redo ? res::message::redo : res::message::undo);
    // Fading a floater needs its saved copy to match it pixel for pixel.
    const bool resized = undo_target && (undo_target->width != undo_floater_width ||
                                         undo_target->height != undo_floater_height);
    item(kEditFade, !(undo_of_floater && !undo_floater_painted && resized));
  } else {
    item(kEditUndo, false);
    undo_text(res::message::cannot_undo);
    item(kEditFade, false);
  }
}
