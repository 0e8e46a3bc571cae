// Fuzzes the separation engine with a setup and a colour cube as the
// separation file stores them: the first 4,400 bytes (or fewer) are the
// setup, the rest the cube. Both are converted from file order as the
// resource byte-order hook converts them, read, and when they are usable the
// tables are built and every conversion runs over a row of colours: nothing
// may read outside the records or the tables.
#include <cstdint>
#include <cstring>
#include <vector>

#include "color/model/separation_engine.h"
#include "color/model/separation_records.h"
#include "color/model/separation_tables.h"
#include "shell/framework/resource_byte_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  const size_t split = size < size_t(kSeparationSetupSize) ? size : size_t(kSeparationSetupSize);
  std::vector<uint8_t> setup_bytes(data, data + split), cube_bytes(data + split, data + size);
  swap_app_resource(kSwapFromFile, own_resource_type_index(FOURCC("QVEP")), SInt32(setup_bytes.size()),
                    setup_bytes.data());
  swap_app_resource(kSwapFromFile, own_resource_type_index(FOURCC("QVMX")), SInt32(cube_bytes.size()),
                    cube_bytes.data());
  SeparationSetup setup;
  if (!read_separation_setup(setup_bytes.data(), SInt32(setup_bytes.size()), &setup)) return 0;
  const int inks = (setup.flags & kSetupFourInks) ? 4 : 3;
  ColorCube cube;
  if (!read_color_cube(cube_bytes.data(), SInt32(cube_bytes.size()), inks, &cube)) return 0;
  // The cells as the loader hands them over: in the cube's own (aligned) block.
  std::vector<SInt16> cells(size_t(cube.size) * cube.size * cube.size * 4);
  std::memcpy(cells.data(), cube_bytes.data() + kColorCubeHeaderSize, cells.size() * 2);
  if (!build_separation_tables(setup, cube, cells.data())) return 0;
  UInt32 row[64], inks_row[64], back[64];
  UInt8 plane[64];
  for (int i = 0; i < 64; ++i) row[i] = UInt32(i) * 0x04030507u;
  row[0] = 0, row[1] = 0x00FFFFFFu;
  rgb_to_inks(row, inks_row, 64);
  inks_to_rgb(inks_row, back, 64);
  for (SInt16 p = 0; p < 4; ++p) rgb_to_ink_plane(row, plane, 64, p);
  for (int i = 0; i < 64; ++i) inks_row[i] = UInt32(i) * 0x05040302u;
  inks_to_rgb(inks_row, back, 64);
  dispose_separation_tables();
  return 0;
}
