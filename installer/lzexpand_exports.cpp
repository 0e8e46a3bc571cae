// LZEXPAND.DLL's exports: the platform's LZ expansion routines under the
// names of the 16-bit export table. The library's file calls are the
// loading program's own (its DOS handles), resolved when it is loaded.
#include "platform/win/lzexpand.h"

extern "C" {
__attribute__((visibility("default"))) HFILE LZINIT(HFILE source) { return LZInit(source); }
__attribute__((visibility("default"))) int LZREAD(HFILE file, LPSTR buffer, int count) {
  return LZRead(file, buffer, count);
}
__attribute__((visibility("default"))) LONG LZSEEK(HFILE file, LONG offset, int origin) {
  return LZSeek(file, offset, origin);
}
__attribute__((visibility("default"))) void LZCLOSE(HFILE file) { LZClose(file); }
}
