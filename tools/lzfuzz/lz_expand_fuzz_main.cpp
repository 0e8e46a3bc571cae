// Fuzzes the LZ expansion library with files as a disk could hold them: the
// bytes go to a file on a drive, LZInit opens it, the installer's reads (and
// a seek back) run to the end. A file is either refused, or reads exactly
// the size its header declares, or ends in an error; never more.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/dos.h"
#include "platform/win/lzexpand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static std::string dir = [] {
    char tmpl[] = "/tmp/vx_lzfuzz_XXXXXX";
    return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  static bool mapped = (vx_dos_map_drive('B', dir, DRIVE_REMOVABLE), true);
  (void)mapped;
  FILE* f = std::fopen((dir + "/IN.DA_").c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  HFILE dos = _lopen("B:\\IN.DA_", OF_READ);
  if (dos == HFILE_ERROR) return 0;
  HFILE h = LZInit(dos);
  if (h < 0) {
    _lclose(dos);
    return 0;
  }
  LONG declared = LZSeek(h, 0, 2);
  LZSeek(h, 0, 0);
  std::vector<char> buf(28672);
  int64_t total = 0;
  for (int pass = 0; pass < 2; pass++) {
    int n;
    while ((n = LZRead(h, buf.data(), int(buf.size()))) > 0) total += n;
    if (n < 0) break;
    if (declared >= 0 && total != declared * (pass + 1)) std::abort();
    LZSeek(h, 0, 0);
  }
  LZClose(h);
  if (vx_lz_handles_open() != 0) std::abort();
  return 0;
}
