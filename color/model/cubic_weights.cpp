/*
 * Fills one shared table, once, with four Lagrange weights for each 1/256 step between two
 * samples, scaled so that 8,192 stands for 1.
 */
#include "color/model/cubic_weights.h"

#include "platform/memory/memory.h"

CubicWeights* cubic_weight_table = nullptr;

void build_cubic_weights() {
  if (cubic_weight_table) return;
  cubic_weight_table = reinterpret_cast<CubicWeights*>(NewPtrClear(257 * sizeof(CubicWeights)));
  if (!cubic_weight_table) return;
  for (int i = 0; i < 256; ++i) {
    const double d = i / 256.0;
    // Lagrange weights of the samples at -1, 0, 1 and 2, truncated toward zero.
    const double w0 = -(1.0 / 6.0) * d * (d - 1) * (d - 2);
    const double w1 = 0.5 * (d + 1) * (d - 1) * (d - 2);
    const double w2 = -0.5 * (d + 1) * d * (d - 2);
    const double w3 = (1.0 / 6.0) * (d + 1) * d * (d - 1);
    // Halfway, at i = 128, the weights are -512, 4,608, 4,608 and -512, which sum to 8,192.
    cubic_weight_table[i].w[0] = SInt16(w0 * 8192.0);
    cubic_weight_table[i].w[1] = SInt16(w1 * 8192.0);
    cubic_weight_table[i].w[2] = SInt16(w2 * 8192.0);
    cubic_weight_table[i].w[3] = SInt16(w3 * 8192.0);
  }
}
