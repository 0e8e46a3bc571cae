#include "picture/grid.h"

#include "platform/base/pending.h"

GridSettings grid_settings;
GridSettings grid_paper_settings;
Boolean grid_shown = false;

Boolean run_grid_options_dialog(GridSettings*, Boolean) {
  VX_PENDING("grid options dialog");
  return false;
}

void apply_grid_paper(SInt16) { VX_PENDING("grid paper"); }
