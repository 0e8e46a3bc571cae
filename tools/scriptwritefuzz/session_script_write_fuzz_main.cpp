// Fuzzes the session script writer. The input is a stream's chunks, each a
// 2-byte size and its bytes, stored as the first chunk and its continuations
// of a fresh library, and written out as a script.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "session/recording/session_library_files.h"
#include "session/script_writer.h"
#include "tools/session_fuzz_chunks.h"

namespace {

SInt16 library = -1;

SInt16 open_file(const std::string& path, bool create) {
  SInt16 vol;
  SInt32 dir;
  Str255 name;
  if (vx_path_to_location(path, &vol, &dir, name) != noErr) std::abort();
  if (create) HCreateResFile(vol, dir, name);
  return HOpenResFile(vol, dir, name, create ? 3 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/vx-script-write-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  // The paper library names the writer maps come from the program's resources.
  if (open_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", false) <= 0) std::abort();
  library = open_file(std::string(dir) + "/SESSIONS.SSK", true);
  if (library <= 0) std::abort();
  vx_heap_set_budget(64ull << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  remove_chunks(library);
  store_chunks(library, data, size);
  session_library_file = library;
  std::string text;
  export_session_script(1, kSessionStreamRecorded, &text);
  return 0;
}
