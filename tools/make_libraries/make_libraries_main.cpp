// make_libraries FOLDER: writes the default brush and paper libraries
// (VELMORIX.BRS, VELMORIX.PAP), the default portfolio (VELMORIX.POR) and the
// empty frisket library (VELMORIX.FRS) into the program folder, and the
// separation file (SEPARATE.SEP) with the setup message 190 of the program's
// resource file names.
#include <cstdio>
#include <string>

#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "shell/framework/resource_byte_order.h"
#include "tools/make_libraries/default_portfolio.h"
#include "tools/make_libraries/library_writer.h"

namespace {
constexpr SInt16 kMessages = 1, kSetupNameItem = 190;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_libraries FOLDER\n");
    return 2;
  }
  // Records are written big-endian by the program's own byte-swap routines.
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  const std::string dir = argv[1];
  Str255 setup_name{};
  if (vx_open_res_path(dir + "/VELMORIX.RSR", fsRdPerm) > 0) GetIndString(setup_name, kMessages, kSetupNameItem);
  if (setup_name[0] == 0) {
    std::fprintf(stderr, "make_libraries: no separation setup name in %s/VELMORIX.RSR\n", dir.c_str());
    return 1;
  }
  const bool ok = write_brush_library(dir + "/VELMORIX.BRS") && write_paper_library(dir + "/VELMORIX.PAP") &&
                  write_default_portfolio(dir) && write_frisket_library(dir + "/VELMORIX.FRS") &&
                  write_separation_file(dir + "/SEPARATE.SEP",
                                        std::string(reinterpret_cast<const char*>(setup_name + 1), setup_name[0]));
  return ok ? 0 : 1;
}
