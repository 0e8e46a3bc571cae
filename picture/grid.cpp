#include "picture/grid.h"

GridSettings grid_settings;
GridSettings grid_paper_settings;
Boolean grid_shown = false;
