/*
 * Keeps one whole text file in memory and deals it out line by line. Loading takes a name and
 * volume from the caller or from a file dialog, makes room if need be by releasing tile memory,
 * and fills the single shared text_block. Reading lines moves the cursor in that block, and
 * rewinding sets it back to the start. Loading another file frees the one before.
 */
#include "fileio/text_file.h"

#include <cstring>

#include "picture/tile_lending.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/stdfile/sf_dialogs.h"

TextBlock text_block;

static void to_pstring(const char* name, Str255 out) {
  // Names longer than 255 bytes are cut, the most a length byte can count.
  size_t n = std::min<size_t>(std::strlen(name), 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, name, n);
}

OSErr open_named_file_read(const char* name, SInt16 volume, SInt16* refNum) {
  Str255 p;
  to_pstring(name, p);
  return HOpen(volume, 0, p, fsRdPerm, refNum);
}

SInt32 named_file_length(const char* name, SInt16 volume) {
  SInt16 ref = 0;
  // Failure is -1 because 0 is the proper length of an empty file.
  if (open_named_file_read(name, volume, &ref) != noErr) return -1;
  SInt32 length = 0;
  OSErr err = GetEOF(ref, &length);
  FSClose(ref);
  return err == noErr ? length : -1;
}

SInt16 load_text_file(char* name, SInt16* volume, ConstStringPtr prompt) {
  static const OSType kTypes[2] = {FOURCC("VCST"), FOURCC("TEXT")};
  if (prompt != nullptr) {
    SFReply reply;
    SFGetFile(Point{80, 80}, prompt, nullptr, 2, kTypes, nullptr, &reply);
    if (!reply.good) return kTextCancelled;
    std::memcpy(name, reply.fName + 1, reply.fName[0]);
    name[reply.fName[0]] = 0;
    *volume = reply.vRefNum;
  }
  // Freed before memory is measured so that its space counts as available; the old text is
  // therefore gone even if this load fails.
  free_text_file();
  SInt32 length = named_file_length(name, *volume);
  if (length < 0) return kTextNotOpened;
  // A file of 100000 bytes wants 356000 free. Failing that, tiles must be able to lend 164000, and
  // 228000 is then asked of them.
  if (int64_t(length) + 256000 > FreeMem()) {
    if (lendable_tile_memory() < int64_t(length) + 64000) return kTextNoMemory;
    release_tile_memory(length + 128000);
  }
  Ptr block = NewPtr(length + 1);
  if (block == nullptr) return kTextNoMemory;
  SInt16 ref = 0;
  if (open_named_file_read(name, *volume, &ref) != noErr) {
    DisposePtr(block);
    return kTextNotOpened;
  }
  SInt32 count = length;
  OSErr err = length > 0 ? FSRead(ref, &count, block) : OSErr(noErr);
  FSClose(ref);
  if (err != noErr || count != length) {
    DisposePtr(block);
    return kTextNotOpened;
  }
  block[length] = 0;
  text_block = TextBlock{block, length, block + length, block};
  return kTextLoaded;
}

SInt16 next_text_line(char* buffer, SInt32 size) {
  char* c = text_block.cursor;
  char* end = text_block.end;
  // Runs of line ends are passed over whole: no empty line is delivered.
  while (c != nullptr && c < end && (*c == '\r' || *c == '\n')) c++;
  if (c == nullptr || c >= end) {
    text_block.cursor = end;
    return 1;
  }
  SInt32 n = 0;
  while (c < end && *c != '\r' && *c != '\n') {
    // A line too long for the buffer is cut to size - 1 characters, and the rest of it is passed
    // over rather than delivered as another line.
    if (n < size - 1) buffer[n++] = *c;
    c++;
  }
  if (size > 0) buffer[n] = 0;
  while (c < end && (*c == '\r' || *c == '\n')) c++;
  text_block.cursor = c;
  return 0;
}

void rewind_text_file() { text_block.cursor = text_block.data; }

void free_text_file() {
  if (text_block.data != nullptr) DisposePtr(text_block.data);
  text_block = TextBlock{};
}
