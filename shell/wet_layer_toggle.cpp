#include "shell/wet_layer_toggle.h"

#include "brush/wet_paint.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/undo_level.h"
#include "resources/resource_ids.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"

namespace {
}

void toggle_wet_layer(PictureRecord* picture, Boolean on) {
  if (on) {
    if (picture->wet_layer_on) return;  // a second grid would lose the paint of the first
    picture->wet_layer_on = true;
    if (!create_tile_grid(&picture->wet_grid, picture, picture->width, picture->height, kGridWithClearedTiles)) {
      show_message(res::message::no_memory_to_resize);
      picture->wet_layer_on = false;
      return;
    }
  } else {
    if (!picture->wet_layer_on) return;
    if (picture->wet_layer_painted) dry_wet_layer(picture);
    // An undo level on the wet layer would refer to the freed grid.
    if (undo_of_wet_layer && picture == current_picture) clear_undo();
    free_tile_grid(&picture->wet_grid);
    picture->wet_layer_on = false;
  }
  picture->wet_layer_painted = false;
  if (picture == current_picture) update_menu_items();
}
