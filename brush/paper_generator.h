// Papers generated from a regular screen of cells: each pixel's grey comes
// from its place in the order a cell function visits the cell's positions,
// so cutting at any level gives dots or lines growing evenly with it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

// The settings kept for the next use of the generator.
extern float generator_spacing;     // pixels, 5.0 at start
extern float generator_angle;       // radians, 0 at start
extern SInt16 generator_cell_type;  // 1 to 8

constexpr SInt16 kGeneratorCellTypes = 8;

// The screen's cell vector (g, h) and the tile it repeats in.
struct GeneratorScreen {
  SInt32 g = 1, h = 0;  // cell vector, rounded half away from zero
  SInt32 n = 1;         // positions in one cell, g^2 + h^2
  SInt32 m = 1;         // gcd(|g|, |h|)
  SInt32 q = 1;         // the tile is q x q pixels, q = n / m
};
GeneratorScreen generator_screen(double spacing, double angle);

// The value a cell function of type 1..8 orders the cell's positions by,
// (u, v) in -1..1, in single precision.
float generator_cell_value(SInt16 type, float u, float v);

// The tile as a grey paper record (kind 2, q x q); none when memory does not
// allow it at this angle. Before any allocation the memory it needs is
// checked, the tile pool being asked to lend what is missing. With
// max_rows / max_columns above 0 only the tile's top-left part of at most
// that size is made (what a preview of that size shows of it).
Handle build_generated_texture(double spacing, double angle, SInt16 type, SInt16 max_rows = 0,
                               SInt16 max_columns = 0);
// The same, falling back to the angles of the smallest tiles when memory
// runs short; none after message 11 when even those do not fit.
Handle generate_paper_texture(double spacing, double angle, SInt16 type);

// Dialog 108: the name (cut to 32 characters), the spacing, the angle and
// the cell type; true on OK. Cancel leaves the values as they were.
Boolean run_paper_generator_dialog(StringPtr name, double* spacing, double* angle, SInt16* type);
// The preview of a generated paper over `r` of the port; false (nothing
// drawn) when no tile could be made.
Boolean draw_generator_preview(const Rect* r, GrafPtr port, double spacing, double angle, SInt16 type);
// User items of dialog 108: the sliders, the pop-up and the preview.
void HT_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
