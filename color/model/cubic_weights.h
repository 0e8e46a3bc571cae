// Cubic interpolation weights: for each of 256 fractions of a cell, four
// signed 16-bit weights (sum about 8,192) of the neighbours at -1, 0, +1, +2.
#pragma once
#include "platform/base/mactypes.h"

struct CubicWeights {
  SInt16 w[4];
};

// Built once (257 entries allocated, 256 filled); none until then.
extern CubicWeights* cubic_weight_table;

// Allocates and fills the table; does nothing when it exists.
void build_cubic_weights();
