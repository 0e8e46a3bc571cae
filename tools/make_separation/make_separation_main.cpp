// make_separation FOLDER: writes the separation file (SEPARATE.SEP) into the
// program folder: the setup named by message 190 of the program's resource
// file (read from VELMORIX.RSR in FOLDER) and its colour cube, made from the
// four-ink model of process_inks.h.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "color/model/separation_engine.h"
#include "color/model/separation_tables.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/resource_byte_order.h"
#include "tools/make_separation/process_inks.h"

namespace {

constexpr SInt16 kMessages = 1, kSetupNameItem = 190;
constexpr SInt16 kResourceId = 128;

bool add(const std::vector<uint8_t>& bytes, OSType type, ConstStringPtr name) {
  Handle h = NewHandle(Size(bytes.size()));
  if (!h) return false;
  std::memcpy(*h, bytes.data(), bytes.size());
  AddResource(h, type, kResourceId, name);
  if (ResError() != noErr) {
    DisposeHandle(h);
    return false;
  }
  WriteResource(h);
  const bool ok = ResError() == noErr;
  DetachResource(h);
  DisposeHandle(h);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_separation FOLDER\n");
    return 2;
  }
  // Records are written big-endian by the program's own byte-order routines.
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  const std::string dir = argv[1];
  const SInt16 program = vx_open_res_path(dir + "/VELMORIX.RSR", fsRdPerm);
  Str255 setup_name{};
  if (program > 0) GetIndString(setup_name, kMessages, kSetupNameItem);
  if (setup_name[0] == 0) {
    std::fprintf(stderr, "make_separation: no setup name in %s/VELMORIX.RSR\n", dir.c_str());
    return 1;
  }
  const unsigned char cube_name[] = "\x15Velmorix Process Inks";

  SeparationSetup setup = process_setup(cube_name);
  ColorCube cube = process_cube();
  std::vector<SInt16> cells(size_t(cube.size) * cube.size * cube.size * 4);
  if (!build_separation_tables(setup, cube, cells.data())) {
    std::fprintf(stderr, "make_separation: the model's tables cannot be built\n");
    return 1;
  }
  cells = invert_process_cells();
  dispose_separation_tables();

  std::vector<uint8_t> setup_bytes(kSeparationSetupSize);
  write_separation_setup(setup, setup_bytes.data());
  std::vector<uint8_t> cube_bytes(size_t(cube_record_size(cube.size)));
  write_color_cube(cube, cube_bytes.data());
  std::memcpy(cube_bytes.data() + kColorCubeHeaderSize, cells.data(), cells.size() * 2);

  const std::string path = dir + "/SEPARATE.SEP";
  std::remove(path.c_str());
  if (vx_create_res_path(path) != noErr) {
    std::fprintf(stderr, "make_separation: cannot create %s\n", path.c_str());
    return 1;
  }
  const SInt16 file = vx_open_res_path(path, fsRdWrPerm);
  bool ok = file > 0 && add(setup_bytes, FOURCC("QVEP"), setup_name) &&
            add(cube_bytes, FOURCC("QVMX"), cube_name);
  if (file > 0) {
    UpdateResFile(file);
    ok = ok && ResError() == noErr;
    CloseResFile(file);
  }
  if (!ok) {
    std::fprintf(stderr, "make_separation: writing %s failed\n", path.c_str());
    std::remove(path.c_str());
    return 1;
  }
  return 0;
}
