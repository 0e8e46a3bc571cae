// Every kind in one file, with the descriptions the scan must skip or mend.
#include "plugins/module_resources.h"

unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
int described = [] {
  describe("_8BAM", 1, "From PNG", "");
  describe("_8BEM", 1, "To PNG", "");
  describe("_8BFM", 1, "Sharp/Soft", "");
  describe("_8BFM", 2, "Blur (wide)", "");
  describe("_8BFM", 3, "Hidden", "", "XXXX");   // a host code of another program
  describe("_8BFM", 4, "Tone One", "Tones");
  describe("_8BFM", 5, "Tone Two", "Tone&s");  // not the submenu titled "Tones"
  describe("_8BFM", 6, "Old", "", "QVE5", 2);  // an older version
  describe("_8BFM", 7, "No Entry", "");        // no ENTRYPOINT7
  describe("_8BFM", 8, "Apple", "");
  add_resource("_8BFM", 9, std::string(1, '\0'));  // cut short
  add_resource("PiMI", 9, pimi_bytes(""));
  describe("_8BFM", 11, "After A Gap", "");  // never reached: n = 10 is missing
  return 0;
}();
}  // namespace

#define ENTRY(n) \
  VX_EXPORT void ENTRYPOINT##n(short, void*, int*, short* result) { *result = 0; }
ENTRY(1) ENTRY(2) ENTRY(3) ENTRY(4) ENTRY(5) ENTRY(6) ENTRY(8) ENTRY(9) ENTRY(11)
