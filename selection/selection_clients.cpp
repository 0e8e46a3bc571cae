#include "selection/selection_clients.h"

#include "picture/picture_clients.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/outline_display.h"

void register_selection_clients() {
  frisket_draw_mode_chosen.add(set_frisket_draw_mode);
  frisket_display_mode_chosen.add(set_frisket_display_mode);
  outlines_drawn.set(draw_outlines_timed);
  outlines_drawn_offset.add(draw_outlines_offset);
  bounds_drawn_offset.add(draw_bounds_offset);
  mask_rebuilt_from_outlines.add(rebuild_mask_from_outlines);
  item_rect_outline_needed.add(make_outline_for_item_rect);
}
