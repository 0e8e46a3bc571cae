// make_libraries FOLDER: writes the default brush and paper libraries
// (VELMORIX.BRS, VELMORIX.PAP), the default portfolio (VELMORIX.POR) and the
// empty frisket library (VELMORIX.FRS) into the program folder.
#include <cstdio>
#include <string>

#include "platform/resources/resources.h"
#include "shell/framework/resource_byte_order.h"
#include "tools/make_libraries/default_portfolio.h"
#include "tools/make_libraries/library_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_libraries FOLDER\n");
    return 2;
  }
  // Records are written big-endian by the program's own byte-swap routines.
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  const std::string dir = argv[1];
  const bool ok = write_brush_library(dir + "/VELMORIX.BRS") && write_paper_library(dir + "/VELMORIX.PAP") &&
                  write_default_portfolio(dir) && write_frisket_library(dir + "/VELMORIX.FRS");
  return ok ? 0 : 1;
}
