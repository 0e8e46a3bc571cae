// The display grid over the canvas and the grid paper painted into the
// picture; both settings are edited in the grid options dialog.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct GridSettings {
  float offset_h = 0.0f;
  float offset_v = 0.0f;
  float spacing_h = 12.0f;
  float spacing_v = 12.0f;
  float thickness = 1.0f;
  UInt32 line_colour = 0x008080FF;
  UInt32 background_colour = 0x00FFFFFF;
  SInt16 kind = 1;  // 1 lines both ways, 2 vertical, 3 horizontal, 4 dots
  SInt16 spacing_h_unit = 1;
  SInt16 spacing_v_unit = 1;
  SInt16 thickness_unit = 1;
  Boolean transparent = false;
};

extern GridSettings grid_settings;        // the display grid
extern GridSettings grid_paper_settings;  // the Grid Paper command's
extern Boolean grid_shown;                // the display grid is drawn over documents

// True when the user confirmed the dialog (the settings then hold the new values).
Boolean run_grid_options_dialog(GridSettings* settings, Boolean display_grid);
void apply_grid_paper(SInt16 replay);

// The dialog's ranges, in pixels: spacings 0.9 to 16,383, thickness 0.9 to
// 1,638.3; kinds 1 to 4 and the units the dialog offers.
Boolean grid_settings_valid(const GridSettings& settings);
// One row of the grid-paper grid: the block (row, left, row + 1, left + count).
void render_grid_row(SInt32 row, SInt32 left, SInt32 count, UInt32* buffer);
// The dialog's colour swatches (user items 10 and 11).
void GRD_UPDATE(WindowPtr dialog, SInt16 item);
