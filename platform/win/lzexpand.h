// The LZ expansion library: reading files compressed in the SZDD format
// (the 14-byte header "SZDD" 88 F0 27 33, mode 'A', the replaced last
// character of the name, the expanded size, then an LZSS stream over a
// 4096-byte window of spaces starting at 4080). A file without the header
// reads through unchanged. Errors are the negative LZERROR_ codes. The
// expansion is libmspack's SZDD decompressor.
#pragma once
#include "platform/win/dos.h"
#include "platform/win/wintypes.h"

constexpr int LZERROR_BADINHANDLE = -1;
constexpr int LZERROR_BADOUTHANDLE = -2;
constexpr int LZERROR_READ = -3;
constexpr int LZERROR_WRITE = -4;
constexpr int LZERROR_GLOBALLOC = -5;
constexpr int LZERROR_GLOBLOCK = -6;
constexpr int LZERROR_BADVALUE = -7;
constexpr int LZERROR_UNKNOWNALG = -8;

// An expanding handle over an open file (which the handle then owns), or the
// file itself when it is not compressed; a negative error otherwise.
HFILE LZInit(HFILE source);
// Bytes read (fewer at the end), or a negative error.
int LZRead(HFILE file, LPSTR buffer, int count);
// The new position in the expanded data, or a negative error.
LONG LZSeek(HFILE file, LONG offset, int origin);
// Closes the handle and the file beneath it.
void LZClose(HFILE file);
// OpenFile, then LZInit when opened for reading.
HFILE LZOpenFile(LPSTR fileName, OFSTRUCT* info, UINT style);
// Expands source into target; answers the bytes written or a negative error.
LONG LZCopy(HFILE source, HFILE target);
LONG CopyLZFile(HFILE source, HFILE target);
// The original name of a compressed file (its last character restored);
// the name itself for a file that is not compressed. TRUE or an error.
int GetExpandedName(LPSTR source, LPSTR buffer);
// Open expanding handles (tests).
int vx_lz_handles_open();
void vx_lz_reset();
