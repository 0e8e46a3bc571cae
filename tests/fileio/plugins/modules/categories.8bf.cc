// Twenty filters, each in a category of its own (listed in reverse).
#include <cstdio>

#include "plugins/module_resources.h"

unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
int described = [] {
  // The label runs against the number: entry 1 is "Filter 20" in "Group 20", entry 20 is "Filter
  // 01" in "Group 01".
  for (int n = 1; n <= 20; ++n) {
    char text[32], category[32];
    std::snprintf(text, sizeof text, "Filter %02d", 21 - n);
    std::snprintf(category, sizeof category, "Group %02d", 21 - n);
    describe("_8BFM", n, text, category);
  }
  return 0;
}();
}  // namespace

// Each entry reports success for any selector and leaves the record untouched.
#define ENTRY(n) \
  VX_EXPORT void ENTRYPOINT##n(short, void*, int*, short* result) { *result = 0; }
ENTRY(1) ENTRY(2) ENTRY(3) ENTRY(4) ENTRY(5) ENTRY(6) ENTRY(7) ENTRY(8) ENTRY(9) ENTRY(10)
ENTRY(11) ENTRY(12) ENTRY(13) ENTRY(14) ENTRY(15) ENTRY(16) ENTRY(17) ENTRY(18) ENTRY(19) ENTRY(20)
