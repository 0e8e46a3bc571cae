// The program's own four-ink printing model, from which the separation file
// (SEPARATE.SEP) is made:
//
// - Paper reflects the display's white. Each ink filters the light it lies
//   on by its own transmittance in each linear display channel:
//     cyan    (0.04, 0.45, 0.85)     magenta (0.80, 0.06, 0.40)
//     yellow  (0.95, 0.85, 0.04)     black   (0.03, 0.03, 0.03)
//   so an ink combination's colour is the paper times the transmittances of
//   its inks, converted to (Y, x, y) through the program's colorimetry.
// - Dots spread: an ink value v (0..255) covers g(x) = x + 0.48 x (1 - x) of
//   the paper, x = v / 255 (12 % dot gain at half tone), stored as 15-bit
//   coverage. One curve (the identity, 21 samples) and one coverage table
//   serve every ink; inks are limited to 0..100 %.
// - The display shows linear light through a gamma of 2.2.
// - Black generation: the cube's cell for an RGB grid colour holds the inks
//   whose printed colour (the engine's own inks_to_rgb) comes nearest to it:
//   cyan, magenta and yellow alone first; then black takes over part of the
//   grey the three share, k = 255 x ((m - 0.35) / 0.65)^1.4 for the smallest
//   of the three m (as a fraction) above 0.35, and the three are found again
//   under that black.
#pragma once
#include <vector>

#include "color/model/separation_records.h"

constexpr int kProcessCubeSize = 17;

// The setup, naming the cube `cube_name` (a Pascal string), and the cube
// with no cells yet.
SeparationSetup process_setup(const unsigned char* cube_name);
ColorCube process_cube();

// The cube's cells (size cubed cells of four inks on the 4,096 scale),
// found by inverting the engine's inks_to_rgb; needs the tables built from
// the setup and the cube.
std::vector<SInt16> invert_process_cells();
