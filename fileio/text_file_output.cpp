#include "fileio/text_file_output.h"

#include <cstring>

#include "platform/files/files.h"

Boolean write_text_file_whole(ConstStringPtr name, SInt16 volume, const std::string& text) {
  Str255 side;
  const UInt8 n = name[0] > 62 ? 62 : name[0];
  std::memcpy(side + 1, name + 1, n);
  side[n + 1] = '~';
  side[0] = UInt8(n + 1);
  FSDelete(side, volume);
  if (Create(side, volume, FOURCC("????"), FOURCC("TEXT")) != noErr) return false;
  SInt16 ref = 0;
  if (FSOpen(side, volume, &ref) != noErr) {
    FSDelete(side, volume);
    return false;
  }
  SInt32 count = SInt32(text.size());
  OSErr err = noErr;
  if (count > 0) err = FSWrite(ref, &count, text.data());
  if (err == noErr && count != SInt32(text.size())) err = ioErr;
  const OSErr closed = FSClose(ref);
  if (err == noErr) err = closed;
  if (err != noErr) {
    FSDelete(side, volume);
    return false;
  }
  const OSErr gone = FSDelete(name, volume);
  if ((gone != noErr && gone != fnfErr) || Rename(side, volume, name) != noErr) {
    FSDelete(side, volume);
    return false;
  }
  return true;
}
