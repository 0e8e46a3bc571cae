// Filters > Posterize: four levels of each colour, an *.EFF module.
#include "plugins/eff_tools.h"

// Null until something outside this code sets it; the eff helpers call through it without a test.
const VxModuleImports* VX_IMPORTS = nullptr;

VX_EFF_EXPORT HGLOBAL PI_QueryMenu(HWND) { return eff::menu_block({{1, "Posterize", 1}}); }

VX_EFF_EXPORT int32_t VX_ORDINAL_1(HWND frame, uint16_t, uint32_t slots, uint32_t, uint32_t) {
  const uint16_t a = uint16_t(slots), b = uint16_t(slots >> 16);
  const eff::Image im = eff::describe(frame, a);
  eff::begin_progress(frame, "Posterizing", im.height);
  const bool ok = eff::each_row(frame, a, b, im.height, [](const uint8_t* in, uint8_t* out, int n) {
    // The shift keeps the top two bits, 0 to 3, and 85 spreads them over 0, 85, 170 and 255: 100
    // becomes 85.
    for (int i = 0; i < n; ++i) out[i] = uint8_t((in[i] >> 6) * 85);
  });
  // Sent whether or not a row was refused.
  eff::send(frame, kEffEndProgress, 0);
  return ok ? 1 : 0;
}
