/*
 * Sends each menu choice to the function that owns the menu, then does the closing work that all
 * commands share. It also keeps the last two effect commands, which the first two Effects items
 * name and replay by calling the dispatcher again. The effect handlers report a command after
 * running it, and the item texts are refreshed only when the pair differs from the last.
 */
#include "shell/menu_commands.h"

#include <string>

#include "picture/tile_pool.h"
#include "platform/base/log.h"
#include "platform/menus/menus.h"
#include "session/session_library.h"

// Until an effect is chosen, the repeat items stand for item 4 of the Surface menu and item 4 of
// the Focus menu.
MenuCommand last_effect_command = {13, 4};
MenuCommand previous_effect_command = {14, 4};

void dispatch_menu_command(SInt32 menuResult, SInt16 modifiers) {
  // The result 0x000D0003 splits into menu 13 and item 3. Menu 0 means no choice: it is not logged
  // and matches no case, but the closing work still runs.
  const SInt16 menu = SInt16(menuResult >> 16);
  const SInt16 item = SInt16(menuResult & 0xFFFF);
  if (menu) vx_log("menu", "command " + std::to_string(menu) + " " + std::to_string(item));
  switch (menu) {
    case kAppleMenuId: apple_menu_command(item); break;
    case kFileMenuId: file_menu_command(item, modifiers); break;
    case kEditMenuId: edit_menu_command(item); break;
    case kEffectsMenuId: effects_menu_command(item, modifiers); break;
    case kTonalMenuId:
    case kOrientationMenuId:
    case kSurfaceMenuId:
    case kFocusMenuId:
    case kEsotericaMenuId: effect_submenu_command(menu, item, modifiers); break;
    case kCanvasMenuId: canvas_menu_command(item); break;
    case kBrushesMenuId: brushes_menu_command(item); break;
    case kLibraryMoversMenuId: library_mover_command(item); break;
    case kStrokeMenuId: stroke_menu_command(item); break;
    case kScaleMenuId: scale_menu_command(item); break;
    case kWindowMenuId: window_menu_command(item); break;
    case kPlaySessionMenuId: play_session_by_key(); break;
    default:
      if (menu == kAcquireMenuId || menu == kExportMenuId ||
          (menu >= kFirstFilterMenuId && menu <= kLastFilterMenuId))
        plugin_menu_command(menu, item);
      break;
  }
  // A repeated effect is dispatched from inside another dispatch, so this ending runs twice and
  // must tolerate that.
  HiliteMenu(0);
  // Commands may have borrowed tiles' memory; the pool takes it back now.
  refill_tile_pool();
}

void remember_last_command(SInt16 menu, SInt16 item) {
  // Only the last command is compared. With {13, 4} last and {14, 4} previous, choosing {14, 4}
  // swaps the two.
  if (menu == last_effect_command.menu && item == last_effect_command.item) return;
  previous_effect_command = last_effect_command;
  last_effect_command = MenuCommand{menu, item};
  update_repeat_items();
}

void update_repeat_items() {
  MenuHandle effects = GetMHandle(kEffectsMenuId);
  if (!effects) return;
  // A command of menu -1, or one whose menu is not installed, leaves the item's old text in place.
  auto copy_text = [&](const MenuCommand& c, SInt16 to) {
    if (c.menu == -1) return;
    MenuHandle from = GetMHandle(c.menu);
    if (!from) return;
    Str255 text;
    GetItem(from, c.item, text);
    SetItem(effects, to, text);
  };
  copy_text(last_effect_command, 1);
  copy_text(previous_effect_command, 2);
}
