// rescomp [-o OUTPUT.RSR] [-i IDS.h] SOURCE.r ...: compiles resource sources
// into one resource file, and/or writes the header of the ids they name
// (format: README.md).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/rescomp/compiler.h"
#include "tools/rescomp/ids_header.h"

int main(int argc, char** argv) {
  std::string output, ids;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      output = argv[++i];
    } else if (std::strcmp(argv[i], "-i") == 0 && i + 1 < argc) {
      ids = argv[++i];
    } else {
      sources.push_back(argv[i]);
    }
  }
  if ((output.empty() && ids.empty()) || sources.empty()) {
    std::fprintf(stderr, "usage: rescomp [-o OUTPUT.RSR] [-i IDS.h] SOURCE.r ...\n");
    return 2;
  }
  std::vector<RcResource> resources;
  std::string error;
  for (const std::string& s : sources)
    if (!rc_compile_source(s, &resources, &error)) {
      std::fprintf(stderr, "rescomp: %s\n", error.c_str());
      return 1;
    }
  if (!ids.empty()) {
    std::string header;
    if (!rc_ids_header(resources, &header, &error) || !rc_write_if_changed(ids, header, &error)) {
      std::fprintf(stderr, "rescomp: %s\n", error.c_str());
      return 1;
    }
  }
  if (!output.empty() && !rc_write_resource_file(output, resources, &error)) {
    std::fprintf(stderr, "rescomp: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
