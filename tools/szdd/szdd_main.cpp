// szdd INPUT OUTPUT: writes INPUT compressed; the header keeps the last
// character of INPUT's name, which the disk name replaces by an underscore.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/szdd/szdd_compress.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: szdd INPUT OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "szdd: cannot read %s\n", argv[1]);
    return 1;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string name = argv[1];
  name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  // For dir/setup.exe the header gets 'E'; a path ending in a slash leaves no name and gives 0.
  // The cast matters because toupper is undefined for negative char values.
  char last = name.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(name.back())));
  auto out = szdd_compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), last);
  std::string tmp = std::string(argv[2]) + ".part";
  std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // Stream errors stick, so this one test also catches a failed open or write. OUTPUT is replaced
  // only by the rename, so a failure before it leaves an existing OUTPUT as it was.
  if (!o.flush() || std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "szdd: cannot write %s\n", argv[2]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
