#include "fileio/color_set_file.h"

#include <string>
#include <vector>

#include <algorithm>
#include <cstring>

#include "color/color_set_commands.h"
#include "color/color_sets.h"
#include "platform/files/files.h"
#include "fileio/text_file.h"
#include "shell/framework/program_env.h"

namespace {

SInt16 read_lines(char* name, ConstStringPtr prompt, std::vector<std::string>* lines) {
  SInt16 volume = program_folder_volume;
  const SInt16 answer = load_text_file(name, &volume, prompt);
  if (answer != kTextLoaded) return answer;
  char line[256];
  while (next_text_line(line, sizeof line) == 0) lines->emplace_back(line);
  free_text_file();
  return kTextLoaded;
}

// A new file of the text in that folder: type 'TEXT', creator QVE5. A write
// that fails deletes what it began, so no half set is left behind.
OSErr write_text(const char* name, SInt16 volume, const std::string* text) {
  Str255 p;
  const size_t n = std::min<size_t>(std::strlen(name), 255);
  p[0] = UInt8(n);
  std::memcpy(p + 1, name, n);
  FSDelete(p, volume);
  OSErr err = Create(p, volume, FOURCC("QVE5"), FOURCC("TEXT"));
  if (err != noErr) return err;
  SInt16 ref = 0;
  err = HOpen(volume, 0, p, fsRdWrPerm, &ref);
  if (err == noErr) {
    SInt32 count = SInt32(text->size());
    err = FSWrite(ref, &count, text->data());
    if (err == noErr && count != SInt32(text->size())) err = ioErr;
    const OSErr closed = FSClose(ref);
    if (err == noErr) err = closed;
  }
  if (err != noErr) FSDelete(p, volume);
  return err;
}

}  // namespace

void register_color_set_file_reader() {
  color_set_text_reader.set(read_lines);
  color_set_text_writer.set(write_text);
}
