#include "brush/brush_controls.h"

#include "brush/brush_controls_palette.h"
#include "brush/brush_palette.h"
#include "brush/brush_settings.h"
#include "brush/brush_size_palette.h"
#include "brush/expression_palette.h"
#include "brush/paper_palette.h"

void load_brush_controls() {
  const BrushStrokeSettings& s = current_stroke_block;
  load_dab_controls();
  load_brush_controls_palette();
  refresh_brush_palette_sliders();
  refresh_method_popup();
  refresh_expression_palette();
  set_use_clone_color(s.use_clone_color != 0);
  set_random_grain((s.stroke_flags & kStrokeRandomGrain) != 0);
  // The method's routines are selected by whoever made the variant current
  // (load_variant_settings), after the whole record is in: selecting them
  // here would take the wet byte from the method before it is saved as loaded.
}
